// Particle system 3: up to 110 of 160 Particle03 attracted to the centre (par1 > 0) or pushed from
// it (par1 < 0), drawn as turning polygons with fewer corners at higher mods. Leans on Particle03.
#include "nuvPART03.h"

#include "Global.h"
#include "canvasCommon.h"
#include "ofGraphics.h"

void nuvPART03::init() {
    initStore("PART03", "Particle system 3", "attract", "amount");
    resetParticles();
}

void nuvPART03::update() {
    if (canvas::takeOverMod(*this)) resetParticles();
    canvas::takeOverBreak(*this);
    const float attraction = gl->par1 / 200.0f;
    step(canvas::truncInt(gl->par2 * 0.5 + 60), [&](Particle03& p) { p.speed = attraction; });
}

void nuvPART03::draw() {
    ofFill();
    ofPushMatrix();
    ofSetCircleResolution(11 - lastMod);
    canvas::forFront(particles, count, [&](const Particle03& p) {
        const canvas::bandValues b = canvas::bandOf(*gl, p.band);
        ofSetHexColor(b.color);
        ofPushMatrix();
        ofTranslate(p.position.x, p.position.y, 0);
        ofRotate(p.angle);
        ofCircle(0, 0, p.scale * 40 * (lastBreaker ? b.envelope : b.eq + 1));
        ofPopMatrix();
    });
    ofPopMatrix();
}
