// Fourteen long ribbon trails per activation steered toward one random target per frame, with a
// random spread per activation, as many shown as par2 says, coloured by the bands, placed anew at
// every preset mod change and turned in one of eight ways. Leans on Ribbon, Global's colours and
// audio results, and the framework's matrices.
#include "nuvFUZZ02.h"

#include "Global.h"
#include "noiseMeshCommon.h"
#include "ofAppRunner.h"
#include "ofGraphics.h"
#include "ofMath.h"

#include <algorithm>
#include <iostream>

void nuvFUZZ02::init() {
    spheres::publishIdentity(*this, "FUZZ02");
    angle = 0;
    speed = ofRandom(5, 10);
    spheres::appendRibbons(ribbons, 14, 30, 90);
    ribbonCount = 14;
    posX = int(ofRandom(float(ofGetWidth() / 2)));
    posY = int(ofRandom(float(ofGetHeight() / 2)));
}

void nuvFUZZ02::kill() {
    std::cout << "kill ribbons" << std::endl;
    ribbons.clear();
}

void nuvFUZZ02::update() {
    const int w = ofGetWidth(), h = ofGetHeight();
    if (spheres::takeOverMod(*this)) {
        posX = int(ofRandom(float(w / 2)));
        posY = int(ofRandom(float(h / 2)));
    }
    spheres::takeOverBreak(*this);
    const float tx = ofRandom(float(w)) - float(w / 2);
    const float ty = ofRandom(float(h)) - float(h / 2);
    const ofVec3f target(tx, ty, 0);
    // par2 within -100..100 gives 1 to 13; the list may hold fewer after a kill.
    ribbonCount = std::max(0, std::min(gl->par2 / 16 + 7, int(ribbons.size())));
    for (int i = 0; i < ribbonCount; ++i) {
        Ribbon& r = ribbons[size_t(i)];
        r.color = spheres::fuzzRibbonColor(*gl, size_t(i), lastBreaker);
        r.update(target, speed * 200);
    }
    angle = float(angle + (gl->magnitude / 6.0 + gl->par1 / 80.0));
    if (angle > 720) angle = 0;
    if (angle < 0) angle = 720;
}

void nuvFUZZ02::draw() {
    const int w = ofGetWidth(), h = ofGetHeight();
    ofSetBackgroundColorHex(gl->color4, 255);
    ofPushMatrix();
    ofTranslate(float(posX), float(posY), 0);
    spheres::turnByMod(lastMod, angle, w, h, gl->magnitude);
    for (int i = 0; i < ribbonCount; ++i)
        ribbons[size_t(i)].draw();
    ofPopMatrix();
}
