// Random square maker (square): each shape is a solid square with a colour-4 frame around a smaller
// square (par1 >= 0) or a colour-4 hole in it (par1 < 0). Leans on the shape field and Global.
#include "nuvBS03.h"

#include "Global.h"
#include "ofGraphics.h"

namespace {
// Square of side n centred on (x, y), the half and the subtraction in integers.
void square(int x, int y, int n) {
    ofRect(float(x - n / 2), float(y - n / 2), float(n), float(n));
}
} // namespace

void nuvBS03::init() {
    initField("BS03");
    randomizeShapes(0, 100);
}

void nuvBS03::update() {
    if (stepField(0.5f)) randomizeShapes(0, 100);
}

void nuvBS03::draw() {
    ofFill();
    ofPushMatrix();
    frameScale = gl->par1 / 104.0f;
    forEachGroup([this](int first) { drawCross(first); });
    ofPopMatrix();
}

void nuvBS03::drawCross(int first) {
    forEachMember(first, [this](int i, int s) {
        const int a = scaledSize(i, s);
        const int x = shapeX[s], y = shapeY[s];
        if (gl->par1 < 0) {
            square(x, y, a);
            ofSetHexColor(gl->color4);
            square(x, y, canvas::truncInt(-frameScale * a));
        } else {
            const int f = canvas::truncInt((frameScale * 2 + 1) * a);
            square(x, y, f);
            ofPushStyle();
            ofSetHexColor(gl->color4);
            square(x, y, canvas::truncInt(f * 0.9));
            ofPopStyle();
            square(x, y, a);
        }
    });
}
