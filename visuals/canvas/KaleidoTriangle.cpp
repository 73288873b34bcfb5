// The kaleidoscope presets' shared pieces: throwing a triangle record, clearing and covering the
// echo canvas, one turned triangle, and the four mirrored copies of the canvas. Leans on Global's
// echo canvas and the framework's circles and frame buffers.
#include "KaleidoTriangle.h"

#include "Global.h"
#include "canvasCommon.h"
#include "ofAppRunner.h"
#include "ofGraphics.h"
#include "ofMath.h"
#include "waveCommon.h"

#include <algorithm>

namespace kaleido {

void throwTriangle(KaleidoTriangle& t, int w, int h, throwKind kind) {
    const bool large = kind == throwKind::large;
    t.x = canvas::truncInt(ofRandom(0, w));
    t.y = canvas::truncInt(ofRandom(0, h));
    t.z = canvas::truncInt(ofRandom(-200, 200));
    t.tilt = canvas::truncInt(large ? ofRandom(0, 10) : ofRandom(0, 360));
    t.tiltStep = canvas::truncInt(large ? ofRandom(1, 40) : ofRandom(1, 4));
    t.size = canvas::truncInt(large ? ofRandom(200, 320) : ofRandom(20, 420));
    t.targetX = t.x / 2;
    t.targetY = t.y / 2;
    t.targetSize = t.size;
}

void moveTriangle(KaleidoTriangle& t, int mod, int w, int h, throwKind kind) {
    // Where x and y are pulled (toward the targets, toward the canvas's bottom-right corner by a
    // tenth or a quarter of the way, or to a quarter of position plus target) and how size moves.
    enum pull { toTarget, cornerTenth, cornerQuarter, quarterSum };
    enum sizing { settle, grow, shrink };
    struct rule {
        pull x, y;
        sizing size;
    };
    static const rule rules[9] = {
        {toTarget, toTarget, settle},           {toTarget, toTarget, settle},
        {cornerTenth, cornerTenth, settle},     {cornerTenth, toTarget, settle},
        {toTarget, cornerTenth, settle},        {quarterSum, quarterSum, grow},
        {cornerQuarter, cornerQuarter, shrink}, {cornerTenth, toTarget, grow},
        {toTarget, cornerTenth, shrink},
    };
    const rule& r = rules[mod >= 2 && mod <= 8 ? mod : 1];
    auto move = [](int v, int target, int corner, pull how) {
        switch (how) {
        case cornerTenth:
            return v + (corner - v) / 10;
        case cornerQuarter:
            return v + (corner - v) / 4;
        case quarterSum:
            return (v + target) / 4;
        default:
            return (3 * v + target) / 4;
        }
    };
    const bool large = kind == throwKind::large;
    const int s = t.size, ts = t.targetSize;
    t.x = move(t.x, t.targetX, w, r.x);
    t.y = move(t.y, t.targetY, h, r.y);
    if (r.size == grow)
        t.size = large ? (3 * s + 4 * ts) / 4 : 3 * (s + ts) / 4;
    else if (r.size == shrink && large)
        t.size = std::max(canvas::truncInt((3.0 * s + 0.5 * ts) * 0.25), 10);
    else
        t.size = (3 * s + ts) / 4;
}

void throwAll(KaleidoTriangle* t, int count, int w, int h, throwKind kind) {
    for (int i = 0; i < count; ++i)
        throwTriangle(t[i], w, h, kind);
}

void driftStep(KaleidoTriangle* t, int count, int mod, int w, int h, throwKind kind, bool breaker, int banger,
               int& spin) {
    for (int i = 0; i < count; ++i)
        moveTriangle(t[i], mod, w, h, kind);
    spin += 1;
    // The large triangles' tilts are in tenths of a degree.
    const int unitsPerTurn = kind == throwKind::large ? 10 : 1;
    for (int i = 0; i < count; ++i)
        t[i].tilt = wrapTilt(t[i].tilt + t[i].tiltStep, unitsPerTurn);
    if (banger == 100 && !breaker) spin -= 10;
    if (spin >= 361) spin = 0;
}

void resizeCanvas(Global& g, int& halfWidth, int& halfHeight) {
    halfWidth = ofGetWidth() / 2;
    halfHeight = ofGetHeight() / 2;
    canvas::clearEcho(g);
}

void coverCanvas(int colour4, int alpha, int w, int h) {
    ofFill();
    canvas::setHexColorAlpha(colour4, alpha);
    ofRect(0, 0, w, h);
}

void drawTriangle(const KaleidoTriangle& t, float tiltDegrees, int spin, int colour, float r, bool outline,
                  int lineWidth, int resolution) {
    ofSetHexColor(colour);
    ofPushMatrix();
    ofTranslate(t.x, t.y, t.z);
    ofRotateX(tiltDegrees);
    ofRotateZ(spin - 100);
    if (outline) {
        ofNoFill();
        if (lineWidth > 0) ofSetLineWidth(lineWidth);
    }
    if (resolution < 3)
        ofLine(r, 0, -r, 0);
    else
        ofCircle(0, 0, r);
    ofPopMatrix();
}

void showMirrored(Global& g, int w, int h) {
    ofFbo& canvasFbo = g.echoFbo;
    canvasFbo.draw(0, 0);
    canvasFbo.draw(0, 2 * h, w, -h);
    canvasFbo.draw(2 * w, 0, -w, h);
    canvasFbo.draw(2 * w, 2 * h, -w, -h);
}

int wrapTilt(int tilt, int unitsPerTurn) {
    return tilt % (360 * unitsPerTurn);
}

} // namespace kaleido
