// Hearts of the shape field drifting slowly across a frame turned by 45 degrees.
#pragma once

#include "shapeField.h"

class nuvSHAP01 final : public shapeFieldPreset {
public:
    void init() override;
    void update() override;
    void draw() override;
    void drawCross(int first);
    void randomizer();

    bool driftAlongY = false;
};
