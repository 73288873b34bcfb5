// Random discs that grow with their band, ringed or holed by par2.
#pragma once

#include "shapeField.h"

class nuv04 : public shapeFieldPreset {
public:
    void init() override;
    void update() override;
    void draw() override;
    void drawCircle(int first);

    float ringScale = 0;
    float holeScale = 0;
};
