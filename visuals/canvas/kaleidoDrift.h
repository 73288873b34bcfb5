// What the two drifting-triangle kaleidoscopes share: three triangles thrown within the echo
// canvas's half size and moved each frame by the preset mod's motion rule; only the throw kind and
// the drawing differ.
#pragma once

#include "KaleidoTriangle.h"
#include "Preset.h"

#include <functional>

class kaleidoDriftPreset : public Preset {
public:
    void resize() override;
    void update() override;
    // Throws new triangles within the canvas's half size.
    void randomTriangle();

    int halfWidth = 0;
    int halfHeight = 0;
    int spin = 0;
    int triangleCount = 3;
    KaleidoTriangle triangles[3];

protected:
    explicit kaleidoDriftPreset(kaleido::throwKind kind) : kind(kind) {}
    // The common start of init: identity, canvas, spin, first throw, mod 1.
    void start(const char* id);
    // This frame's trails on the echo canvas: under alpha blending, three-sided circles and a
    // colour-4 cover whose alpha par1 sets (below 0 it covers nothing, so the trails never fade),
    // then `triangles`; blending ends off and the canvas is shown mirrored into the four quarters
    // of the window. Draws nothing while the canvas is unallocated.
    void drawTrails(const std::function<void()>& triangles);

    kaleido::throwKind kind;
};
