// Attracting sampled wave system: a disc in colour 1 that swells and resets on kicks, and four groups
// of wave copies in colours 2 and 3 turned about the centre, each wave carrying circles that travel
// along its samples (on a break, circles shrinking along every sample). Leans on Global and the
// framework's polyline.
#include "nuvWAV05.h"

#include "Global.h"
#include "canvasCommon.h"
#include "ofAppRunner.h"
#include "ofGLStateScopes.h"
#include "ofGraphics.h"
#include "ofMath.h"
#include "waveCommon.h"

#include <cmath>
#include <iostream>

void nuvWAV05::init() {
    canvas::publishIdentity(*this, "WAV05");
    phase = 0;
}

void nuvWAV05::resize() {}

void nuvWAV05::update() {
    if (canvas::takeOverMod(*this)) {
        std::cout << "Mod : " << lastMod << std::endl;
        phase = ofRandom(20);
        angleStep = ofRandom(1, 40);
        const float r = ofRandom(0.4f, 1.6f);
        scale = r * r;
    }
    canvas::takeOverBreak(*this);
    angleStep = float(angleStep + 0.02 + gl->par2 * 0.001);
    phase = float(phase + 0.01);
    if (lastBreaker) {
        bandLevel[1] = canvas::truncInt(20 * gl->eq[1]);
        bandLevel[2] = canvas::truncInt(20 * gl->eq[2]);
    } else {
        bandLevel[1] = canvas::smoothLevel(bandLevel[1], 20, gl->eq[1]);
        bandLevel[2] = canvas::smoothLevel(bandLevel[2], 20, gl->eq[2]);
    }
    cursor = float(cursor + 0.12 + gl->par1 * 0.001);
    ringRadius = float(ringRadius + 30.0);
    if (gl->beatEnvelope[0] == 1.0f && ringRadius > 80) ringRadius = 20;
    if (gl->banger == 100) cursor = float(cursor + 2.0);
    cursorIndex = canvas::truncInt(cursor);
}

void nuvWAV05::draw() {
    ofFill();
    ofPushMatrix();
    ofScopedBlendMode blend(OF_BLENDMODE_ALPHA, OF_BLENDMODE_DISABLED);
    ofTranslate(ofGetWidth() / 2, ofGetHeight() / 2, 0);
    // The disc fades out as it grows: its alpha reaches 0 at radius 420 (GL clamps what lies below).
    canvas::setHexColorAlpha(gl->color1, canvas::truncInt(420 - ringRadius));
    ofCircle(0, 0, ringRadius);
    const float L1 = float(bandLevel[1]), L2 = float(bandLevel[2]);
    ofSetHexColor(gl->color2);
    for (int copy = 0; copy < 8; ++copy) {
        ofRotate(angleStep + std::cos(0.01 * phase));
        drawBlob(0, 2 * L1);
    }
    canvas::setHexColorAlpha(gl->color2, 120);
    for (int copy = 0; copy < 8; ++copy) {
        ofRotate(angleStep + std::sin(0.01 * phase));
        drawBlob(2, L1);
    }
    ofSetHexColor(gl->color3);
    for (int copy = 0; copy < 8; ++copy) {
        ofRotate(2 * angleStep + std::sin(0.01 * phase + 12));
        drawBlob(0, 2 * L2);
    }
    canvas::setHexColorAlpha(gl->color3, 120);
    for (int copy = 0; copy < 4; ++copy) {
        ofRotate(angleStep + std::sin(0.002 * phase));
        drawBlob(1, 3 * L2);
    }
    ofPopMatrix();
}

void nuvWAV05::drawBlob(int k, float c) {
    ofPushMatrix();
    const float Lw = float(canvas::truncInt(ofGetWidth() / 4 + 10 * std::sin(0.25 * phase)));
    const float lift = float(2 * std::sin(0.2 * phase) - 1);
    const std::vector<ofVec3f> v =
        canvas::sampleWave({-2 * Lw, 0, 0}, {-2 * Lw, 0, 0}, {-Lw, c * lift, 0}, {0, 0, 0});
    ofFill();
    const int n = int(v.size());
    const int R = canvas::truncInt(scale * c);
    if (cursor > n - 1) cursor = 0;
    if (lastBreaker) {
        canvas::mirrored([&] {
            for (int i = 0; i < n; ++i)
                ofCircle(v[i].x, v[i].y, R - i * scale);
        });
    } else {
        // The travelling circle and its half-speed twin; an index past the last sample draws nothing.
        const int j = cursorIndex + k;
        canvas::mirrored([&] {
            for (int i = 0; i < n; ++i)
                if (i == j || i == j / 2) ofCircle(v[i].x, v[i].y, float(R - cursorIndex));
        });
    }
    ofPopMatrix();
}
