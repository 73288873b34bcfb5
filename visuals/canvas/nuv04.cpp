// Random circle to cross: the shape field drawn as discs scaled by par1, with a ring around each
// disc (par2 > 0) or a hole cut into it (par2 < 0) in colour 4. Under GL a disc is a mesh of the
// points ofCircle uses split by halving arcs: ofCircle's pixels without its fan of thin slivers, slow
// to fill in software. Leans on the shape field, the hidden-shape culling and Global.
#include "nuv04.h"

#include "Global.h"
#include "ofGraphics.h"
#include "ofShapeGeometry.h"

#include <algorithm>

namespace {

const int DISC_RESOLUTION = 128;

// Triangle (a, (a + b) / 2, b) of the polygon's points, then the same for the two arcs it leaves,
// down to single edges; points are counted modulo n.
void splitArc(std::vector<ofIndexType>& triangles, int a, int b, int n) {
    if (b - a < 2) return;
    const int m = (a + b) / 2;
    for (int k : {a, m, b})
        triangles.push_back(ofIndexType(k % n));
    splitArc(triangles, a, m, n);
    splitArc(triangles, m, b, n);
}

// The n - 2 triangles of a convex polygon of n points: one between thirds of the outline, then
// arcs halved. Each keeps the outline's turning sense, as the fan's triangles do.
std::vector<ofIndexType> halvedArcs(int n) {
    const int t1 = n / 3, t2 = 2 * n / 3;
    std::vector<ofIndexType> triangles = {0, ofIndexType(t1), ofIndexType(t2)};
    splitArc(triangles, 0, t1, n);
    splitArc(triangles, t1, t2, n);
    splitArc(triangles, t2, n, n);
    return triangles;
}

} // namespace

void nuv04::init() {
    initField("04");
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
    ofSetCircleResolution(DISC_RESOLUTION);
    cover.begin();
    for (int s = 0; s < 3 * groupsShown(); ++s)
        forEachDisc(s % 3, s,
                    [this](float x, float y, float r, bool) { cover.addCircle(x, y, r, DISC_RESOLUTION); });
    cover.resolve();
    forEachGroup([this](int first) { drawCircle(first); });
    ofPopMatrix();
}

template <class F> void nuv04::forEachDisc(int i, int s, F&& circle) const {
    const float x = float(shapeX[s]), y = float(shapeY[s]);
    const float b = shapeSize[s] * level[i] * 3;
    const float K = gl->par1 / 50.0f + 2.1f;
    if (ringScale > 0) {
        circle(x, y, (ringScale * b + 4) * K, false);
        circle(x, y, ringScale * b * K, true);
    }
    circle(x, y, K * b, false);
    if (holeScale > 0) circle(x, y, K * b * holeScale, true);
}

void nuv04::drawCircle(int first) {
    forEachMember(first, [this](int i, int s) {
        // The ring's inner disc keeps the member's colour for what follows; a hole does not.
        forEachDisc(i, s, [this](float x, float y, float r, bool inColour4) {
            const bool ringInner = inColour4 && ringScale > 0;
            if (ringInner) {
                ofPushStyle();
                ofSetHexColor(gl->color4);
            } else if (inColour4) {
                ofSetHexColor(gl->color4);
            }
            if (cover.nextShows()) fillDisc(x, y, r);
            if (ringInner) ofPopStyle();
        });
    });
}

void nuv04::fillDisc(float x, float y, float r) {
    auto& renderer = ofGetCurrentRenderer();
    if (!renderer->usesGL() || renderer->getFillMode() != OF_FILLED) {
        ofCircle(x, y, r);
        return;
    }
    if (disc.getNumIndices() == 0) {
        disc.setMode(OF_PRIMITIVE_TRIANGLES);
        disc.addIndices(halvedArcs(DISC_RESOLUTION));
    }
    disc.getVertices() = ofEllipsePoints(x, y, 0, r * 2, r * 2, DISC_RESOLUTION);
    disc.draw();
}
