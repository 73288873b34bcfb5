// Random squares that grow with their band and turn into crosses with par2.
#pragma once

#include "shapeField.h"

class nuv03 : public shapeFieldPreset {
public:
    void init() override;
    void update() override;
    void draw() override;
    void drawCross(int first);

    float stretchX = 0;
    float stretchY = 0;
    float crossLength = 0;
    float crossScale = 0;
};
