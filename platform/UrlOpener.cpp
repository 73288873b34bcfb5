// The URL opener: posix_spawnp with an argument vector (no shell, the address as one argument),
// and one waiter thread that polls its children with waitpid(WNOHANG) between waits on a
// condition variable, so that stop() can end it without waiting for a child.
#include "UrlOpener.h"

#include <spawn.h>
#include <sys/wait.h>
#include <syslog.h>

#include <iostream>

extern char** environ;

namespace platform {

void logUrlFailure(const std::string& url) {
    syslog(LOG_ERR, "Failed to open url: %s", url.c_str());
    std::cerr << "Failed to open url: " << url << std::endl;
}

UrlOpener::UrlOpener(std::string program) : program_(std::move(program)) {}

UrlOpener::~UrlOpener() {
    stop();
}

bool UrlOpener::open(const std::string& url) {
    std::string program = program_;
    std::string argument = url;
    char* argv[] = {program.data(), argument.data(), nullptr};
    pid_t pid = 0;
    if (posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ) != 0) return false;
    std::lock_guard<std::mutex> lock(mutex_);
    children_.push_back({pid, url});
    if (!waiterRunning_) {
        // A waiter that ended by itself has nothing left to do but be joined.
        if (waiter_.joinable()) waiter_.join();
        waiterRunning_ = true;
        waiter_ = std::thread([this] { wait(); });
    }
    return true;
}

std::vector<std::string> UrlOpener::reap() {
    std::vector<std::string> failed;
    for (auto it = children_.begin(); it != children_.end();) {
        int status = 0;
        const pid_t r = waitpid(it->pid, &status, WNOHANG);
        if (r == 0) {
            ++it;
            continue;
        }
        if (r != it->pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) failed.push_back(it->url);
        it = children_.erase(it);
    }
    return failed;
}

void UrlOpener::wait() {
    std::unique_lock<std::mutex> lock(mutex_);
    while (!stopping_ && !children_.empty()) {
        const std::vector<std::string> failed = reap();
        if (!failed.empty()) {
            lock.unlock();
            for (const std::string& url : failed)
                logUrlFailure(url);
            lock.lock();
            continue;
        }
        if (children_.empty()) break;
        wake_.wait_for(lock, kPoll, [this] { return stopping_; });
    }
    waiterRunning_ = false;
}

void UrlOpener::stop() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    if (waiter_.joinable()) waiter_.join();
    std::vector<std::string> failed;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        failed = reap();
        // Still running: the system reaps them once this process has gone.
        children_.clear();
        stopping_ = false;
    }
    for (const std::string& url : failed)
        logUrlFailure(url);
}

size_t UrlOpener::running() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return children_.size();
}

bool UrlOpener::waiting() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return waiterRunning_;
}

} // namespace platform
