// Launch-to-first-frame time and resident memory of the real program: starts the bundle's NUVIX on
// the current X display, times from the exec to the output's line for its first frame, and reads
// VmRSS from /proc/PID/status after start-up (the splash over), after stepping through every preset
// with the right arrow key, after going full screen ('f') and, with --drops=N, after N shader
// presets dropped on the control window at full screen (by the tests' xdndDrop, into a copy of the
// bundle made for the run). Keys go through xdotool.
// Usage: launchBench [rounds=3] [--no-visit] [--again] [--exe=PATH] [--drops=N]
// Every round measures the launch; the last one also visits the presets and goes full screen
// (on a 2560x1600 screen: xvfb-run -s "-screen 0 2560x1600x24").
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point t0) {
    return std::chrono::duration<double>(Clock::now() - t0).count();
}

long statusKb(pid_t pid, const char* field) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    const size_t n = std::strlen(field);
    while (std::getline(in, line))
        if (line.compare(0, n, field) == 0 && line.size() > n && line[n] == ':')
            return std::atol(line.c_str() + n + 1);
    return 0;
}

std::string run(const std::string& command) {
    std::string out;
    if (FILE* p = popen(command.c_str(), "r")) {
        char buf[256];
        while (std::fgets(buf, sizeof buf, p))
            out += buf;
        pclose(p);
    }
    while (!out.empty() && (out.back() == '\n' || out.back() == ' '))
        out.pop_back();
    return out;
}

// A started program whose standard output is read line by line.
class Program {
public:
    explicit Program(const std::string& exe) {
        int fds[2];
        if (pipe(fds) != 0) return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addclose(&actions, fds[0]);
        posix_spawn_file_actions_addclose(&actions, fds[1]);
        char* argv[] = {const_cast<char*>(exe.c_str()), nullptr};
        start = Clock::now();
        if (posix_spawn(&pid, exe.c_str(), &actions, nullptr, argv, environ) != 0) pid = -1;
        posix_spawn_file_actions_destroy(&actions);
        close(fds[1]);
        fd = fds[0];
    }
    ~Program() {
        if (pid > 0) {
            kill(pid, SIGTERM);
            int status = 0;
            for (int i = 0; i < 100 && waitpid(pid, &status, WNOHANG) == 0; ++i)
                usleep(50000);
            if (waitpid(pid, &status, WNOHANG) == 0) {
                kill(pid, SIGKILL);
                waitpid(pid, &status, 0);
            }
        }
        if (fd >= 0) close(fd);
    }
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    // Reads lines until one satisfies `wanted` or `timeout` seconds pass; true when one did.
    bool waitFor(const std::function<bool(const std::string&)>& wanted, double timeout) {
        const Clock::time_point until = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                                           std::chrono::duration<double>(timeout));
        while (true) {
            size_t nl;
            while ((nl = pending.find('\n')) != std::string::npos) {
                const std::string line = pending.substr(0, nl);
                pending.erase(0, nl + 1);
                if (wanted(line)) return true;
            }
            const double left = std::chrono::duration<double>(until - Clock::now()).count();
            if (left <= 0 || fd < 0) return false;
            pollfd p{fd, POLLIN, 0};
            if (poll(&p, 1, int(left * 1000) + 1) <= 0) continue;
            char buf[4096];
            const ssize_t got = read(fd, buf, sizeof buf);
            if (got <= 0) return false; // the program ended
            pending.append(buf, size_t(got));
        }
    }
    bool waitForLine(const std::string& prefix, double timeout) {
        return waitFor([&](const std::string& l) { return l.compare(0, prefix.size(), prefix) == 0; },
                       timeout);
    }
    // Reads (and drops) what the program prints for `seconds`.
    void drain(double seconds) {
        waitFor([](const std::string&) { return false; }, seconds);
    }

    pid_t pid = -1;
    int fd = -1;
    Clock::time_point start;

private:
    std::string pending;
};

// The build folder: the bench lies in build/bench/app.
std::string buildDir() {
    char self[4096];
    const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    if (n <= 0) return "build";
    std::string path(self, size_t(n));
    for (int up = 0; up < 3; ++up)
        path = path.substr(0, path.rfind('/'));
    return path;
}

std::string defaultExe() {
    return buildDir() + "/NUVIX.app/Contents/MacOS/NUVIX";
}

// The bundle folder of a bundle's program (X.app/Contents/MacOS/NUVIX).
std::string bundleOf(const std::string& exe) {
    std::string path = exe;
    for (int up = 0; up < 3; ++up)
        path = path.substr(0, path.rfind('/'));
    return path;
}

// Writes `count` small shader presets into folder; their paths, space-separated and quoted.
std::string writeShaders(const std::string& folder, int count) {
    std::string paths;
    for (int k = 1; k <= count; ++k) {
        const std::string path = folder + "/drop" + std::to_string(k) + ".frag";
        std::ofstream(path) << "uniform vec2 resolution;\nuniform float time;\nvoid main() {\n"
                               "    vec2 p = gl_FragCoord.xy / resolution;\n"
                               "    gl_FragColor = vec4(p, fract(time * "
                            << k << ".0 * 0.01), 1.0);\n}\n";
        paths += " '" + path + "'";
    }
    return paths;
}

double median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

} // namespace

int main(int argc, char** argv) {
    int rounds = 3;
    bool visit = true;
    int visitsFullScreen = 1;
    int drops = 0;
    std::string exe = defaultExe();
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--no-visit")
            visit = false;
        else if (a == "--again")
            visitsFullScreen = 2;
        else if (a.rfind("--exe=", 0) == 0)
            exe = a.substr(6);
        else if (a.rfind("--drops=", 0) == 0)
            drops = std::max(0, std::atoi(a.c_str() + 8));
        else
            rounds = std::max(1, std::atoi(a.c_str()));
    }
    if (access(exe.c_str(), X_OK) != 0) {
        std::fprintf(stderr, "no program at %s\n", exe.c_str());
        return 1;
    }
    if (!std::getenv("DISPLAY")) {
        std::fprintf(stderr, "no DISPLAY: run under xvfb-run\n");
        return 1;
    }
    // Dropped presets are copied into the bundle's presets/: the run takes a copy of the bundle.
    std::string scratch;
    if (drops > 0 && visit) {
        char pattern[] = "/tmp/launchBench-XXXXXX";
        if (!mkdtemp(pattern)) {
            std::fprintf(stderr, "no temporary folder for the drops\n");
            return 1;
        }
        scratch = pattern;
        const std::string bundle = bundleOf(exe);
        const std::string name = bundle.substr(bundle.rfind('/') + 1);
        run("cp -a '" + bundle + "' '" + scratch + "/' && mkdir '" + scratch + "/drops'");
        exe = scratch + "/" + name + "/Contents/MacOS/NUVIX";
    }
    std::printf("program %s\n", exe.c_str());
    std::vector<double> firstFrames, residents;
    for (int r = 0; r < rounds; ++r) {
        Program p(exe);
        if (p.pid <= 0) {
            std::fprintf(stderr, "cannot start %s\n", exe.c_str());
            return 1;
        }
        bool sawWarmUp = false;
        if (!p.waitFor(
                [&](const std::string& l) {
                    sawWarmUp = sawWarmUp || l.rfind("Presets warmed up", 0) == 0;
                    return l.rfind("Output first frame", 0) == 0;
                },
                60)) {
            std::fprintf(stderr, "no first frame within 60 s\n");
            return 1;
        }
        const double first = secondsSince(p.start);
        // The warm-up line comes before the first frame or after it (while the splash is shown).
        double warmedAt = sawWarmUp ? first : 0;
        if (!sawWarmUp)
            p.waitFor(
            [&](const std::string& l) {
                if (l.rfind("Presets warmed up", 0) == 0) {
                    warmedAt = secondsSince(p.start);
                    return true;
                }
                return false;
            },
            30);
        // The splash (80 control frames at 30 a second) is over 2.7 s after the first frame at the
        // earliest; the warm-up's last frames a second after its line.
        p.drain(std::max(0.0, std::max(first + 3.0, warmedAt + 1.0) - secondsSince(p.start)));
        const long rss = statusKb(p.pid, "VmRSS");
        firstFrames.push_back(first);
        residents.push_back(double(rss));
        std::printf("round %d: first output frame %.3f s after launch, warm-up done at %.3f s, "
                    "resident after start-up %ld kB (peak %ld kB)\n",
                    r + 1, first, warmedAt, rss, statusKb(p.pid, "VmHWM"));
        std::fflush(stdout);
        if (!visit || r + 1 < rounds) continue;

        const std::string name = run("basename \"$(dirname \"$(dirname \"$(dirname '" + exe + "')\")\")\" .app");
        const std::string control =
            run("xwininfo -root -tree | grep -F '\"" + name + "\": (' | head -1 | awk '{print $1}'");
        if (control.empty()) {
            std::fprintf(stderr, "no control window \"%s\"\n", name.c_str());
            return 1;
        }
        // The preset tab, then the right arrow key once per slot; a switch waits 21 output frames.
        run("xdotool mousemove --window " + control + " 380 36 click 1");
        p.drain(0.5);
        run("xdotool windowfocus " + control);
        const Clock::time_point visitStart = Clock::now();
        int switched = 0;
        for (int k = 0; k < 89; ++k) {
            run("xdotool key Right");
            if (p.waitForLine("Change Preset  : ", 10)) ++switched;
        }
        p.drain(1.0);
        std::printf("after visiting %d presets (%.1f s): resident %ld kB (peak %ld kB)\n", switched,
                    secondsSince(visitStart), statusKb(p.pid, "VmRSS"), statusKb(p.pid, "VmHWM"));
        std::fflush(stdout);

        run("xdotool key f");
        p.waitForLine("> main : fullscreen render", 10);
        p.drain(3.0);
        const std::string size = run("xwininfo -name RENDER | awk '/Width:/{w=$2} /Height:/{h=$2} END{print w \"x\" h}'");
        std::printf("after full screen (%s): resident %ld kB (peak %ld kB)\n", size.c_str(),
                    statusKb(p.pid, "VmRSS"), statusKb(p.pid, "VmHWM"));
        std::fflush(stdout);
        if (!scratch.empty()) {
            const long before = statusKb(p.pid, "VmRSS");
            const std::string dropper = buildDir() + "/tests/support/xdndDrop";
            run("'" + dropper + "' " + control + writeShaders(scratch + "/drops", drops));
            int taken = 0;
            while (taken < drops && p.waitForLine("Preset init ok : drop", 30))
                ++taken;
            p.drain(1.0);
            const long after = statusKb(p.pid, "VmRSS");
            std::printf(
                "after %d of %d shader presets dropped full screen: resident %ld kB (%+ld kB, %.1f kB a "
                "preset; peak %ld kB)\n",
                taken, drops, after, after - before, taken ? double(after - before) / taken : 0.0,
                statusKb(p.pid, "VmHWM"));
            std::fflush(stdout);
        }
        // And visits at that size: the presets' own chains share one buffer set, so a second visit
        // (a third with --again) finds the driver's and the heap's high-water marks and adds nothing.
        for (int visitRound = 1; visitRound <= visitsFullScreen; ++visitRound) {
            for (int k = 0; k < 89; ++k) {
                run("xdotool key Right");
                p.waitForLine("Change Preset  : ", 10);
            }
            p.drain(1.0);
            std::printf("after visiting every preset full screen (%d): resident %ld kB (peak %ld kB)\n", visitRound,
                        statusKb(p.pid, "VmRSS"), statusKb(p.pid, "VmHWM"));
            std::fflush(stdout);
        }
    }
    std::printf("launch to first output frame: median %.3f s over %d rounds; resident after start-up "
                "median %.0f kB\n",
                median(firstFrames), rounds, median(residents));
    if (!scratch.empty()) run("rm -rf '" + scratch + "'");
    std::printf("(round: first frame = exec to the output's \"Output first frame\" line; resident = VmRSS once the "
                "warm-up is done and the splash is over)\n");
    return 0;
}
