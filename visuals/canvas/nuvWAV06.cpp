// Exploding sampled wave system: three waves in colours 3, 2 and 1, stepped and turned apart, drawn
// as rows of bars whose height follows the high band and whose width par1 sets; a break drives the
// waves by the beat intervals, twenty times higher. Leans on Global and the framework's polyline.
#include "nuvWAV06.h"

#include "Global.h"
#include "canvasCommon.h"
#include "ofAppRunner.h"
#include "ofGLStateScopes.h"
#include "ofGraphics.h"
#include "ofMath.h"
#include "waveCommon.h"

#include <cmath>
#include <iostream>

void nuvWAV06::init() {
    canvas::publishIdentity(*this, "WAV06");
    // Set outside any draw, so it stays in force after this preset's drawing ends.
    ofSetCircleResolution(3);
    phase = 0;
}

void nuvWAV06::resize() {}

void nuvWAV06::update() {
    if (canvas::takeOverMod(*this)) {
        std::cout << "Mod : " << lastMod << std::endl;
        phase = ofRandom(180);
        stepX = canvas::truncInt(ofRandom(180));
        spin = ofRandom(2, 20);
    }
    canvas::takeOverBreak(*this);
    spin = float(spin + 0.1);
    phase = float(phase + 0.03);
    canvas::smoothBands(bandLevel, 100, 200, 200, gl->eq);
    if (lastBreaker) {
        bandLevel[0] = gl->beatInterval[0];
        bandLevel[1] = canvas::truncInt(2.0 * gl->beatInterval[1]);
        bandLevel[2] = canvas::truncInt(2.0 * gl->beatInterval[2]);
    }
}

void nuvWAV06::draw() {
    ofFill();
    ofPushMatrix();
    ofScopedBlendMode blend(OF_BLENDMODE_ALPHA, OF_BLENDMODE_DISABLED);
    ofTranslate(ofGetWidth() / 2, ofGetHeight() / 2, 0);
    ofRotate(-120 * std::sin(0.1 * phase));
    const int colours[3] = {gl->color3, gl->color2, gl->color1};
    const int turns[3] = {4, 2, 1};
    for (int k = 0; k < 3; ++k) {
        ofSetHexColor(colours[k]);
        ofTranslate(stepX, 10 * gl->par2, 0);
        ofRotate(12 * std::cos(0.01 * phase) + turns[k] * spin);
        drawBlob(0, 0, float(bandLevel[2 - k]));
    }
    ofPopMatrix();
}

void nuvWAV06::drawBlob(int x, int y, float c) {
    ofPushMatrix();
    ofTranslate(x, y, 0);
    const float Lw = float(canvas::truncInt(ofGetWidth() / 5 + 140 * std::sin(0.25 * phase)));
    const float Hc = (lastBreaker ? 200 : 10) * c;
    const float lift = float(2 * std::sin(0.1 * (y + double(phase))) - 1);
    const std::vector<ofVec3f> v =
        canvas::sampleWave({0, 0, 0}, {0, 0, 0}, {-Lw, Hc * lift, 0}, {-2 * Lw, 0, 0});
    ofFill();
    // Bars of width P centred on the sample's height, or flat ones below a threshold that differs
    // between the two passes; every wave's bars take their height from the high band.
    const int P = canvas::truncInt(gl->par1 + 1.0);
    const float T = float(bandLevel[2]);
    auto bars = [&](int threshold, int flatHeight) {
        for (const ofVec3f& p : v) {
            if (P > threshold)
                ofRect(p.x, p.y - 4 * T, float(P), 8 * T);
            else
                ofRect(p.x - 4 * T, p.y, 8 * T, float(flatHeight));
        }
    };
    bars(0, P - 3);
    canvas::halfTurn();
    bars(2, P - 2);
    ofPopMatrix();
}
