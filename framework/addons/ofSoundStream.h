// Audio streams over RtAudio: one input and/or output stream per object, buffers of interleaved
// float frames handed to an ofBaseSoundInput/ofBaseSoundOutput on the audio thread, a listing of
// the input-capable devices (listDevicesCountInput, getDevicesInputName, getDevicesInputId), and the
// framework's stream front (ofSoundStream). The watch over an input is ofSoundInputWatch.h's.
#pragma once

#include "ofBaseApp.h"
#include "ofReportQueue.h"
#include "ofSoundInputWatch.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class RtAudio;
struct ofRtAudioCallbackLink;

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
    unsigned devices = 0;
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
    // The last line said about the input's state (not opened, lost, back, read from another device
    // than the one chosen) with its kind; none while nothing was said. Any thread.
    virtual ofSoundInputNotice getInputNotice() { return {}; }
};

class ofRtAudioSoundStream : public ofBaseSoundStream,
                             public std::enable_shared_from_this<ofRtAudioSoundStream>,
                             private ofWatchedSoundInput {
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
    // Opens and starts the stream; returns whether it runs. When it opens an input, one line "Audio
    // input: " and the input's name follows from the watch; when it cannot, one line "No audio
    // input: " and the reason is printed and the stream delivers no buffers. An input is watched
    // until close whenever it was asked for, opened or not (only a chosen device without input
    // channels is not tried again): when it is lost (its reads fail, the library ends it) one "No
    // audio input: " line says so; while it is not open, the chosen device (by name, else the default
    // input) is tried every 2 s off the caller's thread, and "Audio input back: " and its name follows
    // when it opens. Until the first attempt, a lost input is handed silence in place of the library's
    // stale buffer. An input that delivers nothing for 2 s while it counts as running is reported and
    // said back when buffers arrive again. An input read from another device than the chosen one
    // (the chosen one was gone at the reopen, or the sound server moved the recording) says so once
    // and goes back to the chosen device when it is there again. The watch's lines never wait on the
    // terminal (ofReportQueue); getInputNotice() gives the last one.
    bool setup(int outChannels, int inChannels, int sampleRate, int bufferSize, int nBuffers) override;
    bool setup(ofBaseApp* app, int outChannels, int inChannels, int sampleRate, int bufferSize,
               int nBuffers) override;
    void setInput(ofBaseSoundInput* soundInput) override;
    void setOutput(ofBaseSoundOutput* soundOutput) override;
    void start() override;
    void stop() override;
    // Stops the input watch and closes the stream. A watch still inside the audio library after
    // ofSoundInputWatchThread::kStopMillis (a reopen asking a sound server that does not answer,
    // which the library does without a deadline) is left behind, as a stream blocked in a read is:
    // from then on nothing reaches the input or output given, the watch lets go of whatever it
    // opens when the library gives it back, and the stream lives on with it (when a shared pointer
    // owns the stream; one that is not owned so waits for its watch as long as it takes).
    void close() override;
    long long getTickCount() override { return tickCount.load(); }
    int getNumInputChannels() override { return nInputChannels; }
    int getNumOutputChannels() override { return nOutputChannels; }
    int getSampleRate() override { return sampleRate; }
    int getBufferSize() override { return bufferSize.load(); }
    std::string getDevicesInputName(int i) override;
    int getDevicesInputId(int i) override;
    ofSoundInputNotice getInputNotice() override;

    // Replaces where listings come from (null restores the audio library).
    void setDeviceSource(std::shared_ptr<ofSoundDeviceSource> source);
    bool isStreamRunning() const;
    // Why the last setup failed ("" after a setup that opened the stream).
    const std::string& getLastError() const { return lastError; }
    // Channels the input device was opened with (fewer than requested for a mono device).
    int getNumDeviceInputChannels() const { return nDeviceInputChannels; }
    // Attempts to open the input so far, the setup's and the watch's (tests wait on it).
    int getOpenAttempts() const { return openAttempts.load(); }

    // A run-time failure the library reported on this stream's callback thread (its reads fail): the
    // input counts as lost from now on. Called by the library's error handler.
    void noteRunFailure(const std::string& text);

    // Spreads frames of inChannels over outChannels, repeating the device's channels in turn
    // (a mono device's samples appear on every channel).
    static void widenChannels(const float* in, int inChannels, float* out, int outChannels, int frames);

private:
    static int rtAudioCallback(void* outputBuffer, void* inputBuffer, unsigned int nFrames, double streamTime,
                               unsigned int status, void* userData);
    int audioCallback(float* output, const float* input, unsigned int nFrames);
    // Opens and starts the stream on a new library instance; false with the reason in failure. With
    // a name, the input device of that name is opened, else the default input.
    bool open(int rate, int frames, int nBuffers, std::string& failure, const std::string* byName = nullptr);
    // Lets the library instance go (streamMutex held): its callbacks are cut from this stream at once,
    // then it is stopped and closed on a thread of its own, waited for up to kReleaseMillis, or not at
    // all while the input is stalled. An instance whose callback thread is blocked in a read (a sound
    // server that stopped answering) holds its stop until the read comes back, perhaps never; it is
    // left to that thread.
    void closeAudio();
    // How long a close waits for the library to stop a stream not known to be stuck.
    static constexpr int kReleaseMillis = 2000;
    // Ends the watch; false when it was left behind inside the library, and then nothing reaches
    // the input or output given any more (the watch may still open).
    bool stopWatch();
    void cutDelivery();
    void setNotice(ofSoundInputNotice notice);

    // What the watch thread does with this stream (ofWatchedSoundInput).
    Look lookAtInput() override;
    long long deliveredBuffers() override { return tickCount.load(); }
    bool readsFailed() override { return runFailed.load(); }
    std::string readFailure() override;
    Names inputNames() override;
    std::string reopen(const std::string& wanted, std::string& failure,
                       const std::function<bool()>& current) override;
    void letGo() override;
    bool inputListed(const std::string& name) override;
    bool isStalled() override { return stalled.load(); }
    void setStalled(bool on) override { stalled = on; }
    void say(ofSoundInputNotice::Kind kind, const std::string& line) override;
    void flushSaid() override { reports.flush(); }

    // Guards the library instance and what open() sets, between the caller's thread and the watch.
    mutable std::mutex streamMutex;
    std::atomic<bool> runFailed{false};
    // No buffers for a while although the library says the stream runs: its read may be blocked.
    std::atomic<bool> stalled{false};
    std::mutex runFailureMutex;
    std::string runFailure;
    std::string openedInputName;
    // The name of the device setup was asked for, as the library listed it ("" when it could not
    // be read, or for the default input).
    std::string chosenInputName;
    // Whether a failed open is worth trying again (a chosen device that cannot record is not).
    bool openRetryable = true;
    int buffersAsked = 0;
    std::atomic<int> openAttempts{0};
    ofReportQueue reports;
    mutable std::mutex noticeMutex;
    ofSoundInputNotice notice;

    std::unique_ptr<RtAudio> audio;
    // What audio's callbacks reach this stream through; goes with audio when it is let go.
    std::shared_ptr<ofRtAudioCallbackLink> link;
    std::shared_ptr<ofSoundDeviceSource> deviceSource;
    // Guards the two receivers between the audio thread's delivery and whoever sets or cuts them.
    std::mutex deliveryMutex;
    ofBaseSoundInput* soundInput = nullptr;
    ofBaseSoundOutput* soundOutput = nullptr;
    int deviceID = -1;
    int openedInputDevice = -1;
    int nInputChannels = 0;
    int nDeviceInputChannels = 0;
    int nOutputChannels = 0;
    int sampleRate = 0;
    std::atomic<int> bufferSize{0};
    std::atomic<long long> tickCount{0};
    std::vector<float> widened;
    std::string lastError;

    int inputDeviceIds[kMaxInputDevices];
    std::string inputDeviceNames[kMaxInputDevices];
    // The input's watch; close() ends it, or leaves it behind with this stream kept alive by it.
    ofSoundInputWatchThread watch;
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
    ofSoundInputNotice getInputNotice();

private:
    std::shared_ptr<ofBaseSoundStream> soundStream;
};
