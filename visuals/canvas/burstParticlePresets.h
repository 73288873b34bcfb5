// The burst particle systems nuvPART07 and nuvPART08: particles bursting from origins the preset mod
// chooses.
#pragma once

#include "Particle07.h"
#include "discBatch.h"
#include "particleSystem.h"
#include "Particle08.h"

// Particle system 7: translucent discs bursting from an origin, with an origin and a wind chosen by
// the preset mod; the discs grow with their distance from the origin.
class nuvPART07 final : public particleSystem<Particle07, 420> {
public:
    void init() override;
    void update() override;
    void draw() override;

    float originX = 0;
    float originY = 0;

private:
    discBatch discs; // kept between frames for its storage
};

// Particle system 8: particles bursting from the centre, each drawn as a line whose form the preset
// mod chooses; on a break a kick makes the burst jump outwards.
class nuvPART08 final : public particleSystem<Particle08, 410> {
public:
    void init() override;
    void update() override;
    void draw() override;

    float originX = 0;
    float originY = 0;
    float speed = 0; // travel factor of the frame
};
