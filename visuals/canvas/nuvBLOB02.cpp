// Translucent blob system: three wobbling blobs whose opacity follows the band levels (the beat
// intervals on a break), in the reverse band order of their sizes. Leans on Global and the
// framework's Bezier shapes.
#include "nuvBLOB02.h"

#include "Global.h"
#include "canvasCommon.h"
#include "ofAppRunner.h"
#include "ofGLStateScopes.h"
#include "ofGraphics.h"
#include "ofMath.h"
#include "waveCommon.h"

#include <cmath>
#include <iostream>

void nuvBLOB02::init() {
    canvas::publishIdentity(*this, "BLOB02");
    phase = 0;
}

void nuvBLOB02::resize() {}

void nuvBLOB02::update() {
    if (canvas::takeOverMod(*this)) {
        std::cout << "Mod : " << lastMod << std::endl;
        const int w = ofGetWidth(), h = ofGetHeight();
        for (int k = 0; k < 3; ++k) {
            blobX[k] = canvas::truncInt(ofRandom(w / 2));
            blobY[k] = canvas::truncInt(ofRandom(h / 2));
            blobSize[k] = canvas::truncInt(ofRandom(h * 0.3, h * 0.7));
        }
        phase = ofRandom(180);
    }
    canvas::takeOverBreak(*this);
    wobbleSpeed = 2;
    phase = float(double(phase) + gl->magnitude * 0.01 + gl->par1 * 0.001 + 0.01);
}

void nuvBLOB02::draw() {
    ofFill();
    ofPushMatrix();
    ofScopedBlendMode blend(OF_BLENDMODE_ALPHA, OF_BLENDMODE_DISABLED);
    int s[3];
    for (int k = 0; k < 3; ++k) {
        s[k] = canvas::truncInt(blobSize[k] + 2 * gl->eq[k]);
        if (lastBreaker) s[k] = canvas::truncInt(float(s[k]) * gl->beatEnvelope[k]);
    }
    ofTranslate(ofGetWidth() / 2, ofGetHeight() / 2, 0);
    ofRotate(2 * phase);
    // Blob k takes the size of band k and the colour and alpha of band 2 - k; an interval in
    // milliseconds is the alpha as it is (255 ms or more draws opaque).
    const int colours[3] = {gl->color3, gl->color2, gl->color1};
    const float gains[3] = {150, 150, 100};
    for (int k = 0; k < 3; ++k) {
        if (k == 1) ofRotate(std::cos(0.01f * phase) * -360);
        if (k == 2) {
            ofRotate(std::cos(0.01f * phase) * 0.1f);
            ofRotate(std::sin(0.02f * phase) * 360);
        }
        const int band = 2 - k;
        const int alpha = lastBreaker ? gl->beatInterval[band] : canvas::truncInt(gl->eq[band] * gains[k]);
        canvas::setHexColorAlpha(colours[k], alpha);
        drawBlob(blobX[k], blobY[k], s[k]);
    }
    ofPopMatrix();
}

void nuvBLOB02::drawBlob(int x, int y, int size) {
    wobble = canvas::drawScaledBlob(x, y, size, gl->par2, wobbleSpeed * phase, std::cos(0.1 * phase));
}
