// A particle attracted to (or pushed from) the centre of the output, turning with its horizontal
// velocity.
#pragma once

#include "driftingParticle.h"

class Particle03 : public driftingParticle {
public:
    void reset(int band);
    void update();

    float angle = 0; // degrees
};
