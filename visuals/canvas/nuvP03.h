// Kaleidoscope of three drifting triangles with fading trails on the echo canvas, mirrored four ways.
#pragma once

#include "KaleidoTriangle.h"
#include "Preset.h"

class nuvP03 : public Preset {
public:
    void init() override;
    void resize() override;
    void update() override;
    void draw() override;
    // Throws new triangles within the canvas's half size.
    void randomTriangle();

    int halfWidth = 0;
    int halfHeight = 0;
    int spin = 0;
    int triangleCount = 3;
    KaleidoTriangle triangles[3];
};
