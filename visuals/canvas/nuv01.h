// Three-band equalizer: one bar per band, laid out by the preset mod, sized by par1 and slid by par2.
#pragma once

#include "Preset.h"

class nuv01 final : public Preset {
public:
    void init() override;
    void update() override;
    void draw() override;

    float level[3] = {};
};
