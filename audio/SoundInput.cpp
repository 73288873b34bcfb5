// The program's audio input. Leans on the framework's sound stream (which reopens a lost input by
// itself and says what became of it), on SoundInputList for the device table, on SoundFull for the
// analysis and on Global for the requests, the table and the published notice.
#include "SoundInput.h"

#include "Global.h"
#include "SoundInputList.h"

SoundInput::SoundInput(Global& gl) : gl_(gl) {
    analysis.gl = &gl;
    listener_ = gl.changeSoundInputEvent.newListener(this, &SoundInput::changeSoundInput, 200);
}

SoundInput::~SoundInput() {
    listener_.unsubscribe();
    stream.close();
}

void SoundInput::audioReceived(float* input, int frames, int channels) {
    analysis.audio(input, frames, channels);
}

void SoundInput::update() {
    analysis.update();
    gl_.audioInputNotice = stream.getInputNotice();
}

void SoundInput::changeSoundInput(int& id) {
    if (id < 0) {
        rescanSoundInputs(stream, gl_);
        return;
    }
    stream.close();
    stream.setDeviceID(id);
    stream.setup(this, kOutputChannels, kInputChannels, kSampleRate, kBufferFrames, kBuffers);
}
