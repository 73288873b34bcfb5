// Solar composition with a disc: 21 jittering curve rows in colour 2, as thick as par1 says and
// turned by par2, behind a disc in colour 1 swelled by the low band and turned by the kicks; a break
// covers all but the disc's polygon with colour 4 and outlines the disc. Leans on Global and the
// framework's curve shapes, contours and gradient.
#include "nuvSOL01.h"

#include "Global.h"
#include "canvasCommon.h"
#include "ofAppRunner.h"
#include "ofGLStateScopes.h"
#include "ofGraphics.h"
#include "ofMath.h"
#include "waveCommon.h"

#include <cmath>
#include <cstdlib>

void nuvSOL01::init() {
    canvas::publishIdentity(*this, "SOL01");
    angle = 0;
}

void nuvSOL01::resize() {}

void nuvSOL01::update() {
    if (canvas::takeOverMod(*this)) {
        const int W = ofGetWidth();
        speed = canvas::truncInt(ofRandom(-4, 4));
        angle = canvas::truncInt(ofRandom(230));
        rowGap = canvas::truncInt(ofRandom(20, 200));
        sides = canvas::solarResolution();
        discSize = canvas::truncInt(ofRandom(W / 10, W / 4));
    }
    canvas::takeOverBreak(*this);
    angle = canvas::solarAngle(angle, speed, gl->banger);
    lineWidth = canvas::truncInt(gl->par1 * 0.06 + 7);
}

void nuvSOL01::draw() {
    const int W = ofGetWidth(), H = ofGetHeight();
    // Alpha blending to the end of the drawing; the scope hands back the mode in force before.
    ofScopedBlendMode blend(OF_BLENDMODE_ALPHA);
    ofFill();
    ofPushMatrix();
    ofSetCircleResolution(sides);
    canvas::solarBackground(gl->color3, gl->eq[2] * 400, gl->color4);
    ofTranslate(W / 2, H / 2, 10);

    ofSetHexColor(gl->color2);
    ofRotate(gl->par2 * 0.9f);
    ofSetLineWidth(lineWidth);
    const int dx = canvas::truncInt(W / 1.6 / 50);
    for (int i = -10; i <= 10; ++i) {
        ofNoFill();
        ofBeginShape();
        const int k = canvas::truncInt((20 - std::abs(2 * i)) * 0.1 + 1);
        const int a = canvas::truncInt(gl->eq[0] * 3 * k);
        for (int x = -50; x <= 50; ++x)
            ofCurveVertex(float(x * dx), ofRandom(a) + rowGap * i);
        ofEndShape(false);
    }

    ofTranslate(0, 0, 20);
    ofFill();
    ofRotate(angle);
    const float swell = gl->eq[0] * 0.1f + 1;
    if (lastBreaker) {
        // The cover: a rectangle of colour 4 turned with the layer, with the disc's polygon cut out.
        ofSetHexColor(gl->color4);
        ofBeginShape();
        const int hw = canvas::truncInt(W / 1.3), hh = canvas::truncInt(H / 1.3);
        ofVertex(-hw, -hh);
        ofVertex(hw, -hh);
        ofVertex(hw, hh);
        ofVertex(-hw, hh);
        ofNextContour(true);
        ofSetLineWidth(1);
        const int R = canvas::truncInt(swell * discSize);
        float a = 0;
        for (int i = 1; i <= sides; ++i) {
            a += 2 * float(PI) / sides;
            ofVertex(R * std::cos(a), R * std::sin(a));
        }
        ofEndShape(true);
        ofNoFill();
        ofSetLineWidth(2 * lineWidth);
    }
    ofSetHexColor(gl->color1);
    ofCircle(0, 0, swell * discSize);
    ofPopMatrix();
}
