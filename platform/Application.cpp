// The main run loop: wait for events until the earliest frame timer is due, fire the due timers,
// then run deferred window closes; a quit request from a key, a signal (SIGINT, SIGTERM, SIGHUP) or
// the window layer ends it. Each of them also arms a watchdog thread (once the signal handlers are
// installed) that ends the process when a stuck frame or a stuck shut-down keeps the loop from
// honouring it; a display that went away ends it the same forced way, at once.
#include "Application.h"

#include "ofConsole.h"
#include "ofForcedEnd.h"

#include <poll.h>
#include <semaphore.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <thread>

namespace platform {

namespace {
std::unique_ptr<Application> instance;
volatile std::sig_atomic_t signalQuit = 0;

// The watchdog's view of a signalled quit: when it was asked for and how far the program got.
// Written by the signal handler and the main thread, read by the watchdog thread; lock-free
// atomics and a semaphore are what a signal handler may touch.
enum Phase : int { kIdle, kSignalled, kShuttingDown };
std::atomic<int> phase{kIdle};
std::atomic<long long> phaseSince{0}; // CLOCK_MONOTONIC, nanoseconds
sem_t watchdogWake;
pid_t watchdogProcess = 0; // a forked child has no watchdog thread until it starts its own

long long monotonicNow() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<long long>(t.tv_sec) * 1000000000LL + t.tv_nsec;
}

void enterPhase(int p) {
    phaseSince.store(monotonicNow());
    phase.store(p);
    sem_post(&watchdogWake);
}

// A quit was asked for (a signal, a key, the last window closed): the watchdog counts the grace
// from the first request; repeated requests do not extend it. The time goes in before the phase,
// so the watchdog never reads a requested phase with an older time. Async-signal-safe.
void armWatchdog() {
    if (watchdogProcess == getpid() && phase.load() == kIdle) {
        phaseSince.store(monotonicNow());
        int idle = kIdle;
        if (phase.compare_exchange_strong(idle, kSignalled)) sem_post(&watchdogWake);
    }
}

void onSignal(int) {
    const int saved = errno;
    signalQuit = 1;
    armWatchdog();
    errno = saved;
}

// Writes the line straight to the standard output unless it cannot take it at once: a stuck
// frame may be the one blocked on a full pipe, and the end must not wait on it too.
void sayWithoutBlocking(const std::string& line) {
    pollfd out{STDOUT_FILENO, POLLOUT, 0};
    if (poll(&out, 1, 200) != 1 || !(out.revents & POLLOUT)) return;
    if (ftrylockfile(stdout) == 0) { // what the program printed before goes out first
        fflush_unlocked(stdout);
        funlockfile(stdout);
    }
    if (write(STDOUT_FILENO, line.data(), line.size()) < 0) return;
}

// The forced end, with its line: the sound streams are cut off first, then the line is said and the
// quick exit ends the process. Its handlers withdraw what other processes would otherwise find left
// behind (the frame server's shared memory) and write the console's queued lines; no destructor
// runs, so no thread still at work meets a freed object. A second forced end (the watchdog finding
// the first one stuck in an exit handler) gives the first one a quit's grace, then ends the
// process without its handlers.
[[noreturn]] void endWith(const std::string& line) {
    if (!ofForcedEnd::begin()) {
        std::this_thread::sleep_for(std::chrono::duration<double>(Application::kQuitGrace));
        std::_Exit(Application::kForcedExitStatus);
    }
    // After the lines queued before it; the console's quick-exit handler writes them while the
    // output takes them, for a moment at most.
    if (ofConsole::installed())
        ofConsole::say(line);
    else
        sayWithoutBlocking(line + "\n");
    std::quick_exit(Application::kForcedExitStatus);
}

// What the main thread waits on before the first frame; null once the loop runs.
std::atomic<const char*> waitingOn{nullptr};

[[noreturn]] void endNow(int stuckPhase) {
    const char* waiting = waitingOn.load();
    const std::string ago = "quit requested " + std::to_string(int(Application::kQuitGrace)) + " s ago";
    endWith(stuckPhase != kSignalled ? "quit requested and the shut-down is stuck after " +
                                           std::to_string(int(Application::kShutdownGrace)) + " s: ending now"
            : waiting ? ago + " while waiting on " + waiting + ": ending now"
                      : ago + " and the frame is stuck: ending now");
}

void watch() {
    for (;;) {
        const int p = phase.load();
        if (p == kIdle) {
            sem_wait(&watchdogWake);
            continue;
        }
        const long long since = phaseSince.load();
        const double grace = p == kSignalled ? Application::kQuitGrace : Application::kShutdownGrace;
        const long long deadline = since + static_cast<long long>(grace * 1e9);
        timespec until{static_cast<time_t>(deadline / 1000000000LL),
                       static_cast<long>(deadline % 1000000000LL)};
        if (sem_clockwait(&watchdogWake, CLOCK_MONOTONIC, &until) == 0 || errno != ETIMEDOUT) continue;
        if (phase.load() == p && phaseSince.load() == since) endNow(p);
    }
}

void startWatchdog() {
    if (watchdogProcess == getpid()) return;
    sem_init(&watchdogWake, 0, 0);
    phase.store(kIdle);
    std::thread(watch).detach();
    watchdogProcess = getpid();
}
} // namespace

Application& Application::get() {
    if (!instance) instance.reset(new Application());
    if (!instance->backend_) instance->backend_ = makeGlfwBackend();
    return *instance;
}

void Application::setBackend(std::unique_ptr<Backend> backend) {
    if (!instance) instance.reset(new Application());
    if (instance->backend_ && instance->started_) instance->backend_->terminate();
    instance->backend_ = std::move(backend);
    instance->started_ = false;
}

void Application::reset() {
    if (instance && instance->backend_ && instance->started_) instance->backend_->terminate();
    instance.reset();
    signalQuit = 0;
    if (watchdogProcess == getpid() && phase.exchange(kIdle) != kIdle) sem_post(&watchdogWake);
}

bool Application::start() {
    if (!started_) started_ = backend_->init();
    return started_;
}

void Application::deferClose(std::function<void()> work) {
    deferred_.push_back(std::move(work));
}

void Application::requestQuit() {
    quit_ = true;
    armWatchdog();
    if (started_) backend_->wake();
}

bool Application::quitRequested() const {
    return quit_ || signalQuit != 0;
}

void Application::endForWindowSystem(const std::string& line) {
    // Bounded like any quit: an exit handler that sticks is ended by the watchdog.
    armWatchdog();
    endWith(line);
}

void Application::installSignalHandlers() {
    startWatchdog();
    struct sigaction sa {};
    sa.sa_handler = onSignal;
    sigemptyset(&sa.sa_mask);
    // A closed terminal (SIGHUP) ends the program the same clean way, so the shut-down and the
    // exit handlers (which withdraw the frame server's shared memory) still run. A signal the
    // program was started with ignored (nohup, a script's background job) stays ignored: whoever
    // started it asked for that.
    for (int signal : {SIGINT, SIGTERM, SIGHUP}) {
        struct sigaction before {};
        if (sigaction(signal, nullptr, &before) == 0 && before.sa_handler == SIG_IGN) continue;
        sigaction(signal, &sa, nullptr);
    }
    // A reader or socket gone away shows as a failed write, not as the end of the process.
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigaction(SIGPIPE, &ignore, nullptr);
}

void Application::runDeferred() {
    while (!deferred_.empty()) {
        std::vector<std::function<void()>> work;
        work.swap(deferred_);
        for (auto& w : work)
            w();
    }
}

void Application::runOnce() {
    double now = backend_->now();
    double wait = std::clamp(timers_.nextDue() - now, 0.0, kMaxWait);
    if (deferred_.empty() && !quitRequested())
        backend_->waitEvents(wait);
    else
        backend_->waitEvents(0);
    runDeferred();
    if (quitRequested()) return;
    timers_.fireDue(backend_->now());
    runDeferred();
}

void Application::noteWaiting(const char* what) {
    waitingOn.store(what);
}

void Application::run() {
    waitingOn.store(nullptr);
    while (!quitRequested())
        runOnce();
    // The loop has honoured the request; the shut-down that follows gets its own bound.
    if (phase.load() == kSignalled) enterPhase(kShuttingDown);
}

} // namespace platform
