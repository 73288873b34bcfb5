// Random squares framed (par1 >= 0) or hollowed (par1 < 0) in colour 4.
#pragma once

#include "shapeField.h"

class nuvBS03 final : public shapeFieldPreset {
public:
    void init() override;
    void update() override;
    void draw() override;
    void drawCross(int first);

    float frameScale = 0;
};
