// A particle moving like Particle03 without turning; drawn as a translucent disc.
#pragma once

#include "driftingParticle.h"

class Particle05 : public driftingParticle {
public:
    void reset(int band);
    void update();
};
