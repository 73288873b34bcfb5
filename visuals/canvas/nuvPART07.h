// Particle system 7: translucent discs bursting from an origin, with an origin and a wind chosen by
// the preset mod; the discs grow with their distance from the origin.
#pragma once

#include "Particle07.h"
#include "particleSystem.h"

class nuvPART07 : public particleSystem<Particle07, 420> {
public:
    void init() override;
    void update() override;
    void draw() override;

    float originX = 0;
    float originY = 0;
};
