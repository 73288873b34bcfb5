// Particle system 4: 4 particles per preset mod (of 64) attracted to or pushed from the centre,
// each a turning polygon of its own corner count (smooth circles from 9 corners), sized by par2.
// Leans on Particle04 and Global.
#include "nuvPART04.h"

#include "Global.h"
#include "canvasCommon.h"
#include "ofGraphics.h"

void nuvPART04::init() {
    initStore("PART04", "Particle system 4", "attract", "scale");
    resetParticles();
}

void nuvPART04::update() {
    if (canvas::takeOverMod(*this)) resetParticles();
    canvas::takeOverBreak(*this);
    const float attraction = gl->par1 / 200.0f;
    step(lastMod * 4LL, [&](Particle04& p) { p.speed = attraction; });
}

void nuvPART04::draw() {
    ofFill();
    ofPushMatrix();
    canvas::forFront(particles, count, [&](const Particle04& p) {
        const canvas::bandValues b = canvas::bandOf(*gl, p.band);
        ofSetHexColor(b.color);
        ofSetCircleResolution(p.sides >= 9 ? 128 : p.sides);
        ofPushMatrix();
        ofTranslate(p.position.x, p.position.y, 0);
        ofRotate(p.angle);
        ofCircle(0, 0, (gl->par2 + 120) * p.scale * (lastBreaker ? b.envelope : b.eq + 1));
        ofPopMatrix();
    });
    ofPopMatrix();
}
