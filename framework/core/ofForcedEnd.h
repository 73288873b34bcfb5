// The forced end of the process (std::quick_exit: the display went away, a quit whose frame or
// shut-down got stuck): no destructor runs then, and from the moment it begins the threads that
// hand outside data on to the program (the sound stream's audio callbacks) hand nothing more, so
// none of the program's own work goes on while the exit handlers run.
#pragma once

namespace ofForcedEnd {
// Any thread; neither waits. begin() is true for the call that began it, false for any later one.
bool begin();
bool begun();
} // namespace ofForcedEnd
