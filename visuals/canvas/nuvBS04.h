// Random regular polygons whose corner count par1 sets, turning while par1 < 0.
#pragma once

#include "shapeField.h"

class nuvBS04 final : public shapeFieldPreset {
public:
    void init() override;
    void update() override;
    void draw() override;
    void drawCross(int first);
    void randomizer();

    int shapeAngle[SHAPE_COUNT] = {};
    float sides = 0;
};
