// Pieces every tunnel preset shares: its identity, taking over the preset mod and break flag, linear
// fog in colour 4 and truncation (these four from the presets' common pieces), the lit drawing frame,
// light 0 and the ambient grey, the three-colour cycle with the break's scaling of the packed colour,
// and the motion rows that turn each element about the camera's axis and back.
#pragma once

#include "Preset.h"
#include "presetCommon.h"

#include "ofGLStateScopes.h"

class Global;

namespace tunnels {

using presets::setLinearFog;
using presets::publishIdentity;
using presets::takeOverBreak;
using presets::takeOverMod;
using presets::truncInt;

// A tunnel's draw for the scope: matrix, style and view pushed; alpha blending, the depth test and
// lighting on. At its end lighting, depth test and blending go off, view, style and matrix are
// popped and the drawing colour is opaque white again for whatever draws next.
class litFrame {
public:
    litFrame() = default;
    litFrame(const litFrame&) = delete;
    litFrame& operator=(const litFrame&) = delete;

private:
    // Pushes first and pops last, after the switches below have gone off.
    struct pushes {
        pushes();
        ~pushes();
        pushes(const pushes&) = delete;
        pushes& operator=(const pushes&) = delete;
    };
    pushes saved;
    ofScopedBlendMode blend{OF_BLENDMODE_ALPHA, OF_BLENDMODE_DISABLED};
    ofScopedDepthTest depthTest{true, false};
    ofScopedLighting lighting{true, false};
};

// Smooth shading; light 0 directional along (dx, dy, dz) with diffuse (d, d, d, 1), switched on.
void setUpLight0(float dx, float dy, float dz, float diffuse);
void setLight0Diffuse(float level);
void switchOffLight0();
// The global ambient colour to the grey (v, v, v, 255); v is clamped to 0..255.
void setAmbientGrey(double v);

// Colour of element e in the cycle colour 2, colour 3, colour 1; during a break the packed
// 0xRRGGBB number is scaled by the matching beat envelope (1, 2, 0) and truncated.
int cycleColor(const Global& g, int e, bool breaking);
// The band that matches element e's colour in the cycle: 1, 2, 0.
int cycleBand(int e);

// The motion rows: the three base angles (degrees) about z, x and y of an element at depth z for a
// preset mod at elapsed time t; a mod outside 1..8 takes row 8.
enum class motionTable {
    ringAxis,  // ring tunnel
    hexaAxis,  // hexagon tunnel: the ring's rows but for 3 and 8
    axis,      // square and triangle tunnels
    scattered, // scattered, sphere and triangle tunnels
    ringCage,  // the ring-cage field
};
struct turn {
    float z = 0, x = 0, y = 0;
};
turn motion(motionTable table, int mod, float z, float t);

// Turns the matrix by r about z, x and y, and back again in the reverse order.
void rotateIn(const turn& r);
void rotateOut(const turn& r);

} // namespace tunnels
