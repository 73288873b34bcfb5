// The program's audio input on a stand-in stream and device listing: Global's requests (a rescan
// into the input table, a device opened with the stream's five settings), buffers handed over as
// the stream hands them to the analysis and published at the next frame, the input's notice kept
// in Global every frame, and a stream closed before the analysis goes.
#include "Global.h"
#include "SoundInput.h"
#include "ofUtils.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

// Devices by index for the input's stream.
class FakeInputDevices : public ofSoundDeviceSource {
public:
    std::vector<ofSoundDevice> devices;
    bool begin() override { return true; }
    int getDeviceCount() override { return int(devices.size()); }
    bool getDeviceInfo(int index, ofSoundDevice& info) override {
        if (index < 0 || index >= int(devices.size())) return false;
        info = devices[index];
        return true;
    }
    void end() override {}
};

// The RtAudio stream with its listing, recording the calls that would open or close a device, and
// the receiver the buffers would go to.
class RecordingSoundStream : public ofRtAudioSoundStream {
public:
    using ofRtAudioSoundStream::setup;
    void setDeviceID(int id) override { calls.push_back("setDeviceID " + std::to_string(id)); }
    void close() override { calls.push_back("close"); }
    void setInput(ofBaseSoundInput* input) override { receiver = input; }
    bool setup(int out, int in, int rate, int frames, int buffers) override {
        calls.push_back("setup " + std::to_string(out) + " " + std::to_string(in) + " " +
                        std::to_string(rate) + " " + std::to_string(frames) + " " + std::to_string(buffers));
        return true;
    }
    ofSoundInputNotice getInputNotice() override { return said; }
    std::vector<std::string> calls;
    ofBaseSoundInput* receiver = nullptr;
    ofSoundInputNotice said;
};

ofSoundDevice soundDevice(const std::string& name, int inputs, int outputs) {
    ofSoundDevice d;
    d.name = name;
    d.inputChannels = inputs;
    d.outputChannels = outputs;
    return d;
}

class SoundInputTest : public ::testing::Test {
protected:
    void SetUp() override {
        ofSetTimeSource([this] { return now; });
        input = std::make_unique<SoundInput>(gl);
        stream = std::make_shared<RecordingSoundStream>();
        stream->setDeviceSource(devices);
        input->stream.setSoundStream(stream);
    }
    void TearDown() override {
        input.reset();
        ofResetTimeSource();
    }

    double now = 0;
    Global gl;
    std::shared_ptr<FakeInputDevices> devices = std::make_shared<FakeInputDevices>();
    std::shared_ptr<RecordingSoundStream> stream;
    std::unique_ptr<SoundInput> input;
};

// A rescan request fills the input table from the stream's listing without touching the open stream;
// a device id closes the stream and opens that device (2 input channels, 44100 Hz, 1024 frames, 4
// buffers) with the input as the receiver, and leaves the chosen input id to whoever asked.
TEST_F(SoundInputTest, RescansAndReopensThroughTheStream) {
    devices->devices = {soundDevice("Null Output", 0, 2), soundDevice("Monitor of Null Output", 2, 0),
                        soundDevice("Maker: USB Mic: analog", 1, 0), soundDevice("Maker: HDMI", 0, 8),
                        soundDevice("Line In", 2, 2)};
    gl.inputId = 3;

    int rescan = -1;
    ofNotifyEvent(gl.changeSoundInputEvent, rescan);
    ASSERT_EQ(gl.inputCount, 3);
    EXPECT_EQ((std::vector<int>(gl.inputIds.begin(), gl.inputIds.begin() + 3)), (std::vector<int>{1, 2, 4}));
    EXPECT_EQ(gl.inputNames[0], "Monitor of Null Output");
    EXPECT_EQ(gl.inputNames[1], "USB Mic");
    EXPECT_EQ(gl.inputNames[2], "Line In");
    EXPECT_TRUE(stream->calls.empty());

    int id = 4;
    ofNotifyEvent(gl.changeSoundInputEvent, id);
    EXPECT_EQ(stream->calls, (std::vector<std::string>{"close", "setDeviceID 4", "setup 0 2 44100 1024 4"}));
    EXPECT_EQ(stream->receiver, static_cast<ofBaseSoundInput*>(input.get()));
    EXPECT_EQ(gl.inputId, 3);

    // The line input unplugged: the next rescan lists two and keeps the old third entry behind them.
    devices->devices.pop_back();
    ofNotifyEvent(gl.changeSoundInputEvent, rescan);
    EXPECT_EQ(gl.inputCount, 2);
    EXPECT_EQ(gl.inputNames[2], "Line In");
    EXPECT_EQ(stream->calls.size(), 3u);
}

// What the stream last said about the input reaches Global at the next frame with its kind, for
// the control window's status line; a stream that says nothing leaves it empty.
TEST_F(SoundInputTest, TheNoticeIsKeptInGlobalEveryFrameWithItsKind) {
    using Kind = ofSoundInputNotice::Kind;
    const struct {
        Kind said;
        const char* text;
        noticeKind kept;
    } cases[] = {
        {Kind::lost,
         "No audio input: Monitor of Null Output lost (RtApiPulse::callbackEvent: audio read error, "
         "Entity killed.), trying again every 2 s",
         noticeKind::inputLost},
        {Kind::back, "Audio input back: Monitor of Null Output", noticeKind::inputBack},
        {Kind::notOpened, "No audio input: no audio device found", noticeKind::inputNotOpened},
        {Kind::stalled, "No audio input: Line In stopped delivering sound", noticeKind::inputStalled},
        {Kind::readElsewhere,
         "Audio input read from Monitor of Other while Monitor of Null Output is not there; back to it "
         "when it returns",
         noticeKind::inputReadElsewhere},
        {Kind::none, "", noticeKind::none},
    };
    for (const auto& c : cases) {
        stream->said = {c.said, c.text};
        EXPECT_NE(gl.audioInputNotice.text, c.text) << "not before the frame";
        input->update();
        EXPECT_EQ(gl.audioInputNotice.text, c.text);
        EXPECT_EQ(gl.audioInputNotice.kind, c.kept) << c.text;
    }
}

// A buffer handed over as the stream does (on its thread, with the device and the tick) is analysed
// at the next frame and published into Global: a kick one second after a silent frame gives the kick
// envelope 100, the low band's envelope 1 and the low band's interval of that second.
TEST_F(SoundInputTest, ABufferFromTheStreamIsPublishedAtTheNextFrame) {
    constexpr int kFrames = SoundInput::kBufferFrames;
    std::vector<float> silence(size_t(kFrames) * 2, 0.0f), kick(size_t(kFrames) * 2);
    for (int i = 0; i < kFrames; ++i)
        kick[size_t(i)] = float(0.5 * std::sin(2.0 * M_PI * 3 * i / kFrames));
    ofBaseSoundInput& receiver = *input;
    receiver.audioIn(silence.data(), kFrames, 2, 0, 0);
    input->update();
    EXPECT_EQ(gl.banger, 0);
    now = 1.0;
    receiver.audioIn(kick.data(), kFrames, 2, 0, 1);
    EXPECT_EQ(gl.banger, 0) << "nothing published before the frame";
    input->update();
    EXPECT_EQ(gl.banger, 100);
    EXPECT_EQ(gl.beatEnvelope[0], 1.0f);
    EXPECT_EQ(gl.beatInterval[0], 1000);
}

// The input goes with its stream closed (the last call it gets) and no longer answers Global.
TEST_F(SoundInputTest, GoesWithItsStreamClosedAndNoLongerAnswers) {
    devices->devices = {soundDevice("Line In", 2, 2)};
    input.reset();
    ASSERT_FALSE(stream->calls.empty());
    EXPECT_EQ(stream->calls.back(), "close");
    const size_t calls = stream->calls.size();
    int rescan = -1, id = 0;
    ofNotifyEvent(gl.changeSoundInputEvent, rescan);
    ofNotifyEvent(gl.changeSoundInputEvent, id);
    EXPECT_EQ(gl.inputCount, 0);
    EXPECT_EQ(stream->calls.size(), calls);
}

} // namespace
