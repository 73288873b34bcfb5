// The console's lines: gathered per thread (a thread-local text per stream, so the lines of two
// threads never mix), queued per output in an ofReportQueue and written by one thread, one line at
// a time, on a non-blocking opening of the terminal or pipe. install() first opens the standard
// descriptors the program was started without on /dev/null, then routes the C++ streams through
// stream buffers and the C streams through fopencookie streams into the same lines.
#include "ofConsole.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <streambuf>

namespace {
std::atomic<ofConsoleLines*> installedLines{nullptr};
thread_local bool silenced = false;

// What the calling thread printed since its last newline, per stream, for one console.
struct Pending {
    ofConsoleLines* owner = nullptr;
    std::string text[2];
    // A thread that ends with a line begun hands it to the installed console.
    ~Pending() {
        if (owner && owner == installedLines.load()) owner->endPartialLine();
    }
};
thread_local Pending pending;

Pending& pendingFor(ofConsoleLines* lines) {
    if (pending.owner != lines) {
        pending.owner = lines;
        pending.text[0].clear();
        pending.text[1].clear();
    }
    return pending;
}
} // namespace

struct ofConsoleLines::Output {
    int fd;
    int writeFd;
    bool nonBlocking;
    std::string tail; // what the output took only part of (writer thread only)
    ofReportQueue queue;

    // A descriptor that is not open takes every line into nowhere: whatever opens that number
    // later (the X server's socket, a file) is not this output.
    Output(int fd, std::size_t capacity)
        : fd(fd), writeFd(fd), nonBlocking(false),
          queue([this](const std::string& line) { return write(line); }, capacity) {
        struct stat st {};
        if (fstat(fd, &st) != 0) {
            writeFd = -1;
            return;
        }
        if (!(S_ISFIFO(st.st_mode) || S_ISCHR(st.st_mode))) return;
        const std::string path = "/proc/self/fd/" + std::to_string(fd);
        const int second = open(path.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        if (second < 0) return;
        writeFd = second;
        nonBlocking = true;
    }
    ~Output() {
        if (writeFd >= 0 && writeFd != fd) close(writeFd);
    }

    // Writes what the output takes now of text and removes it from text. On a descriptor that could
    // not be opened without blocking, writes only when poll says it takes a write. An output gone
    // for good (a closed pipe, a hung-up terminal) takes everything into nowhere.
    void writeSome(std::string& text) {
        if (writeFd < 0) text.clear();
        while (!text.empty()) {
            if (!nonBlocking && !ofReportQueue::ready(writeFd)) return;
            const ssize_t n = ::write(writeFd, text.data(), text.size());
            if (n > 0) {
                text.erase(0, std::size_t(n));
                if (!nonBlocking) return;
                continue;
            }
            if (n < 0 && errno == EINTR) continue;
            if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return;
            text.clear();
        }
    }

    // The queue's writer: false while the output takes none of the line (it then stays queued); a
    // line taken in part is finished before any other.
    bool write(const std::string& line) {
        if (!tail.empty()) {
            writeSome(tail);
            if (!tail.empty()) return false;
        }
        std::string text = line + '\n';
        const std::size_t whole = text.size();
        writeSome(text);
        if (text.size() == whole) return false;
        tail = std::move(text);
        return true;
    }

    // Writes the tail and the queue while the output takes them; true when all is out.
    bool pump() {
        if (!tail.empty()) {
            writeSome(tail);
            if (!tail.empty()) return false;
        }
        return queue.flush() && tail.empty();
    }
};

ofConsoleLines::ofConsoleLines(int outFd, int errFd, std::size_t capacity) {
    outputs[out] = std::make_unique<Output>(outFd, capacity);
    outputs[err] = std::make_unique<Output>(errFd, capacity);
    writer = std::thread(&ofConsoleLines::writeLoop, this);
}

ofConsoleLines::~ofConsoleLines() {
    {
        std::lock_guard<std::mutex> lock(mutex);
        ending = true;
    }
    wake.notify_all();
    writer.join();
}

void ofConsoleLines::post(Stream stream, std::string line) {
    outputs[stream]->queue.post(std::move(line));
    {
        std::lock_guard<std::mutex> lock(mutex);
        posted = true;
        allOut = false;
        held = false;
    }
    wake.notify_one();
}

void ofConsoleLines::take(Stream stream, const char* text, std::size_t size) {
    if (stream == out && silenced) return;
    std::string& line = pendingFor(this).text[stream];
    for (std::size_t at = 0; at < size;) {
        const char* end = static_cast<const char*>(std::memchr(text + at, '\n', size - at));
        const std::size_t upTo = end ? std::size_t(end - text) : size;
        line.append(text + at, upTo - at);
        at = end ? upTo + 1 : size;
        if (end || line.size() >= kLongestLine) {
            post(stream, std::move(line));
            line.clear();
        }
    }
}

void ofConsoleLines::say(Stream stream, const std::string& line) {
    post(stream, line);
}

void ofConsoleLines::endPartialLine() {
    Pending& p = pendingFor(this);
    for (Stream s : {out, err}) {
        if (p.text[s].empty()) continue;
        post(s, std::move(p.text[s]));
        p.text[s].clear();
    }
}

bool ofConsoleLines::drain(int waitMillis) {
    endPartialLine();
    std::unique_lock<std::mutex> lock(mutex);
    wake.notify_one();
    return emptied.wait_for(lock, std::chrono::milliseconds(waitMillis < 0 ? 0 : waitMillis),
                            [this] { return allOut; });
}

bool ofConsoleLines::waitUntilHeld(int waitMillis) {
    std::unique_lock<std::mutex> lock(mutex);
    return emptied.wait_for(lock, std::chrono::milliseconds(waitMillis < 0 ? 0 : waitMillis),
                            [this] { return held; });
}

std::size_t ofConsoleLines::dropped() const {
    return outputs[out]->queue.dropped() + outputs[err]->queue.dropped();
}

// Writes until everything is out, then sleeps until more is posted; while an output does not take
// its lines, it is tried again every 20 ms.
void ofConsoleLines::writeLoop() {
    std::unique_lock<std::mutex> lock(mutex);
    while (!ending) {
        posted = false;
        lock.unlock();
        bool done = outputs[out]->pump();
        done = outputs[err]->pump() && done;
        lock.lock();
        if (!posted) {
            (done ? allOut : held) = true;
            emptied.notify_all();
        }
        if (!posted && !ending)
            wake.wait_for(lock, std::chrono::milliseconds(done ? 1000 : 20),
                          [this] { return posted || ending; });
    }
}

// ---------------------------------------------------------------------------------------------
// The process's console

namespace {
// A stream buffer without a buffer of its own: every character goes straight to the calling
// thread's line, so one buffer serves every thread.
class LineBuffer : public std::streambuf {
public:
    LineBuffer(ofConsoleLines& lines, ofConsoleLines::Stream stream) : lines(lines), stream(stream) {}

protected:
    int_type overflow(int_type c) override {
        if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
        const char ch = traits_type::to_char_type(c);
        lines.take(stream, &ch, 1);
        return c;
    }
    std::streamsize xsputn(const char* s, std::streamsize n) override {
        if (n > 0) lines.take(stream, s, std::size_t(n));
        return n;
    }
    int sync() override { return 0; }

private:
    ofConsoleLines& lines;
    ofConsoleLines::Stream stream;
};

template <ofConsoleLines::Stream stream> ssize_t cookieWrite(void*, const char* buffer, size_t size) {
    if (ofConsoleLines* lines = installedLines.load()) lines->take(stream, buffer, size);
    return ssize_t(size);
}

// An unbuffered C stream whose every write is the calling thread's text.
template <ofConsoleLines::Stream stream> std::FILE* cookieStream() {
    cookie_io_functions_t io{};
    io.write = &cookieWrite<stream>;
    std::FILE* f = fopencookie(nullptr, "w", io);
    if (f) setvbuf(f, nullptr, _IONBF, 0);
    return f;
}

void drainAtExit() {
    ofConsole::drain(ofConsole::kExitMillis);
}
} // namespace

namespace ofConsole {

void openClosedStandardStreams() {
    for (int fd : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) {
        if (fcntl(fd, F_GETFD) >= 0 || errno != EBADF) continue;
        // The lowest free number is fd itself: the ones below it are open by now.
        const int opened = open("/dev/null", fd == STDIN_FILENO ? O_RDONLY : O_WRONLY);
        if (opened >= 0 && opened != fd) {
            dup2(opened, fd);
            close(opened);
        }
    }
}

// Nothing installed here is ever freed: threads may print until the process is gone, and the
// standard streams are flushed after every destructor has run.
void install(std::size_t capacity) {
    static std::once_flag once;
    std::call_once(once, [capacity] {
        openClosedStandardStreams();
        std::fflush(stdout);
        std::fflush(stderr);
        auto* lines = new ofConsoleLines(STDOUT_FILENO, STDERR_FILENO, capacity);
        installedLines.store(lines);
        auto* outBuffer = new LineBuffer(*lines, ofConsoleLines::out);
        auto* errBuffer = new LineBuffer(*lines, ofConsoleLines::err);
        std::cout.rdbuf(outBuffer);
        std::cerr.rdbuf(errBuffer);
        std::clog.rdbuf(errBuffer);
        if (std::FILE* f = cookieStream<ofConsoleLines::out>()) stdout = f;
        if (std::FILE* f = cookieStream<ofConsoleLines::err>()) stderr = f;
        std::atexit(drainAtExit);
        std::at_quick_exit(drainAtExit);
    });
}

bool installed() {
    return installedLines.load() != nullptr;
}

void say(const std::string& line, bool error) {
    if (ofConsoleLines* lines = installedLines.load()) {
        lines->say(error ? ofConsoleLines::err : ofConsoleLines::out, line);
        return;
    }
    std::FILE* f = error ? stderr : stdout;
    std::fputs((line + '\n').c_str(), f);
    std::fflush(f);
}

bool drain(int waitMillis) {
    ofConsoleLines* lines = installedLines.load();
    return !lines || lines->drain(waitMillis);
}

Silence::Silence() : viaConsole(installed()) {
    if (viaConsole) {
        wasSilent = silenced;
        silenced = true;
        return;
    }
    std::cout.flush();
    std::fflush(stdout);
    saved = dup(STDOUT_FILENO);
    const int quiet = open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (saved >= 0 && quiet >= 0) dup2(quiet, STDOUT_FILENO);
    if (quiet >= 0) close(quiet);
}

Silence::~Silence() {
    if (viaConsole) {
        silenced = wasSilent;
        return;
    }
    std::cout.flush();
    std::fflush(stdout);
    if (saved >= 0) {
        dup2(saved, STDOUT_FILENO);
        close(saved);
    }
}

} // namespace ofConsole
