// Filled wave system: three bands in colours 3, 2 and 1 whose wave heights stack the smoothed band
// levels, spread apart by par2 and swayed at a speed set by par1; a break makes them translucent
// with the band levels as alphas. Leans on Global and the framework's Bezier shapes.
#include "nuvWAV01.h"

#include "Global.h"
#include "canvasCommon.h"
#include "ofAppRunner.h"
#include "ofGLStateScopes.h"
#include "ofGraphics.h"
#include "ofMath.h"
#include "waveCommon.h"

#include <cmath>
#include <iostream>

void nuvWAV01::init() {
    canvas::publishIdentity(*this, "WAV01");
    phase = 0;
}

void nuvWAV01::resize() {}

void nuvWAV01::update() {
    if (canvas::takeOverMod(*this)) {
        std::cout << "Mod : " << lastMod << std::endl;
        phase = ofRandom(180);
        spacing = canvas::truncInt(ofRandom(160));
        angle = canvas::truncInt(ofRandom(360));
    }
    canvas::takeOverBreak(*this);
    phase = float(double(phase) + gl->magnitude * 0.01 + gl->par1 * 0.001 + 0.01);
    canvas::smoothBands(bandLevel, 100, 200, 200, gl->eq);
}

void nuvWAV01::draw() {
    ofFill();
    ofPushMatrix();
    ofScopedBlendMode blend(OF_BLENDMODE_ALPHA, OF_BLENDMODE_DISABLED);
    ofTranslate(ofGetWidth() / 2, ofGetHeight() / 2, 0);
    ofRotate(angle);
    const int L0 = bandLevel[0], L1 = bandLevel[1], L2 = bandLevel[2];
    const double spread = gl->par2 * 0.02 + 2;
    struct band {
        int colour, alpha, offset, height;
    };
    const band bands[3] = {
        {gl->color3, lastBreaker ? canvas::truncInt(gl->eq[2] * 100) : 255, spacing, L0 + L1 + L2},
        {gl->color2, lastBreaker ? canvas::truncInt(gl->eq[1] * 100) : 255,
         canvas::truncInt(spacing * spread + spacing), L0 + L1},
        {gl->color1, lastBreaker ? canvas::truncInt(gl->eq[0] * 70) : 255,
         canvas::truncInt(2 * spacing * spread + spacing), L0},
    };
    for (const band& b : bands) {
        canvas::setHexColorAlpha(b.colour, b.alpha);
        drawBlob(0, b.offset, float(b.height));
    }
    ofPopMatrix();
}

void nuvWAV01::drawBlob(int x, int y, float height) {
    ofPushMatrix();
    quarterWidth = ofGetWidth() / 4;
    const int Q = quarterWidth;
    ofFill();
    ofTranslate(x, y, 0);
    const double f = gl->par1 * 0.01 + 1.1;
    ofTranslate(Q * std::sin(0.02 * phase * f), 0, 0);
    const float hs = float(height * std::sin(0.1 * phase * f));
    const float hc = float(0.1 * hs * std::cos(0.2 * phase * f));
    // The base line lies at the window width below the wave.
    canvas::filledBand(float(Q), hs, hc, float(ofGetWidth()));
    ofPopMatrix();
}
