// The console's lines over pipes the test holds: a full pipe keeps the lines up to the bound and then
// counts the drops, whole lines of two threads never mix, a drain is bounded; and the installed
// console in a child process, whose every way of printing goes through it, which neither waits on
// a full pipe nor stays for it at its exit.
#include "ofConsole.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <iostream>
#include <mutex>
#include <string>
#include <thread>

namespace {

using clock_type = std::chrono::steady_clock;

struct Pipe {
    int fds[2] = {-1, -1};
    Pipe() { EXPECT_EQ(pipe2(fds, O_CLOEXEC), 0); }
    ~Pipe() {
        for (int fd : fds)
            if (fd >= 0) close(fd);
    }
    int reader() const { return fds[0]; }
    int writer() const { return fds[1]; }
    // Fills the pipe to its last byte through a second, non-blocking opening; how many bytes.
    size_t fill() const {
        const int filler = open(("/proc/self/fd/" + std::to_string(writer())).c_str(), O_WRONLY | O_NONBLOCK);
        size_t n = 0;
        for (size_t chunk : {size_t(4096), size_t(1)})
            for (std::string bytes(chunk, 'x'); write(filler, bytes.data(), chunk) == ssize_t(chunk);)
                n += chunk;
        close(filler);
        return n;
    }
    // Reads until the text holds `until` or 20 s have passed.
    std::string readUntil(const std::string& until) const {
        std::string text;
        const auto deadline = clock_type::now() + std::chrono::seconds(20);
        while (text.find(until) == std::string::npos && clock_type::now() < deadline) {
            pollfd in{reader(), POLLIN, 0};
            if (poll(&in, 1, 50) != 1) continue;
            char buffer[65536];
            const ssize_t n = read(reader(), buffer, sizeof buffer);
            if (n <= 0) break;
            text.append(buffer, size_t(n));
        }
        return text;
    }
    // Everything until the writers are gone.
    std::string readAll() const {
        std::string text;
        char buffer[65536];
        for (ssize_t n; (n = read(reader(), buffer, sizeof buffer)) > 0;)
            text.append(buffer, size_t(n));
        return text;
    }
};

void take(ofConsoleLines& lines, const std::string& text, ofConsoleLines::Stream s = ofConsoleLines::out) {
    lines.take(s, text.data(), text.size());
}

// The pipe is full before anything is said: of twelve lines the first eight are kept, the other
// four dropped; once the reader reads again the count comes first, then the eight in order. The same
// when the writer has met the full pipe with the first line before the others are said: the line it
// could not write is one of the eight. Standard error has its own queue, which the full pipe of
// standard output does not hold.
TEST(ConsoleLines, AFullOutputKeepsLinesUpToTheBoundAndCountsTheRest) {
    for (int beforeTheWriterTries : {0, 1}) {
        SCOPED_TRACE(std::to_string(beforeTheWriterTries) + " line(s) before the writer meets the full pipe");
        Pipe out, err;
        const size_t filler = out.fill();
        ofConsoleLines lines(out.writer(), err.writer(), 8);
        for (int i = 1; i <= 12; ++i) {
            take(lines, "line " + std::to_string(i) + "\n");
            if (i == beforeTheWriterTries) {
                ASSERT_TRUE(lines.waitUntilHeld(20000));
            }
        }
        take(lines, "error line\n", ofConsoleLines::err);
        EXPECT_EQ(err.readUntil("error line\n"), "error line\n");
        EXPECT_FALSE(lines.drain(100));
        EXPECT_EQ(lines.dropped(), 4u);

        const std::string text = out.readUntil("line 8\n");
        ASSERT_GE(text.size(), filler);
        EXPECT_EQ(text.substr(filler), "4 lines were dropped while the output did not take them\n"
                                       "line 1\nline 2\nline 3\nline 4\nline 5\nline 6\nline 7\nline 8\n");
        EXPECT_TRUE(lines.drain(20000));
    }
}

// A descriptor that is not open when the lines are made discards them, also once a file opened
// later has taken its number.
TEST(ConsoleLines, ADescriptorThatIsNotOpenDiscardsItsLines) {
    Pipe err;
    const int unused = 200;
    ASSERT_EQ(fcntl(unused, F_GETFD), -1);
    ofConsoleLines lines(unused, err.writer(), 8);
    const int file = memfd_create("later", MFD_CLOEXEC);
    ASSERT_EQ(dup3(file, unused, O_CLOEXEC), unused);
    take(lines, "into nowhere\n");
    take(lines, "error line\n", ofConsoleLines::err);
    EXPECT_EQ(err.readUntil("error line\n"), "error line\n");
    EXPECT_TRUE(lines.drain(20000));
    struct stat st {};
    ASSERT_EQ(fstat(file, &st), 0);
    EXPECT_EQ(st.st_size, 0);
    close(unused);
    close(file);
}

// Two threads print parts of lines in turn: each line comes out whole, in each thread's order; a
// text without a newline goes out when its thread says it ends.
TEST(ConsoleLines, LinesOfTwoThreadsComeOutWholeInEachThreadsOrder) {
    Pipe out, err;
    ofConsoleLines lines(out.writer(), err.writer(), 64);
    std::mutex m;
    std::condition_variable turn;
    int step = 0;
    auto at = [&](int s) {
        std::unique_lock<std::mutex> lock(m);
        turn.wait(lock, [&] { return step == s; });
    };
    auto next = [&] {
        std::lock_guard<std::mutex> lock(m);
        ++step;
        turn.notify_all();
    };
    std::thread a([&] {
        at(0);
        take(lines, "a1 begins, ");
        next();
        at(2);
        take(lines, "a1 ends\na2 ");
        next();
        at(4);
        take(lines, "without a newline");
        lines.endPartialLine();
        next();
    });
    std::thread b([&] {
        at(1);
        take(lines, "b1 whole\nb2 ");
        next();
        at(3);
        take(lines, "ends\n");
        next();
    });
    a.join();
    b.join();
    EXPECT_EQ(out.readUntil("newline\n"), "b1 whole\na1 begins, a1 ends\nb2 ends\na2 without a newline\n");
}

// A child process that installs the console: std::cout, printf, puts, std::cerr, std::clog and
// fprintf(stderr) all go through it, each on its stream, in the order printed; the line begun
// without a newline goes out at the exit. With its standard output full and never read, the child
// still prints everything and ends with status 0, within the exit's bound.
pid_t printingChild(int outFd, int errFd) {
    const pid_t pid = fork();
    if (pid != 0) return pid;
    dup2(outFd, STDOUT_FILENO);
    dup2(errFd, STDERR_FILENO);
    ofConsole::install(16);
    std::cout << "cout " << 1 << std::endl;
    std::printf("printf %d\n", 2);
    std::puts("puts 3");
    std::cerr << "cerr 1\n";
    std::fprintf(stderr, "fprintf %s\n", "2");
    std::clog << "clog 3" << std::endl;
    ofConsole::say("say 4");
    std::cout << "and the last one without a newline";
    std::exit(0);
}

TEST(Console, EveryWayOfPrintingGoesThroughItInOrder) {
    Pipe out, err;
    const pid_t child = printingChild(out.writer(), err.writer());
    ASSERT_GT(child, 0);
    close(out.fds[1]);
    close(err.fds[1]);
    out.fds[1] = err.fds[1] = -1;
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    EXPECT_EQ(out.readAll(), "cout 1\nprintf 2\nputs 3\nsay 4\nand the last one without a newline\n");
    EXPECT_EQ(err.readAll(), "cerr 1\nfprintf 2\nclog 3\n");
}

TEST(Console, AFullOutputNeitherHoldsThePrintsNorTheExit) {
    Pipe out, err;
    const size_t filler = out.fill();
    const pid_t child = printingChild(out.writer(), err.writer());
    ASSERT_GT(child, 0);
    int status = 0;
    pid_t ended = 0;
    for (const auto deadline = clock_type::now() + std::chrono::seconds(20);
         (ended = waitpid(child, &status, WNOHANG)) == 0 && clock_type::now() < deadline;)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    if (ended == 0) kill(child, SIGKILL), waitpid(child, &status, 0);
    ASSERT_EQ(ended, child) << "the child waited on its full standard output";
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    close(out.fds[1]);
    close(err.fds[1]);
    out.fds[1] = err.fds[1] = -1;
    EXPECT_EQ(out.readAll().size(), filler);
    EXPECT_EQ(err.readAll(), "cerr 1\nfprintf 2\nclog 3\n");
}

// Where descriptor fd of this process leads, and how it is open ("pipe:[123] w").
std::string descriptor(int fd) {
    char target[256] = {};
    const ssize_t n = readlink(("/proc/self/fd/" + std::to_string(fd)).c_str(), target, sizeof target - 1);
    const int flags = fcntl(fd, F_GETFL);
    if (n <= 0 || flags < 0) return "closed";
    const int mode = flags & O_ACCMODE;
    return std::string(target) + (mode == O_RDONLY ? " r" : mode == O_WRONLY ? " w" : " rw");
}

// A child started without some of its standard descriptors installs the console: each one that was
// closed then leads to /dev/null (for reading as 0, for writing as 1 and 2) and the others are left
// as they were, so the next file it opens gets a number above 2; what it prints on a stream that was
// closed goes nowhere, and a stream left open still gets its lines.
TEST(Console, StandardDescriptorsClosedAtStartAreOpenedOnDevNull) {
    const struct {
        bool closed[3];
    } cases[] = {{{false, true, true}}, {{false, true, false}}, {{true, false, false}}, {{true, true, true}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("closed:") + (c.closed[0] ? " 0" : "") + (c.closed[1] ? " 1" : "") +
                     (c.closed[2] ? " 2" : ""));
        Pipe in, out, err, report;
        const int given[3] = {in.reader(), out.writer(), err.writer()};
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            for (int fd = 0; fd < 3; ++fd)
                c.closed[fd] ? close(fd) : dup2(given[fd], fd);
            ofConsole::install(16);
            std::string said;
            for (int fd = 0; fd < 3; ++fd)
                said += descriptor(fd) + "\n";
            const int next = open("/dev/null", O_RDONLY | O_CLOEXEC);
            said += next > 2 ? "next above 2\n" : "next " + std::to_string(next) + "\n";
            if (write(report.writer(), said.data(), said.size()) < 0) _exit(3);
            std::cout << "out line" << std::endl;
            std::cerr << "err line" << std::endl;
            std::exit(0);
        }
        std::string expected;
        for (int fd = 0; fd < 3; ++fd)
            expected += (c.closed[fd] ? std::string(fd == 0 ? "/dev/null r" : "/dev/null w")
                                      : descriptor(given[fd])) +
                        "\n";
        for (Pipe* p : {&out, &err, &report}) {
            close(p->fds[1]);
            p->fds[1] = -1;
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
        EXPECT_EQ(report.readAll(), expected + "next above 2\n");
        EXPECT_EQ(out.readAll(), c.closed[1] ? "" : "out line\n");
        EXPECT_EQ(err.readAll(), c.closed[2] ? "" : "err line\n");
    }
}

} // namespace
