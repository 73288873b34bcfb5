// Filled wave system: three bands in colours 3, 2 and 1, each as high as its own smoothed band
// level, turned apart by the random angle and par2, their waves shifted by their offsets; a break
// takes the beat intervals as alphas. Leans on Global and the framework's Bezier shapes.
#include "nuvWAV02.h"

#include "Global.h"
#include "canvasCommon.h"
#include "ofAppRunner.h"
#include "ofGLStateScopes.h"
#include "ofGraphics.h"
#include "ofMath.h"
#include "waveCommon.h"

#include <cmath>
#include <iostream>

void nuvWAV02::init() {
    canvas::publishIdentity(*this, "WAV02");
    phase = 0;
}

void nuvWAV02::resize() {}

void nuvWAV02::update() {
    if (canvas::takeOverMod(*this)) {
        std::cout << "Mod : " << lastMod << std::endl;
        phase = ofRandom(180);
        spacing = canvas::truncInt(ofRandom(160));
        angle = canvas::truncInt(ofRandom(360));
    }
    canvas::takeOverBreak(*this);
    phase = float(double(phase) + 0.01 + gl->par1 * 0.01);
    canvas::smoothBands(bandLevel, 100, 200, 200, gl->eq);
}

void nuvWAV02::draw() {
    ofFill();
    ofPushMatrix();
    ofScopedBlendMode blend(OF_BLENDMODE_ALPHA, OF_BLENDMODE_DISABLED);
    ofTranslate(ofGetWidth() / 2, ofGetHeight() / 2, 0);
    const double g = gl->par2 * 0.002 + 1;
    const int colours[3] = {gl->color3, gl->color2, gl->color1};
    const float gains[3] = {300, 300, 200};
    for (int k = 0; k < 3; ++k) {
        const int band = 2 - k;
        // The turns before the bands (1, 2 and 3 times angle × g) accumulate.
        ofRotate(float((k + 1) * angle * g));
        const int alpha = lastBreaker ? gl->beatInterval[band] : canvas::truncInt(gl->eq[band] * gains[k]);
        canvas::setHexColorAlpha(colours[k], alpha);
        drawBlob(0, (k + 1) * spacing, float(bandLevel[band]));
    }
    ofPopMatrix();
}

void nuvWAV02::drawBlob(int x, int y, float height) {
    ofPushMatrix();
    const int Q = ofGetWidth() / 4;
    ofFill();
    ofTranslate(x, y, 0);
    ofTranslate(Q * std::sin(0.04 * (phase - y)), 0, 0);
    const double u = double(phase) + y;
    const float hs = float(height * std::sin(0.1 * u));
    const float hc = float(0.1 * hs * std::cos(0.2 * u));
    canvas::filledBand(float(Q), hs, hc, float(ofGetWidth()));
    ofPopMatrix();
}
