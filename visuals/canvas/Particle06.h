// A particle carried by the noise flow, turning with half its horizontal velocity.
#pragma once

#include "driftingParticle.h"

class Particle06 : public driftingParticle {
public:
    void reset(int band);
    void update();

    float angle = 0; // degrees
};
