// Random squares with a cross whose arms par1 sets (turned 45 degrees when positive).
#pragma once

#include "shapeField.h"

class nuvBS02 final : public shapeFieldPreset {
public:
    void init() override;
    void update() override;
    void draw() override;
    void drawCross(int first);

    float crossScale = 0;
};
