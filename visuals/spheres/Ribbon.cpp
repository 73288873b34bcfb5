// Ribbon trails: control points, quadratic curves between their midpoints, segments sampled at the
// head and worn at the tail, and the triangle strip that draws them. Leans on the framework's
// vectors, colours, meshes and ofRandom; touches no shared state.
#include "Ribbon.h"

#include "ofMath.h"

#include <cstddef>

ofVec3f RibbonCurve::pointAt(float t) const {
    const float u = 1 - t;
    return start * (u * u) + control * (2 * t * u) + end * (t * t);
}

ofVec3f RibbonCurve::tangentAt(float t) const {
    return (start - control * 2 + end) * t - start + control;
}

void RibbonCurve::addSegment() {
    const int k = step;
    step = k + 1;
    if (float(k + 1) > resolution) return;
    const float t = float(k) / resolution;
    RibbonSegment s;
    s.point = pointAt(t);
    const ofVec3f T = tangentAt(t);
    // The z offset repeats the y offset's -T.x.
    s.edgePoint = s.point + ofVec3f(T.y, -T.x, -T.x) * width;
    segments.push_back(s);
}

Ribbon::Ribbon() : points(3, ofVec3f(0, 0, 0)) {}

void Ribbon::update(const ofVec3f& target, float spread) {
    if (!curves.empty()) {
        curves.back().addSegment();
        // The oldest curve waits to be dropped with one segment, never none.
        if (int(curves.size()) >= maxCurves && curves.front().segments.size() >= 2)
            curves.front().segments.pop_front();
        updateCount += 1;
        if (updateCount <= segmentsPerCurve) return;
    }
    AddRibbonCurve(target, spread);
}

void Ribbon::AddRibbonCurve(const ofVec3f& target, float spread) {
    // Three draws in x, y, z order.
    const float dx = ofRandom(-spread, spread);
    const float dy = ofRandom(-spread, spread);
    const float dz = ofRandom(-spread, spread);
    points.push_back(target + ofVec3f(dx, dy, dz));
    if (points.size() > 3) points.erase(points.begin(), points.end() - 3);
    const ofVec3f& a = points[0];
    const ofVec3f& b = points[1];
    const ofVec3f& c = points[2];
    RibbonCurve curve;
    curve.start = (a + b) * 0.5f;
    curve.end = (c + b) * 0.5f;
    curve.control = b;
    curve.width = 0.03f;
    curve.resolution = float(segmentsPerCurve);
    curves.push_back(std::move(curve));
    if (int(curves.size()) > maxCurves) curves.pop_front();
    updateCount = 0;
}

void Ribbon::buildMesh(ofMesh& m) const {
    m.clear();
    m.setMode(OF_PRIMITIVE_TRIANGLES);
    const ofFloatColor c(color.r / 255.0f, color.g / 255.0f, color.b / 255.0f, color.a / 255.0f);
    ofIndexType i = 0;
    for (const RibbonCurve& curve : curves) {
        for (const RibbonSegment& s : curve.segments) {
            m.addVertex(s.point);
            m.addColor(c);
            m.addVertex(s.edgePoint);
            m.addColor(c);
            if (i > 0) {
                m.addTriangle(i - 2, i - 1, i);
                m.addTriangle(i - 1, i + 1, i);
            }
            i += 2;
        }
    }
}

void Ribbon::draw() const {
    buildMesh(mesh);
    mesh.drawFaces();
}
