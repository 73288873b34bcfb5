// Particle03: centre attraction or repulsion with noise, turning with its horizontal velocity.
// Leans on the shared particle motion.
#include "Particle03.h"

#include "particleMotion.h"

void Particle03::reset(int b) {
    particleMotion::resetCommon(*this, b, 0.5f, 1, 0.95f, 0.998f);
    angle = ofRandom(360);
}

void Particle03::update() {
    particleMotion::attract(position, velocity, force, noiseSeed, damping, speed);
    angle += velocity.x;
}
