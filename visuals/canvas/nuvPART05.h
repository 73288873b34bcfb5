// Particle system 5: translucent discs attracted to or pushed from the centre.
#pragma once

#include "Particle05.h"
#include "particleSystem.h"

class nuvPART05 : public particleSystem<Particle05, 64> {
public:
    void init() override;
    void update() override;
    void draw() override;
};
