// A kaleidoscope triangle record and the drawing the three kaleidoscope presets share: the echo
// canvas's clear, cover and four mirrored copies, and one turned triangle.
#pragma once

#include "Preset.h"

class Global;

// Signed integer fields; the kaleidoscope with fixed targets leaves the last three unused.
struct KaleidoTriangle {
    int x = 0, y = 0; // centre in canvas pixels, origin top-left
    int z = 0;        // depth offset
    int tilt = 0;     // turn about x: degrees, or tenths of a degree for the large triangles
    int tiltStep = 0; // added to tilt every frame
    int size = 0;     // radius before the band scaling
    int targetX = 0, targetY = 0, targetSize = 0; // x / 2, y / 2 and size when thrown
};

namespace kaleido {

// Which throw ranges a record gets: the outlined ones (tilt in degrees, sizes 20..420) or the large
// filled ones (tilt in tenths, sizes 200..320).
enum class throwKind { outline, large };

// Draws the fields in order within the canvas's half size w by h, then records the targets.
void throwTriangle(KaleidoTriangle& t, int w, int h, throwKind kind);

// One frame of the drifting presets' motion rule for preset mod `mod` (anything outside 2..8 acts
// as 1) within the canvas half size w by h; the large triangles have their own size rules.
void moveTriangle(KaleidoTriangle& t, int mod, int w, int h, throwKind kind);

// Throws the first `count` records.
void throwAll(KaleidoTriangle* t, int count, int w, int h, throwKind kind);

// One frame of the drifting presets after the mod and break take-over: every record in use moves by
// the rule of `mod` and tilts a step, the spin turns by one (ten back on a full kick outside a
// break) and wraps from 361 to 0.
void driftStep(KaleidoTriangle* t, int count, int mod, int w, int h, throwKind kind, bool breaker, int banger,
               int& spin);

// Takes the window's half size and clears the echo canvas to transparent white.
void resizeCanvas(Global& g, int& halfWidth, int& halfHeight);

// Covers the canvas area w by h with colour 4 at the given alpha (unclamped).
void coverCanvas(int colour4, int alpha, int w, int h);

// One triangle: turned about x by `tiltDegrees` and about z by spin - 100, in `colour`, as a circle
// of radius r with the style's resolution. An outline with a line width of 0 or less keeps the width
// in force; a resolution below 3 is a line through the centre, as a two-point circle outline is.
void drawTriangle(const KaleidoTriangle& t, float tiltDegrees, int spin, int colour, float r, bool outline,
                  int lineWidth, int resolution);

// The canvas four times, so that its copies fill the window's quarters mirrored and meet at the centre.
void showMirrored(Global& g, int w, int h);

// Keeps a tilt within one turn (360 units of `unitsPerTurn`), which draws the same.
int wrapTilt(int tilt, int unitsPerTurn);

} // namespace kaleido
