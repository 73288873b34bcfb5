// Particle system 7: up to 420 Particle07 burst from an origin and are carried by a wind, both
// chosen by the preset mod (centre burst, diagonal streams, fountains, side jets, a turning wind);
// translucent discs growing with their distance. Leans on Particle07, Global and alpha blending.
#include "nuvPART07.h"

#include "Global.h"
#include "canvasCommon.h"
#include "ofAppRunner.h"
#include "ofGraphics.h"
#include "ofUtils.h"

#include <cmath>

void nuvPART07::init() {
    initStore("PART07", "Particle system 7", "speed", "amount");
    for (Particle07& p : particles) {
        p.band = canvas::randomBand();
        p.spawn();
    }
}

void nuvPART07::update() {
    canvas::takeOverMod(*this);
    canvas::takeOverBreak(*this);
    const float travel = gl->par1 / 100.0f + 1.4f;
    const int W = ofGetWidth(), H = ofGetHeight();
    float ax = 0, ay = 0;
    switch (canvas::modRow(lastMod)) {
    case 1:
        originX = float(W / 2), originY = float(H / 2);
        break;
    case 2:
        originX = float(W / 6), originY = float(H / 6), ax = 2, ay = 2;
        break;
    case 3:
        originX = float(W / 6 * 5), originY = float(H / 6 * 5), ax = -2, ay = -2;
        break;
    case 4:
        originX = float(W / 2), originY = float(H / 6), ay = 4;
        break;
    case 5:
        originX = float(W / 2), originY = float(H / 6 * 5), ay = -4;
        break;
    case 6:
        originX = 0, originY = float(H / 2), ax = 10;
        break;
    case 7:
        originX = float(W), originY = float(H / 2), ax = -10;
        break;
    default: {
        const float t = ofGetElapsedTimef();
        originX = float(W / 2), originY = float(H / 2);
        ax = std::sin(t * 0.5f) * 10, ay = std::cos(t * 0.5f) * 10;
    }
    }
    step(gl->par2 * 2LL + 220, [&](Particle07& p) {
        p.acceleration.set(ax, ay, 0);
        p.speed = travel;
    });
}

void nuvPART07::draw() {
    ofPushMatrix();
    ofSetCircleResolution(36);
    ofTranslate(originX, originY, 0);
    {
        canvas::scopedAlphaBlending blending;
        canvas::forFront(particles, count, [&](const Particle07& p) {
            const canvas::bandValues b = canvas::bandOf(*gl, p.band);
            canvas::setHexColorAlpha(b.color, canvas::bandAlpha(b, lastBreaker));
            ofCircle(p.position.x, p.position.y, (p.distance / 100 * (b.eq + 1)) * p.scale);
        });
    }
    ofPopMatrix();
}
