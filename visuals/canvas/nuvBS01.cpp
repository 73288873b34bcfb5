// Random square line: each shape of the field is a centred square that par1 stretches into a
// horizontal (par1 > 0) or vertical (par1 < 0) line and par2 scales. Leans on the shape field.
#include "nuvBS01.h"

#include "Global.h"
#include "ofGraphics.h"

void nuvBS01::init() {
    initField("BS01");
    randomizeShapes(0, 100);
}

void nuvBS01::update() {
    if (stepField(0.5f)) randomizeShapes(0, 100);
}

void nuvBS01::draw() {
    ofFill();
    ofPushMatrix();
    stretchFromPar1(stretchX, stretchY);
    forEachGroup([this](int first) { drawCross(first); });
    ofPopMatrix();
}

void nuvBS01::drawCross(int first) {
    forEachMember(first, [this](int i, int s) {
        const float a = float(scaledSize(i, s));
        drawCentredRect(float(shapeX[s]), float(shapeY[s]), stretchX + a, stretchY + a);
    });
}
