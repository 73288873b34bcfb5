// discBatch: one indexed triangle mesh for a frame's discs. Leans on the framework's ellipse outline
// (the vertices ofCircle draws) and its mesh drawing with per-vertex colours; the fan of each outline
// becomes the same triangles in the same order, so overlapping and translucent discs blend alike.
#include "discBatch.h"

#include "ofGraphics.h"
#include "ofBaseRenderer.h"
#include "ofShapeGeometry.h"

#include <GL/glew.h>

void discBatch::begin(int res) {
    resolution = res < 3 ? 3 : res;
    discs = 0;
    // Clearing keeps the capacity, so a frame's discs reuse the storage of the frame before.
    mesh.getVertices().clear();
    mesh.getColors().clear();
    mesh.getIndices().clear();
    mesh.setMode(OF_PRIMITIVE_TRIANGLES);
}

void discBatch::add(float x, float y, float radius, int hex, int alpha) {
    ofFloatColor c(float((hex >> 16) & 0xff) / 255.0f, float((hex >> 8) & 0xff) / 255.0f,
                   float(hex & 0xff) / 255.0f);
    // Alpha unclamped, as ofSetColor hands it to GL (a beat interval above 255 ms draws opaque there).
    c.a = float(alpha) / 255.0f;
    const ofIndexType first = ofIndexType(mesh.getNumVertices());
    // The framework's circle of radius r is the ellipse of width and height r * 2.
    for (const ofVec3f& v : ofEllipsePoints(x, y, 0, radius * 2, radius * 2, resolution)) {
        mesh.addVertex(v);
        mesh.addColor(c);
    }
    for (int i = 1; i + 1 < resolution; ++i) {
        mesh.addIndex(first);
        mesh.addIndex(first + ofIndexType(i));
        mesh.addIndex(first + ofIndexType(i + 1));
    }
    ++discs;
    lastHex = hex;
    lastAlpha = alpha;
}

void discBatch::draw() {
    if (discs == 0) return;
    mesh.draw();
    ofSetColor((lastHex >> 16) & 0xff, (lastHex >> 8) & 0xff, lastHex & 0xff, lastAlpha);
}
