// Particle system 4: polygons of their own corner counts attracted to or pushed from the centre.
#pragma once

#include "Particle04.h"
#include "particleSystem.h"

class nuvPART04 : public particleSystem<Particle04, 64> {
public:
    void init() override;
    void update() override;
    void draw() override;
};
