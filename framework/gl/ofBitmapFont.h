// The bitmap string: fixed 8-pixel character cells, 13-pixel lines, glyphs rasterised once from a
// monospaced font into an atlas texture. (x, y) is the start of the first line's baseline; glyphs
// occupy the cell rows from y - 10 to y + 3. Drawn with the current colour and matrices.
#pragma once

#include "ofConstants.h"
#include "ofPixels.h"

#include <sstream>
#include <string>
#include <vector>

constexpr int OF_BITMAP_CHAR_WIDTH = 8;
constexpr int OF_BITMAP_LINE_HEIGHT = 13;
constexpr int OF_BITMAP_ASCENT = 10; // cell rows above the baseline

void ofDrawBitmapString(const std::string& text, float x, float y, float z = 0);
template <class T> void ofDrawBitmapString(const T& value, float x, float y, float z = 0) {
    std::ostringstream ss;
    ss << value;
    ofDrawBitmapString(ss.str(), x, y, z);
}

// The simple mode draws in the current coordinates; the other modes are accepted and drawn the same way.
void ofSetDrawBitmapMode(ofDrawBitmapMode mode);
ofDrawBitmapMode ofGetDrawBitmapMode();

// The glyph atlas: 16 by 16 cells (one per byte, Latin-1), each OF_BITMAP_CHAR_WIDTH by
// OF_BITMAP_LINE_HEIGHT with a one-pixel transparent border; white RGBA, alpha 0 or 255. The first of
// fontPaths that is a regular file of at most 32 MB, read whole, and gives every printable ASCII
// character a glyph is used; when one before it failed, or none serves, one error line names each
// failed font with why. Returns false (and a blank atlas) when none serves.
bool ofBitmapFontBuildAtlas(ofPixels& atlas, const std::vector<std::string>& fontPaths);
bool ofBitmapFontBuildAtlas(ofPixels& atlas, const std::string& fontPath);
// The fonts the drawing tries, in order: the one the application bundle carries (when the application
// folder is a bundle, with Contents/MacOS), then the system's.
std::vector<std::string> ofBitmapFontPaths();
// Top-left texel of a character's cell in the atlas.
void ofBitmapFontCellOrigin(unsigned char c, int& x, int& y);
