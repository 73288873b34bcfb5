// Pieces every preset family builds on besides the contract itself: taking over the preset mod and
// the break flag, publishing a built-in preset's identity from the identity table, truncation that
// stays defined for any input, and the 0xRRGGBB colours as the framework's colours, the drawing
// colour and the fog take them.
#pragma once

#include "Global.h"
#include "Preset.h"
#include "presetIdentity.h"

#include "ofColor.h"
#include "ofFog.h"
#include "ofGraphics.h"

#include <climits>
#include <cmath>
#include <string>

namespace presets {

// Copies Global::presetMod into lastMod when they differ; true when it did.
inline bool takeOverMod(Preset& p) {
    if (p.gl->presetMod == p.lastMod) return false;
    p.lastMod = p.gl->presetMod;
    return true;
}

// Copies Global::breaker into lastBreaker when they differ; true when it did.
inline bool takeOverBreak(Preset& p) {
    if (p.gl->breaker == p.lastBreaker) return false;
    p.lastBreaker = p.gl->breaker;
    return true;
}

// Publishes a built-in preset's row of the identity table: name, title and preview image path, and
// the two parameter captions. An id without a row gives the name and image path alone (every class's
// id has one: the table's tests check each slot).
inline void publishIdentity(Preset& p, const char* id) {
    p.name = id;
    p.image = std::string("data/images/") + id + ".png";
    const size_t slot = builtinSlotOf(id);
    if (slot == BUILTIN_PRESET_COUNT) return;
    const presetIdentity& row = kBuiltinIdentities[slot];
    p.title = row.title;
    p.gl->par1Label = row.par1Label;
    p.gl->par2Label = row.par2Label;
}

// Truncation toward zero that saturates at the int range and gives 0 for NaN, so a wild audio value
// can never make the conversion undefined.
inline int truncInt(double v) {
    if (std::isnan(v)) return 0;
    if (v >= double(INT_MAX)) return INT_MAX;
    if (v <= double(INT_MIN)) return INT_MIN;
    return int(v);
}

// An 8-bit colour of a 0xRRGGBB value with alpha 255.
inline ofColor hexColor(int hex) {
    ofColor c;
    c.setHex(hex, 255);
    return c;
}

// The same with its brightness set (clamped to 0..255 by the colour).
inline ofColor hexColor(int hex, double brightness) {
    ofColor c = hexColor(hex);
    c.setBrightness(float(brightness));
    return c;
}

// A float colour of the 8-bit channels divided by 255 and the alpha as given, unclamped: an alpha
// of 120 stays 120 (drawn opaque).
inline ofFloatColor rawFloatColor(const ofColor& c, float alpha) {
    ofFloatColor f;
    f.r = c.r / 255.0f;
    f.g = c.g / 255.0f;
    f.b = c.b / 255.0f;
    f.a = alpha;
    return f;
}

inline ofFloatColor rawFloatColor(int hex, float alpha) {
    ofFloatColor f;
    f.r = ((hex >> 16) & 0xff) / 255.0f;
    f.g = ((hex >> 8) & 0xff) / 255.0f;
    f.b = (hex & 0xff) / 255.0f;
    f.a = alpha;
    return f;
}

// The drawing colour to the colour's bytes with the given alpha, unclamped (above 255 draws opaque).
inline void setHexColorAlpha(int hex, int alpha) {
    ofSetColor((hex >> 16) & 0xff, (hex >> 8) & 0xff, hex & 0xff, alpha);
}

// Linear fog from `start` to `end` in the background colour (each byte over 255, alpha 1), set up
// without switching it on (a fog scope does that for a stretch of drawing).
inline void setLinearFog(float start, float end, int color4) {
    ofFogSettings fog = ofGetFog();
    fog.mode = OF_FOG_LINEAR;
    fog.start = start;
    fog.end = end;
    fog.color = rawFloatColor(color4, 1);
    ofSetFog(fog);
}

} // namespace presets
