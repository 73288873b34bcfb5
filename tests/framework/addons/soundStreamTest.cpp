// Sound stream: the input-device listing over a stand-in device source, the front's forwarding,
// channel widening for mono devices, the real audio library on a machine without devices, the input
// watch's schedule over made-up times and its thread over a stand-in input.
#include "ofPulseServer.h"
#include "ofSoundStream.h"

#include "LogCapture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {
class FakeDevices : public ofSoundDeviceSource {
public:
    struct Device {
        std::string name;
        int inputs;
        int outputs;
        bool readable = true;
    };
    std::vector<Device> devices;
    bool startable = true;
    int begun = 0, ended = 0;

    bool begin() override {
        if (!startable) return false;
        ++begun;
        return true;
    }
    int getDeviceCount() override { return static_cast<int>(devices.size()); }
    bool getDeviceInfo(int index, ofSoundDevice& info) override {
        if (index < 0 || index >= getDeviceCount() || !devices[index].readable) return false;
        info.name = devices[index].name;
        info.inputChannels = devices[index].inputs;
        info.outputChannels = devices[index].outputs;
        return true;
    }
    void end() override { ++ended; }
};

struct Listing {
    int count;
    std::vector<std::pair<int, std::string>> entries; // the first count entries
};

Listing list(ofRtAudioSoundStream& s) {
    Listing l;
    l.count = s.listDevicesCountInput();
    for (int i = 0; i < l.count; ++i)
        l.entries.push_back({s.getDevicesInputId(i), s.getDevicesInputName(i)});
    return l;
}

struct CountingInput : ofBaseSoundInput {
    std::atomic<int> buffers{0};
    void audioReceived(float*, int, int) override { ++buffers; }
};
// Which ALSA routes may be tried: everything while no PulseAudio server is there or while it lists
// its devices; while one is there without a device, or took the connection and did not answer,
// only the machine's own cards, and nothing without one; ALSA's default device and the pulse
// plugin lead into the server, the cards' devices do not.
TEST(SoundRoutes, ALSAsWayIntoAPulseServerWithoutDevicesIsLeftOut) {
    ofPulseServerState none, silent, empty, noSource, full;
    silent.silent = true;
    empty.answered = noSource.answered = full.answered = true;
    noSource.defaultSink = full.defaultSink = "nuvix_null";
    full.defaultSource = "nuvix_null.monitor";
    const struct {
        const char* server;
        const ofPulseServerState& state;
        int cards;
        ofAlsaUse expected;
    } cases[] = {
        {"none", none, 0, ofAlsaUse::everything},      {"none", none, 2, ofAlsaUse::everything},
        {"listable", full, 0, ofAlsaUse::everything},  {"silent", silent, 0, ofAlsaUse::nothing},
        {"silent", silent, 1, ofAlsaUse::cardsOnly},   {"no device", empty, 0, ofAlsaUse::nothing},
        {"no device", empty, 1, ofAlsaUse::cardsOnly}, {"no source", noSource, 0, ofAlsaUse::nothing},
    };
    for (const auto& c : cases)
        EXPECT_EQ(int(ofAlsaUseFor(c.state, c.cards)), int(c.expected))
            << c.server << ", " << c.cards << " cards";
    for (const char* name : {"default", "pulse", "pulse:nuvix_null"})
        EXPECT_TRUE(ofAlsaDeviceLeadsToPulse(name)) << name;
    for (const char* name : {"hw:HDA Intel PCH,0", "hw:USB Audio,0", "defaults", "sysdefault"})
        EXPECT_FALSE(ofAlsaDeviceLeadsToPulse(name)) << name;
}

// A watched input that has never opened and whose reopen stays inside the audio library until the
// test lets it go, as a reopen asking a sound server that does not answer does.
class StuckInput : public ofWatchedSoundInput {
public:
    Look lookAtInput() override { return {true, false}; }
    long long deliveredBuffers() override { return 0; }
    bool readsFailed() override { return false; }
    std::string readFailure() override { return ""; }
    Names inputNames() override { return {"USB Mic", ""}; }
    std::string reopen(const std::string& wanted, std::string&,
                       const std::function<bool()>& current) override {
        std::unique_lock<std::mutex> lock(mutex);
        asked = wanted;
        inside = true;
        changed.notify_all();
        changed.wait(lock, [this] { return released; });
        currentWhenBack = current();
        return wanted;
    }
    void letGo() override {}
    bool inputListed(const std::string&) override { return true; }
    bool isStalled() override { return false; }
    void setStalled(bool) override {}
    void say(ofSoundInputNotice::Kind, const std::string& line) override {
        std::lock_guard<std::mutex> lock(mutex);
        said.push_back(line);
    }
    void flushSaid() override {}

    // Waits until the watch is inside reopen; false when 30 s pass first.
    bool waitInside() {
        std::unique_lock<std::mutex> lock(mutex);
        return changed.wait_for(lock, std::chrono::seconds(30), [this] { return inside; });
    }
    void release() {
        std::lock_guard<std::mutex> lock(mutex);
        released = true;
        changed.notify_all();
    }

    std::mutex mutex;
    std::condition_variable changed;
    bool inside = false, released = false, currentWhenBack = true;
    std::string asked;
    std::vector<std::string> said;
};

// A watch stuck inside the library is left behind by a stop after a second, keeping the input's
// owner alive until the library gives it back; then it says nothing of what it opened (its
// generation has moved on) and lets the owner go.
TEST(SoundInputWatchThread, AWatchStuckInTheLibraryIsLeftBehindAndSaysNothingAfter) {
    StuckInput input;
    ofSoundInputWatchThread watch;
    watch.start(input, false);
    ASSERT_TRUE(watch.running());
    // The first attempt comes 2 s after the watch began, with the device chosen at the setup.
    ASSERT_TRUE(input.waitInside()) << "the watch did not try to open the input";
    EXPECT_EQ(input.asked, "USB Mic");
    auto owner = std::make_shared<int>(0);
    EXPECT_FALSE(watch.stop(owner)) << "a stuck watch is left behind";
    EXPECT_FALSE(watch.running());
    EXPECT_TRUE(watch.leftBehind());
    EXPECT_EQ(owner.use_count(), 2) << "the watch left behind keeps the owner";
    input.release();
    for (const auto start = std::chrono::steady_clock::now();
         (watch.leftBehind() || owner.use_count() > 1) &&
         std::chrono::steady_clock::now() - start < std::chrono::seconds(30);)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_FALSE(watch.leftBehind()) << "the watch did not end once the library gave it back";
    EXPECT_EQ(owner.use_count(), 1) << "the owner was not let go";
    std::lock_guard<std::mutex> lock(input.mutex);
    EXPECT_FALSE(input.currentWhenBack);
    EXPECT_EQ(input.said, std::vector<std::string>{});
}

} // namespace

TEST(SoundDeviceListing, KeepsInputDevicesByTheirLibraryIndex) {
    auto fake = std::make_shared<FakeDevices>();
    ofRtAudioSoundStream stream;
    stream.setDeviceSource(fake);

    fake->devices = {{"Apple Inc.: Built-in Output", 0, 2}, {"Apple Inc.: Built-in Microphone", 1, 0}};
    Listing l = list(stream);
    EXPECT_EQ(l.count, 1);
    EXPECT_EQ(l.entries, (std::vector<std::pair<int, std::string>>{{1, "Apple Inc.: Built-in Microphone"}}));
    EXPECT_EQ(fake->begun, 1);
    EXPECT_EQ(fake->ended, 1) << "the listing instance is released";

    fake->devices = {{"Out only", 0, 2}};
    EXPECT_EQ(stream.listDevicesCountInput(), 0);
    EXPECT_EQ(stream.getDevicesInputId(0), 1) << "entries behind the count keep what was stored";
    EXPECT_EQ(stream.getDevicesInputName(0), "Apple Inc.: Built-in Microphone");

    fake->devices.clear();
    EXPECT_EQ(stream.listDevicesCountInput(), 0);
}

TEST(SoundDeviceListing, StopsAtSixteenAndSkipsAnUnreadableDevice) {
    auto fake = std::make_shared<FakeDevices>();
    ofRtAudioSoundStream stream;
    stream.setDeviceSource(fake);

    fake->devices.push_back({"out", 0, 2});
    for (int i = 0; i < 17; ++i)
        fake->devices.push_back({"Maker: In " + std::to_string(i), 2, 0});
    Listing l = list(stream);
    ASSERT_EQ(l.count, 16);
    EXPECT_EQ(l.entries.front(), (std::pair<int, std::string>{1, "Maker: In 0"}));
    EXPECT_EQ(l.entries.back(), (std::pair<int, std::string>{16, "Maker: In 15"}));

    // A device that fails to probe is skipped; the devices after it are still listed, and the
    // entries behind the shorter count keep the old devices.
    fake->devices = {{"A: mic", 1, 0}, {"B: line", 2, 0}, {"C: broken", 2, 0, false}, {"D: late", 2, 0}};
    l = list(stream);
    EXPECT_EQ(l.count, 3);
    EXPECT_EQ(l.entries,
              (std::vector<std::pair<int, std::string>>{{0, "A: mic"}, {1, "B: line"}, {3, "D: late"}}));
    EXPECT_EQ(stream.getDevicesInputName(3), "Maker: In 3");
    EXPECT_EQ(stream.getDevicesInputId(3), 4);

    fake->startable = false;
    EXPECT_EQ(stream.listDevicesCountInput(), 0) << "no audio system";
    EXPECT_EQ(stream.getDevicesInputName(0), "A: mic") << "tables unchanged";
    EXPECT_EQ(stream.getDevicesInputName(99), "");
    EXPECT_EQ(stream.getDevicesInputId(-1), 0);
}

TEST(SoundStream, FrontForwardsAndIsSafeWithoutAnImplementation) {
    ofSoundStream front;
    auto impl = std::dynamic_pointer_cast<ofRtAudioSoundStream>(front.getSoundStream());
    ASSERT_TRUE(impl) << "the default implementation is the RtAudio stream";
    auto fake = std::make_shared<FakeDevices>();
    fake->devices = {{"out", 0, 2}, {"Maker: Mic", 1, 0}};
    impl->setDeviceSource(fake);
    EXPECT_EQ(front.listDevicesCountInput(), 1);
    EXPECT_EQ(front.getDevicesInputName(0), "Maker: Mic");
    EXPECT_EQ(front.getDevicesInputId(0), 1);

    front.setSoundStream(nullptr);
    EXPECT_EQ(front.listDevicesCountInput(), 0);
    EXPECT_EQ(front.getDevicesInputName(0), "");
    EXPECT_EQ(front.getDevicesInputId(0), 0);
    CountingInput input;
    EXPECT_FALSE(front.setup(&input, 0, 2, 44100, 1024, 4));
    front.setDeviceID(3);
    front.start();
    front.stop();
    front.close();
    EXPECT_EQ(front.getTickCount(), 0);
    EXPECT_EQ(front.getBufferSize(), 0);
    EXPECT_EQ(front.getInputNotice().kind, ofSoundInputNotice::Kind::none);
    EXPECT_EQ(front.getInputNotice().text, "");
}

TEST(SoundStream, WidensDeviceChannelsIntoInterleavedFrames) {
    struct Case {
        std::vector<float> in;
        int inChannels, outChannels;
        std::vector<float> out;
    } cases[] = {
        {{1, 2, 3}, 1, 2, {1, 1, 2, 2, 3, 3}},
        {{1, 2, 3, 4}, 2, 2, {1, 2, 3, 4}},
        {{1, 2, 3, 4}, 2, 4, {1, 2, 1, 2, 3, 4, 3, 4}},
        {{5, 6}, 1, 1, {5, 6}},
    };
    for (auto& c : cases) {
        int frames = static_cast<int>(c.in.size()) / c.inChannels;
        std::vector<float> out(static_cast<size_t>(frames * c.outChannels), -1);
        ofRtAudioSoundStream::widenChannels(c.in.data(), c.inChannels, out.data(), c.outChannels, frames);
        EXPECT_EQ(out, c.out) << c.inChannels << " -> " << c.outChannels;
    }
}

// On a machine without audio devices (as in CI) the real library refuses the stream: one plain line
// gives the reason, nothing throws, no buffer arrives, and neither the stream's log nor the audio
// libraries' own printers (ALSA's configuration errors, RtAudio's probing) reach the terminal's error
// stream. Where devices exist, only the no-throw and quiet parts hold.
TEST(SoundStream, RealLibraryOpensWithoutThrowing) {
    ofRtAudioDeviceSource devices;
    int deviceCount = devices.begin() ? devices.getDeviceCount() : 0;
    devices.end();

    LogCapture log;
    CountingInput input;
    ofSoundStream stream;
    bool running = true;
    size_t logLines = 0;
    testing::internal::CaptureStderr();
    testing::internal::CaptureStdout();
    EXPECT_NO_THROW({
        stream.listDevices();
        stream.listDevicesCountInput();
        logLines = log.all().size();
        stream.setDeviceID(0);
        running = stream.setup(&input, 0, 2, 44100, 1024, 4);
        stream.start();
    });
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(log.all().size(), logLines) << "setup reports through its one line only";
    if (deviceCount == 0) {
        EXPECT_FALSE(running);
        EXPECT_EQ(out, "No audio input: no audio device found\n");
        // Kept for the control window as said, as an input that did not open.
        EXPECT_EQ(stream.getInputNotice().text, "No audio input: no audio device found");
        EXPECT_EQ(stream.getInputNotice().kind, ofSoundInputNotice::Kind::notOpened);
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
        EXPECT_EQ(input.buffers.load(), 0);
    }
    EXPECT_NO_THROW({
        stream.close();
        stream.setDeviceID(5); // a device that does not exist
        EXPECT_FALSE(stream.setup(&input, 0, 2, 44100, 1024, 4) && deviceCount <= 5);
        stream.close();
        stream.close();
    });
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

// The watch of an open input over made-up times: a stall after 2 s without a buffer and its end, a
// loss reported once, reopen attempts 2 s apart (an attempt that outlasts the interval is followed
// by the next at once, not by a burst), and a reopened input watched afresh.
TEST(SoundInputWatch, ReportsOnceAndRetriesEveryTwoSeconds) {
    using Step = ofSoundInputWatch::Step;
    enum Kind { look, reopened };
    const struct {
        Kind kind;
        uint64_t now;
        bool failed; // look: the stream failed; reopened: the attempt succeeded
        long long ticks;
        Step expected;
        uint64_t attemptStart = 0; // reopened only
    } script[] = {
        {look, 1100, false, 1, Step::none},
        {look, 3099, false, 1, Step::none},
        {look, 3100, false, 1, Step::reportStalled},
        {look, 3200, false, 1, Step::none},
        {look, 3300, false, 2, Step::reportBack},
        {look, 5299, false, 2, Step::none},
        {look, 5300, true, 3, Step::reportLost},
        {look, 5400, true, 3, Step::none},
        {look, 7299, true, 3, Step::none},
        {look, 7300, true, 3, Step::reopen},
        {reopened, 7310, false, 3, Step::none, 7300},
        {look, 9299, true, 3, Step::none},
        {look, 9300, true, 3, Step::reopen},
        {reopened, 11900, false, 3, Step::none, 9300},
        {look, 11900, true, 3, Step::reopen},
        {reopened, 11950, true, 0, Step::reportBack, 11900},
        {look, 13949, false, 0, Step::none},
        {look, 13950, false, 0, Step::reportStalled},
        {look, 14000, true, 0, Step::reportLost},
        {look, 15999, true, 0, Step::none},
        {look, 16000, true, 0, Step::reopen},
    };
    ofSoundInputWatch watch;
    watch.opened(1000, 0);
    int line = 0;
    for (const auto& s : script) {
        ++line;
        const Step got = s.kind == look ? watch.look(s.now, s.failed, s.ticks)
                                        : watch.reopened(s.attemptStart, s.now, s.failed, s.ticks);
        EXPECT_EQ(int(got), int(s.expected)) << "script line " << line << " at " << s.now;
    }
}

// A recording the server moved to another source is given 4 s from the check that found it for its
// next buffer (that source's first block, from a move up to 2 s before the check), then 2 s again
// once buffers come; a move found after a stall is a new start as well.
TEST(SoundInputWatch, AMovedRecordingIsGivenTimeForItsFirstBuffer) {
    using Step = ofSoundInputWatch::Step;
    ofSoundInputWatch watch;
    watch.opened(1000, 0);
    EXPECT_EQ(int(watch.look(1500, false, 4)), int(Step::none));
    watch.moved(2000, 4);
    EXPECT_EQ(int(watch.look(5999, false, 4)), int(Step::none));
    EXPECT_EQ(int(watch.look(6000, false, 4)), int(Step::reportStalled));
    EXPECT_EQ(int(watch.look(6100, false, 5)), int(Step::reportBack));
    watch.moved(7000, 5);
    EXPECT_EQ(int(watch.look(8000, false, 6)), int(Step::none));
    EXPECT_EQ(int(watch.look(9999, false, 6)), int(Step::none));
    EXPECT_EQ(int(watch.look(10000, false, 6)), int(Step::reportStalled));
    // The check after a move is 2 s later, as after an open.
    EXPECT_TRUE(watch.checkDue(9000));
}

// An input that did not open is tried again 2 s after the failed attempt and every 2 s after that;
// a running input's device is checked 2 s after it opened and then every 2 s (a late look is
// followed by the next check 2 s after it), a stalled one too, never a lost one.
TEST(SoundInputWatch, RetriesAnInputThatNeverOpenedAndChecksARunningOne) {
    using Step = ofSoundInputWatch::Step;
    enum Kind { look, reopened, check };
    const struct {
        Kind kind;
        uint64_t now;
        bool flag; // look: the stream failed; reopened: the attempt succeeded; check: due
        Step expected = Step::none;
        uint64_t attemptStart = 0; // reopened only
    } script[] = {
        {look, 1100, true},
        {check, 1100, false},
        {look, 2999, true},
        {look, 3000, true, Step::reopen},
        {reopened, 3020, false, Step::none, 3000},
        {look, 4999, true},
        {look, 5000, true, Step::reopen},
        {reopened, 5050, true, Step::reportBack, 5000},
        {check, 6000, false},
        {check, 7049, false},
        {check, 7050, true},
        {check, 7051, false},
        {check, 9049, false},
        {check, 9500, true},
        {check, 11499, false},
        {check, 11500, true},
    };
    ofSoundInputWatch watch;
    watch.failedToOpen(1000);
    int line = 0;
    for (const auto& s : script) {
        ++line;
        if (s.kind == check) {
            EXPECT_EQ(watch.checkDue(s.now), s.flag) << "script line " << line << " at " << s.now;
            continue;
        }
        const Step got =
            s.kind == look ? watch.look(s.now, s.flag, 0) : watch.reopened(s.attemptStart, s.now, s.flag, 0);
        EXPECT_EQ(int(got), int(s.expected)) << "script line " << line << " at " << s.now;
    }
    // A stalled input (no buffer for 2 s) goes on being checked (whether its server still has it).
    EXPECT_EQ(int(watch.look(13500, false, 0)), int(Step::reportStalled));
    EXPECT_TRUE(watch.checkDue(13600));
    EXPECT_FALSE(watch.checkDue(15599));
    // The check finds it gone: lost, tried again 2 s later, and not checked while lost.
    watch.lose(15600);
    EXPECT_EQ(int(watch.look(17599, false, 0)), int(Step::none));
    EXPECT_FALSE(watch.checkDue(17599));
    EXPECT_EQ(int(watch.look(17600, false, 0)), int(Step::reopen));
    EXPECT_EQ(int(watch.reopened(17600, 17650, false, 0)), int(Step::none));
    EXPECT_EQ(int(watch.look(19700, true, 0)), int(Step::reopen));
    EXPECT_FALSE(watch.checkDue(20000));
}
