// Fuzz ribbon: a bundle of long ribbon trails around one random target per frame, placed at a random
// spot of the window and turned by the magnitude and par1 in one of eight ways.
#pragma once

#include "Preset.h"
#include "Ribbon.h"

#include <vector>

class nuvFUZZ02 final : public Preset {
public:
    void init() override;
    void kill() override;
    void update() override;
    void draw() override;

    float angle = 0;
    float speed = 0; // the spread of the control points is speed x 200
    std::vector<Ribbon> ribbons;
    int ribbonCount = 0;
    int posX = 0;
    int posY = 0;
};
