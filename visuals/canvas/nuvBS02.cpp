// Random square cross: each shape is a square with two bars across it whose length par1 sets; with
// par1 > 0 they form a diagonal cross on a diamond. Leans on the shape field and Global.
#include "nuvBS02.h"

#include "Global.h"
#include "ofGraphics.h"

void nuvBS02::init() {
    initField("BS02");
    randomizeShapes(0, 100);
}

void nuvBS02::update() {
    if (stepField(0.5f)) randomizeShapes(0, 100);
}

void nuvBS02::draw() {
    ofFill();
    ofPushMatrix();
    crossScale = gl->par1 * 0.2f;
    forEachGroup([this](int first) { drawCross(first); });
    ofPopMatrix();
}

void nuvBS02::drawCross(int first) {
    forEachMember(first, [this](int i, int s) {
        const int a = scaledSize(i, s);
        const int half = a / 2;
        const float c = crossScale * a;
        if (gl->par1 > 0) {
            ofTranslate(float(shapeX[s]), float(shapeY[s]), 0);
            ofRotate(45);
            ofRect(float(-half), float(-half), float(a), float(a));
            ofRect(-0.5f * c, float(-half), c, float(a));
            ofRect(float(-half), -0.5f * c, float(a), c);
            ofRotate(-45);
            ofTranslate(float(-shapeX[s]), float(-shapeY[s]), 0);
        } else {
            const int x = shapeX[s], y = shapeY[s];
            ofRect(float(x - half), float(y - half), float(a), float(a));
            ofRect(x - 0.5f * c, float(y - half), c, float(a));
            ofRect(float(x - half), y - 0.5f * c, float(a), c);
        }
    });
}
