// The frame server seen from another process: a forked reader finds the frames by the server's
// name, with their size, pixels and a frame counter that moves on with every publication; a second
// writer, further writers of one name, a dead writer's object, an object cut short from outside and
// forged headers; the object withdrawn when a quit signal ends the program, cleanly or past a stuck
// frame.
#include "Application.h"
#include "FakeBackend.h"
#include "ofxSyphonServer.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <iterator>
#include <string>
#include <vector>

namespace {
std::vector<unsigned char> pattern(int w, int h, unsigned char seed) {
    std::vector<unsigned char> px(static_cast<size_t>(w) * h * 4);
    for (size_t i = 0; i < px.size(); ++i)
        px[i] = static_cast<unsigned char>(seed + i * 7);
    return px;
}

// The child: for each "go" byte from the parent, reads one frame and writes a summary line back.
[[noreturn]] void reader(const std::string& name, int in, int out) {
    char go;
    while (read(in, &go, 1) == 1) {
        ofxSyphonFrame f;
        char line[128];
        if (ofxSyphonReadFrame(name, f))
            std::snprintf(line, sizeof line, "%u %u %llu %d %d\n", f.width, f.height,
                          static_cast<unsigned long long>(f.frame), f.pixels.empty() ? -1 : f.pixels[0],
                          f.pixels.empty() ? -1 : f.pixels.back());
        else
            std::snprintf(line, sizeof line, "none\n");
        if (write(out, line, std::char_traits<char>::length(line)) < 0) break;
    }
    _exit(0);
}

TEST(FrameServer, AnotherProcessReadsSizeAndAChangingCounter) {
    const std::string name = "nuvix test " + std::to_string(getpid()) + " Out";
    int toChild[2], fromChild[2];
    ASSERT_EQ(pipe(toChild), 0);
    ASSERT_EQ(pipe(fromChild), 0);
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        close(toChild[1]);
        close(fromChild[0]);
        reader(name, toChild[0], fromChild[1]);
    }
    close(toChild[0]);
    close(fromChild[1]);
    auto ask = [&] {
        char buf[128] = {};
        EXPECT_EQ(write(toChild[1], "g", 1), 1);
        ssize_t n = read(fromChild[0], buf, sizeof buf - 1);
        return std::string(buf, n > 0 ? static_cast<size_t>(n) : 0);
    };

    {
        ofxSyphonServer server;
        EXPECT_EQ(ask(), "none\n"); // nothing published under that name yet
        server.setName(name);
        EXPECT_EQ(ask(), "none\n"); // named, not yet published

        auto a = pattern(4, 3, 10);
        ASSERT_TRUE(server.publishPixels(a.data(), 4, 3));
        EXPECT_EQ(ask(), "4 3 1 " + std::to_string(a.front()) + " " + std::to_string(a.back()) + "\n");

        auto b = pattern(4, 3, 99);
        ASSERT_TRUE(server.publishPixels(b.data(), 4, 3));
        EXPECT_EQ(ask(), "4 3 2 " + std::to_string(b.front()) + " " + std::to_string(b.back()) + "\n");

        // A larger frame grows the object; a smaller one after it is read at its own size.
        auto c = pattern(64, 32, 5);
        ASSERT_TRUE(server.publishPixels(c.data(), 64, 32));
        EXPECT_EQ(ask(), "64 32 3 " + std::to_string(c.front()) + " " + std::to_string(c.back()) + "\n");
        auto d = pattern(2, 2, 1);
        ASSERT_TRUE(server.publishPixels(d.data(), 2, 2));
        EXPECT_EQ(ask(), "2 2 4 " + std::to_string(d.front()) + " " + std::to_string(d.back()) + "\n");
        EXPECT_EQ(server.getFrameCount(), 4u);
    }
    EXPECT_EQ(ask(), "none\n"); // a destroyed server withdraws its frames

    close(toChild[1]);
    int status = 0;
    waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    close(fromChild[0]);
}

TEST(FrameServer, ANeverFreedServerIsWithdrawnWhenTheProcessExits) {
    const std::string name = "nuvix exit test " + std::to_string(getpid());
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        auto* server = new ofxSyphonServer(); // like the one in the shared state, never deleted
        server->setName(name);
        unsigned char px[4] = {9, 9, 9, 9};
        std::exit(server->publishPixels(px, 1, 1) ? 0 : 3);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    ofxSyphonFrame f;
    EXPECT_FALSE(ofxSyphonReadFrame(name, f));
}

TEST(FrameServer, RenamingWithdrawsTheOldNameAndUnnamedPublishesNothing) {
    const std::string first = "nuvix rename a " + std::to_string(getpid());
    const std::string second =
        "nuvix/rename b " + std::to_string(getpid()); // '/' is not allowed in the object name
    ofxSyphonServer server;
    unsigned char px[4] = {1, 2, 3, 4};
    EXPECT_FALSE(server.publishPixels(px, 1, 1)); // no name yet
    server.setName(first);
    ASSERT_TRUE(server.publishPixels(px, 1, 1));
    ofxSyphonFrame f;
    EXPECT_TRUE(ofxSyphonReadFrame(first, f));
    server.setName(second);
    EXPECT_FALSE(ofxSyphonReadFrame(first, f));
    ASSERT_TRUE(server.publishPixels(px, 1, 1));
    ASSERT_TRUE(ofxSyphonReadFrame(second, f));
    EXPECT_EQ(f.frame, 1u); // the counter starts again under the new name
    EXPECT_EQ(f.pixels, std::vector<unsigned char>(px, px + 4));
    EXPECT_EQ(ofxSyphonServer::sharedMemoryName(second), "/nuvix_rename b " + std::to_string(getpid()));
}
} // namespace

namespace {
// Two pipes between the test and a forked child, one byte per message.
struct Channel {
    int toChild[2] = {-1, -1}, fromChild[2] = {-1, -1};
    Channel() {
        EXPECT_EQ(pipe(toChild), 0);
        EXPECT_EQ(pipe(fromChild), 0);
    }
    void childSide() {
        close(toChild[1]);
        close(fromChild[0]);
    }
    void parentSide() {
        close(toChild[0]);
        close(fromChild[1]);
    }
    void tellChild(char c) { EXPECT_EQ(write(toChild[1], &c, 1), 1); }
    char fromTheChild() {
        char c = 0;
        return read(fromChild[0], &c, 1) == 1 ? c : 0;
    }
    void tellParent(char c) {
        if (write(fromChild[1], &c, 1) != 1) _exit(90);
    }
    char fromTheParent() {
        char c = 0;
        return read(toChild[0], &c, 1) == 1 ? c : 0;
    }
};

int exitCode(pid_t pid) {
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 1000 + (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
}
} // namespace

TEST(FrameServer, ASecondWriterLeavesTheFirstAloneAndPublishesUnderItsOwnName) {
    const std::string name = "nuvix second " + std::to_string(getpid());
    Channel ch;
    pid_t first = fork();
    ASSERT_GE(first, 0);
    if (first == 0) {
        ch.childSide();
        ofxSyphonServer server;
        server.setName(name);
        unsigned char px[8] = {1, 2, 3, 4, 5, 6, 7, 8};
        if (!server.publishPixels(px, 2, 1)) _exit(2);
        ch.tellParent('r');
        ch.fromTheParent();
        std::exit(server.getPublishedName() == name ? 0 : 3);
    }
    ch.parentSide();
    ASSERT_EQ(ch.fromTheChild(), 'r');

    const std::string own = name + " " + std::to_string(getpid());
    {
        ofxSyphonServer second;
        second.setName(name);
        unsigned char px[4] = {40, 41, 42, 43};
        testing::internal::CaptureStdout();
        ASSERT_TRUE(second.publishPixels(px, 1, 1));
        EXPECT_EQ(testing::internal::GetCapturedStdout(),
                  "ofxSyphonServer: \"" + name +
                      "\" is published by another running process, publishing as \"" + own + "\"\n");
        EXPECT_EQ(second.getName(), name);
        EXPECT_EQ(second.getPublishedName(), own);

        ofxSyphonFrame f;
        ASSERT_TRUE(ofxSyphonReadFrame(name, f)); // the first writer's frame, untouched
        EXPECT_EQ(f.pixels, (std::vector<unsigned char>{1, 2, 3, 4, 5, 6, 7, 8}));
        EXPECT_EQ(f.writerPid, uint32_t(first));
        EXPECT_TRUE(f.writerRunning);
        ASSERT_TRUE(ofxSyphonReadFrame(own, f));
        EXPECT_EQ(f.pixels, (std::vector<unsigned char>{40, 41, 42, 43}));
        EXPECT_EQ(f.writerPid, uint32_t(getpid()));
    }
    ofxSyphonFrame f;
    EXPECT_FALSE(ofxSyphonReadFrame(own, f)); // the second one withdrew only its own object
    EXPECT_TRUE(ofxSyphonReadFrame(name, f));
    ch.tellChild('q');
    EXPECT_EQ(exitCode(first), 0);
    EXPECT_FALSE(ofxSyphonReadFrame(name, f));
}

// Writers of one name in one process: the first takes the name, the second the name and the process
// id, the third that with ".2"; each reads back as its own.
TEST(FrameServer, FurtherWritersOfANameTakeTheProcessIdAndThenANumber) {
    const std::string name = "nuvix third " + std::to_string(getpid());
    const std::string pid = std::to_string(getpid());
    const std::vector<std::string> expected = {name, name + " " + pid, name + " " + pid + ".2"};
    ofxSyphonServer servers[3];
    testing::internal::CaptureStdout();
    for (int i = 0; i < 3; ++i) {
        servers[i].setName(name);
        unsigned char px[4] = {static_cast<unsigned char>(10 + i), 0, 0, 255};
        ASSERT_TRUE(servers[i].publishPixels(px, 1, 1)) << i;
    }
    testing::internal::GetCapturedStdout();
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(servers[i].getPublishedName(), expected[i]);
        ofxSyphonFrame f;
        ASSERT_TRUE(ofxSyphonReadFrame(expected[i], f)) << expected[i];
        EXPECT_EQ(f.pixels.front(), 10 + i) << expected[i];
    }
}

TEST(FrameServer, AKilledWritersObjectIsReplacedNotWrittenInto) {
    const std::string name = "nuvix stale " + std::to_string(getpid());
    Channel ch;
    pid_t dead = fork();
    ASSERT_GE(dead, 0);
    if (dead == 0) {
        ch.childSide();
        auto* server = new ofxSyphonServer();
        server->setName(name);
        unsigned char px[4] = {1, 2, 3, 4};
        if (!server->publishPixels(px, 1, 1)) _exit(2);
        ch.tellParent('r');
        for (;;)
            pause();
    }
    ch.parentSide();
    ASSERT_EQ(ch.fromTheChild(), 'r');
    kill(dead, SIGKILL);
    EXPECT_EQ(exitCode(dead), 1000 + SIGKILL);

    ofxSyphonFrame f;
    ASSERT_TRUE(ofxSyphonReadFrame(name, f)); // left behind, and the header says whose it was
    EXPECT_EQ(f.writerPid, uint32_t(dead));
    EXPECT_FALSE(f.writerRunning);
    int stale = shm_open(ofxSyphonServer::sharedMemoryName(name).c_str(), O_RDONLY, 0);
    ASSERT_GE(stale, 0);

    ofxSyphonServer server;
    server.setName(name);
    unsigned char px[4] = {5, 6, 7, 8};
    testing::internal::CaptureStdout();
    ASSERT_TRUE(server.publishPixels(px, 1, 1));
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "ofxSyphonServer: replacing shared memory " + ofxSyphonServer::sharedMemoryName(name) +
                  " left by process " + std::to_string(dead) + ", no longer running\n");
    EXPECT_EQ(server.getPublishedName(), name);
    ASSERT_TRUE(ofxSyphonReadFrame(name, f));
    EXPECT_EQ(f.pixels, (std::vector<unsigned char>{5, 6, 7, 8}));
    EXPECT_EQ(f.frame, 1u);
    EXPECT_EQ(f.writerPid, uint32_t(getpid()));
    EXPECT_TRUE(f.writerRunning);
    unsigned char old[4] = {};
    EXPECT_EQ(pread(stale, old, 4, 32), 4); // the dead writer's object still holds its own frame
    EXPECT_EQ(std::vector<unsigned char>(old, old + 4), (std::vector<unsigned char>{1, 2, 3, 4}));
    close(stale);
}

TEST(FrameServer, TheObjectIsForItsOwnerOnlyWhateverTheUmask) {
    const std::string name = "nuvix mode " + std::to_string(getpid());
    mode_t saved = umask(0);
    ofxSyphonServer server;
    server.setName(name);
    unsigned char px[4] = {};
    bool published = server.publishPixels(px, 1, 1);
    umask(saved);
    ASSERT_TRUE(published);
    int fd = shm_open(ofxSyphonServer::sharedMemoryName(name).c_str(), O_RDONLY, 0);
    ASSERT_GE(fd, 0);
    struct stat st {};
    ASSERT_EQ(fstat(fd, &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0600u);
    close(fd);
}

// The writer runs in a child, so a fault shows as the child's signal instead of ending the test.
TEST(FrameServer, AnObjectCutShortFromOutsideDoesNotStopTheWriter) {
    const std::string name = "nuvix cut " + std::to_string(getpid());
    const std::string shm = ofxSyphonServer::sharedMemoryName(name);
    Channel ch;
    pid_t writer = fork();
    ASSERT_GE(writer, 0);
    if (writer == 0) {
        ch.childSide();
        ofxSyphonServer server;
        server.setName(name);
        std::vector<unsigned char> a = pattern(64, 64, 3), b = pattern(64, 64, 77);
        if (!server.publishPixels(a.data(), 64, 64)) _exit(2);
        int other = shm_open(shm.c_str(), O_RDWR, 0);
        if (other < 0 || ftruncate(other, 0) != 0) _exit(3);
        if (!server.publishPixels(b.data(), 64, 64)) _exit(4); // into the emptied object
        ofxSyphonFrame f;
        if (!ofxSyphonReadFrame(name, f) || f.width != 64 || f.pixels != b || f.frame != 2) _exit(5);

        // Now cut by the parent while frames go out.
        ch.tellParent('r');
        for (int i = 0; i < 300; ++i)
            server.publishPixels((i & 1 ? a : b).data(), 64, 64);
        ch.tellParent('d');
        ch.fromTheParent();
        if (!server.publishPixels(a.data(), 64, 64)) _exit(6);
        if (!ofxSyphonReadFrame(name, f) || f.pixels != a || f.frame != 303) _exit(7);
        _exit(0);
    }
    ch.parentSide();
    ASSERT_EQ(ch.fromTheChild(), 'r');
    int fd = shm_open(shm.c_str(), O_RDWR, 0);
    ASSERT_GE(fd, 0);
    pollfd done{ch.fromChild[0], POLLIN, 0};
    int cuts = 0;
    while (poll(&done, 1, 0) == 0)
        if (ftruncate(fd, (cuts++ & 1) ? 0 : 40) != 0) break;
    EXPECT_EQ(ch.fromTheChild(), 'd');
    ch.tellChild('g');
    EXPECT_EQ(exitCode(writer), 0);
    close(fd);
    shm_unlink(shm.c_str());
}

TEST(FrameServer, ForgedHeadersAreRefused) {
    struct Case {
        uint32_t width, height, headerSize;
        bool accepted;
    } cases[] = {
        {2, 2, 32, true},                    // 16 pixel bytes: exactly what the object holds
        {1u << 31, 1u << 31, 32, false},     // 2^64 bytes, 0 once wrapped to 64 bits
        {0xFFFFFFFF, 0xFFFFFFFF, 32, false}, // beyond 64 bits before the factor 4
        {3, 2, 32, false},                   // 24 bytes, more than the object holds
        {2, 2, 40, false},                   // pixels would run past the end
        {2, 2, 0xFFFFFFFF, false},           // header past the end
        {2, 2, 16, false},                   // header shorter than its own fields
    };
    const std::string name = "nuvix forged " + std::to_string(getpid());
    const std::string shm = ofxSyphonServer::sharedMemoryName(name);
    for (const auto& c : cases) {
        int fd = shm_open(shm.c_str(), O_RDWR | O_CREAT | O_TRUNC, 0600);
        ASSERT_GE(fd, 0);
        ofxSyphonFrameHeader h{};
        h.magic = ofxSyphonFrameHeader::MAGIC;
        h.width = c.width;
        h.height = c.height;
        h.headerSize = c.headerSize;
        h.frame = 6;
        h.pid = 1;
        unsigned char px[16];
        for (int i = 0; i < 16; ++i)
            px[i] = static_cast<unsigned char>(100 + i);
        ASSERT_EQ(pwrite(fd, &h, sizeof h, 0), ssize_t(sizeof h));
        ASSERT_EQ(pwrite(fd, px, sizeof px, 32), ssize_t(sizeof px));
        close(fd);
        ofxSyphonFrame f;
        EXPECT_EQ(ofxSyphonReadFrame(name, f), c.accepted)
            << c.width << "x" << c.height << " at " << c.headerSize;
        if (c.accepted) {
            EXPECT_EQ(f.width, 2u);
            EXPECT_EQ(f.frame, 3u);
            EXPECT_EQ(f.pixels, std::vector<unsigned char>(px, px + 16));
            EXPECT_EQ(f.writerPid, 1u);
        }
    }
    shm_unlink(shm.c_str());
}

// A closed terminal (SIGHUP) ends the run loop like SIGTERM, so the exit still withdraws the object.
TEST(FrameServer, AHangUpEndsTheProgramCleanlyWithoutLeavingTheObject) {
    const std::string name = "nuvix hangup " + std::to_string(getpid());
    Channel ch;
    pid_t program = fork();
    ASSERT_GE(program, 0);
    if (program == 0) {
        ch.childSide();
        auto backend = std::make_unique<platform::FakeBackend>();
        backend->onWait = [](platform::FakeBackend&) { usleep(1000); };
        platform::Application::setBackend(std::move(backend));
        platform::Application::installSignalHandlers();
        if (!platform::Application::get().start()) _exit(2);
        auto* server = new ofxSyphonServer();
        server->setName(name);
        unsigned char px[4] = {9, 8, 7, 6};
        if (!server->publishPixels(px, 1, 1)) _exit(3);
        ch.tellParent('r');
        platform::Application::get().run();
        std::exit(0);
    }
    ch.parentSide();
    ASSERT_EQ(ch.fromTheChild(), 'r');
    ofxSyphonFrame f;
    EXPECT_TRUE(ofxSyphonReadFrame(name, f));
    kill(program, SIGHUP);
    EXPECT_EQ(exitCode(program), 0);
    EXPECT_FALSE(ofxSyphonReadFrame(name, f));
}

namespace {
// Sleeps for the whole time whatever signals arrive, as a draw call stuck in a driver does.
void stuckFor(double seconds) {
    timespec until{};
    clock_gettime(CLOCK_MONOTONIC, &until);
    until.tv_sec += static_cast<time_t>(seconds);
    until.tv_nsec += static_cast<long>((seconds - static_cast<double>(static_cast<time_t>(seconds))) * 1e9);
    if (until.tv_nsec >= 1000000000L) {
        until.tv_sec += 1;
        until.tv_nsec -= 1000000000L;
    }
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &until, nullptr) == EINTR) {
    }
}

std::string fileText(const std::string& path) {
    std::string text;
    if (FILE* f = std::fopen(path.c_str(), "r")) {
        char buf[512];
        for (size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;)
            text.append(buf, n);
        std::fclose(f);
    }
    return text;
}
} // namespace

// A quit signal while a frame is stuck: the watchdog ends the process 2 s after the signal with
// a line and withdraws the frame server's object; a frame that comes back within the grace lets
// the program end its usual way, and a shut-down that sticks after the loop left is ended too.
TEST(FrameServer, AQuitSignalEndsAStuckProgramAndWithdrawsTheObject) {
    struct Case {
        const char* what;
        double frameSeconds;    // how long the frame that receives the signal takes
        double shutdownSeconds; // how long the shut-down after the loop takes
        double endsWithin;      // seconds after the signal
        int status;
        const char* line; // nullptr: no forced-end line
    };
    const Case cases[] = {
        {"frame stuck for a minute", 60, 0, 3.0, 1,
         "quit requested 2 s ago and the frame is stuck: ending now\n"},
        {"frame back after 1 s", 1, 0, 3.0, 0, nullptr},
        {"shut-down stuck", 0, 60, 6.5, 1,
         "quit requested and the shut-down is stuck after 5 s: ending now\n"},
    };
    struct Run {
        pid_t pid = -1;
        std::string name, out;
        int status = -1;
        double ended = -1;
    };
    std::vector<Run> runs(std::size(cases));
    std::vector<Channel> channels(std::size(cases));
    for (size_t i = 0; i < runs.size(); ++i) {
        const Case& c = cases[i];
        Run& r = runs[i];
        r.name = "nuvix stuck " + std::to_string(getpid()) + "." + std::to_string(i);
        char out[] = "/tmp/nuvix-stuck-XXXXXX";
        int fd = mkstemp(out);
        ASSERT_GE(fd, 0);
        r.out = out;
        r.pid = fork();
        ASSERT_GE(r.pid, 0);
        if (r.pid == 0) {
            Channel& ch = channels[i];
            ch.childSide();
            dup2(fd, STDOUT_FILENO);
            auto backend = std::make_unique<platform::FakeBackend>();
            backend->onWait = [](platform::FakeBackend&) { usleep(1000); };
            platform::Application::setBackend(std::move(backend));
            platform::Application::installSignalHandlers();
            if (!platform::Application::get().start()) _exit(2);
            auto* server = new ofxSyphonServer();
            server->setName(r.name);
            unsigned char px[4] = {9, 8, 7, 6};
            if (!server->publishPixels(px, 1, 1)) _exit(3);
            auto& app = platform::Application::get();
            app.timers().add(
                0.01,
                [&, told = false]() mutable {
                    if (!told) ch.tellParent('s');
                    told = true;
                    stuckFor(c.frameSeconds);
                },
                app.backend().now());
            app.run();
            stuckFor(c.shutdownSeconds);
            platform::Application::reset();
            std::exit(0);
        }
        close(fd);
        channels[i].parentSide();
    }
    for (size_t i = 0; i < runs.size(); ++i)
        ASSERT_EQ(channels[i].fromTheChild(), 's') << cases[i].what;
    const auto signalled = std::chrono::steady_clock::now();
    for (const Run& r : runs)
        kill(r.pid, SIGTERM);
    // Bounded: every case has ended well before the last loop.
    for (int poll = 0; poll < 500; ++poll) {
        bool all = true;
        for (Run& r : runs) {
            if (r.ended >= 0) continue;
            int status = 0;
            if (waitpid(r.pid, &status, WNOHANG) == r.pid) {
                r.ended = std::chrono::duration<double>(std::chrono::steady_clock::now() - signalled).count();
                r.status = WIFEXITED(status) ? WEXITSTATUS(status) : 1000 + WTERMSIG(status);
            } else {
                all = false;
            }
        }
        if (all) break;
        usleep(20000);
    }
    for (size_t i = 0; i < runs.size(); ++i) {
        const Case& c = cases[i];
        Run& r = runs[i];
        if (r.ended < 0) {
            kill(r.pid, SIGKILL);
            waitpid(r.pid, nullptr, 0);
        }
        EXPECT_GE(r.ended, 0) << c.what << ": still running";
        EXPECT_LT(r.ended, c.endsWithin) << c.what;
        EXPECT_EQ(r.status, c.status) << c.what;
        const std::string text = fileText(r.out);
        if (c.line)
            EXPECT_NE(text.find(c.line), std::string::npos) << c.what << ": " << text;
        else
            EXPECT_EQ(text.find("ending now"), std::string::npos) << c.what << ": " << text;
        ofxSyphonFrame f;
        EXPECT_FALSE(ofxSyphonReadFrame(r.name, f)) << c.what << ": the object is left";
        shm_unlink(ofxSyphonServer::sharedMemoryName(r.name).c_str());
        std::remove(r.out.c_str());
    }
}
