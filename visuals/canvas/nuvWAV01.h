// Three filled wave bands stacked below the window centre, heights summed from the band levels.
#pragma once

#include "Preset.h"

class nuvWAV01 final : public Preset {
public:
    void init() override;
    void resize() override;
    void update() override;
    void draw() override;
    // One filled band offset by (x, y), its wave `height` high.
    void drawBlob(int x, int y, float height);

    int spacing = 0;
    int angle = 0;
    int bandLevel[3] = {};
    float phase = 0;
    int quarterWidth = 0;
};
