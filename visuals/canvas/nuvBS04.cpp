// Random square maker (definition): each shape is a regular polygon whose corner count par1 sets;
// with par1 < 0 the polygons turn by the band level plus |par1| / 50 per frame, whole degrees only.
// Leans on the shape field, Global and the framework's circle resolution.
#include "nuvBS04.h"

#include "Global.h"
#include "ofGraphics.h"
#include "ofMath.h"

void nuvBS04::init() {
    initField("BS04");
    randomizer();
}

void nuvBS04::randomizer() {
    randomizeShapes(0, 100, [this](int s) { shapeAngle[s] = canvas::truncInt(ofRandom(120)); });
}

void nuvBS04::update() {
    if (stepField(0.5f)) randomizer();
    const int par1 = gl->par1;
    sides = float(par1 > 0 ? par1 / 4 + 4 : par1 >= -49 ? 4 : 3);
}

void nuvBS04::draw() {
    ofFill();
    ofPushMatrix();
    ofSetCircleResolution(canvas::truncInt(sides));
    forEachGroup([this](int first) { drawCross(first); });
    ofPopMatrix();
}

void nuvBS04::drawCross(int first) {
    forEachMember(first, [this](int i, int s) {
        const float a = float(scaledSize(i, s));
        ofTranslate(float(shapeX[s]), float(shapeY[s]), 0);
        if (gl->par1 < 0) {
            // Kept within one turn: the angle otherwise grows without bound over a long run.
            shapeAngle[s] = canvas::truncInt(gl->eq[i] + (gl->par1 / -50.0 + shapeAngle[s])) % 360;
            ofRotate(float(shapeAngle[s]));
            ofCircle(0, 0, a);
            ofRotate(float(-shapeAngle[s]));
        } else {
            ofRotate(-45);
            ofCircle(0, 0, a);
            ofRotate(45);
        }
        ofTranslate(float(-shapeX[s]), float(-shapeY[s]), 0);
    });
}
