// Particle system 6: translucent triangles carried by the noise flow.
#pragma once

#include "Particle06.h"
#include "particleSystem.h"

class nuvPART06 : public particleSystem<Particle06, 64> {
public:
    void init() override;
    void update() override;
    void draw() override;
};
