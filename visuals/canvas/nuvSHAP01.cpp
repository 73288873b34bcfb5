// Heart shape tween: the shape field as hearts (a square with two half-discs) in a frame turned by
// 45 degrees about the centre, drifting along one axis of that frame and re-entering at -300.
// Leans on the shape field, Global and the circle resolution set in init.
#include "nuvSHAP01.h"

#include "Global.h"
#include "ofAppRunner.h"
#include "ofGraphics.h"
#include "ofMath.h"

namespace {
// ofRandom(-W/2, W/2) truncated, the halves in integers.
int acrossWidth() {
    const int half = ofGetWidth() / 2;
    return canvas::truncInt(ofRandom(float(-half), float(half)));
}
} // namespace

void nuvSHAP01::init() {
    initField("SHAP01");
    randomizer();
    ofSetCircleResolution(32);
    driftAlongY = false;
}

void nuvSHAP01::randomizer() {
    for (int s = 0; s < SHAPE_COUNT; ++s) {
        shapeX[s] = acrossWidth();
        shapeY[s] = acrossWidth();
        shapeSize[s] = canvas::truncInt(ofRandom(20, 100));
    }
}

void nuvSHAP01::update() {
    if (stepField(0.25f)) {
        randomizer();
        driftAlongY = !driftAlongY;
    }
    if (gl->breaker) return;
    const int limit = ofGetHeight() + 100; // against the height on both axes
    for (int s = 0; s < SHAPE_COUNT; ++s) {
        int& along = driftAlongY ? shapeY[s] : shapeX[s];
        int& across = driftAlongY ? shapeX[s] : shapeY[s];
        along += shapeSize[s] / 50;
        if (along > limit) {
            along = -300;
            across = acrossWidth();
        }
    }
}

void nuvSHAP01::draw() {
    ofFill();
    ofPushMatrix();
    ofTranslate(float(ofGetWidth() / 2), float(ofGetHeight() / 2), 0);
    ofRotate(45);
    forEachGroup([this](int first) { drawCross(first); });
    ofPopMatrix();
}

void nuvSHAP01::drawCross(int first) {
    forEachMember(first, [this](int i, int s) {
        const int x = shapeX[s], y = shapeY[s];
        const int n = lastBreaker ? canvas::truncInt(shapeSize[s] * (level[i] * (gl->par2 / 100.0 + 2.1)))
                                  : canvas::truncInt(shapeSize[s] + level[i] * (gl->par2 * 2.0 + 210));
        const int a = canvas::truncInt((gl->par1 / 50.0 + 2.4) * n);
        const int half = a / 2;
        ofRect(float(x - a), float(y - a), float(a), float(a));
        ofCircle(float(x - a + half), float(y - a), float(half));
        ofCircle(float(x - a), float(y - a + half), float(half));
    });
}
