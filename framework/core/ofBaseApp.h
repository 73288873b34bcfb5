// Application and sound-callback base classes.
#pragma once

#include "ofEvents.h"
#include "ofTypes.h"

// Supplies empty callbacks for an application's life cycle, input and sound, to be overridden
// where needed. A sound buffer enters through the five-argument audioIn or audioOut, which drops
// the device and tick values and calls the three-argument form, which in turn calls audioReceived
// or audioRequested. An override at one stage ends the chain there unless it calls the next stage
// itself.
class ofBaseSoundInput {
public:
    virtual ~ofBaseSoundInput() = default;
    // Called on the audio thread with interleaved frames; forwards to audioReceived by default.
    virtual void audioIn(float* input, int bufferSize, int nChannels, int deviceID, long long tickCount) {
        audioIn(input, bufferSize, nChannels);
    }
    virtual void audioIn(float* input, int bufferSize, int nChannels) { audioReceived(input, bufferSize, nChannels); }
    virtual void audioReceived(float* input, int bufferSize, int nChannels) {}
};

class ofBaseSoundOutput {
public:
    virtual ~ofBaseSoundOutput() = default;
    virtual void audioOut(float* output, int bufferSize, int nChannels, int deviceID, long long tickCount) {
        audioOut(output, bufferSize, nChannels);
    }
    virtual void audioOut(float* output, int bufferSize, int nChannels) { audioRequested(output, bufferSize, nChannels); }
    // With no override the buffer goes back as it was passed in, since nothing here writes silence
    // to it.
    virtual void audioRequested(float* output, int bufferSize, int nChannels) {}
};

class ofBaseApp : public ofBaseSoundInput, public ofBaseSoundOutput {
public:
    ~ofBaseApp() override = default;

    virtual void setup() {}
    virtual void update() {}
    virtual void draw() {}
    virtual void exit() {}

    virtual void windowResized(int w, int h) {}
    virtual void keyPressed(int key) {}
    virtual void keyReleased(int key) {}
    virtual void mouseMoved(int x, int y) {}
    virtual void mouseDragged(int x, int y, int button) {}
    virtual void mousePressed(int x, int y, int button) {}
    virtual void mouseReleased(int x, int y, int button) {}
    // Separate from the three-argument form: neither calls the other, so overriding one does not
    // catch calls to the other.
    virtual void mouseReleased() {}
    virtual void dragEvent(ofDragInfo dragInfo) {}
    virtual void gotMessage(const std::string& msg) {}

    int mouseX = 0, mouseY = 0;
};
