// Start-up drawing that covers no pixel: zero-radius circles at the resolutions and in the blend mode
// a preset will draw with, so the GL driver builds its programs for them in the first init (at
// start-up) instead of in the frame after a switch.
#pragma once

#include "ofConstants.h"

#include <initializer_list>

namespace canvas {

// Once per flag, on a GL renderer only: one filled zero-radius circle per resolution, turned like a
// preset's particles, in `mode`; the style is left as it was.
void warmUpCircles(bool& done, std::initializer_list<int> resolutions, ofBlendMode mode);

} // namespace canvas
