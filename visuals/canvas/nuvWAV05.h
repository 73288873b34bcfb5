// A pulsing central disc and 28 turned copies of a sampled wave carrying travelling circles.
#pragma once

#include "Preset.h"

class nuvWAV05 final : public Preset {
public:
    void init() override;
    void resize() override;
    void update() override;
    void draw() override;
    // One wave c high whose travelling circles sit k samples further along, mirrored through its end.
    void drawBlob(int k, float c);

    int bandLevel[3] = {};
    float ringRadius = 0;
    float scale = 0;
    float angleStep = 0;
    float phase = 0;
    float cursor = 0;
    int cursorIndex = 0;
};
