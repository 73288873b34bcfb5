// Particle06: carried by the noise flow with amplitude `speed`, turning with half its horizontal
// velocity. Leans on the shared particle motion.
#include "Particle06.h"

#include "particleMotion.h"

void Particle06::reset(int b) {
    particleMotion::resetCommon(*this, b, 0.5f, 6, 0.95f, 0.998f);
    angle = ofRandom(360);
}

void Particle06::update() {
    particleMotion::flow(position, velocity, force, noiseSeed, damping, speed);
    angle += velocity.x * 0.5f;
}
