// Line motion: a turning lattice of bar crosses in the three colours, scrolling with the low band,
// in one of eight layouts picked by the preset mod.
#pragma once

#include "Preset.h"

class nuvSL02 final : public Preset {
public:
    void init() override;
    void resize() override;
    void update() override;
    void draw() override;

    int rotation = 0;
    int barCount = 0;
    int spacing = 0;
    float speed = 0;
    float offset1 = 0;
    float offset2 = 0;
    float offset3 = 0;
};
