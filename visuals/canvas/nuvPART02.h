// Particle system 2: up to 110 large drifting discs that wrap 100 pixels beyond the window.
#pragma once

#include "Particle02.h"
#include "particleSystem.h"

class nuvPART02 : public particleSystem<Particle02, 160> {
public:
    void init() override;
    void update() override;
    void draw() override;
    void resetParticles(); // Particle02 has no reset: the store re-initialises it
};
