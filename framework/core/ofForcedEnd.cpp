// The forced end's one flag: set once by whoever ends the process, read by the audio callbacks.
#include "ofForcedEnd.h"

#include <atomic>

namespace {
std::atomic<bool> ending{false};
static_assert(std::atomic<bool>::is_always_lock_free, "read from signal handlers and audio threads");
} // namespace

namespace ofForcedEnd {

bool begin() {
    return !ending.exchange(true);
}

bool begun() {
    return ending.load();
}

} // namespace ofForcedEnd
