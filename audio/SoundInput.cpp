// The program's audio input. Leans on the framework's sound stream (which reopens a lost input by
// itself and says what became of it), on SoundInputList for the device table, on SoundFull for the
// analysis and on Global for the requests, the table and the published notice.
#include "SoundInput.h"

#include "Global.h"
#include "SoundInputList.h"

namespace {
// What the stream says about the input, in the status line's words.
noticeKind kindOf(ofSoundInputNotice::Kind kind) {
    using Kind = ofSoundInputNotice::Kind;
    switch (kind) {
    case Kind::none:
        return noticeKind::none;
    case Kind::notOpened:
        return noticeKind::inputNotOpened;
    case Kind::lost:
        return noticeKind::inputLost;
    case Kind::stalled:
        return noticeKind::inputStalled;
    case Kind::back:
        return noticeKind::inputBack;
    case Kind::readElsewhere:
        return noticeKind::inputReadElsewhere;
    }
    return noticeKind::none;
}
} // namespace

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
    const ofSoundInputNotice said = stream.getInputNotice();
    gl_.audioInputNotice = {kindOf(said.kind), said.text};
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
