// Pieces every tunnel preset shares: its identity, taking over the preset mod and break flag, light 0
// and the ambient grey, linear fog in colour 4, the three-colour cycle with the break's scaling of the
// packed colour, and the motion rows that turn each element about the camera's axis.
#pragma once

#include "Preset.h"

class Global;

namespace tunnels {

// name, title, preview image, and the two parameter captions into Global.
void publishIdentity(Preset& p, const char* id, const char* title, const char* par1Label,
                     const char* par2Label);
// Copies a changed Global::presetMod into lastMod; true when it changed.
bool takeOverMod(Preset& p);
// Copies a changed Global::breaker into lastBreaker.
void takeOverBreak(Preset& p);

// Smooth shading; light 0 directional along (dx, dy, dz) with diffuse (d, d, d, 1), switched on.
void setUpLight0(float dx, float dy, float dz, float diffuse);
void setLight0Diffuse(float level);
void switchOffLight0();
// The global ambient colour to the grey (v, v, v, 255); v is clamped to 0..255.
void setAmbientGrey(double v);

// Linear fog from start to end in colour 4 (each byte over 255, alpha 1), switched on.
void linearFog(float start, float end, int color4);

// Colour of element e in the cycle colour 2, colour 3, colour 1; during a break the packed
// 0xRRGGBB number is scaled by the matching beat envelope (1, 2, 0) and truncated.
int cycleColor(const Global& g, int e, bool breaking);
// The band that matches element e's colour in the cycle: 1, 2, 0.
int cycleBand(int e);

// Truncation toward zero that saturates at the int range and gives 0 for NaN.
int truncInt(double v);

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

} // namespace tunnels
