// Repeating frame timers on the main run loop: each fires at its own interval; a timer that fell
// behind fires once and then resumes its cadence from now (no burst of missed ticks).
#pragma once

#include <functional>
#include <limits>
#include <map>

namespace platform {

class TimerScheduler {
public:
    using Id = int;

    // A repeating timer first due interval seconds after now.
    Id add(double interval, std::function<void()> action, double now);
    void remove(Id id);
    bool contains(Id id) const { return timers_.count(id) != 0; }
    bool empty() const { return timers_.empty(); }
    size_t size() const { return timers_.size(); }

    // The earliest due time, or +infinity without timers.
    double nextDue() const;
    // Fires every timer due at now once, earliest first; actions may add or remove timers.
    int fireDue(double now);

private:
    struct Timer {
        double interval;
        double due;
        std::function<void()> action;
    };
    std::map<Id, Timer> timers_;
    Id nextId_ = 1;
};

} // namespace platform
