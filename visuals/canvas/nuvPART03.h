// Particle system 3: polygons attracted to or pushed from the centre, fewer corners at higher mods.
#pragma once

#include "Particle03.h"
#include "particleSystem.h"

class nuvPART03 : public particleSystem<Particle03, 160> {
public:
    void init() override;
    void update() override;
    void draw() override;
};
