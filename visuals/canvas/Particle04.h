// A particle moving like Particle03, drawn as a polygon of its own corner count.
#pragma once

#include "driftingParticle.h"

class Particle04 : public driftingParticle {
public:
    void reset(int band);
    void update();

    float angle = 0; // degrees
    int sides = 0;   // corners, 3 to 11
};
