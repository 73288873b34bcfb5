// Three sampled waves drawn as rows of bars, stepped and turned apart about the window centre.
#pragma once

#include "Preset.h"

class nuvWAV06 final : public Preset {
public:
    void init() override;
    void resize() override;
    void update() override;
    void draw() override;
    // One wave offset by (x, y), sized by c, with its bars, mirrored through its start point.
    void drawBlob(int x, int y, float c);

    int stepX = 0;
    int bandLevel[3] = {};
    float spin = 0;
    float phase = 0;
};
