// Geometry both renderers share: shape outlines, tessellation of contours and the background
// gradient mesh. Pure functions, no GL context needed.
#pragma once

#include "ofColor.h"
#include "ofConstants.h"
#include "ofMesh.h"
#include "ofVec3f.h"

#include <vector>

// The four corners (x, y), (x + w, y), (x + w, y + h), (x, y + h).
std::vector<ofVec3f> ofRectanglePoints(float x, float y, float z, float w, float h);
// `resolution` points around the centre, the first on the positive x axis, counter-clockwise in
// y-up terms.
std::vector<ofVec3f> ofEllipsePoints(float x, float y, float z, float width, float height, int resolution);
// Triangles (three vertices each) covering the area the contours enclose under the winding rule;
// intersections create new vertices, so self-intersecting outlines keep their area.
std::vector<ofVec3f> ofTessellate(const std::vector<std::vector<ofVec3f>>& contours,
                                  ofPolyWindingMode winding);
// A mesh covering (0, 0)..(w, h), top-left origin: linear from `start` at the top to `end` at the
// bottom, circular from `start` at the centre to `end` at the corners, bar with `start` along the
// horizontal middle.
ofMesh ofGradientMesh(float w, float h, const ofColor& start, const ofColor& end, ofGradientMode mode);
// The vertices in drawing order: through the index list when there is one.
std::vector<ofVec3f> ofExpandedVertices(const ofMesh& mesh);
