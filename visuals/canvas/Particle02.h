// A particle drifting like demoParticle, but wrapping 100 pixels beyond the window and never bouncing;
// it has no reset of its own (its preset re-initialises it).
#pragma once

#include "driftingParticle.h"

class Particle02 : public driftingParticle {
public:
    void update();

    int mode = 1; // drift direction 1..8, written by the preset every frame
};
