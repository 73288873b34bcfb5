// The preview tool's snapshot: the output frame made into the preset tab's thumbnail
// (previewThumbnail) and written as PNG.
#pragma once

#include "ofTexture.h"

#include <string>

// The thumbnail of `frame`, then the PNG at `path` (replacing any file there); false with a line on
// failure.
bool savePreview(ofTexture& frame, const std::string& path);
