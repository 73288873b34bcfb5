// The bounded, non-waiting line queue and the throttle of like events. Whether the output takes a
// write is asked with poll (a stopped terminal and a full pipe say no); the queue's writer is the
// only place that writes, and writes one line at a time, so a refusal keeps the order.
#include "ofReportQueue.h"

#include <poll.h>

#include <utility>

ofReportQueue::ofReportQueue(Writer write, std::size_t capacity)
    : write(std::move(write)), capacity(capacity) {}

void ofReportQueue::post(std::string line) {
    std::lock_guard<std::mutex> lock(mutex);
    if (lines.size() >= capacity) {
        ++droppedTotal;
        ++droppedUnsaid;
        return;
    }
    lines.push_back(std::move(line));
}

bool ofReportQueue::flush() {
    std::unique_lock<std::mutex> only(flushing, std::try_to_lock);
    if (!only.owns_lock()) return false;
    for (;;) {
        std::string line;
        std::size_t drops = 0;
        {
            std::lock_guard<std::mutex> lock(mutex);
            drops = droppedUnsaid;
            if (drops == 0 && lines.empty()) return true;
            if (drops == 0) line = lines.front();
        }
        if (drops > 0)
            line = std::to_string(drops) + (drops == 1 ? " line was" : " lines were") +
                   " dropped while the output did not take them";
        if (!write(line)) return false;
        std::lock_guard<std::mutex> lock(mutex);
        if (drops > 0)
            droppedUnsaid -= drops;
        else
            lines.pop_front();
    }
}

std::size_t ofReportQueue::dropped() const {
    std::lock_guard<std::mutex> lock(mutex);
    return droppedTotal;
}

bool ofReportQueue::ready(int fd) {
    pollfd out{fd, POLLOUT, 0};
    return poll(&out, 1, 0) == 1 && (out.revents & POLLOUT) && !(out.revents & (POLLERR | POLLNVAL));
}

bool ofReportQueue::writeNow(std::FILE* stream, const std::string& line) {
    if (fileno(stream) < 0) { // the console's own stream, which hands the line on without waiting
        std::fputs((line + '\n').c_str(), stream);
        return true;
    }
    if (!ready(fileno(stream))) return false;
    if (ftrylockfile(stream) != 0) return false;
    fwrite_unlocked(line.data(), 1, line.size(), stream);
    fputc_unlocked('\n', stream);
    fflush_unlocked(stream);
    funlockfile(stream);
    return true;
}

// ---------------------------------------------------------------------------------------------
// ofReportThrottle

ofReportThrottle::ofReportThrottle(int fullLines, uint64_t intervalMillis)
    : fullLines(fullLines), interval(intervalMillis) {}

bool ofReportThrottle::admit(uint64_t now) {
    std::lock_guard<std::mutex> lock(mutex);
    if (!inBurst) {
        inBurst = true;
        said = 0;
        counted = 0;
        since = now;
    }
    if (said < fullLines) {
        ++said;
        return true;
    }
    ++counted;
    return false;
}

std::size_t ofReportThrottle::due(uint64_t now, bool all) {
    std::lock_guard<std::mutex> lock(mutex);
    if (!inBurst) return 0;
    const bool intervalOver = now >= since + interval;
    if (counted > 0 && (all || intervalOver)) {
        const std::size_t n = counted;
        counted = 0;
        since = now;
        return n;
    }
    if (counted == 0 && (all || intervalOver)) inBurst = false;
    return 0;
}
