// The audio input through the edges a real sound server meets, on a PulseAudio server of the test's
// own: the device the stream reads goes away while the server stays (an unplugged USB interface: its
// null sink unloaded) and comes back; the stream is opened before the server runs; the server moves
// the recording to another device by itself and the chosen one returns. The program lives through
// each, says what happened, and hears kicks on the chosen device again.
#include "pulseFixture.h"

#include "Global.h"
#include "SoundInputList.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <sstream>
#include <memory>
#include <string>

namespace {
using namespace pulsetest;

// What a command prints on its standard output.
std::string output(const std::string& command) {
    std::string text;
    if (FILE* p = popen(command.c_str(), "r")) {
        char buffer[256];
        while (std::fgets(buffer, sizeof buffer, p))
            text += buffer;
        pclose(p);
    }
    return text;
}

// The output application's listening: the stream opened on a listed input, every buffer analysed and
// the analysis updated at about 60 frames a second on this thread; kicks counted as rising edges of
// the detector's kick.
struct Listening {
    Global gl;
    std::unique_ptr<SoundFull> sound = std::make_unique<SoundFull>();
    AnalysisInput input;
    ofSoundStream stream;
    std::shared_ptr<ofRtAudioSoundStream> library = std::make_shared<ofRtAudioSoundStream>();
    int kicks = 0;

    Listening() {
        sound->gl = &gl;
        input.sound = sound.get();
        stream.setSoundStream(library);
    }
    // Opens the listed input of that name, else the first one listed (device 0 when none is).
    bool open(const std::string& name = "") {
        rescanSoundInputs(stream, gl);
        int id = gl.inputCount > 0 ? gl.inputIds[0] : 0;
        for (int i = 0; i < gl.inputCount; ++i)
            if (gl.inputNames[size_t(i)] == name) id = gl.inputIds[size_t(i)];
        stream.setDeviceID(id);
        return stream.setup(&input, 0, 2, 44100, 1024, 4);
    }
    int attempts() { return library->getOpenAttempts(); }
    void frame() {
        const bool before = sound->beatDetector.kickHeld;
        sound->update();
        if (!before && sound->beatDetector.kickHeld) ++kicks;
        pause(16);
    }
    // Frames until done() or ms have passed; whether done() came true.
    bool framesUntil(int ms, const std::function<bool()>& done) {
        const auto start = std::chrono::steady_clock::now();
        while (!done()) {
            if (std::chrono::steady_clock::now() - start > std::chrono::milliseconds(ms)) return false;
            frame();
        }
        return true;
    }
};

// The index of the module that loaded the null sink of that name ("" when none did).
std::string sinkModule(const std::string& sink) {
    const std::string modules = output("pactl list short modules");
    const size_t at = modules.find("sink_name=" + sink);
    if (at == std::string::npos) return "";
    const size_t line = modules.rfind('\n', at) + 1;
    return modules.substr(line, modules.find('\t', line) - line);
}

// The names of the sources that recordings read now, one a line, in the server's order.
std::string recordedSources() {
    const std::string sources = output("pactl list short sources");
    std::string names;
    std::istringstream recordings(output("pactl list short source-outputs"));
    for (std::string line; std::getline(recordings, line);) {
        std::istringstream fields(line);
        std::string recording, source;
        fields >> recording >> source;
        std::istringstream list(sources);
        for (std::string entry; std::getline(list, entry);) {
            std::istringstream known(entry);
            std::string index, name;
            known >> index >> name;
            if (index == source) names += name + "\n";
        }
    }
    return names;
}

class PulseDeviceTest : public PulseServerFixture {
protected:
    static pid_t play(const char* log, const std::string& sink = "") {
        std::vector<std::string> argv = {"paplay", loopPath()};
        if (!sink.empty()) argv.insert(argv.begin() + 1, "--device=" + sink);
        return spawn(argv, {"PULSE_SERVER=" + pulseServer}, (dir / log).string());
    }
    // Plays the loop into sink until two kicks are heard (at most 8 s); whether they were.
    static bool kicksHeard(Listening& l, const char* log, const std::string& sink = "") {
        l.kicks = 0;
        const pid_t player = play(log, sink);
        const bool heard = player > 0 && l.framesUntil(8000, [&] { return l.kicks >= 2; });
        stop(player);
        return heard;
    }
    // The first step that did not happen, or "" (checked once standard output is back).
    static bool step(std::string& failed, bool ok, const char* what) {
        if (failed.empty() && !ok) failed = what;
        return failed.empty();
    }
};

// The only sink, whose monitor the stream reads, is unloaded with the server up (what pulling a USB
// interface does): one loss line, and the reopen attempts every 2 s, which list a server without any
// device, go on for four rounds without a crash or a "back" line. The sink loaded again: the input
// comes back by itself with a line, and kicks are heard again.
TEST_F(PulseDeviceTest, AnUnpluggedDeviceIsWaitedForAndComesBack) {
    std::string failed, said;
    ofSoundInputNotice noticeWhileGone, noticeBack;
    int lost = 0, backWhileGone = -1, back = 0, attemptsWhileGone = 0;
    {
        StdoutToFile out(dir / "unplug.txt");
        Listening l;
        if (step(failed, l.open("Monitor of Null Output"), "the input did not open"))
            step(failed, kicksHeard(l, "paplay1.log"), "no kicks before the unplugging");
        if (step(failed, sh("pactl unload-module module-null-sink"), "the sink could not be unloaded"))
            step(failed,
                 l.framesUntil(
                     3000, [&] { return out.count("No audio input: Monitor of Null Output lost (") == 1; }),
                 "the loss was not said");
        const int before = l.attempts();
        step(failed, l.framesUntil(20000, [&] { return l.attempts() >= before + 4; }),
             "the stream stopped trying while the device was gone");
        attemptsWhileGone = l.attempts() - before;
        backWhileGone = out.count("Audio input back: ");
        noticeWhileGone = l.stream.getInputNotice();
        if (step(failed, sh("pactl load-module module-null-sink sink_name=nuvix_null"),
                 "the sink did not load"))
            step(failed,
                 l.framesUntil(8000,
                               [&] { return out.count("Audio input back: Monitor of Null Output\n") == 1; }),
                 "the input did not come back within 8 s of the sink");
        if (failed.empty()) step(failed, kicksHeard(l, "paplay2.log"), "no kicks after the sink came back");
        noticeBack = l.stream.getInputNotice();
        l.stream.close();
        said = out.text();
        lost = out.count("No audio input: ");
        back = out.count("Audio input back: ");
    }
    ASSERT_EQ(failed, "") << "what the stream printed:\n" << said;
    EXPECT_GE(attemptsWhileGone, 4);
    EXPECT_EQ(backWhileGone, 0) << said;
    EXPECT_EQ(lost, 1) << said;
    EXPECT_EQ(back, 1) << said;
    // The notice for the control window is the last line said, as it was said, with its kind.
    EXPECT_EQ(noticeWhileGone.text,
              "No audio input: Monitor of Null Output lost (RtApiPulse::callbackEvent: audio "
              "read error, Entity killed.), trying again every 2 s");
    EXPECT_EQ(noticeWhileGone.kind, ofSoundInputNotice::Kind::lost);
    EXPECT_NE(said.find(noticeWhileGone.text + "\n"), std::string::npos) << said;
    EXPECT_EQ(noticeBack.text, "Audio input back: Monitor of Null Output");
    EXPECT_EQ(noticeBack.kind, ofSoundInputNotice::Kind::back);
}

// Opened while no server runs: the one line of a failed open, then attempts every 2 s off this
// thread. The server started: the input is back with a line, and kicks are heard.
TEST_F(PulseDeviceTest, AnInputOpenedBeforeTheServerIsPickedUpWhenItStarts) {
    stop(server);
    server = -1;
    std::string failed, said;
    ofSoundInputNotice refused;
    {
        StdoutToFile out(dir / "late.txt");
        Listening l;
        step(failed, !l.open(), "the input opened without a server");
        refused = l.stream.getInputNotice();
        step(failed, l.framesUntil(8000, [&] { return l.attempts() >= 2; }),
             "no second attempt without a server");
        if (step(failed, startServer(), "the server did not come up"))
            step(failed,
                 l.framesUntil(8000,
                               [&] { return out.count("Audio input back: Monitor of Null Output\n") == 1; }),
                 "the input did not come back within 8 s of the server");
        if (failed.empty()) step(failed, kicksHeard(l, "paplay3.log"), "no kicks once the server ran");
        l.stream.close();
        said = out.text();
    }
    ASSERT_EQ(failed, "") << "what the stream printed:\n" << said;
    EXPECT_EQ(said, "No audio input: no audio device found\nAudio input back: Monitor of Null Output\n");
    EXPECT_EQ(refused.text, "No audio input: no audio device found");
    EXPECT_EQ(refused.kind, ofSoundInputNotice::Kind::notOpened);
}

// Two sinks; the stream reads the first one's monitor. The first one goes: the recording goes on
// from the other one's monitor, which is said once, and the other one's kicks are heard. The first
// one loaded again: the stream goes back to it by itself, says so, and hears its kicks.
TEST_F(PulseDeviceTest, AfterTheServerMovesTheRecordingTheChosenDeviceIsTakenBack) {
    ASSERT_TRUE(sh("pactl load-module module-null-sink sink_name=nuvix_other "
                   "sink_properties=device.description=Other"));
    std::string failed, said;
    ofSoundInputNotice noticeMoved;
    int movedLines = 0;
    {
        StdoutToFile out(dir / "moved.txt");
        Listening l;
        step(failed, l.open("Monitor of Null Output"), "the input did not open");
        step(failed, l.framesUntil(5000, [&] { return l.stream.getTickCount() >= 5; }), "no buffers");
        const std::string index = sinkModule("nuvix_null");
        if (step(failed, !index.empty() && sh("pactl unload-module " + index),
                 "the first sink could not be unloaded"))
            step(failed,
                 l.framesUntil(8000,
                               [&] {
                                   return out.count("Audio input read from Monitor of Other while Monitor of "
                                                    "Null Output is not there; "
                                                    "back to it when it returns\n") == 1;
                               }),
                 "the other device was not said");
        if (failed.empty())
            step(failed, kicksHeard(l, "paplay4.log", "nuvix_other"), "no kicks from the other sink");
        noticeMoved = l.stream.getInputNotice();
        if (step(failed, sh("pactl load-module module-null-sink sink_name=nuvix_null"),
                 "the first sink did not load"))
            step(failed,
                 l.framesUntil(8000,
                               [&] { return out.count("Audio input back: Monitor of Null Output\n") == 1; }),
                 "the chosen device was not taken back within 8 s");
        if (failed.empty())
            step(failed, kicksHeard(l, "paplay5.log", "nuvix_null"), "no kicks from the first sink");
        l.stream.close();
        said = out.text();
        movedLines = out.count("Audio input read from ");
    }
    sh("pactl unload-module module-null-sink");
    sh("pactl load-module module-null-sink sink_name=nuvix_null");
    sh("pactl set-default-source nuvix_null.monitor");
    ASSERT_EQ(failed, "") << "what the stream printed:\n" << said;
    EXPECT_EQ(movedLines, 1) << said;
    EXPECT_EQ(noticeMoved.text,
              "Audio input read from Monitor of Other while Monitor of Null Output is not there; back to "
              "it when it returns");
    EXPECT_EQ(noticeMoved.kind, ofSoundInputNotice::Kind::readElsewhere);
}

// Two sinks described alike ("Null Output"), so both monitors are "Monitor of Null Output" to the
// server's description and to the library's listing, which lists the name once and opens one of
// them. The sink whose monitor the stream reads goes: the server moves the recording to the other
// monitor, which is said once, naming each by the server's name, and the other one's kicks are
// heard. The sink loaded again: the stream goes back to its monitor, says so once, and hears kicks
// played into it.
TEST_F(PulseDeviceTest, ASourceDescribedLikeTheChosenOneIsToldApartByItsName) {
    ASSERT_TRUE(sh("pactl load-module module-null-sink sink_name=nuvix_twin"));
    std::string failed, said, chosen, other, readAfterMove, readAtEnd;
    int movedLines = 0, backLines = 0;
    {
        StdoutToFile out(dir / "twins.txt");
        Listening l;
        step(failed, l.open("Monitor of Null Output"), "the input did not open");
        step(failed, l.framesUntil(5000, [&] { return l.stream.getTickCount() >= 5; }), "no buffers");
        const std::string readFirst = recordedSources();
        chosen = readFirst == "nuvix_null.monitor\n" ? "nuvix_null" : "nuvix_twin";
        other = chosen == "nuvix_null" ? "nuvix_twin" : "nuvix_null";
        const std::string moved = "Audio input read from Monitor of Null Output (" + other +
                                  ".monitor) while Monitor of Null Output (" + chosen +
                                  ".monitor) is not there; back to it when it returns\n";
        if (step(failed, readFirst == chosen + ".monitor\n", "the stream reads no monitor") &&
            step(failed, sh("pactl unload-module " + sinkModule(chosen)), "the chosen sink stayed"))
            step(failed, l.framesUntil(8000, [&] { return out.count(moved) == 1; }),
                 "the move to the other monitor was not said");
        readAfterMove = recordedSources();
        if (failed.empty()) step(failed, kicksHeard(l, "paplay6.log", other), "no kicks from the other sink");
        if (step(failed, sh("pactl load-module module-null-sink sink_name=" + chosen),
                 "the chosen sink did not load"))
            step(failed,
                 l.framesUntil(8000,
                               [&] { return out.count("Audio input back: Monitor of Null Output\n") == 1; }),
                 "the chosen monitor was not taken back within 8 s");
        if (failed.empty()) step(failed, kicksHeard(l, "paplay7.log", chosen), "no kicks from the chosen sink");
        readAtEnd = recordedSources();
        l.stream.close();
        said = out.text();
        movedLines = out.count("Audio input read from ");
        // A loaded machine may starve the server for a moment: a stall is said with its own
        // return, which is not the return to the chosen monitor looked for here.
        backLines = out.count("Audio input back: ") - out.count(" stopped delivering sound\n");
    }
    sh("pactl unload-module " + sinkModule("nuvix_twin"));
    sh("pactl set-default-source nuvix_null.monitor");
    ASSERT_EQ(failed, "") << "what the stream printed:\n" << said;
    EXPECT_EQ(readAfterMove, other + ".monitor\n");
    EXPECT_EQ(readAtEnd, chosen + ".monitor\n");
    EXPECT_EQ(movedLines, 1) << said;
    EXPECT_EQ(backLines, 1) << said;
}

// A server that cannot start (its script loads a module that does not exist) ends the wait for it
// at once, and its log, which names the module, is in the test's output.
TEST_F(PulseDeviceTest, AServerThatDoesNotComeUpShowsItsLog) {
    const fs::path script = dir / "server.pa";
    const fs::path kept = dir / "server.pa.kept";
    fs::rename(script, kept);
    std::ofstream(script) << "load-module module-nuvix-nowhere\n";
    stop(server);
    testing::internal::CaptureStderr();
    const auto start = std::chrono::steady_clock::now();
    const bool up = startServer();
    const auto took = std::chrono::steady_clock::now() - start;
    const std::string shown = testing::internal::GetCapturedStderr();
    fs::rename(kept, script);
    ASSERT_TRUE(startServer()) << "the server did not come up again";
    EXPECT_FALSE(up);
    EXPECT_NE(shown.find("The test's PulseAudio server did not come up: it ended with status "),
              std::string::npos)
        << shown;
    EXPECT_NE(shown.find("module-nuvix-nowhere"), std::string::npos) << shown;
    // It ended long before the wait's bound.
    EXPECT_LT(took, std::chrono::milliseconds(kServerStartMillis));
}

} // namespace
