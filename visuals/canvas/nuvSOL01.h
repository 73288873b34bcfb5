// Solar composition: jittering curve rows behind a central disc over a circular gradient.
#pragma once

#include "Preset.h"

class nuvSOL01 final : public Preset {
public:
    void init() override;
    void resize() override;
    void update() override;
    void draw() override;

    int discSize = 0;
    int angle = 0;
    int speed = 0;
    int rowGap = 0;
    int sides = 0;
    int lineWidth = 0;
};
