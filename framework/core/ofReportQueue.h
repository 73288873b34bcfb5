// Lines said on behalf of outside events (a datagram, a device that goes away) by threads that must
// never wait on the terminal. ofReportQueue holds them in a bounded queue and writes them only while
// the output takes a write at once (a terminal stopped with Ctrl+S, a stalled ssh or a full pipe
// keeps them; beyond the bound they are dropped and counted). ofReportThrottle keeps a flood of like
// events to a few whole lines and then a count at most once per interval.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <deque>
#include <functional>
#include <mutex>
#include <string>

class ofReportQueue {
public:
    // Says one line; false when it cannot be said now without waiting (the line then stays queued).
    using Writer = std::function<bool(const std::string& line)>;

    ofReportQueue(Writer write, std::size_t capacity = 64);

    // Any thread; never waits on the output. A line beyond the capacity is dropped and counted.
    void post(std::string line);
    // Any thread; never waits on the output: writes the queued lines, oldest first, until the writer
    // refuses one. After drops, a line saying how many were dropped goes first. Returns whether
    // everything posted so far is out. A flush under way on another thread makes this one return.
    bool flush();
    std::size_t dropped() const;

    // Whether a write of one line to fd goes through now, without waiting.
    static bool ready(int fd);
    // Writes line and a newline to stream when that does not wait: the descriptor takes a write now
    // and no other thread holds the stream (one that does may be the one waiting on the terminal).
    // A stream without a descriptor (the console's stdout and stderr, ofConsole.h) takes it at once.
    static bool writeNow(std::FILE* stream, const std::string& line);

private:
    Writer write;
    std::size_t capacity;
    mutable std::mutex mutex;
    std::mutex flushing;
    std::deque<std::string> lines;
    std::size_t droppedTotal = 0;
    std::size_t droppedUnsaid = 0;
};

// Decides which events of one kind are said in full and when the others are said as a count. Only
// reads the times it is given (milliseconds of a steady clock), so its schedule is tested with
// made-up times. Thread-safe: events come from a receive thread, the counts go out from another.
class ofReportThrottle {
public:
    static constexpr int kFullLines = 3;
    static constexpr uint64_t kIntervalMillis = 5000;

    explicit ofReportThrottle(int fullLines = kFullLines, uint64_t intervalMillis = kIntervalMillis);

    // One event at now: true when its line is said in full (the first fullLines of a burst), false
    // when it is only counted.
    bool admit(uint64_t now);
    // The events counted and not yet said, when their count is due at now (the first count one
    // interval after the burst began, then at most one per interval); 0 when nothing is due. With
    // all, whatever is counted is due (at the end, so that nothing goes unsaid). A kind that stayed
    // quiet for a whole interval after its last count starts afresh with full lines.
    std::size_t due(uint64_t now, bool all = false);

private:
    std::mutex mutex;
    const int fullLines;
    const uint64_t interval;
    bool inBurst = false;
    int said = 0;
    std::size_t counted = 0;
    uint64_t since = 0; // the burst's start, then the last count said
};
