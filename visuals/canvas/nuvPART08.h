// Particle system 8: particles bursting from the centre, each drawn as a line whose form the preset
// mod chooses; on a break a kick makes the burst jump outwards.
#pragma once

#include "Particle08.h"
#include "particleSystem.h"

class nuvPART08 : public particleSystem<Particle08, 410> {
public:
    void init() override;
    void update() override;
    void draw() override;

    float originX = 0;
    float originY = 0;
    float speed = 0; // travel factor of the frame
};
