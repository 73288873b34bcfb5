// The forced end's one flag: set once by whoever ends the process, read by the audio callbacks.
#include "ofForcedEnd.h"

#include <atomic>

namespace {
std::atomic<bool> ending{false};
// Read by the audio callback, which must not take a lock, and by the forced end on whichever thread
// ends (the watchdog, the display-loss handler).
static_assert(std::atomic<bool>::is_always_lock_free, "read by the audio callback without a lock");
} // namespace

namespace ofForcedEnd {

bool begin() {
    return !ending.exchange(true);
}

bool begun() {
    return ending.load();
}

} // namespace ofForcedEnd
