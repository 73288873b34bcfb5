// Particle system 5: 3 particles per preset mod (of 64) attracted to or pushed from the centre,
// drawn as translucent discs whose alpha follows the band level (or the beat interval on a break).
// Leans on Particle05, Global and the framework's alpha blending.
#include "nuvPART05.h"

#include "Global.h"
#include "canvasCommon.h"
#include "ofGraphics.h"

void nuvPART05::init() {
    initStore("PART05", "Particle system 5", "attract", "scale");
    resetParticles();
}

void nuvPART05::update() {
    if (canvas::takeOverMod(*this)) resetParticles();
    canvas::takeOverBreak(*this);
    const float attraction = gl->par1 / 200.0f;
    step(lastMod * 3LL, [&](Particle05& p) { p.speed = attraction; });
}

void nuvPART05::draw() {
    ofFill();
    ofPushMatrix();
    {
        canvas::scopedAlphaBlending blending;
        canvas::forFront(particles, count, [&](const Particle05& p) {
            const canvas::bandValues b = canvas::bandOf(*gl, p.band);
            canvas::setHexColorAlpha(b.color, canvas::bandAlpha(b, lastBreaker));
            ofSetCircleResolution(128);
            ofPushMatrix();
            ofTranslate(p.position.x, p.position.y, 0);
            ofCircle(0, 0, (gl->par2 + 120) * p.scale);
            ofPopMatrix();
        });
        ofEnableBlendMode(OF_BLENDMODE_DISABLED);
    }
    ofPopMatrix();
}
