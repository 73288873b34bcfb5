// File work that may wait on a disk (a save, a clone, a copy), run on a thread of its own so the
// frame thread never waits for it: one piece of work at a time, its end taken by the frame thread,
// and a piece still at work when its owner goes is waited for a moment and then left behind (a
// thread blocked inside a frozen file system cannot be ended).
#pragma once

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

namespace platform {

class FileJob {
public:
    FileJob() = default;
    // Waits up to kEndSeconds for work still running, then leaves its thread behind.
    ~FileJob();
    FileJob(const FileJob&) = delete;
    FileJob& operator=(const FileJob&) = delete;

    // Starts work on a thread of its own; false, with nothing started, while the last piece has not
    // ended and been taken (busy). What work gives back goes into state it shares with the caller
    // by value (a shared pointer), so that work left behind never writes into a freed owner.
    bool start(std::function<void()> work);
    // Started and its end not yet taken.
    bool busy() const { return thread_.joinable(); }
    // True once, after the work ended: the caller then reads what the work gave back.
    bool takeEnd();
    // Waits up to seconds for the work to end; whether it has ended (or none runs).
    bool waitFor(double seconds);

    // How long the owner's end waits for work still running.
    static constexpr double kEndSeconds = 1;

    // Runs before each piece of work on its thread, where set: the tests hold the work there as a
    // file system that stops answering would.
    static void setBeforeWork(std::function<void()> hook);

private:
    struct End {
        std::mutex mutex;
        std::condition_variable done;
        bool finished = false;
    };
    std::shared_ptr<End> end_;
    std::thread thread_;
};

} // namespace platform
