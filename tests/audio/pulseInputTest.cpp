// The audio input through a real sound server: a PulseAudio server of the test's own (own runtime
// folder and home, a null sink whose monitor is the default source) is what a user's microphone or
// line input goes through. The stream's listing names the monitor, devices that cannot record give
// their one plain line, and a kick loop played into the sink is detected by the analysis opened on
// the listed input; a server that goes away under a running stream is reported once, not for every
// buffer, and when it is started again the input comes back by itself and kicks are detected again.
// The server is stopped and its folder removed whatever the outcome.
#include "pulseFixture.h"

#include "Global.h"
#include "SoundInputList.h"
#include "ofLog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {
using namespace pulsetest;

// Every buffer the stream delivers, kept in order for the test's thread, which analyses them one by
// one: the detector then decides on each buffer, however late the audio thread hands them over (a
// loaded machine delivers several at once) and however late the test's thread comes round.
struct QueuedInput : ofBaseSoundInput {
    void audioReceived(float* input, int frames, int channels) override {
        std::vector<float> copy(input, input + size_t(frames) * size_t(channels));
        std::lock_guard<std::mutex> lock(mutex);
        buffers.push_back({std::move(copy), frames, channels});
    }
    struct Buffer {
        std::vector<float> samples;
        int frames, channels;
    };
    std::vector<Buffer> take() {
        std::lock_guard<std::mutex> lock(mutex);
        std::vector<Buffer> out;
        out.swap(buffers);
        return out;
    }

private:
    std::mutex mutex;
    std::vector<Buffer> buffers;
};

constexpr int kRate = 44100;

class PulseInputTest : public PulseServerFixture {};

TEST_F(PulseInputTest, ListingNamesTheMonitorAndDevicesThatCannotRecordSaySo) {
    ofSoundStream stream;
    Global gl;
    ASSERT_EQ(rescanSoundInputs(stream, gl), 1);
    EXPECT_EQ(gl.inputNames[0], "Monitor of Null Output");
    EXPECT_EQ(gl.inputIds[0], 0);

    // Device 1 is the null sink itself (output only); there is no device 7.
    const std::vector<std::pair<int, std::string>> refusals = {
        {1, "No audio input: Null Output has no input channels\n"},
        {7, "No audio input: device 7 not found\n"}};
    AnalysisInput none;
    SoundFull sound;
    none.sound = &sound;
    for (const auto& [id, line] : refusals) {
        stream.setDeviceID(id);
        testing::internal::CaptureStdout();
        EXPECT_FALSE(stream.setup(&none, 0, 2, 44100, 1024, 4)) << id;
        EXPECT_EQ(testing::internal::GetCapturedStdout(), line);
    }
}

// The output application's road: rescan, open the first listed input with 2 channels at 44100 Hz in
// buffers of 1024 frames and hand the buffers to the analysis, one analysis step after each buffer.
// Every kick of the loop is detected once (a rising edge of the detector's kick), 500 ms of the
// stream apart (within the 23 ms of one buffer), and the published kick envelope jumps to 100.
// The times are the stream's own (frames delivered so far), so a lost stretch of input shows too.
TEST_F(PulseInputTest, KicksPlayedIntoTheSinkAreDetectedOnTheListedInput) {
    Global gl;
    auto sound = std::make_unique<SoundFull>();
    sound->gl = &gl;
    QueuedInput input;
    ofSoundStream stream;
    ASSERT_EQ(rescanSoundInputs(stream, gl), 1);
    stream.setDeviceID(gl.inputIds[0]);
    ASSERT_TRUE(stream.setup(&input, 0, 2, kRate, 1024, 4));

    long long streamFrames = 0; // delivered and analysed so far
    std::vector<double> kicks;  // stream time of each detected kick, in ms
    int loudest = 0;
    // Analyses what has come in since the last call: the detector decides on every buffer.
    auto analyse = [&] {
        for (QueuedInput::Buffer& b : input.take()) {
            streamFrames += b.frames;
            const bool before = sound->beatDetector.kickHeld;
            sound->audio(b.samples.data(), b.frames, b.channels);
            sound->update();
            if (!before && sound->beatDetector.kickHeld)
                kicks.push_back(1000.0 * double(streamFrames) / kRate);
            loudest = std::max(loudest, gl.banger);
        }
        pause(16);
    };
    using clock = std::chrono::steady_clock;
    // Analyses until `frames` more have been delivered; false when 60 s pass first.
    auto analyseFrames = [&](long long frames) {
        const long long until = streamFrames + frames;
        for (const auto start = clock::now(); streamFrames < until;) {
            if (clock::now() - start > std::chrono::seconds(60)) return false;
            analyse();
        }
        return true;
    };
    ASSERT_TRUE(analyseFrames(5 * 1024)) << "no buffers from the monitor";

    const pid_t player =
        spawn({"paplay", loopPath()}, {"PULSE_SERVER=" + pulseServer}, (dir / "paplay.log").string());
    ASSERT_GT(player, 0);
    bool played = false;
    int status = 0;
    // The loop lasts 4 s; the bound leaves room for a slow start of the player on a busy machine.
    for (const auto start = clock::now(); !played && clock::now() - start < std::chrono::seconds(60);) {
        analyse();
        played = waitFor(player, 0, &status);
    }
    if (!played) stop(player);
    ASSERT_TRUE(played) << "paplay did not finish";
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
        << "paplay failed; see " << (dir / "paplay.log");
    // What the server still held when the player ended: another second of the stream.
    const bool tail = analyseFrames(kRate);
    stream.close();
    ASSERT_TRUE(tail) << "the stream stopped delivering";

    std::string seen;
    for (double t : kicks)
        seen += " " + std::to_string(int(t - kicks.front()));
    EXPECT_EQ(int(kicks.size()), kKicks) << "kicks detected at (ms of the stream after the first):" << seen;
    const double beatMs = 1000.0 * kBeatSamples / kRate, bufferMs = 1000.0 * 1024 / kRate;
    for (size_t i = 1; i < kicks.size(); ++i)
        EXPECT_NEAR(kicks[i] - kicks[i - 1], beatMs, bufferMs + 0.5)
            << "between kicks " << i - 1 << " and " << i << ";" << seen;
    EXPECT_EQ(loudest, 100);
}

// A suite of its own, with a server of its own that it takes away and starts again: the input
// opened on the listed monitor and analysed at about 60 frames a second on the test's thread, the
// kicks counted as the detector's rising edges, and every log line kept.
class PulseServerLossTest : public PulseInputTest {
protected:
    using clock = std::chrono::steady_clock;

    void SetUp() override {
        ofSetLogSink([this](ofLogLevel, const std::string& module, const std::string& message) {
            std::lock_guard<std::mutex> lock(mutex);
            lines.push_back(module + ": " + message);
        });
        sound->gl = &gl;
        input.sound = sound.get();
        ASSERT_EQ(rescanSoundInputs(stream, gl), 1);
        stream.setDeviceID(gl.inputIds[0]);
    }
    void TearDown() override { ofSetLogSink(nullptr); }

    void frame() {
        const bool before = sound->beatDetector.kickHeld;
        sound->update();
        if (!before && sound->beatDetector.kickHeld) ++kicks;
        pause(16);
    }
    static int since(clock::time_point t) {
        return int(std::chrono::duration_cast<std::chrono::milliseconds>(clock::now() - t).count());
    }
    // Frames until done() or ms have passed; whether done() came true.
    bool framesUntil(int ms, const std::function<bool()>& done) {
        const auto start = clock::now();
        while (!done()) {
            if (since(start) > ms) return false;
            frame();
        }
        return true;
    }
    pid_t play(const char* log) {
        return spawn({"paplay", loopPath()}, {"PULSE_SERVER=" + pulseServer}, (dir / log).string());
    }
    // The server ended for good (a stopped one too) and started again on the same socket.
    bool restartServer() {
        if (server > 0) {
            kill(server, SIGKILL);
            waitpid(server, nullptr, 0);
        }
        return startServer();
    }
    // Closes the stream on a thread of its own, so that a close that waits for a blocked read shows
    // as a failure here rather than as a hung test, and then ends the (stopped) server and starts it
    // again: after 30 s in any case. Whether the close returned within those 30 s.
    bool closeBesideAStoppedServer() {
        std::atomic<bool> done{false};
        std::thread closer([&] {
            stream.close();
            done = true;
        });
        for (const auto start = clock::now(); !done && since(start) < 30000;)
            pause(20);
        const bool closed = done;
        restartServer();
        closer.join();
        return closed;
    }

    std::mutex mutex;
    std::vector<std::string> lines;
    Global gl;
    std::unique_ptr<SoundFull> sound = std::make_unique<SoundFull>();
    AnalysisInput input;
    ofSoundStream stream;
    int kicks = 0;
};

// Kicks are detected; the server is killed: one line says the input is lost (not one per failed
// read, nor one per reopen attempt while the server is away for longer than an attempt's interval);
// the server is started again on the same socket: the input comes back with a line and kicks are
// detected again within 5 s of the server's start.
TEST_F(PulseServerLossTest, ALostInputIsReportedOnceAndComesBackWithItsServer) {
    // What happens, with standard output going to a file; checked once it is back on the terminal.
    std::string failed; // the first step that did not happen
    std::string said;
    int backWhileAway = -1, lossLines = 0, lossWithReason = 0, backLines = 0, kicksAgain = 0, awayMs = 0;
    {
        StdoutToFile out(dir / "stdout.txt");
        if (!stream.setup(&input, 0, 2, 44100, 1024, 4)) failed = "the input did not open";
        pid_t player = failed.empty() ? play("paplay1.log") : -1;
        if (failed.empty() && !framesUntil(8000, [&] { return kicks >= 2; }))
            failed = "no kicks before the server went away";
        out.mark();
        stop(server);
        server = -1;
        stop(player);
        if (failed.empty() && !framesUntil(5000, [&] { return out.count("No audio input: ") >= 1; }))
            failed = "the loss was not reported";
        const auto lost = clock::now();
        if (failed.empty()) {
            // The server stays away past the first reopen attempt, 2 s after the loss.
            framesUntil(2500, [] { return false; });
            backWhileAway = out.count("Audio input back: ");
            if (!startServer()) failed = "the server did not come up again";
        }
        awayMs = since(lost);
        if (failed.empty()) {
            const auto started = clock::now();
            kicks = 0;
            if (!framesUntil(5000, [&] { return out.count("Audio input back: ") >= 1; }))
                failed = "the input did not come back within 5 s of the server";
            player = failed.empty() ? play("paplay2.log") : -1;
            if (failed.empty()) framesUntil(std::max(0, 5000 - since(started)), [&] { return kicks >= 2; });
            kicksAgain = kicks;
            stop(player);
        }
        stream.close();
        said = out.text();
        lossLines = out.count("No audio input: ");
        // The read fails on the closed connection; or, when the read stays blocked instead, the
        // server is found without the recording.
        lossWithReason =
            out.count(
                "No audio input: Monitor of Null Output lost (RtApiPulse::callbackEvent: audio read error") +
            out.count("No audio input: Monitor of Null Output lost (the sound server ");
        backLines = out.count("Audio input back: Monitor of Null Output\n");
    }
    ASSERT_EQ(failed, "") << "what the stream printed:\n" << said;
    EXPECT_EQ(backWhileAway, 0) << said;
    EXPECT_GE(kicksAgain, 2) << "kicks within 5 s of the server's start (away for " << awayMs << " ms)";
    EXPECT_EQ(lossLines, 1) << said;
    EXPECT_EQ(lossWithReason, 1) << said;
    EXPECT_EQ(backLines, 1) << said;
    std::vector<std::string> distinct = lines;
    std::sort(distinct.begin(), distinct.end());
    distinct.erase(std::unique(distinct.begin(), distinct.end()), distinct.end());
    EXPECT_LE(lines.size(), 3u);
    EXPECT_EQ(lines.size(), distinct.size()) << "a report repeated";
}

// A server that stops answering (here: stopped with SIGSTOP) leaves the stream's read blocked inside
// the audio library, with no failure ever reported. The stall is found to be the server's: the input
// is said lost once, the blocked stream is left behind, and while the server does not answer the
// input is tried again as a lost one. Once a server answers on the socket again the input comes
// back and kicks are detected. A second stop: the stream closes without waiting for the blocked read.
TEST_F(PulseServerLossTest, AReadBlockedByAServerThatStopsAnsweringIsLeftBehind) {
    std::string failed, said;
    int lostLines = 0, stalledLines = 0, backLines = 0, kicksAgain = 0;
    bool closed = false;
    {
        StdoutToFile out(dir / "stdout-stopped.txt");
        if (!stream.setup(&input, 0, 2, 44100, 1024, 4)) failed = "the input did not open";
        pid_t player = failed.empty() ? play("paplay3.log") : -1;
        if (failed.empty() && !framesUntil(8000, [&] { return kicks >= 2; }))
            failed = "no kicks before the server stopped";
        out.mark();
        kill(server, SIGSTOP);
        stop(player);
        const std::string lost =
            "No audio input: Monitor of Null Output lost (the sound server does not answer), "
            "trying again every 2 s\n";
        // 2 s without buffers, then at most 1 s asking the server, with room for a busy machine.
        if (failed.empty() && !framesUntil(30000, [&] { return out.count(lost) >= 1; }))
            failed = "the stopped server's stall was not reported as a loss";
        if (failed.empty() && !restartServer()) failed = "the server did not come up again";
        if (failed.empty()) {
            kicks = 0;
            if (!framesUntil(30000, [&] { return out.count("Audio input back: ") >= 1; }))
                failed = "the input did not come back with the server";
            player = failed.empty() ? play("paplay4.log") : -1;
            if (failed.empty() && !framesUntil(8000, [&] { return kicks >= 2; }))
                failed = "no kicks after the input came back";
            kicksAgain = kicks;
            stop(player);
        }
        if (failed.empty()) {
            kill(server, SIGSTOP);
            // Buffers stop: the stall is said (as a loss once the server has been asked).
            const int before = out.count("No audio input: ");
            if (!framesUntil(30000, [&] { return out.count("No audio input: ") > before; }))
                failed = "the second stop was not noticed";
        }
        closed = closeBesideAStoppedServer();
        said = out.text();
        lostLines = out.count(lost);
        stalledLines = out.count("stopped delivering sound");
        backLines = out.count("Audio input back: Monitor of Null Output\n");
    }
    ASSERT_EQ(failed, "") << "what the stream printed:\n" << said;
    EXPECT_TRUE(closed) << "close() waited for the blocked read";
    EXPECT_GE(kicksAgain, 2);
    EXPECT_EQ(lostLines, 2) << said;
    EXPECT_EQ(stalledLines, 0) << said;
    EXPECT_EQ(backLines, 1) << said;
}

// While the server is stopped, the input is tried again every 2 s as a lost one, and each attempt
// gives up on the server within its deadline: ALSA's default device, which leads into the same
// server through ALSA's pulse plugin and would ask it without a deadline, is not tried, so the
// attempts go on, nothing says an input is read from another device and the loss stays the line
// said; a close then does not wait either. The server is ended after 30 s in any case.
TEST_F(PulseServerLossTest, AStoppedServerIsNotAskedAgainThroughALSAAndACloseDoesNotWaitForIt) {
    const std::string lost =
        "No audio input: Monitor of Null Output lost (the sound server does not answer), "
        "trying again every 2 s";
    std::string failed, said;
    ofSoundInputNotice notice;
    int readFrom = 0, attempts = 0;
    bool closed = false;
    auto impl = std::dynamic_pointer_cast<ofRtAudioSoundStream>(stream.getSoundStream());
    ASSERT_TRUE(impl);
    {
        StdoutToFile out(dir / "stdout-routes.txt");
        if (!stream.setup(&input, 0, 2, 44100, 1024, 4)) failed = "the input did not open";
        pid_t player = failed.empty() ? play("paplay5.log") : -1;
        if (failed.empty() && !framesUntil(8000, [&] { return kicks >= 2; }))
            failed = "no kicks before the server stopped";
        out.mark();
        kill(server, SIGSTOP);
        stop(player);
        if (failed.empty() && !framesUntil(30000, [&] { return out.count(lost + "\n") >= 1; }))
            failed = "the stopped server's stall was not reported as a loss";
        const int before = impl->getOpenAttempts();
        // One attempt every 2 s, each asking the server for 1 s at most: three well within 30 s,
        // unless one of them stays inside the audio library.
        if (failed.empty() && !framesUntil(30000, [&] { return impl->getOpenAttempts() >= before + 3; }))
            failed = "the attempts stopped while the server was stopped";
        attempts = impl->getOpenAttempts() - before;
        notice = stream.getInputNotice();
        closed = closeBesideAStoppedServer();
        said = out.text();
        readFrom = out.count("Audio input read from ");
    }
    ASSERT_EQ(failed, "") << attempts << " attempts; what the stream printed:\n" << said;
    EXPECT_TRUE(closed) << "close() waited for the watch";
    EXPECT_EQ(readFrom, 0) << said;
    EXPECT_EQ(notice.text, lost);
    EXPECT_EQ(notice.kind, ofSoundInputNotice::Kind::lost);
}

} // namespace
