// Line motion: stripes in the three colours scrolling with the low band, straight on the frame or,
// in the upper preset mods, on the echo canvas shown stretched, mirrored or turned.
#pragma once

#include "Preset.h"

class nuvSL01 final : public Preset {
public:
    void init() override;
    void resize() override;
    void update() override;
    void draw() override;

    int barCount = 0;
    int spacing = 0;
    float speed = 0;
    float offset1 = 0;
    float offset2 = 0;
    float offset3 = 0;
};
