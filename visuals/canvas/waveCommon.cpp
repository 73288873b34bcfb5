// Shared helpers of the blob, wave, solar, kaleidoscope and line presets: band smoothing, the
// sampled Bezier wave and the echo canvas guard. Leans on the framework's polyline and the current
// renderer's style.
#include "waveCommon.h"

#include "Global.h"
#include "canvasCommon.h"
#include "ofGraphics.h"
#include "ofMath.h"
#include "ofMesh.h"
#include "ofPolyline.h"
#include "ofShapeGeometry.h"

#include <cmath>

namespace canvas {

int smoothLevel(int level, double gain, float eq) {
    // Nine tenths of the old level stay, and the cut to a whole number makes it settle unevenly:
    // with gain * eq steady at 100 it climbs from 0 no higher than 91, but falls from above to
    // 100. In silence a level of 1 becomes 0.
    return truncInt((9.0 * level + gain * double(eq)) * 0.1);
}

void smoothBands(int level[3], double g0, double g1, double g2, const std::array<float, 3>& eq) {
    level[0] = smoothLevel(level[0], g0, eq[0]);
    level[1] = smoothLevel(level[1], g1, eq[1]);
    level[2] = smoothLevel(level[2], g2, eq[2]);
}

std::vector<ofVec3f> sampleWave(const ofVec3f& start, const ofVec3f& cp1, const ofVec3f& cp2,
                                const ofVec3f& end) {
    ofPolyline line;
    line.addVertex(start);
    line.bezierTo(cp1, cp2, end, WAVE_SAMPLES - 1);
    return line.getVertices();
}

void blobOutline(float S, float a, float p) {
    ofBeginShape();
    ofVertex(S, 0);
    // In each segment only the second control point moves with p (in radians); the knots stay
    // fixed, so the outline wobbles between them.
    ofBezierVertex(S, 0.75f * S, 0.75f * S + a * std::cos(p + 10), S + a * std::sin(p + 10), 0, S);
    ofBezierVertex(-0.75f * S, S, -0.9f * S + a * std::cos(p + 40), 0.75f * S + a * std::sin(p + 40), -S, 0);
    ofBezierVertex(-S, -0.75f * S, -0.75f * S + a * std::cos(p + 30), -S + a * std::sin(p + 30), 0, -S);
    // The last segment reuses the angle of the second one.
    ofBezierVertex(0.75f * S, -S, S + a * std::cos(p + 40), -0.75f * S + a * std::sin(p + 40), S, 0);
    ofEndShape(false);
}

int drawScaledBlob(int x, int y, int size, int par2, float wobblePhase, double extraTurn) {
    ofPushMatrix();
    // For size 100 and par2 = 0, S is 104, wobble is 10 and the turn is 41.6 degrees plus
    // extraTurn.
    const int S = truncInt(size * (par2 * 0.01 + 1.04));
    const int wobble = truncInt(0.1 * S);
    ofFill();
    ofTranslate(x, y, 0);
    ofRotate(0.4 * S + extraTurn);
    blobOutline(float(S), float(wobble), wobblePhase);
    blobOutline(float(S), float(wobble), wobblePhase);
    ofPopMatrix();
    return wobble;
}

void filledBand(float q, float hs, float hc, float base) {
    ofFill();
    ofBeginShape();
    ofVertex(-5 * q, 0);
    ofBezierVertex(-5 * q, 0, -2 * q, -hs, -q + hc, 0);
    ofBezierVertex(-q + hc, 0, 0, hs, q - hc, 0);
    ofBezierVertex(q - hc, 0, 2 * q, -hs, 4 * q, 0);
    ofVertex(4 * q, base);
    ofVertex(-5 * q, base);
    ofEndShape(false);
}

void solarBackground(int colour3, float centreAlpha, int colour4) {
    ofColor edge, centre;
    edge.setHex(colour4, 255);
    centre.setHex(colour3, centreAlpha);
    ofBackgroundGradient(centre, edge, OF_GRADIENT_CIRCULAR);
}

int solarResolution() {
    const int r = truncInt(ofRandom(3, 10));
    // The truncated draw is 3 to 9; 8 and 9 both become 32, about two draws in seven.
    return r <= 7 ? r : 32;
}

int solarAngle(int angle, int speed, int banger) {
    // The fraction is dropped at each step, so from a non-negative angle with speed 0 a banger of
    // 40 adds nothing while 50 adds one degree.
    return truncInt(double(angle) + speed + banger * 0.02);
}

void addDisc(ofMesh& mesh, float x, float y, float z, float r, int resolution) {
    const std::vector<ofVec3f> outline = ofEllipsePoints(x, y, z, r * 2, r * 2, resolution);
    // Read before the vertices are appended, so the indices point at this disc's own outline and
    // not at that of an earlier disc.
    const ofIndexType base = ofIndexType(mesh.getNumVertices());
    mesh.addVertices(outline);
    for (size_t i = 1; i + 1 < outline.size(); ++i) {
        mesh.addIndex(base);
        mesh.addIndex(base + ofIndexType(i));
        mesh.addIndex(base + ofIndexType(i + 1));
    }
}

void halfTurn() {
    // The turn is not undone here: after mirrored it stays until the caller restores its matrix.
    ofRotate(180);
}

bool echoReady(const Global& g) {
    return g.echoFbo.isAllocated();
}

void clearEcho(Global& g) {
    if (!echoReady(g)) return;
    g.echoFbo.begin(true);
    // ofClear wipes whichever target is bound, so it has to stay between begin and end.
    ofClear(255, 255, 255, 0);
    g.echoFbo.end();
}

} // namespace canvas
