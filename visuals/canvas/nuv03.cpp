// Random square to cross: the shape field drawn as three centred rectangles per shape, a square
// stretched by par1 and two arms that par2 lengthens into a cross or shrinks into bars. Leans on
// the shape field, the hidden-shape culling (the big arms hide whole shapes drawn before them) and
// Global.
#include "nuv03.h"

#include "Global.h"
#include "ofAppRunner.h"
#include "ofGraphics.h"

#include <algorithm>

void nuv03::init() {
    initField("03");
    randomizeShapes(0, 100);
}

void nuv03::update() {
    if (stepField(0.5f)) randomizeShapes(0, 100);
}

void nuv03::draw() {
    ofFill();
    ofPushMatrix();
    stretchFromPar1(stretchX, stretchY);
    if (gl->par2 > 0) {
        crossLength = float(gl->par2 * ofGetWidth() / 100);
        crossScale = 1;
    } else {
        crossLength = 0;
        crossScale = gl->par2 * 0.2f;
    }
    cover.begin();
    for (int s = 0; s < 3 * groupsShown(); ++s)
        forEachRect(s % 3, s, [this](float x, float y, float w, float h) {
            cover.addRect(x - w * 0.5f, y - h * 0.5f, w, h);
        });
    cover.resolve();
    forEachGroup([this](int first) { drawCross(first); });
    ofPopMatrix();
}

template <class F> void nuv03::forEachRect(int i, int s, F&& rect) const {
    const float x = float(shapeX[s]), y = float(shapeY[s]);
    const float a = float(canvas::truncInt(shapeSize[s] * level[i] * 6.0));
    rect(x, y, stretchX + a, stretchY + a);
    rect(x, y, crossScale * (stretchX + a + crossLength), stretchY + a);
    rect(x, y, stretchX + a, (a + stretchY + crossLength) * crossScale);
}

void nuv03::drawCross(int first) {
    forEachMember(first, [this](int i, int s) {
        forEachRect(i, s, [this](float x, float y, float w, float h) {
            if (cover.nextShows()) drawCentredRect(x, y, w, h);
        });
    });
}
