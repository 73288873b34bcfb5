// Sampled wave system: three wave layers in colours 3, 2 and 1 turned apart by a growing spin, each
// with circles sized by the low band on its samples and a line through them, mirrored through the
// wave's end point; a break takes the beat intervals as alphas. Leans on Global, the framework's
// polyline and its depth test.
#include "nuvWAV03.h"

#include "Global.h"
#include "canvasCommon.h"
#include "ofAppRunner.h"
#include "ofGLStateScopes.h"
#include "ofGraphics.h"
#include "ofMath.h"
#include "waveCommon.h"

#include <cmath>
#include <iostream>

void nuvWAV03::init() {
    canvas::publishIdentity(*this, "WAV03");
    phase = 0;
}

void nuvWAV03::resize() {}

void nuvWAV03::update() {
    if (canvas::takeOverMod(*this)) {
        std::cout << "Mod : " << lastMod << std::endl;
        phase = ofRandom(180);
        bandOffset = canvas::truncInt(ofRandom(260));
        spin = ofRandom(2, 20);
    }
    canvas::takeOverBreak(*this);
    spin = float(spin + 0.1 + gl->par2 * 0.004);
    phase = float(phase + 0.03 + gl->par1 * 0.004);
    canvas::smoothBands(bandLevel, 100, 200, 200, gl->eq);
}

void nuvWAV03::draw() {
    ofFill();
    ofPushMatrix();
    ofScopedBlendMode blend(OF_BLENDMODE_ALPHA, OF_BLENDMODE_DISABLED);
    ofTranslate(ofGetWidth() / 2, ofGetHeight() / 2, 0);
    ofRotate(spin);
    const int L0 = bandLevel[0], L1 = bandLevel[1], L2 = bandLevel[2];
    const int colours[3] = {gl->color3, gl->color2, gl->color1};
    const int heights[3] = {L0 + L1 + L2, L0 + L1, L0};
    for (int k = 0; k < 3; ++k) {
        if (k > 0) {
            ofTranslate(0, 0, 30);
            ofRotate(spin);
        }
        canvas::setHexColorAlpha(colours[k], lastBreaker ? gl->beatInterval[2 - k] : 255);
        drawBlob(0, bandOffset, float(heights[k]));
    }
    ofPopMatrix();
}

void nuvWAV03::drawBlob(int x, int y, float c) {
    ofPushMatrix();
    ofTranslate(x, y, 0);
    ofScopedDepthTest depth(true, false);
    const float Lw = float(canvas::truncInt(ofGetWidth() / 3 + 40 * std::sin(0.25 * phase)));
    const float lift = float(2 * std::sin(0.1 * (y + double(phase))) - 1);
    const std::vector<ofVec3f> v =
        canvas::sampleWave({-2 * Lw, 0, 0}, {-2 * Lw, 0, 0}, {-Lw, c * lift, 0}, {0, 0, 0});
    ofFill();
    // Every layer's circles take their radius from the low band.
    const float radius = (lastBreaker ? 6 : 3) * gl->eq[0];
    canvas::mirrored([&] {
        for (const ofVec3f& p : v)
            ofCircle(p.x, p.y, radius);
    });
    ofSetHexColor(lastBreaker ? gl->color4 : gl->color1);
    ofSetLineWidth(2);
    ofTranslate(0, 0, -2);
    canvas::mirrored([&] {
        for (size_t i = 0; i + 1 < v.size(); ++i)
            ofLine(v[i].x, v[i].y, v[i + 1].x, v[i + 1].y);
    });
    ofPopMatrix();
}
