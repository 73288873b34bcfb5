// The file-work thread: the work and a flag of its end, shared with the thread so that a thread
// left behind by its owner ends on what it holds itself.
#include "FileJob.h"

#include <chrono>
#include <utility>

namespace platform {

namespace {
std::mutex hookMutex;
std::function<void()>& beforeWork() {
    static std::function<void()> hook;
    return hook;
}
} // namespace

void FileJob::setBeforeWork(std::function<void()> hook) {
    std::lock_guard<std::mutex> lock(hookMutex);
    beforeWork() = std::move(hook);
}

FileJob::~FileJob() {
    if (!thread_.joinable()) return;
    if (waitFor(kEndSeconds))
        thread_.join();
    else
        thread_.detach();
}

bool FileJob::start(std::function<void()> work) {
    if (thread_.joinable()) return false;
    auto end = std::make_shared<End>();
    std::function<void()> hook;
    {
        std::lock_guard<std::mutex> lock(hookMutex);
        hook = beforeWork();
    }
    thread_ = std::thread([end, hook = std::move(hook), work = std::move(work)] {
        if (hook) hook();
        work();
        std::lock_guard<std::mutex> lock(end->mutex);
        end->finished = true;
        end->done.notify_all();
    });
    end_ = std::move(end);
    return true;
}

bool FileJob::waitFor(double seconds) {
    if (!thread_.joinable()) return true;
    std::unique_lock<std::mutex> lock(end_->mutex);
    return end_->done.wait_for(lock, std::chrono::duration<double>(seconds),
                               [this] { return end_->finished; });
}

bool FileJob::takeEnd() {
    if (!thread_.joinable()) return false;
    {
        std::lock_guard<std::mutex> lock(end_->mutex);
        if (!end_->finished) return false;
    }
    thread_.join();
    end_.reset();
    return true;
}

} // namespace platform
