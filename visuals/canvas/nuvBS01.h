// Random squares stretched into lines by par1, scaled by par2.
#pragma once

#include "shapeField.h"

class nuvBS01 final : public shapeFieldPreset {
public:
    void init() override;
    void update() override;
    void draw() override;
    void drawCross(int first);

    float stretchX = 0;
    float stretchY = 0;
};
