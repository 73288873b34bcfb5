// The program's audio input: the sound stream, opened on the device Global's input table names and
// switched on its requests, whose buffers go to the audio analysis; once per output frame the
// analysis publishes into Global and the input's notice is brought up to date there.
#pragma once

#include "SoundFull.h"
#include "ofBaseApp.h"
#include "ofEvents.h"
#include "ofSoundStream.h"

class Global;

class SoundInput : public ofBaseSoundInput {
public:
    // How the stream is opened: no output, stereo input at 44100 Hz in buffers of 1024 frames, 4 of
    // them queued.
    static constexpr int kOutputChannels = 0;
    static constexpr int kInputChannels = 2;
    static constexpr int kSampleRate = 44100;
    static constexpr int kBufferFrames = 1024;
    static constexpr int kBuffers = 4;

    // Answers gl's changeSoundInputEvent from now on; opens nothing until it is asked to.
    explicit SoundInput(Global& gl);
    // Closes the stream first: no buffer may reach the analysis while it goes.
    ~SoundInput() override;
    SoundInput(const SoundInput&) = delete;
    SoundInput& operator=(const SoundInput&) = delete;

    // Audio thread: a buffer of the stream, handed to the analysis.
    void audioReceived(float* input, int frames, int channels) override;
    // Main thread, at the start of each output frame: the analysis step, then the input's notice.
    void update();
    // The request of changeSoundInputEvent: a device id (0 or more) closes the stream and opens that
    // device; -1 lists the devices again into Global's input table and leaves the stream alone.
    void changeSoundInput(int& id);

    SoundFull analysis;
    ofSoundStream stream;

private:
    Global& gl_;
    ofEventListener listener_;
};
