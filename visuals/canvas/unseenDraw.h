// A draw at start-up that nobody sees: into an off-screen buffer of the window's size and of the
// formats the output chain draws presets into, with the style, enables, depth test and fog put back
// afterwards. The software rasteriser builds its programs and grows its memory for a kind of drawing
// at its first use; a preset that draws it here pays that at start-up instead of in the first frame
// after a switch.
#pragma once

#include <functional>

namespace canvas {

// Runs draw() into the buffer and waits for the driver to finish it; does nothing unless the
// current renderer draws with GL and a context is current.
void drawUnseen(const std::function<void()>& draw);

} // namespace canvas
