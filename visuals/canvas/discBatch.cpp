// discBatch: one indexed triangle mesh for a frame's discs. Leans on the framework's ellipse outline
// (the vertices ofCircle draws), its even split of a convex outline and its mesh drawing with
// per-vertex colours; each disc covers its pixels once, in the order of the discs, so overlapping and
// translucent discs blend alike, without the slivers of a fan that the rasteriser fills block by block.
#include "discBatch.h"

#include "ofGraphics.h"
#include "ofBaseRenderer.h"
#include "ofShapeGeometry.h"

#include <GL/glew.h>

void discBatch::begin(int res) {
    resolution = res < 3 ? 3 : res;
    if (split.size() != size_t(3 * (resolution - 2))) split = ofEvenSplitIndices(size_t(resolution));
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
    for (unsigned i : split)
        mesh.addIndex(first + ofIndexType(i));
    ++discs;
    lastHex = hex;
    lastAlpha = alpha;
}

void discBatch::draw() {
    if (discs == 0) return;
    // Every disc is one colour at all its corners: unlit, flat shading gives each pixel that same
    // colour and spares the rasteriser interpolating it.
    GLint shading = 0;
    const bool gl = ofGetCurrentRenderer()->usesGL() && !glIsEnabled(GL_LIGHTING);
    if (gl) glGetIntegerv(GL_SHADE_MODEL, &shading);
    const bool flat = gl && shading == GL_SMOOTH;
    if (flat) glShadeModel(GL_FLAT);
    mesh.draw();
    if (flat) glShadeModel(GL_SMOOTH);
    ofSetColor((lastHex >> 16) & 0xff, (lastHex >> 8) & 0xff, lastHex & 0xff, lastAlpha);
}
