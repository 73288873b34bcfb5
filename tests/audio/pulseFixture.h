// A PulseAudio server of the test's own for the audio input tests (own runtime folder and home, a
// null sink whose monitor is the default source, an anonymous socket that PULSE_SERVER names for
// the suite), started once per suite and stopped with its folder removed whatever the outcome; a
// kick loop to play into it, the programs the tests start, and standard output into a file.
#pragma once

#include "SoundFull.h"
#include "ofSoundStream.h"
#include "ofUtils.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

namespace pulsetest {

namespace fs = std::filesystem;
inline bool sh(const std::string& command) {
    return std::system((command + " >/dev/null 2>&1").c_str()) == 0;
}

inline void pause(int ms) {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

// The program's path on PATH ("" when absent).
inline std::string onPath(const std::string& program) {
    const char* path = std::getenv("PATH");
    std::string dirs = path ? path : "/usr/bin:/bin";
    for (size_t begin = 0; begin <= dirs.size();) {
        size_t end = dirs.find(':', begin);
        if (end == std::string::npos) end = dirs.size();
        const fs::path candidate = fs::path(dirs.substr(begin, end - begin)) / program;
        if (access(candidate.c_str(), X_OK) == 0) return candidate.string();
        begin = end + 1;
    }
    return "";
}

// Starts a program with extra environment entries and its output into logPath; the child is killed
// if the test process dies first. Everything is prepared before the fork, as audio threads may be
// running: the child only redirects and executes.
inline pid_t spawn(const std::vector<std::string>& argv, const std::vector<std::string>& env,
                   const std::string& logPath) {
    const std::string program = onPath(argv[0]);
    if (program.empty()) return -1;
    std::vector<std::string> environment(env);
    for (char** e = environ; *e; ++e)
        environment.push_back(*e);
    std::vector<char*> args, envp;
    for (const std::string& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    for (const std::string& e : environment)
        envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);
    const int log = open(logPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    const pid_t pid = fork();
    if (pid == 0) {
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (log >= 0) {
            dup2(log, 1);
            dup2(log, 2);
        }
        execve(program.c_str(), args.data(), envp.data());
        _exit(127);
    }
    if (log >= 0) close(log);
    return pid;
}

// Waits at most ms for the child to end; true with its exit status when it did.
inline bool waitFor(pid_t pid, int ms, int* status = nullptr) {
    for (int waited = 0;; waited += 20) {
        int st = 0;
        if (waitpid(pid, &st, WNOHANG) == pid) {
            if (status) *status = st;
            return true;
        }
        if (waited >= ms) return false;
        pause(20);
    }
}

inline void stop(pid_t pid) {
    if (pid <= 0) return;
    kill(pid, SIGTERM);
    if (waitFor(pid, 5000)) return;
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
}

// Feeds every buffer of the stream to the analysis, as the output application does.
struct AnalysisInput : ofBaseSoundInput {
    SoundFull* sound = nullptr;
    void audioReceived(float* input, int frames, int channels) override {
        sound->audio(input, frames, channels);
    }
};

constexpr int kKicks = 8;
constexpr int kBeatSamples = 22050; // 120 bpm at 44100 Hz

class PulseServerFixture : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        ASSERT_TRUE(sh("pulseaudio --version") && sh("paplay --version"))
            << "pulseaudio and pulseaudio-utils are needed (scripts/install-deps.sh installs them)";
        ASSERT_TRUE(sh("sox --version")) << "sox is needed (scripts/install-deps.sh installs it)";
        char pattern[] = "/tmp/nuvix-pulse-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
        fs::create_directories(dir / "run");
        fs::create_directories(dir / "home");
        const std::string socket = (dir / "run" / "native").string();
        std::ofstream(dir / "server.pa")
            << "load-module module-null-sink sink_name=nuvix_null\n"
            << "load-module module-native-protocol-unix socket=" << socket << " auth-anonymous=1\n"
            << "set-default-source nuvix_null.monitor\n";
        // A session bus the server cannot reach: on one it could (one started for the X display by
        // dbus-launch's autolaunch, shared by every test on that display) a second server finds
        // its D-Bus name taken and ends.
        serverEnv = {"XDG_RUNTIME_DIR=" + (dir / "run").string(), "HOME=" + (dir / "home").string(),
                     "DBUS_SESSION_BUS_ADDRESS=unix:path=" + (dir / "no-session-bus").string()};
        pulseServer = "unix:" + socket;
        ASSERT_TRUE(startServer()) << "the test's PulseAudio server did not come up (its log is above)";
        if (const char* outer = std::getenv("PULSE_SERVER")) outerPulseServer = outer;
        setenv("PULSE_SERVER", pulseServer.c_str(), 1);

        // Eight kicks at 120 bpm, each a falling sine sweep padded with silence to the beat.
        const std::string sox = "sox -V1 -D -R ";
        const std::string kick = (dir / "kick.wav").string(), beat = (dir / "beat.wav").string();
        ASSERT_TRUE(sh(sox + "-n -r 44100 -c 1 -b 16 " + kick +
                       " synth 0.12 sine 150:45 fade q 0.002 0.12 0.1 vol 0.6"));
        ASSERT_TRUE(sh(sox + kick + " " + beat + " pad 1@0.12 trim 0 " + std::to_string(kBeatSamples) + "s"));
        std::string list;
        for (int i = 0; i < kKicks; ++i)
            list += beat + " ";
        ASSERT_TRUE(sh(sox + list + loopPath()));
    }

    static void TearDownTestSuite() {
        if (outerPulseServer.empty())
            unsetenv("PULSE_SERVER");
        else
            setenv("PULSE_SERVER", outerPulseServer.c_str(), 1);
        outerPulseServer.clear();
        stop(server);
        server = -1;
        std::error_code ec;
        if (!dir.empty()) fs::remove_all(dir, ec);
    }

    static std::string loopPath() { return (dir / "kicks.wav").string(); }

    // How long a server is given to answer its first question: on a loaded machine under the
    // sanitizers it has taken more than 10 s.
    static constexpr int kServerStartMillis = 60000;

    // Starts the server on the suite's socket and waits until it answers, or until it ends or
    // kServerStartMillis have passed: then its log goes to the test's output (standard error,
    // which the tests leave alone) before its folder can go.
    static bool startServer() {
        const fs::path log = dir / "server.log";
        server = spawn(
            {"pulseaudio", "-n", "-F", (dir / "server.pa").string(), "--exit-idle-time=-1", "--daemonize=no"},
            serverEnv, log.string());
        if (server <= 0) return false;
        const auto start = std::chrono::steady_clock::now();
        std::string why;
        while (true) {
            if (sh("PULSE_SERVER=" + pulseServer + " pactl info")) return true;
            int status = 0;
            if (waitpid(server, &status, WNOHANG) == server) {
                why = "it ended with status " + std::to_string(status);
                server = -1;
                break;
            }
            if (std::chrono::steady_clock::now() - start > std::chrono::milliseconds(kServerStartMillis)) {
                why = "it did not answer within " + std::to_string(kServerStartMillis / 1000) + " s";
                break;
            }
            pause(100);
        }
        std::ifstream in(log);
        std::cerr << "The test's PulseAudio server did not come up: " << why << ". Its log:\n"
                  << std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>())
                  << "(end of the server's log)" << std::endl;
        return false;
    }

    static inline fs::path dir;
    static inline pid_t server = -1;
    static inline std::string pulseServer;
    static inline std::string outerPulseServer; // what the environment held before the suite
    static inline std::vector<std::string> serverEnv;
};

// Standard output into a file that the test reads while the program goes on writing (the stream's
// watch thread prints its lines there).
class StdoutToFile {
public:
    explicit StdoutToFile(const fs::path& path) : path(path) {
        std::fflush(stdout);
        saved = dup(1);
        const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        dup2(fd, 1);
        close(fd);
    }
    ~StdoutToFile() {
        std::fflush(stdout);
        dup2(saved, 1);
        close(saved);
    }
    std::string text() const {
        std::ifstream in(path);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // From now on count() reads only what is written after this point: lines said before the step
    // under test (a stall said and said back while a freshly opened input waits for its first
    // buffer) do not count as its lines.
    void mark() {
        std::fflush(stdout);
        from = text().size();
    }
    int count(const std::string& what) const {
        const std::string all = text().substr(from);
        int n = 0;
        for (size_t at = all.find(what); at != std::string::npos; at = all.find(what, at + 1))
            ++n;
        return n;
    }

private:
    fs::path path;
    int saved;
    size_t from = 0;
};

} // namespace pulsetest
