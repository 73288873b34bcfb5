// A coloured trail that follows a moving target through 3D space: control points jittered around the
// targets, a quadratic Bezier curve through every three consecutive points (from midpoint to
// midpoint, so consecutive curves meet), one segment sampled per update at the head and one worn
// away at the tail, drawn as one strip of triangles in a single colour.
#pragma once

#include "ofColor.h"
#include "ofMesh.h"
#include "ofVec3f.h"

#include <deque>
#include <vector>

// One sample of a curve: the curve point and the offset point that gives the strip its width.
struct RibbonSegment {
    ofVec3f point;
    ofVec3f edgePoint;
};

class RibbonCurve {
public:
    // B(t) = (1 - t)^2 start + 2t(1 - t) control + t^2 end.
    ofVec3f pointAt(float t) const;
    // Half the derivative of B at t.
    ofVec3f tangentAt(float t) const;
    // Samples the next segment, at t = step / resolution, until `resolution` segments were taken.
    void addSegment();

    int step = 0;
    ofVec3f start;
    ofVec3f end;
    ofVec3f control;
    float width = 0.03f;
    float resolution = 0; // segments of this curve, fixed when it is made
    std::deque<RibbonSegment> segments;
};

class Ribbon {
public:
    Ribbon();

    // One step of the trail toward `target`, control points jittered by up to `spread` per axis.
    void update(const ofVec3f& target, float spread);
    // Appends a control point near `target` and starts a new curve through the last three.
    void AddRibbonCurve(const ofVec3f& target, float spread);
    // Draws the trail in the current matrices; changes no state of its own.
    void draw() const;
    // The trail's mesh as draw() shows it: two vertices per segment, two triangles joining each
    // segment to the one before it, across curve boundaries.
    void buildMesh(ofMesh& mesh) const;

    // The newest curve (the one receiving segments); null while there is none.
    RibbonCurve* currentCurve() { return curves.empty() ? nullptr : &curves.back(); }

    std::deque<RibbonCurve> curves; // oldest first
    int updateCount = 0;
    // Only the last three control points are read again, so only they are kept.
    std::vector<ofVec3f> points;
    ofColor color{255, 255, 255, 255};
    int maxCurves = 10;
    int segmentsPerCurve = 45;

private:
    mutable ofMesh mesh; // reused between draws to keep its storage
};
