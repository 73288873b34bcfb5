// A preset's preview thumbnail: the output frame scaled down to the 160 by 120 picture its tile
// shows. The preset tab's snapshot button and the preview tool that makes the built-in presets'
// shipped previews both make it here, so a built-in's snapshot is made as its shipped preview was.
#pragma once

#include "ofPixels.h"
#include "ofTexture.h"

constexpr int PREVIEW_WIDTH = 160;
constexpr int PREVIEW_HEIGHT = 120;

// Draws `frame` scaled to 160 by 120 off-screen and reads it back, top row first, RGB. The frame is
// halved while it is at least twice the thumbnail's size (each pixel the exact average of a 2 by 2
// block where the side halved is even; an odd side's halving samples between blocks), then scaled the
// rest of the way, so thin lines of a large frame fade instead of vanishing between samples.
// Written with ofSaveImage it is a 24-bit PNG. Needs a current GL context; false when there is none
// or the frame is not allocated.
bool previewThumbnail(ofTexture& frame, ofPixels& out);
