// Random circle to cross: the shape field drawn as discs scaled by par1, with a ring around each
// disc (par2 > 0) or a hole cut into it (par2 < 0) in colour 4. Leans on the shape field and Global.
#include "nuv04.h"

#include "Global.h"
#include "ofGraphics.h"

void nuv04::init() {
    initField("04", "Random circle to cross", "radius", "ring");
    randomizeShapes(4, 20);
}

void nuv04::update() {
    if (stepField(0.5f)) randomizeShapes(4, 20);
}

void nuv04::draw() {
    ofFill();
    ofPushMatrix();
    if (gl->par2 > 0) {
        ringScale = gl->par2 / 30.0f + 1;
        holeScale = 0;
    } else {
        ringScale = 0;
        holeScale = -gl->par2 / 110.0f;
    }
    ofSetCircleResolution(128);
    forEachGroup([this](int first) { drawCircle(first); });
    ofPopMatrix();
}

void nuv04::drawCircle(int first) {
    forEachMember(first, [this](int i, int s) {
        const float x = float(shapeX[s]), y = float(shapeY[s]);
        const float b = shapeSize[s] * level[i] * 3;
        const float K = gl->par1 / 50.0f + 2.1f;
        if (ringScale > 0) {
            ofCircle(x, y, (ringScale * b + 4) * K);
            ofPushStyle();
            ofSetHexColor(gl->color4);
            ofCircle(x, y, ringScale * b * K);
            ofPopStyle();
        }
        ofCircle(x, y, K * b);
        if (holeScale > 0) {
            ofSetHexColor(gl->color4);
            ofCircle(x, y, K * b * holeScale);
        }
    });
}
