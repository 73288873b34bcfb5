// Filled discs of many particles gathered into one triangle mesh and drawn with one call, each disc
// the outline of the framework's own circle at the given resolution, split evenly, in its own colour,
// so the picture is the one the per-particle circle calls drew, without a draw call per particle.
#pragma once

#include "ofConstants.h"
#include "ofMesh.h"

#include <vector>

class discBatch {
public:
    // Starts a new set of discs with `resolution` corners each (held to at least 3, as circles are).
    void begin(int resolution);
    // A disc around (x, y) in the current local coordinates; colour channels and alpha in 0..255
    // units as ofSetColor takes them (alpha unclamped).
    void add(float x, float y, float radius, int hex, int alpha = 255);
    // Draws the discs in the order they were added and leaves the last disc's colour current, as
    // the circle calls left it. Nothing is drawn or changed when no disc was added.
    void draw();

    size_t size() const { return discs; }

private:
    ofMesh mesh;
    std::vector<unsigned> split; // the triangles of one disc on its corners
    int resolution = 3;
    size_t discs = 0;
    int lastHex = 0;
    int lastAlpha = 255;
};
