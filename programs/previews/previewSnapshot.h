// Preview snapshots: an output frame scaled down to the 160 by 120 thumbnail that the preset tiles
// show, read back as pixels and written as PNG.
#pragma once

#include "ofPixels.h"
#include "ofTexture.h"

#include <string>

constexpr int PREVIEW_WIDTH = 160;
constexpr int PREVIEW_HEIGHT = 120;

// Draws `frame` scaled to 160 by 120 off-screen and reads it back, top row first, RGB. The frame is
// halved (an exact 2 by 2 average) while it is at least twice the thumbnail's size, then scaled the
// rest of the way, so thin lines of a large frame fade instead of vanishing between samples.
// Needs a current GL context; false when there is none or the frame is not allocated.
bool previewPixels(ofTexture& frame, ofPixels& out);

// previewPixels, then the PNG at `path` (replacing any file there); false with a line on failure.
bool savePreview(ofTexture& frame, const std::string& path);
