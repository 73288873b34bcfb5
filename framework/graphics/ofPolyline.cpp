// Polylines: straight, Catmull-Rom and cubic Bezier segments, sampled the way the framework always
// has (each curve segment yields `resolution` samples from t = 0 to t = 1 inclusive).
#include "ofPolyline.h"

#include "ofGraphics.h"

// Appends straight and sampled curve points to one list, with curveVertices holding the control
// points still waiting for a segment; straight and Bezier additions empty that queue, so a spline
// never runs across them.
void ofPolyline::clear() {
    points.clear();
    curveVertices.clear();
    closed = false;
}

void ofPolyline::addVertex(const ofVec3f& p) {
    curveVertices.clear();
    points.push_back(p);
}

void ofPolyline::addVertices(const std::vector<ofVec3f>& verts) {
    curveVertices.clear();
    points.insert(points.end(), verts.begin(), verts.end());
}

void ofPolyline::curveTo(const ofVec3f& to, int resolution) {
    curveVertices.push_back(to);
    if (curveVertices.size() < 4) return;
    // At least two samples, because t divides by resolution - 1.
    if (resolution < 2) resolution = 2;
    const ofVec3f p0 = curveVertices[0], p1 = curveVertices[1], p2 = curveVertices[2], p3 = curveVertices[3];
    for (int i = 0; i < resolution; ++i) {
        const float t = float(i) / float(resolution - 1);
        const float t2 = t * t, t3 = t2 * t;
        // Yields a1 at t = 0 and a2 at t = 1; values 0, 10, 20, 30 give 15 at t = 0.5.
        auto f = [&](float a0, float a1, float a2, float a3) {
            return 0.5f * ((2.0f * a1) + (-a0 + a2) * t + (2.0f * a0 - 5.0f * a1 + 4.0f * a2 - a3) * t2 +
                           (-a0 + 3.0f * a1 - 3.0f * a2 + a3) * t3);
        };
        points.emplace_back(f(p0.x, p1.x, p2.x, p3.x), f(p0.y, p1.y, p2.y, p3.y), f(p0.z, p1.z, p2.z, p3.z));
    }
    // Keeps three points, so the next one completes another segment.
    curveVertices.pop_front();
}

void ofPolyline::bezierTo(const ofVec3f& cp1, const ofVec3f& cp2, const ofVec3f& to, int resolution) {
    curveVertices.clear();
    if (points.empty()) return;
    if (resolution < 2) resolution = 2;
    // A copy, since push_back may reallocate points.
    const ofVec3f p0 = points.back();
    for (int i = 0; i < resolution; ++i) {
        const float t = float(i) / float(resolution - 1);
        const float u = 1.0f - t;
        // The weights sum to 1; at t = 0.5 they are 0.125, 0.375, 0.375, 0.125.
        const float b0 = u * u * u, b1 = 3 * u * u * t, b2 = 3 * u * t * t, b3 = t * t * t;
        points.push_back(p0 * b0 + cp1 * b1 + cp2 * b2 + to * b3);
    }
}

void ofPolyline::draw() const {
    if (points.empty()) return;
    ofGetCurrentRenderer()->draw(*this);
}
