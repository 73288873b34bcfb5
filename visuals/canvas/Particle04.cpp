// Particle04: the motion of Particle03, with a corner count of its own for drawing.
// Leans on the shared particle motion.
#include "Particle04.h"

#include "canvasCommon.h"
#include "particleMotion.h"

void Particle04::reset(int b) {
    particleMotion::resetCommon(*this, b, 0.5f, 1, 0.95f, 0.998f);
    angle = ofRandom(360);
    sides = canvas::truncInt(ofRandom(3, 12));
}

void Particle04::update() {
    particleMotion::attract(position, velocity, force, noiseSeed, damping, speed);
    angle += velocity.x;
}
