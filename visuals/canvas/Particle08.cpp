// Particle08: burst motion growing by its factor every frame. Leans on the shared burst spawn and
// area test.
#include "Particle08.h"

#include "particleMotion.h"

void Particle08::spawn() {
    particleMotion::spawnBurst(*this, 1.01f, 1.1f);
}

void Particle08::update() {
    velocity *= growth;
    position += velocity * speed;
    if (particleMotion::leftBurstArea(position)) spawn();
}
