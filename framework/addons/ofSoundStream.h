// Audio streams over RtAudio: one input and/or output stream per object, buffers of interleaved
// float frames handed to an ofBaseSoundInput/ofBaseSoundOutput on the audio thread, and a listing
// of the input-capable devices (listDevicesCountInput, getDevicesInputName, getDevicesInputId).
#pragma once

#include "ofBaseApp.h"

#include <atomic>
#include <memory>
#include <string>
#include <vector>

class RtAudio;

// What a listing learns about one device.
struct ofSoundDevice {
    std::string name;
    int inputChannels = 0;
    int outputChannels = 0;
    bool isDefaultInput = false;
    bool isDefaultOutput = false;
};

// Where device listings come from: the audio library by default, a stand-in in tests.
class ofSoundDeviceSource {
public:
    virtual ~ofSoundDeviceSource() = default;
    // Starts one listing; false when the audio system cannot be started.
    virtual bool begin() = 0;
    virtual int getDeviceCount() = 0;
    // Fills info for device index; false when its information cannot be read.
    virtual bool getDeviceInfo(int index, ofSoundDevice& info) = 0;
    // Ends the listing begun by begin() (only called after a successful begin).
    virtual void end() = 0;
};

// The audio library's devices, through a temporary instance of its default back end per listing.
class ofRtAudioDeviceSource : public ofSoundDeviceSource {
public:
    ofRtAudioDeviceSource();
    ~ofRtAudioDeviceSource() override;
    bool begin() override;
    int getDeviceCount() override;
    bool getDeviceInfo(int index, ofSoundDevice& info) override;
    void end() override;

private:
    std::unique_ptr<RtAudio> audio;
};

class ofBaseSoundStream {
public:
    virtual ~ofBaseSoundStream() = default;

    virtual void listDevices() = 0;
    // Lists the input-capable devices into a table of at most 16 entries; returns how many.
    virtual int listDevicesCountInput() = 0;
    virtual void setDeviceID(int deviceID) = 0;
    virtual bool setup(int outChannels, int inChannels, int sampleRate, int bufferSize, int nBuffers) = 0;
    virtual bool setup(ofBaseApp* app, int outChannels, int inChannels, int sampleRate, int bufferSize,
                       int nBuffers) = 0;
    virtual void setInput(ofBaseSoundInput* soundInput) = 0;
    virtual void setOutput(ofBaseSoundOutput* soundOutput) = 0;
    virtual void start() = 0;
    virtual void stop() = 0;
    virtual void close() = 0;
    virtual long long getTickCount() = 0;
    virtual int getNumInputChannels() = 0;
    virtual int getNumOutputChannels() = 0;
    virtual int getSampleRate() = 0;
    virtual int getBufferSize() = 0;
    // Entry i of the last listing (i below the count it returned).
    virtual std::string getDevicesInputName(int i) = 0;
    virtual int getDevicesInputId(int i) = 0;
};

class ofRtAudioSoundStream : public ofBaseSoundStream {
public:
    static const int kMaxInputDevices = 16;

    ofRtAudioSoundStream();
    ~ofRtAudioSoundStream() override;
    ofRtAudioSoundStream(const ofRtAudioSoundStream&) = delete;
    ofRtAudioSoundStream& operator=(const ofRtAudioSoundStream&) = delete;

    void listDevices() override;
    int listDevicesCountInput() override;
    // The device the next setup opens for input; -1 (the start) means the default input device.
    void setDeviceID(int deviceID) override;
    // Opens and starts the stream; returns whether it runs. When it cannot, one line "No audio
    // input: " and the reason is printed, the stream stays closed and delivers no buffers.
    bool setup(int outChannels, int inChannels, int sampleRate, int bufferSize, int nBuffers) override;
    bool setup(ofBaseApp* app, int outChannels, int inChannels, int sampleRate, int bufferSize,
               int nBuffers) override;
    void setInput(ofBaseSoundInput* soundInput) override;
    void setOutput(ofBaseSoundOutput* soundOutput) override;
    void start() override;
    void stop() override;
    void close() override;
    long long getTickCount() override { return tickCount.load(); }
    int getNumInputChannels() override { return nInputChannels; }
    int getNumOutputChannels() override { return nOutputChannels; }
    int getSampleRate() override { return sampleRate; }
    int getBufferSize() override { return bufferSize; }
    std::string getDevicesInputName(int i) override;
    int getDevicesInputId(int i) override;

    // Replaces where listings come from (null restores the audio library).
    void setDeviceSource(std::shared_ptr<ofSoundDeviceSource> source);
    bool isStreamRunning() const;
    // Why the last setup failed ("" after a setup that opened the stream).
    const std::string& getLastError() const { return lastError; }
    // Channels the input device was opened with (fewer than requested for a mono device).
    int getNumDeviceInputChannels() const { return nDeviceInputChannels; }

    // Spreads frames of inChannels over outChannels, repeating the device's channels in turn
    // (a mono device's samples appear on every channel).
    static void widenChannels(const float* in, int inChannels, float* out, int outChannels, int frames);

private:
    static int rtAudioCallback(void* outputBuffer, void* inputBuffer, unsigned int nFrames, double streamTime,
                               unsigned int status, void* userData);
    int audioCallback(float* output, const float* input, unsigned int nFrames);
    // Opens and starts the stream on a new library instance; false with the reason in failure.
    bool open(int rate, int frames, int nBuffers, std::string& failure);

    std::unique_ptr<RtAudio> audio;
    std::shared_ptr<ofSoundDeviceSource> deviceSource;
    ofBaseSoundInput* soundInput = nullptr;
    ofBaseSoundOutput* soundOutput = nullptr;
    int deviceID = -1;
    int openedInputDevice = -1;
    int nInputChannels = 0;
    int nDeviceInputChannels = 0;
    int nOutputChannels = 0;
    int sampleRate = 0;
    int bufferSize = 0;
    std::atomic<long long> tickCount{0};
    std::vector<float> widened;
    std::string lastError;

    int inputDeviceIds[kMaxInputDevices];
    std::string inputDeviceNames[kMaxInputDevices];
};

// The framework's stream front: forwards to its implementation object (an ofRtAudioSoundStream
// unless replaced); without one every call does nothing and the queries return 0 or "".
class ofSoundStream {
public:
    ofSoundStream();
    ~ofSoundStream();

    void setSoundStream(std::shared_ptr<ofBaseSoundStream> soundStream);
    std::shared_ptr<ofBaseSoundStream> getSoundStream() const { return soundStream; }

    void listDevices();
    int listDevicesCountInput();
    void setDeviceID(int deviceID);
    bool setup(ofBaseApp* app, int outChannels, int inChannels, int sampleRate, int bufferSize, int nBuffers);
    bool setup(ofBaseSoundInput* input, int outChannels, int inChannels, int sampleRate, int bufferSize,
               int nBuffers);
    bool setup(int outChannels, int inChannels, int sampleRate, int bufferSize, int nBuffers);
    void setInput(ofBaseSoundInput* soundInput);
    void setOutput(ofBaseSoundOutput* soundOutput);
    void start();
    void stop();
    void close();
    long long getTickCount();
    int getNumInputChannels();
    int getNumOutputChannels();
    int getSampleRate();
    int getBufferSize();
    std::string getDevicesInputName(int i);
    int getDevicesInputId(int i);

private:
    std::shared_ptr<ofBaseSoundStream> soundStream;
};
