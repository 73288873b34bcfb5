// Particle system 2: up to 110 of 160 Particle02 drift with the wind of the preset mod and wrap 100
// pixels beyond the window, drawn as smooth opaque discs. Leans on Particle02 and Global.
#include "nuvPART02.h"

#include "Global.h"
#include "canvasCommon.h"
#include "ofGraphics.h"
#include "particleMotion.h"

void nuvPART02::init() {
    initStore("PART02", "Particle system 2", "speed", "amount");
    resetParticles();
}

// Particle02 has no reset of its own: the store re-initialises it here.
void nuvPART02::resetParticles() {
    canvas::forFront(particles, count, [](Particle02& p) {
        const int band = canvas::randomBand();
        particleMotion::resetCommon(p, band, 4.5f, 25, 0.97f, 0.99f);
    });
}

void nuvPART02::update() {
    if (canvas::takeOverMod(*this)) resetParticles();
    canvas::takeOverBreak(*this);
    const float speed = gl->par1 / 100.0f + 1;
    step(canvas::truncInt(gl->par2 * 0.5 + 60), [&](Particle02& p) {
        p.speed = speed;
        p.mode = lastMod;
    });
}

void nuvPART02::draw() {
    ofFill();
    ofPushMatrix();
    ofSetCircleResolution(128);
    canvas::forFront(particles, count, [&](const Particle02& p) {
        const canvas::bandValues b = canvas::bandOf(*gl, p.band);
        ofSetHexColor(b.color);
        ofCircle(p.position.x, p.position.y, p.scale * 4 * (lastBreaker ? b.envelope : b.eq / 10 + 1));
    });
    ofPopMatrix();
}
