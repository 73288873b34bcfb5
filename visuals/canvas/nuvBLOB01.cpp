// Opaque blob system: three wobbling blobs in colours 3, 2 and 1, each over a faint black shadow,
// grown by the band levels (beat envelopes on a break), scaled by par2 and spun by par1 and the
// sound's magnitude. Leans on Global, the framework's Bezier shapes and the check that an opaque fill
// replaces what it covers.
#include "nuvBLOB01.h"

#include "Global.h"
#include "canvasCommon.h"
#include "ofGLStateScopes.h"
#include "opaqueCover.h"
#include "ofAppRunner.h"
#include "ofGraphics.h"
#include "ofMath.h"
#include "waveCommon.h"

#include <algorithm>
#include <cmath>
#include <iostream>

void nuvBLOB01::init() {
    canvas::publishIdentity(*this, "BLOB01");
    phase = 0;
}

void nuvBLOB01::resize() {}

void nuvBLOB01::update() {
    if (canvas::takeOverMod(*this)) {
        std::cout << "Mod : " << lastMod << std::endl;
        const int w = ofGetWidth(), h = ofGetHeight();
        for (int k = 0; k < 3; ++k) {
            blobX[k] = canvas::truncInt(ofRandom(w / 2));
            blobY[k] = canvas::truncInt(ofRandom(h / 2));
            blobSize[k] = canvas::truncInt(ofRandom(h * 0.4));
        }
        phase = ofRandom(360);
    }
    canvas::takeOverBreak(*this);
    wobbleSpeed = 2;
    phase = float(double(phase) + gl->magnitude * 0.01 + gl->par1 * 0.001);
}

void nuvBLOB01::draw() {
    ofFill();
    ofPushMatrix();
    ofScopedBlendMode blend(OF_BLENDMODE_ALPHA, OF_BLENDMODE_DISABLED);
    int s[3];
    for (int k = 0; k < 3; ++k) {
        s[k] = canvas::truncInt(blobSize[k] + 40 * gl->eq[k]);
        if (lastBreaker) s[k] = canvas::truncInt(float(s[k]) * gl->beatEnvelope[k]);
    }
    ofTranslate(ofGetWidth() / 2, ofGetHeight() / 2, 0);
    ofRotate(2 * phase);
    const float u = phase + 100, v = phase - 100;
    const int colours[3] = {gl->color3, gl->color2, gl->color1};
    // The shadows are translucent and need both fills; the blobs are opaque.
    const bool oneFillShows = canvas::opaqueCover::laterShapesReplace();
    for (int k = 0; k < 3; ++k) {
        if (k == 1) ofRotate(u * std::cos(0.1f * u));
        // Undo the turn before the middle blob, then turn by the last blob's own angle.
        if (k == 2) {
            ofRotate(-u * std::cos(0.1f * u));
            ofRotate(v * std::sin(0.04f * v));
        }
        ofSetColor(0, 0, 0, 30);
        drawBlob(blobX[k], blobY[k], s[k] + 4);
        ofSetHexColor(colours[k]);
        if (oneFillShows)
            drawBlobOnce(blobX[k], blobY[k], s[k]);
        else
            drawBlob(blobX[k], blobY[k], s[k]);
    }
    ofPopMatrix();
}

void nuvBLOB01::drawBlob(int x, int y, int size) {
    wobble = canvas::drawScaledBlob(x, y, size, gl->par2, wobbleSpeed * phase, std::sin(0.02 * phase));
}

// drawScaledBlob's size, wobble and turn with one fill instead of two.
void nuvBLOB01::drawBlobOnce(int x, int y, int size) {
    ofPushMatrix();
    const int S = canvas::truncInt(size * (gl->par2 * 0.01 + 1.04));
    wobble = canvas::truncInt(0.1 * S);
    ofFill();
    ofTranslate(x, y, 0);
    ofRotate(0.4 * S + std::sin(0.02 * phase));
    canvas::blobOutline(float(S), float(wobble), wobbleSpeed * phase);
    ofPopMatrix();
}
