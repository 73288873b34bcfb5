// A fogged stack of 40 copies of one sampled wave, with a line and two circles on every sample.
#pragma once

#include "Preset.h"
#include "ofVboMesh.h"

#include <vector>

class nuvWAV04 final : public Preset {
public:
    void init() override;
    void resize() override;
    void update() override;
    void draw() override;
    // One wave offset by (x, y), 10 c high, with its line and circles, mirrored through its end point.
    void drawBlob(int x, int y, float c);

    int depth = 0;
    int bandLevel[3] = {};
    float phase = 0;

private:
    // Fills the line and circle meshes of one wave raised by y, 10 c high, at the current circle
    // resolution (the wave's shape depends on y, not on x).
    void buildWave(int y, float c);
    // Draws the meshes buildWave left, offset by (x, y), mirrored through the wave's end point.
    void drawWave(int x, int y);

    // Kept between frames so their storage and GL buffers are reused.
    ofVboMesh lines, highMesh, middleMesh;
};
