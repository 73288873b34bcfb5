// The drifting particle systems nuvPART01 to nuvPART06, one section per preset. Lean on the
// particle types, the particle store, Global and the drawing style in force.
#include "driftingParticlePresets.h"

#include "Global.h"
#include "canvasCommon.h"
#include "ofGLStateScopes.h"
#include "ofGraphics.h"
#include "particleMotion.h"

// Particle system 1: up to 630 of 900 demoParticles drift through the noise field with the wind of
// the preset mod at a speed set by par1, drawn as opaque circles sized by their band, all in one
// batch. Leans on demoParticle, Global, the circle resolution in force and discBatch.
void nuvPART01::init() {
    initStore("PART01");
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
    discs.begin(ofGetStyle().circleResolution);
    canvas::forFront(particles, count, [&](const demoParticle& p) {
        const canvas::bandValues b = canvas::bandOf(*gl, p.band);
        const float r = lastBreaker ? p.scale * (b.interval / 50.0f + 1)
                                    : b.eq * p.scale * (canvas::bandIndex(p.band) == 0 ? 9 : 5);
        discs.add(p.position.x, p.position.y, r, b.color);
    });
    discs.draw();
    ofPopMatrix();
}

// Particle system 2: up to 110 of 160 Particle02 drift with the wind of the preset mod and wrap 100
// pixels beyond the window, drawn as smooth opaque discs in one batch. Leans on Particle02, Global
// and discBatch.
void nuvPART02::init() {
    initStore("PART02");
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
    discs.begin(128);
    canvas::forFront(particles, count, [&](const Particle02& p) {
        const canvas::bandValues b = canvas::bandOf(*gl, p.band);
        discs.add(p.position.x, p.position.y, p.scale * 4 * (lastBreaker ? b.envelope : b.eq / 10 + 1),
                  b.color);
    });
    discs.draw();
    ofPopMatrix();
}

// Particle system 3: up to 110 of 160 Particle03 attracted to the centre (par1 > 0) or pushed from
// it (par1 < 0), drawn as turning polygons with fewer corners at higher mods. Leans on Particle03.
void nuvPART03::init() {
    initStore("PART03");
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

// Particle system 4: 4 particles per preset mod (of 64) attracted to or pushed from the centre,
// each a turning polygon of its own corner count (smooth circles from 9 corners), sized by par2.
// Leans on Particle04 and Global.
void nuvPART04::init() {
    initStore("PART04");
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

// Particle system 5: 3 particles per preset mod (of 64) attracted to or pushed from the centre,
// drawn as translucent discs whose alpha follows the band level (or the beat interval on a break).
// Leans on Particle05, Global and the framework's alpha blending.
void nuvPART05::init() {
    initStore("PART05");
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
        ofScopedBlendMode blending(OF_BLENDMODE_ALPHA, OF_BLENDMODE_DISABLED);
        canvas::forFront(particles, count, [&](const Particle05& p) {
            const canvas::bandValues b = canvas::bandOf(*gl, p.band);
            canvas::setHexColorAlpha(b.color, canvas::bandAlpha(b, lastBreaker));
            ofSetCircleResolution(128);
            ofPushMatrix();
            ofTranslate(p.position.x, p.position.y, 0);
            ofCircle(0, 0, (gl->par2 + 120) * p.scale);
            ofPopMatrix();
        });
    }
    ofPopMatrix();
}

// Particle system 6: 3 particles per preset mod (of 64) carried by the noise flow with amplitude
// par1, drawn as translucent turning triangles. Leans on Particle06, Global and alpha blending.
void nuvPART06::init() {
    initStore("PART06");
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
        ofScopedBlendMode blending(OF_BLENDMODE_ALPHA, OF_BLENDMODE_DISABLED);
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
