// Pieces shared by the blob, wave, solar, kaleidoscope and line presets: band smoothing, the sampled
// Bezier wave, mirrored marks and the echo canvas guard.
#pragma once

#include "ofBaseRenderer.h"
#include "ofConstants.h"
#include "ofVec3f.h"

#include <array>
#include <vector>

class Global;
class ofFbo;
class ofMesh;

namespace canvas {

// One smoothing step of a band level: int((9 * level + gain * eq) * 0.1), defined for any input.
int smoothLevel(int level, double gain, float eq);
// The three band levels smoothed with their own gains.
void smoothBands(int level[3], double g0, double g1, double g2, const std::array<float, 3>& eq);

// The vertices of one cubic Bezier wave as a polyline holds them: the start point and 20 curve
// samples (the first sample repeats the start point), 21 in all.
constexpr int WAVE_SAMPLES = 21;
std::vector<ofVec3f> sampleWave(const ofVec3f& start, const ofVec3f& cp1, const ofVec3f& cp2,
                                const ofVec3f& end);

// One closed blob outline of four cubic Bezier segments through (S, 0), (0, S), (-S, 0), (0, -S),
// whose second control points circle with amplitude a at the angles p + 10, p + 40, p + 30, p + 40.
void blobOutline(float S, float a, float p);

// A filled wave band: the wave line from (-5q, 0) to (4q, 0) with knots at -q + hc and q - hc,
// pulled toward -hs near x = -2q and 2q and toward +hs near 0, filled down to the base line y = base.
void filledBand(float q, float hs, float hc, float base);

// The solar background: a circular gradient from colour 3 at the centre (with `centreAlpha`,
// held to 0..255 by the colour type) to opaque colour 4 at the edge, drawn with alpha blending.
void solarBackground(int colour3, float centreAlpha, int colour4);
// A random circle resolution of the solar compositions: 3 to 7 sides, or 32 (a near circle).
int solarResolution();
// The turn of the solar layers after one frame: int(angle + speed + banger * 0.02).
int solarAngle(int angle, int speed, int banger);

// Appends to an indexed triangle mesh the triangles a filled circle of radius r at (x, y, z) is drawn
// with at the given resolution (the fan of its outline points), so many circles go in one draw.
void addDisc(ofMesh& mesh, float x, float y, float z, float r, int resolution);

// One blob at (x, y) of the current frame: its size scaled by par2 × 0.01 + 1.04 into S, a wobble of
// 0.1 S at the angle `wobblePhase`, turned by 0.4 S + extraTurn degrees, and filled twice (which
// doubles the cover of translucent colours). Returns the wobble amplitude.
int drawScaledBlob(int x, int y, int size, int par2, float wobblePhase, double extraTurn);

// Turns the current frame by 180 degrees about z.
void halfTurn();
// Draws the marks once, turns half a turn about z, and draws them again.
template <class F> void mirrored(F&& marks) {
    marks();
    halfTurn();
    marks();
}

// True when the echo canvas can be drawn into; an unallocated canvas takes no drawing.
bool echoReady(const Global& g);
// Clears the echo canvas to transparent white; does nothing while it is unallocated.
void clearEcho(Global& g);

} // namespace canvas
