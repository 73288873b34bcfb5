// The application and its main run loop: one window-system backend, the frame timers, deferred
// window closes and the quit request (Ctrl+Q, SIGINT/SIGTERM/SIGHUP, last window closed), and the
// forced end when the display goes away.
#pragma once

#include "PlatformBackend.h"
#include "Timers.h"
#include "UrlOpener.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform {

class Application {
public:
    // The process-wide application; it uses the GLFW backend unless one was installed before.
    static Application& get();
    // Installs a backend (tests install the fake one); replaces and terminates the previous one.
    static void setBackend(std::unique_ptr<Backend> backend);
    // Drops the application and its backend (tests start each case afresh).
    static void reset();

    Backend& backend() { return *backend_; }
    TimerScheduler& timers() { return timers_; }
    // Opens web pages; its waiter thread ends with the application (reset()).
    UrlOpener& urls() { return urls_; }
    bool started() const { return started_; }
    // Initialises the backend once; false when the window system cannot be reached.
    bool start();

    // Runs work after the current event dispatch and frame, in the same loop iteration.
    void deferClose(std::function<void()> work);
    void requestQuit();
    bool quitRequested() const;
    // SIGINT, SIGTERM and SIGHUP request a quit, each unless the process started with it ignored
    // (nohup), in which case it stays ignored; SIGPIPE is ignored. From then on a quit of any kind
    // (a signal, requestQuit from a key or the last window closed) that the loop has not honoured
    // within kQuitGrace (a stuck frame), or whose shut-down has not ended within kShutdownGrace
    // after the loop left, ends the process with a line and kForcedExitStatus through
    // std::quick_exit; reset() calls the shut-down done.
    static void installSignalHandlers();
    // The window system went away under the program or took what it cannot go on without (its X
    // server ended or closed the connection, another program destroyed one of its windows): ends
    // the process at once the forced way, as the watchdog ends a stuck quit (the sound streams cut
    // off first, the frame server's object withdrawn, no destructor run), with `line` and
    // kForcedExitStatus. Bounded like any quit: an exit handler that sticks is ended by the
    // watchdog. Any thread.
    [[noreturn]] static void endForWindowSystem(const std::string& line);
    // What the main thread waits on before the loop runs its first frame (a string literal; null
    // once the loop runs), for the line of a quit the watchdog ends: "quit requested 2 s ago while
    // waiting on WHAT: ending now" in place of the stuck frame's.
    static void noteWaiting(const char* what);

    // One iteration: waits until the earliest timer is due (or an event arrives), dispatches events,
    // fires the due timers one frame each, then runs the deferred closes.
    void runOnce();
    // Loops until a quit is requested.
    void run();

    // Longest single wait, so that a signal is noticed promptly.
    static constexpr double kMaxWait = 0.1;
    static constexpr double kQuitGrace = 2.0;
    static constexpr double kShutdownGrace = 5.0;
    static constexpr int kForcedExitStatus = 1;

private:
    Application() = default;
    void runDeferred();

    std::unique_ptr<Backend> backend_;
    TimerScheduler timers_;
    std::vector<std::function<void()>> deferred_;
    bool started_ = false;
    bool quit_ = false;
    UrlOpener urls_;
};

} // namespace platform
