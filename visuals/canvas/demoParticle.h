// A particle drifting through the noise field with a wind set by its mode, wrapping within the
// window and bouncing off its edges.
#pragma once

#include "driftingParticle.h"

class demoParticle : public driftingParticle {
public:
    void reset(int band);
    void update();

    int mode = 1; // drift direction 1..8, written by the preset every frame
};
