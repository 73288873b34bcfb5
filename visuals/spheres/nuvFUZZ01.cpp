// Sixteen ribbon trails per activation steered toward one random target per frame (with a random
// depth), spread by par1, as many shown as par2 says, coloured by the bands and turned in one of
// eight ways by the preset mod. Leans on Ribbon, Global's colours and audio results, and the
// framework's matrices and depth test.
#include "nuvFUZZ01.h"

#include "Global.h"
#include "noiseMeshCommon.h"
#include "ofAppRunner.h"
#include "ofGLStateScopes.h"
#include "ofGraphics.h"
#include "ofMath.h"

#include <algorithm>
#include <iostream>

namespace {
const char* kId = "FUZZ01";
} // namespace

void nuvFUZZ01::init() {
    spheres::publishIdentity(*this, kId);
    angle = 0;
    // Appends to what the list holds: only kill empties it.
    spheres::appendRibbons(ribbons, 16, 10, 60);
    ribbonCount = 16;
}

void nuvFUZZ01::resize() {
    std::cout << "resize" << kId << std::endl;
}

void nuvFUZZ01::kill() {
    std::cout << "kill" << kId << std::endl;
    ribbons.clear();
}

void nuvFUZZ01::update() {
    spheres::takeOverMod(*this);
    spheres::takeOverBreak(*this);
    const int w = ofGetWidth(), h = ofGetHeight();
    // One target for every ribbon of this frame, drawn x, y, z.
    const float tx = ofRandom(float(w)) - float(w / 2);
    const float ty = ofRandom(float(h)) - float(h / 2);
    const float tz = ofRandom(1000);
    const ofVec3f target(tx, ty, tz);
    ribbonCount = std::min(gl->par2 / 8 + 8, int(ribbons.size()));
    const float spread = float(2 * (gl->par1 / 100 + 1.04) * 40);
    for (int i = 0; i < ribbonCount; ++i) {
        Ribbon& r = ribbons[size_t(i)];
        r.color = spheres::fuzzRibbonColor(*gl, size_t(i), lastBreaker);
        r.update(target, spread);
        r.segmentsPerCurve = 35;
    }
    angle = float(angle + gl->magnitude / 12.0);
    if (angle > 720) angle = 0;
}

void nuvFUZZ01::draw() {
    const int w = ofGetWidth(), h = ofGetHeight();
    const float a = angle;
    ofPushMatrix();
    ofScopedDepthTest depthTest(true);
    ofSetBackgroundColorHex(gl->color4, 255);
    ofTranslate(float(w / 2), float(h / 2), 0);
    switch (lastMod) {
    case 1:
        ofRotateX(a);
        break;
    case 2:
        ofRotateY(-a);
        break;
    case 3:
        ofRotateY(0.5f * a);
        ofRotateX(-0.5f * a);
        break;
    case 4:
        ofRotateY(-0.5f * a);
        ofRotateX(0.5f * a);
        break;
    case 5:
        ofTranslate(float(-(w / 4)), 0, 0);
        ofRotateY(-0.5f * a);
        ofRotateX(0.5f * a);
        break;
    case 6:
        ofTranslate(float(w / 4), 0, 0);
        ofRotateY(0.5f * a);
        ofRotateX(-0.5f * a);
        break;
    case 7:
        ofTranslate(0, 0, gl->magnitude * -1000);
        ofRotateX(0.5f * a);
        break;
    case 8:
        ofTranslate(0, 0, -2000);
        ofRotateX(0.5f * a);
        break;
    default:
        break;
    }
    for (int i = 0; i < ribbonCount; ++i)
        ribbons[size_t(i)].draw();
    ofPopMatrix();
    ofSetColor(255, 255, 255, 255);
}
