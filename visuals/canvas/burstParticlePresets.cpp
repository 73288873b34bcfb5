// The burst particle systems nuvPART07 and nuvPART08, one section per preset. Lean on the particle
// types, the particle store, Global and the drawing style in force.
#include "burstParticlePresets.h"

#include "Global.h"
#include "canvasCommon.h"
#include "ofAppRunner.h"
#include "ofGLStateScopes.h"
#include "ofGraphics.h"
#include "ofMath.h"
#include "ofUtils.h"

#include <cmath>

// Particle system 7: up to 420 Particle07 burst from an origin and are carried by a wind, both
// chosen by the preset mod (centre burst, diagonal streams, fountains, side jets, a turning wind);
// translucent discs growing with their distance, drawn in one batch in particle order. Leans on
// Particle07, Global, alpha blending and discBatch.
void nuvPART07::init() {
    initStore("PART07");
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
        ofScopedBlendMode blending(OF_BLENDMODE_ALPHA, OF_BLENDMODE_DISABLED);
        discs.begin(36);
        canvas::forFront(particles, count, [&](const Particle07& p) {
            const canvas::bandValues b = canvas::bandOf(*gl, p.band);
            discs.add(p.position.x, p.position.y, (p.distance / 100 * (b.eq + 1)) * p.scale, b.color,
                      canvas::bandAlpha(b, lastBreaker));
        });
        discs.draw();
    }
    ofPopMatrix();
}

// Particle system 8: up to 410 Particle08 burst from the centre (the first hundred always of the low
// band), each drawn as a translucent line whose form and width the preset mod chooses: rays of
// several lengths, beat-long rays, spokes to the centre, or lines that shrink with the envelope.
// Leans on Particle08, Global and alpha blending.
void nuvPART08::init() {
    initStore("PART08");
    for (size_t i = 0; i < particles.size(); ++i) {
        particles[i].band = i < 100 ? 1 : canvas::truncInt(ofRandom(2, 4));
        particles[i].spawn();
    }
}

void nuvPART08::update() {
    canvas::takeOverMod(*this);
    canvas::takeOverBreak(*this);
    float S = gl->par1 / 100.0f + 1;
    originX = float(ofGetWidth() / 2);
    originY = float(ofGetHeight() / 2);
    // On a break the burst jumps on the frame a kick is detected and travels at half speed otherwise.
    if (lastBreaker) S = gl->beatEnvelope[0] == 1.0f ? S + 3 : S * 0.5f;
    speed = S;
    step(gl->par2 * 2LL + 210, [&](Particle08& p) { p.speed = speed; });
}

void nuvPART08::draw() {
    ofPushMatrix();
    ofTranslate(originX, originY, 0);
    const int mod = canvas::modRow(lastMod);
    const float S = speed;
    {
        ofScopedBlendMode blending(OF_BLENDMODE_ALPHA, OF_BLENDMODE_DISABLED);
        canvas::forFront(particles, count, [&](const Particle08& p) {
            const canvas::bandValues b = canvas::bandOf(*gl, p.band);
            const int eqAlpha = canvas::truncInt(b.eq * 280.0);
            const int envAlpha = canvas::truncInt(b.envelope * 255.0);
            int alpha = eqAlpha;
            float width = 2;
            ofVec3f to;
            switch (mod) {
            case 1:
                to = p.position * (S / 50 + 1.01f);
                break;
            case 2:
                alpha = envAlpha, width = 3, to = p.position * (S / 10 + 1.01f);
                break;
            case 3:
                width = 3, to = p.position * (S / 3 + 1.01f);
                break;
            case 4:
                alpha = 255, width = (b.eq - 0.6f) * 12, to = p.position * (S / 5 + 1.01f);
                break;
            case 5:
                alpha = envAlpha, to = p.position * (S * 2 + 1.01f);
                break;
            case 6:
                to = p.position * (b.interval * 0.25f);
                break;
            case 7:
                to = ofVec3f(0, 0, 0);
                break;
            default:
                width = 1, to = p.position * b.envelope / 1.5f;
                break;
            }
            canvas::setHexColorAlpha(b.color, alpha);
            // GL refuses a width of zero or less; the width set before stays in force instead.
            if (width > 0) ofSetLineWidth(width);
            ofLine(p.position.x, p.position.y, to.x, to.y);
        });
    }
    ofPopMatrix();
}
