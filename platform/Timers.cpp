// Timer scheduler of the run loop: due times advance by whole intervals; a late timer fires once
// and is rescheduled one interval after now, so a slow frame never causes a burst.
#include "Timers.h"

#include <algorithm>
#include <vector>

namespace platform {

TimerScheduler::Id TimerScheduler::add(double interval, std::function<void()> action, double now) {
    if (!(interval > 0)) interval = 1.0 / 60.0;
    Id id = nextId_++;
    timers_[id] = Timer{interval, now + interval, std::move(action)};
    return id;
}

void TimerScheduler::remove(Id id) {
    timers_.erase(id);
}

double TimerScheduler::nextDue() const {
    double due = std::numeric_limits<double>::infinity();
    for (const auto& [id, t] : timers_)
        due = std::min(due, t.due);
    return due;
}

int TimerScheduler::fireDue(double now) {
    std::vector<std::pair<double, Id>> due;
    for (const auto& [id, t] : timers_)
        if (t.due <= now) due.emplace_back(t.due, id);
    std::sort(due.begin(), due.end());
    int fired = 0;
    for (const auto& [when, id] : due) {
        auto it = timers_.find(id);
        if (it == timers_.end()) continue; // removed by an earlier action
        Timer& t = it->second;
        t.due += t.interval;
        if (t.due <= now) t.due = now + t.interval;
        std::function<void()> action = t.action; // the action may remove its own timer
        ++fired;
        action();
    }
    return fired;
}

} // namespace platform
