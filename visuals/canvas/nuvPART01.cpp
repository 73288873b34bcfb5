// Particle system 1: up to 630 of 900 demoParticles drift through the noise field with the wind of
// the preset mod at a speed set by par1, drawn as opaque circles sized by their band. Leans on
// demoParticle, Global and the circle resolution in force.
#include "nuvPART01.h"

#include "Global.h"
#include "canvasCommon.h"
#include "ofGraphics.h"

void nuvPART01::init() {
    initStore("PART01", "Particle system 1", "speed", "amount");
    resetParticles();
}

void nuvPART01::update() {
    canvas::takeOverMod(*this); // the mod only sets the wind
    canvas::takeOverBreak(*this);
    const float speed = gl->par1 / 100.0f + 1;
    step(gl->par2 * 3LL + 330, [&](demoParticle& p) {
        p.speed = speed;
        p.mode = lastMod;
    });
}

void nuvPART01::draw() {
    ofFill();
    ofPushMatrix();
    canvas::forFront(particles, count, [&](const demoParticle& p) {
        const canvas::bandValues b = canvas::bandOf(*gl, p.band);
        ofSetHexColor(b.color);
        const float r = lastBreaker ? p.scale * (b.interval / 50.0f + 1)
                                    : b.eq * p.scale * (canvas::bandIndex(p.band) == 0 ? 9 : 5);
        ofCircle(p.position.x, p.position.y, r);
    });
    ofPopMatrix();
}
