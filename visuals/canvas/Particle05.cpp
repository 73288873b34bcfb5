// Particle05: the centre attraction or repulsion of Particle03 without turning.
// Leans on the shared particle motion.
#include "Particle05.h"

#include "particleMotion.h"

void Particle05::reset(int b) {
    particleMotion::resetCommon(*this, b, 0.5f, 6, 0.95f, 0.998f);
}

void Particle05::update() {
    particleMotion::attract(position, velocity, force, noiseSeed, damping, speed);
}
