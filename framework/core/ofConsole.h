// The program's console: what it prints on standard output and standard error (std::cout,
// std::cerr, std::clog and the C streams stdout and stderr alike) is gathered into whole lines per
// thread and handed to a bounded queue per stream, which a writer thread of its own writes while the
// output takes a write without waiting. A terminal stopped with Ctrl+S, a stalled ssh or a pipe
// whose reader stopped then holds no thread that prints, the frame loop least of all: lines it does
// not take are kept up to the bound, then dropped and counted. Leans on ofReportQueue.
#pragma once

#include "ofReportQueue.h"

#include <condition_variable>
#include <cstddef>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

// Two outputs (standard output and error, by descriptor) and the thread that writes their queues.
// The program has one, over descriptors 1 and 2 (ofConsole::install); tests make their own.
class ofConsoleLines {
public:
    enum Stream { out = 0, err = 1 };
    // Longest text kept before it ends a line: a longer one goes out as a line of its own.
    static constexpr std::size_t kLongestLine = 8192;

    // Lines for outFd and errFd, at most capacity of them kept per output. The descriptors stay
    // open and blocking: where they are a terminal or a pipe, a second, non-blocking opening of the
    // same one is written instead (the first one's flags belong to whoever shares it, the shell).
    // A descriptor that is not open discards its lines.
    ofConsoleLines(int outFd, int errFd, std::size_t capacity);
    // Only for tests: the writer thread is stopped and joined (the program's lives until the end).
    ~ofConsoleLines();
    ofConsoleLines(const ofConsoleLines&) = delete;
    ofConsoleLines& operator=(const ofConsoleLines&) = delete;

    // Text printed by the calling thread: its whole lines are queued, the rest kept for this
    // thread's next text, so lines of other threads never land inside it. Never waits on the output.
    void take(Stream stream, const char* text, std::size_t size);
    // One whole line, newline added; any thread.
    void say(Stream stream, const std::string& line);
    // Queues what the calling thread printed without a newline yet.
    void endPartialLine();
    // Waits at most waitMillis until everything queued so far is written; true when it is.
    bool drain(int waitMillis);
    // Waits at most waitMillis until the writer, since the last line was queued, has tried to write
    // and the output did not take all of it (a full pipe, a stopped terminal); true when it has.
    // Tests order their lines around that moment with it.
    bool waitUntilHeld(int waitMillis);
    std::size_t dropped() const;

private:
    struct Output;
    void post(Stream stream, std::string line);
    void writeLoop();

    std::unique_ptr<Output> outputs[2];
    std::mutex mutex;
    std::condition_variable wake;    // lines posted, or the end
    std::condition_variable emptied; // everything posted is out, or the output holds it
    bool posted = false;
    bool allOut = true;
    bool held = false;
    bool ending = false;
    std::thread writer;
};

namespace ofConsole {
// Lines kept per stream while the output does not take them.
constexpr std::size_t kCapacity = 2048;
// How long an exit waits for the output to take the lines still queued.
constexpr int kExitMillis = 500;

// Opens each of the descriptors 0, 1 and 2 that is not open (a launcher or a script that started the
// program with `>&- 2>&-`) on /dev/null, so that the next file, pipe or socket opened does not take
// its number and receive what is printed or read there. install() calls it first.
void openClosedStandardStreams();

// After openClosedStandardStreams(), puts standard output and standard error through one
// ofConsoleLines over descriptors 1 and 2, for the rest of the process: std::cout, std::cerr and
// std::clog get its stream buffers, stdout and stderr streams of its own, and an exit (std::exit, a
// return from main, std::quick_exit) first drains it for at most kExitMillis. Call it first thing in
// main, on the main thread, before any other thread runs and any file is opened: the streams it
// replaces are not guarded against a print under way. Later calls do nothing.
void install(std::size_t capacity = kCapacity);
bool installed();
// The installed console's say and drain; without one, say writes to the stream as before and drain
// has nothing to do.
void say(const std::string& line, bool error = false);
bool drain(int waitMillis = kExitMillis);

// While one lives on a thread, what that thread prints on standard output is dropped (the preset
// warm-up's stand-ins, whose lines would read as the program's own). Without an installed console it
// points descriptor 1 at /dev/null meanwhile.
class Silence {
public:
    Silence();
    ~Silence();
    Silence(const Silence&) = delete;
    Silence& operator=(const Silence&) = delete;

private:
    bool viaConsole;
    int saved = -1;
    bool wasSilent = false;
};
} // namespace ofConsole
