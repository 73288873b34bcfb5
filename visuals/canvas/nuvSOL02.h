// Solar composition: a burst of random lines behind a turning grid of circles over a circular
// gradient; on a break nine circles are punched into the frame's alpha first.
#pragma once

#include "Preset.h"

class nuvSOL02 final : public Preset {
public:
    void init() override;
    void resize() override;
    void update() override;
    void draw() override;
    // The burst: 2 * lineCount + 1 vertical lines from a random point on one side of the axis to a
    // random point on the other, up to `height` away.
    void drawLine(int height);

    int cellSize = 0;
    int angle = 0;
    int speed = 0;
    int lineCount = 0;
    int lineScale = 0;
    int circleResolution = 0;
};
