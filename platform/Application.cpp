// The main run loop: wait for events until the earliest frame timer is due, fire the due timers,
// then run deferred window closes; a quit request from a key, a signal (SIGINT, SIGTERM, SIGHUP) or
// the window layer ends it.
#include "Application.h"

#include <algorithm>
#include <atomic>
#include <csignal>

namespace platform {

namespace {
std::unique_ptr<Application> instance;
volatile std::sig_atomic_t signalQuit = 0;

void onSignal(int) {
    signalQuit = 1;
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
    if (started_) backend_->wake();
}

bool Application::quitRequested() const {
    return quit_ || signalQuit != 0;
}

void Application::installSignalHandlers() {
    struct sigaction sa {};
    sa.sa_handler = onSignal;
    sigemptyset(&sa.sa_mask);
    sigaction(SIGINT, &sa, nullptr);
    sigaction(SIGTERM, &sa, nullptr);
    // A closed terminal ends the program the same clean way, so the shut-down and the exit
    // handlers (which withdraw the frame server's shared memory) still run.
    sigaction(SIGHUP, &sa, nullptr);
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

void Application::run() {
    while (!quitRequested())
        runOnce();
}

} // namespace platform
