// Geometry both renderers share: shape outlines, tessellation of contours and the background
// gradient mesh. Pure functions, no GL context needed.
#pragma once

#include "ofColor.h"
#include "ofConstants.h"
#include "ofMesh.h"
#include "ofVec3f.h"
#include "ofVec4f.h"

#include <cstddef>
#include <vector>

// The four corners (x, y), (x + w, y), (x + w, y + h), (x, y + h).
std::vector<ofVec3f> ofRectanglePoints(float x, float y, float z, float w, float h);
// `resolution` points around the centre, the first on the positive x axis, counter-clockwise in
// y-up terms.
std::vector<ofVec3f> ofEllipsePoints(float x, float y, float z, float width, float height, int resolution);

// The unit circle ofEllipsePoints samples: cos and sin of 2*pi*i/resolution in double, computed once
// per resolution (at least 3) and thread. Use the table before the next call on the same thread:
// past the first 64 resolutions it is a scratch table refilled each time.
struct ofUnitCircle {
    std::vector<double> cos, sin;
    // Point i of the ellipse of that size around (x, y, z).
    ofVec3f point(size_t i, float x, float y, float z, float width, float height) const {
        return ofVec3f(x + float(cos[i] * width * 0.5), y + float(sin[i] * height * 0.5), z);
    }
};
const ofUnitCircle& ofGetUnitCircle(int resolution);
// Triangles, as index triples, covering a convex outline of `corners` corners (0, 1, ... in order)
// with its winding: a middle triangle, then each arc halved, so that no corner carries more than
// about 2 log2(corners) of them, where a fan from corner 0 puts every triangle on it.
std::vector<unsigned> ofEvenSplitIndices(size_t corners);
// Triangles, as index triples into a convex outline, filling the part of it that lies in the view:
// `clip` holds the outline's corners in clip coordinates (x, y, z, w with w > 0) in drawing order,
// and a corner counts as beyond a side of the view when it lies past it by more than `marginX` or
// `marginY` (in normalised device units). Corners whose ear lies wholly beyond one side are left
// out, and an outline wholly beyond one side gives no triangle. The rest is split into triangles
// that keep the outline's winding and are as even as the corners allow, which a rasteriser fills
// with fewer partly covered blocks than a fan of slivers from one corner. What remains uses the
// outline's own corners, so every pixel in the view is covered by exactly the same edges.
std::vector<unsigned> ofConvexFillIndices(const std::vector<ofVec4f>& clip, float marginX, float marginY);
// Triangles (three vertices each) covering the area the contours enclose under the winding rule;
// intersections create new vertices, so self-intersecting outlines keep their area. The last few
// outlines are remembered per thread: one drawn again unchanged (a shape repeated under other
// transforms) is answered from memory with the very triangles GLU gave it.
std::vector<ofVec3f> ofTessellate(const std::vector<std::vector<ofVec3f>>& contours,
                                  ofPolyWindingMode winding);
// A mesh covering (0, 0)..(w, h), top-left origin: linear from `start` at the top to `end` at the
// bottom, circular from `start` at the centre to `end` at the corners, bar with `start` along the
// horizontal middle.
ofMesh ofGradientMesh(float w, float h, const ofColor& start, const ofColor& end, ofGradientMode mode);
// The vertices in drawing order: through the index list when there is one.
std::vector<ofVec3f> ofExpandedVertices(const ofMesh& mesh);
