// Particle02: noise drift with a wind, wrapping 100 pixels beyond the window before it moves.
// Leans on the shared particle motion.
#include "Particle02.h"

#include "particleMotion.h"

void Particle02::update() {
    particleMotion::drift(position, velocity, force, noiseSeed, damping, speed, mode);
    particleMotion::wrapWithMargin(position, velocity);
    position += velocity;
}
