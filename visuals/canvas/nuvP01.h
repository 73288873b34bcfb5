// Kaleidoscope of 3 to 10 outlined polygons on an opaque cover of the echo canvas, mirrored four ways.
#pragma once

#include "KaleidoTriangle.h"
#include "Preset.h"

class nuvP01 final : public Preset {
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
    int triangleCount = 10;
    KaleidoTriangle triangles[10];
};
