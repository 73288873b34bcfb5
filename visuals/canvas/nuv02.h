// Three concentric circles whose radii ease towards targets set by the beat intervals.
#pragma once

#include "Preset.h"

class nuv02 final : public Preset {
public:
    void init() override;
    void update() override;
    void draw() override;

    float radius1 = 0;
    float radius2 = 0;
    float radius3 = 0;
    float pulse = 0;
    int pulseFrame = 0;
};
