// Three filled wave bands turned apart about the window centre, each with its own band's level.
#pragma once

#include "Preset.h"

class nuvWAV02 final : public Preset {
public:
    void init() override;
    void resize() override;
    void update() override;
    void draw() override;
    // One filled band offset by (x, y), its wave `height` high and its phase shifted by y.
    void drawBlob(int x, int y, float height);

    int spacing = 0;
    int angle = 0;
    int bandLevel[3] = {};
    float phase = 0;
};
