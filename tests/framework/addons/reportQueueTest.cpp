// Lines of threads that must not wait on the terminal: the throttle's schedule over made-up times,
// the queue's bound, order and drop count, and the non-waiting write against a full pipe and a
// terminal stopped with Ctrl+S, which keep the line instead of blocking.
#include "ofReportQueue.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <string>
#include <vector>

namespace {

// A burst: three whole lines, then counts one interval (5 s) after the burst began and then at most
// once per interval; a count that is not due yet waits; a kind quiet for a whole interval after its
// last count starts afresh; all says whatever is counted.
TEST(ReportThrottle, AFewWholeLinesThenACountPerInterval) {
    enum Kind { admit, due, dueAll };
    const struct {
        Kind kind;
        uint64_t now;
        long long expected; // admit: 1 said in full, 0 counted; due: the count given
    } script[] = {
        {admit, 1000, 1},   {admit, 1001, 1},  {admit, 1002, 1},  {admit, 1003, 0},  {admit, 1004, 0},
        {due, 5999, 0},     {admit, 6000, 0},  {due, 6000, 3},    {due, 6001, 0},    {admit, 7000, 0},
        {due, 10999, 0},    {due, 11000, 1},   {due, 15999, 0},   {due, 16000, 0}, // quiet: over
        {admit, 16001, 1},  {admit, 16002, 1}, {admit, 16003, 1}, {admit, 16004, 0}, {dueAll, 16005, 1},
        {dueAll, 16006, 0}, {admit, 16007, 1},
    };
    ofReportThrottle throttle;
    int line = 0;
    for (const auto& s : script) {
        ++line;
        const long long got = s.kind == admit ? (throttle.admit(s.now) ? 1 : 0)
                                              : (long long)throttle.due(s.now, s.kind == dueAll);
        EXPECT_EQ(got, s.expected) << "script line " << line << " at " << s.now;
    }
}

// Lines beyond the bound are dropped and counted, and the count is said before the next line that
// goes out; a refused line stays first in the queue, so the order holds.
TEST(ReportQueue, BoundedInOrderAndSaysItsDrops) {
    std::vector<std::string> out;
    bool taking = false;
    ofReportQueue queue(
        [&](const std::string& line) {
            if (!taking) return false;
            out.push_back(line);
            return true;
        },
        3);
    for (const char* line : {"a", "b", "c", "d", "e"})
        queue.post(line);
    EXPECT_FALSE(queue.flush());
    EXPECT_TRUE(out.empty());
    EXPECT_EQ(queue.dropped(), 2u);
    taking = true;
    EXPECT_TRUE(queue.flush());
    EXPECT_EQ(out, (std::vector<std::string>{"2 lines were dropped while the output did not take them", "a",
                                             "b", "c"}));
    queue.post("f");
    EXPECT_TRUE(queue.flush());
    EXPECT_EQ(out.back(), "f");
    EXPECT_EQ(out.size(), 5u);
}

// The write end of a pipe nobody reads, filled to the last byte.
struct FullPipe {
    int fds[2] = {-1, -1};
    FullPipe() {
        if (pipe(fds) != 0) return;
        fcntl(fds[1], F_SETFL, O_NONBLOCK);
        const std::string block(4096, 'x');
        while (write(fds[1], block.data(), block.size()) > 0) {
        }
        while (write(fds[1], "x", 1) > 0) {
        }
        fcntl(fds[1], F_SETFL, 0); // a plain write would now wait
    }
    ~FullPipe() {
        close(fds[0]);
        close(fds[1]);
    }
};

TEST(ReportQueue, AFullPipeKeepsTheLineAndAReadOneTakesIt) {
    FullPipe pipe;
    ASSERT_GE(pipe.fds[1], 0);
    std::FILE* stream = fdopen(dup(pipe.fds[1]), "w");
    ASSERT_NE(stream, nullptr);
    EXPECT_FALSE(ofReportQueue::ready(pipe.fds[1]));
    EXPECT_FALSE(ofReportQueue::writeNow(stream, "kept"));
    // Reading a page makes room: the line goes out whole.
    std::vector<char> page(65536 + 16);
    while (read(pipe.fds[0], page.data(), 4096) == 4096 && !ofReportQueue::ready(pipe.fds[1])) {
    }
    EXPECT_TRUE(ofReportQueue::writeNow(stream, "said"));
    std::fclose(stream);
}

// A terminal whose output Ctrl+S stopped takes no write; Ctrl+Q starts it again.
TEST(ReportQueue, ATerminalStoppedWithCtrlSKeepsTheLine) {
    int master = -1, slave = -1;
    ASSERT_EQ(openpty(&master, &slave, nullptr, nullptr, nullptr), 0);
    termios mode{};
    tcgetattr(slave, &mode);
    mode.c_iflag |= IXON;
    tcsetattr(slave, TCSANOW, &mode);
    std::FILE* stream = fdopen(dup(slave), "w");
    ASSERT_NE(stream, nullptr);
    EXPECT_TRUE(ofReportQueue::writeNow(stream, "running"));
    ASSERT_EQ(write(master, "\x13", 1), 1); // Ctrl+S, as the performer types it
    bool stopped = false;
    for (int i = 0; i < 2000 && !stopped; ++i) { // the line discipline takes the key a moment later
        stopped = !ofReportQueue::ready(slave);
        if (!stopped) usleep(1000);
    }
    EXPECT_TRUE(stopped);
    EXPECT_FALSE(ofReportQueue::writeNow(stream, "kept"));
    ASSERT_EQ(write(master, "\x11", 1), 1); // Ctrl+Q
    bool going = false;
    for (int i = 0; i < 2000 && !going; ++i) {
        going = ofReportQueue::writeNow(stream, "said");
        if (!going) usleep(1000);
    }
    EXPECT_TRUE(going);
    std::fclose(stream);
    close(slave);
    close(master);
}

} // namespace
