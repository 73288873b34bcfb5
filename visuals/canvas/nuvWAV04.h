// A fogged stack of 40 copies of one sampled wave, with a line and two circles on every sample.
#pragma once

#include "Preset.h"

class nuvWAV04 : public Preset {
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
};
