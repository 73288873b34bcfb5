// A disk that stops answering, for the tests of the file work that runs off the frame thread: while
// one is held, every piece of file work (platform::FileJob) waits before it starts, as it would
// inside a frozen file system, until release().
#pragma once

#include "FileJob.h"

#include <chrono>
#include <condition_variable>
#include <mutex>

class stalledDisk {
public:
    stalledDisk() {
        platform::FileJob::setBeforeWork([this] {
            std::unique_lock<std::mutex> lock(mutex_);
            entered_ += 1;
            changed_.notify_all();
            changed_.wait(lock, [this] { return released_; });
        });
    }
    ~stalledDisk() {
        release();
        platform::FileJob::setBeforeWork(nullptr);
    }
    stalledDisk(const stalledDisk&) = delete;
    stalledDisk& operator=(const stalledDisk&) = delete;

    void release() {
        std::lock_guard<std::mutex> lock(mutex_);
        released_ = true;
        changed_.notify_all();
    }
    // Waits (a minute at most) until n pieces of work are held; whether they are.
    bool held(int n) {
        std::unique_lock<std::mutex> lock(mutex_);
        return changed_.wait_for(lock, std::chrono::seconds(60), [&] { return entered_ >= n; });
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    int entered_ = 0;
    bool released_ = false;
};
