// Fuzz ribbons in depth: a bundle of ribbon trails writhing around one random target per frame,
// centred in the window, turned by the sound's magnitude in one of eight ways.
#pragma once

#include "Preset.h"
#include "Ribbon.h"

#include <vector>

class nuvFUZZ01 final : public Preset {
public:
    void init() override;
    void resize() override;
    void kill() override;
    void update() override;
    void draw() override;

    float angle = 0;
    std::vector<Ribbon> ribbons;
    int ribbonCount = 0;
};
