// Particle system 6: 3 particles per preset mod (of 64) carried by the noise flow with amplitude
// par1, drawn as translucent turning triangles. Leans on Particle06, Global and alpha blending.
#include "nuvPART06.h"

#include "Global.h"
#include "canvasCommon.h"
#include "ofGraphics.h"

void nuvPART06::init() {
    initStore("PART06", "Particle system 6", "amplitude", "scale");
    resetParticles();
}

void nuvPART06::update() {
    if (canvas::takeOverMod(*this)) resetParticles();
    canvas::takeOverBreak(*this);
    const float amplitude = gl->par1 / 100.0f + 1;
    step(lastMod * 3LL, [&](Particle06& p) { p.speed = amplitude; });
}

void nuvPART06::draw() {
    ofFill();
    ofPushMatrix();
    ofSetCircleResolution(3);
    {
        canvas::scopedAlphaBlending blending;
        canvas::forFront(particles, count, [&](const Particle06& p) {
            const canvas::bandValues b = canvas::bandOf(*gl, p.band);
            canvas::setHexColorAlpha(b.color, canvas::bandAlpha(b, lastBreaker));
            ofPushMatrix();
            ofTranslate(p.position.x, p.position.y, 0);
            ofRotate(p.angle);
            ofCircle(0, 0, (gl->par2 + 120) * p.scale);
            ofPopMatrix();
        });
    }
    ofPopMatrix();
}
