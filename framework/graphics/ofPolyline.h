// A line through points, with Catmull-Rom and cubic Bezier segments sampled into straight pieces.
#pragma once

#include "ofVec3f.h"

#include <deque>
#include <vector>

class ofPolyline {
public:
    ofPolyline() = default;
    explicit ofPolyline(const std::vector<ofVec3f>& verts) : points(verts) {}

    void clear();
    void addVertex(const ofVec3f& p);
    void addVertex(float x, float y, float z = 0) { addVertex(ofVec3f(x, y, z)); }
    void addVertices(const std::vector<ofVec3f>& verts);
    void lineTo(const ofVec3f& p) { addVertex(p); }
    void lineTo(float x, float y, float z = 0) { addVertex(ofVec3f(x, y, z)); }
    // Catmull-Rom: once four control points are known, each new one adds `resolution` samples at
    // t = i/(resolution-1) of the segment between the middle two.
    void curveTo(const ofVec3f& to, int resolution = 20);
    void curveTo(float x, float y, float z = 0, int resolution = 20) {
        curveTo(ofVec3f(x, y, z), resolution);
    }
    // Cubic Bezier from the last vertex: `resolution` samples at t = i/(resolution-1) (the first one
    // repeats the start point). Does nothing on an empty line.
    void bezierTo(const ofVec3f& cp1, const ofVec3f& cp2, const ofVec3f& to, int resolution = 20);
    void bezierTo(float cx1, float cy1, float cx2, float cy2, float x, float y, int resolution = 20) {
        bezierTo(ofVec3f(cx1, cy1), ofVec3f(cx2, cy2), ofVec3f(x, y), resolution);
    }

    void close() { closed = true; }
    void setClosed(bool c) { closed = c; }
    bool isClosed() const { return closed; }

    size_t size() const { return points.size(); }
    const ofVec3f& operator[](size_t i) const { return points[i]; }
    ofVec3f& operator[](size_t i) { return points[i]; }
    std::vector<ofVec3f>& getVertices() { return points; }
    const std::vector<ofVec3f>& getVertices() const { return points; }

    // Through the current renderer: a line strip, or a loop when closed.
    void draw() const;

private:
    std::vector<ofVec3f> points;
    std::deque<ofVec3f> curveVertices;
    bool closed = false;
};
