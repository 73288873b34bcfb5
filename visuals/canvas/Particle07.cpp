// Particle07: accelerated burst motion, travel scaled by the cube of the speed, distance kept for the
// disc size. Leans on the shared burst spawn and area test.
#include "Particle07.h"

#include "particleMotion.h"

void Particle07::spawn() {
    particleMotion::spawnBurst(*this, 1.001f, 1.01f);
    distance = 0;
}

void Particle07::update() {
    velocity = (velocity + acceleration * 0.02f) * growth;
    position += velocity * (speed * speed * speed);
    distance = ofDist(position.x, position.y, 0, 0);
    if (particleMotion::leftBurstArea(position)) spawn();
}
