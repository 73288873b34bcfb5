// The drifting particle systems nuvPART01 to nuvPART06: particles carried through a noise field by a
// wind the preset mod turns, each system with its own particle type and look.
#pragma once

#include "demoParticle.h"
#include "discBatch.h"
#include "particleSystem.h"
#include "Particle02.h"
#include "Particle03.h"
#include "Particle04.h"
#include "Particle05.h"
#include "Particle06.h"

// Particle system 1: 900 drifting particles (par2 sets how many move) falling, rising or
// drifting sideways as the preset mod turns their wind.
class nuvPART01 final : public particleSystem<demoParticle, 900> {
public:
    void init() override;
    void update() override;
    void draw() override;

private:
    discBatch discs; // kept between frames for its storage
};

// Particle system 2: up to 110 large drifting discs that wrap 100 pixels beyond the window.
class nuvPART02 final : public particleSystem<Particle02, 160> {
public:
    void init() override;
    void update() override;
    void draw() override;
    void resetParticles(); // Particle02 has no reset: the store re-initialises it

private:
    discBatch discs; // kept between frames for its storage
};

// Particle system 3: polygons attracted to or pushed from the centre, fewer corners at higher mods.
class nuvPART03 final : public particleSystem<Particle03, 160> {
public:
    void init() override;
    void update() override;
    void draw() override;
};

// Particle system 4: polygons of their own corner counts attracted to or pushed from the centre.
class nuvPART04 final : public particleSystem<Particle04, 64> {
public:
    void init() override;
    void update() override;
    void draw() override;

private:
};

// Particle system 5: translucent discs attracted to or pushed from the centre.
class nuvPART05 final : public particleSystem<Particle05, 64> {
public:
    void init() override;
    void update() override;
    void draw() override;

private:
};

// Particle system 6: translucent triangles carried by the noise flow.
class nuvPART06 final : public particleSystem<Particle06, 64> {
public:
    void init() override;
    void update() override;
    void draw() override;
};
