// Web pages handed to the desktop's opener (xdg-open): the address goes as the opener's one
// argument, without a shell. The opener may run as long as the browser it starts, so one waiter
// thread reaps the openers and reports those that fail; stop() ends that thread at once, leaving
// openers still running to the system, so a quit never waits for a browser.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace platform {

// The line for a page that could not be opened: "Failed to open url: <url>", to syslog and stderr.
void logUrlFailure(const std::string& url);

class UrlOpener {
public:
    // program: the opener, looked up in PATH unless it holds a slash.
    explicit UrlOpener(std::string program = "xdg-open");
    // Stops the waiter (see stop()).
    ~UrlOpener();
    UrlOpener(const UrlOpener&) = delete;
    UrlOpener& operator=(const UrlOpener&) = delete;

    // Starts the opener on url; false when it cannot be started. An opener that ends other than
    // with status 0 is reported by logUrlFailure from the waiter thread.
    bool open(const std::string& url);
    // Joins the waiter thread within one poll period: openers that have ended are reaped (and
    // reported) first, those still running are no longer waited for. open() may be called again.
    void stop();
    // Openers started and not yet seen to end.
    size_t running() const;
    // Whether the waiter thread exists (it ends by itself once no opener runs).
    bool waiting() const;

    // How often the waiter looks at its openers; also the longest stop() takes.
    static constexpr std::chrono::milliseconds kPoll{50};

private:
    struct Child {
        pid_t pid;
        std::string url;
    };
    void wait();
    // Reaps the openers that have ended; returns the addresses of those that failed.
    std::vector<std::string> reap();

    std::string program_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::vector<Child> children_;
    std::thread waiter_;
    bool waiterRunning_ = false;
    bool stopping_ = false;
};

} // namespace platform
