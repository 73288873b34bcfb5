// Particle system 1: 900 drifting particles (par2 sets how many move) falling, rising or
// drifting sideways as the preset mod turns their wind.
#pragma once

#include "demoParticle.h"
#include "particleSystem.h"

class nuvPART01 : public particleSystem<demoParticle, 900> {
public:
    void init() override;
    void update() override;
    void draw() override;
};
