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
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace {
using namespace pulsetest;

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
// buffers of 1024 frames, hand every buffer to the analysis and update it at about 60 frames a
// second on this thread. Every kick of the loop is detected once (a rising edge of the detector's
// kick), half a second apart, and the published kick envelope jumps to 100. Rising edges rather than
// the kicks the tempo counts: that count holds for 11 frames, which outlast the gap between two kicks
// when a loaded machine slows this loop below 30 frames a second.
TEST_F(PulseInputTest, KicksPlayedIntoTheSinkAreDetectedOnTheListedInput) {
    Global gl;
    auto sound = std::make_unique<SoundFull>();
    sound->gl = &gl;
    AnalysisInput input;
    input.sound = sound.get();
    ofSoundStream stream;
    ASSERT_EQ(rescanSoundInputs(stream, gl), 1);
    stream.setDeviceID(gl.inputIds[0]);
    ASSERT_TRUE(stream.setup(&input, 0, 2, 44100, 1024, 4));
    for (int i = 0; i < 250 && stream.getTickCount() < 5; ++i)
        pause(20);
    ASSERT_GE(stream.getTickCount(), 5) << "no buffers from the monitor";

    const pid_t player =
        spawn({"paplay", loopPath()}, {"PULSE_SERVER=" + pulseServer}, (dir / "paplay.log").string());
    ASSERT_GT(player, 0);
    std::vector<long long> kicks;
    bool played = false;
    int status = 0;
    int loudest = 0;
    auto frame = [&] {
        const bool before = sound->beatDetector.kickHeld;
        sound->update();
        if (!before && sound->beatDetector.kickHeld)
            kicks.push_back(static_cast<long long>(ofGetElapsedTimeMillis()));
        loudest = std::max(loudest, gl.banger);
        pause(16);
    };
    // The loop lasts 4 s; the bound leaves room for a slow start of the player.
    for (int f = 0; f < 1000 && !played; ++f) {
        frame();
        played = waitFor(player, 0, &status);
    }
    if (!played) stop(player);
    ASSERT_TRUE(played) << "paplay did not finish";
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
        << "paplay failed; see " << (dir / "paplay.log");
    for (int f = 0; f < 30; ++f)
        frame(); // what the server still held when the player ended
    stream.close();

    std::string seen;
    for (long long t : kicks)
        seen += " " + std::to_string(t - kicks.front());
    EXPECT_EQ(int(kicks.size()), kKicks) << "kicks counted at (ms after the first):" << seen;
    for (size_t i = 1; i < kicks.size(); ++i)
        EXPECT_NEAR(double(kicks[i] - kicks[i - 1]), 500.0, 150.0)
            << "between kicks " << i - 1 << " and " << i;
    EXPECT_EQ(loudest, 100);
}

// A suite of its own, with a server of its own that it takes away and starts again.
class PulseServerLossTest : public PulseInputTest {};

// Kicks are detected; the server is killed: one line says the input is lost (not one per failed
// read, nor one per reopen attempt while the server is away for longer than an attempt's interval);
// the server is started again on the same socket: the input comes back with a line and kicks are
// detected again within 5 s of the server's start, with the analysis run at about 60 frames a second
// on this thread throughout.
TEST_F(PulseServerLossTest, ALostInputIsReportedOnceAndComesBackWithItsServer) {
    std::mutex mutex;
    std::vector<std::string> lines;
    ofSetLogSink([&](ofLogLevel, const std::string& module, const std::string& message) {
        std::lock_guard<std::mutex> lock(mutex);
        lines.push_back(module + ": " + message);
    });
    Global gl;
    auto sound = std::make_unique<SoundFull>();
    sound->gl = &gl;
    AnalysisInput input;
    input.sound = sound.get();
    ofSoundStream stream;
    ASSERT_EQ(rescanSoundInputs(stream, gl), 1);
    stream.setDeviceID(gl.inputIds[0]);

    int kicks = 0;
    auto frame = [&] {
        const bool before = sound->beatDetector.kickHeld;
        sound->update();
        if (!before && sound->beatDetector.kickHeld) ++kicks;
        pause(16);
    };
    using clock = std::chrono::steady_clock;
    auto since = [](clock::time_point t) {
        return int(std::chrono::duration_cast<std::chrono::milliseconds>(clock::now() - t).count());
    };
    // Frames until done() or ms have passed; whether done() came true.
    auto framesUntil = [&](int ms, const std::function<bool()>& done) {
        const auto start = clock::now();
        while (!done()) {
            if (since(start) > ms) return false;
            frame();
        }
        return true;
    };
    auto play = [&](const char* log) {
        return spawn({"paplay", loopPath()}, {"PULSE_SERVER=" + pulseServer}, (dir / log).string());
    };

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
        stop(server);
        server = -1;
        stop(player);
        if (failed.empty() && !framesUntil(2000, [&] { return out.count("No audio input: ") >= 1; }))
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
        lossWithReason = out.count(
            "No audio input: Monitor of Null Output lost (RtApiPulse::callbackEvent: audio read error");
        backLines = out.count("Audio input back: Monitor of Null Output\n");
    }
    ofSetLogSink(nullptr);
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

} // namespace
