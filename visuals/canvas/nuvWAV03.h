// Three stacked sampled waves with circles on their samples and a line through them.
#pragma once

#include "Preset.h"

class nuvWAV03 final : public Preset {
public:
    void init() override;
    void resize() override;
    void update() override;
    void draw() override;
    // One wave offset by (x, y), c high, with its circles and line, mirrored through its end point.
    void drawBlob(int x, int y, float c);

    int bandOffset = 0;
    int bandLevel[3] = {};
    float spin = 0;
    float phase = 0;
};
