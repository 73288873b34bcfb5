// The tunnel presets' shared frame: the lit drawing frame, light 0 (set through the renderer's light
// hooks, the program keeps no light object for it), ambient grey, the colour cycle and the motion
// rows. Leans on Global, the framework's renderer, lighting and maths.
#include "tunnelFrame.h"

#include "Global.h"
#include "ofGraphics.h"
#include "ofLight.h"
#include "ofMath.h"

#include <algorithm>
#include <cmath>

namespace tunnels {

litFrame::pushes::pushes() {
    ofPushMatrix();
    ofPushStyle();
    ofPushView();
}

// Runs after the scoped switches are undone, because members are destroyed in reverse order of
// declaration and `saved` is declared first.
litFrame::pushes::~pushes() {
    ofPopView();
    ofPopStyle();
    ofPopMatrix();
    // Has to follow ofPopStyle, which brings back the colour saved at the push and would overwrite
    // the white.
    ofSetColor(255, 255, 255, 255);
}

void setUpLight0(float dx, float dy, float dz, float diffuse) {
    auto& r = ofGetCurrentRenderer();
    r->setSmoothLighting(true);
    // The w of 0 makes the light directional. Fixed-function GL transforms the position by the
    // modelview matrix current at this call, so the matrix in force here decides where the light
    // points.
    r->setLightPosition(0, ofVec4f(dx, dy, dz, 0));
    r->setLightDiffuseColor(0, ofFloatColor(diffuse, diffuse, diffuse, 1));
    r->enableLight(0, true);
}

void setLight0Diffuse(float level) {
    ofGetCurrentRenderer()->setLightDiffuseColor(0, ofFloatColor(level, level, level, 1));
}

void switchOffLight0() {
    ofGetCurrentRenderer()->enableLight(0, false);
}

void setAmbientGrey(double v) {
    // Truncated first, then clamped: 254.9 gives 254, and 300 gives 255.
    const int grey = std::clamp(truncInt(v), 0, 255);
    ofSetGlobalAmbientColor(ofColor(grey, grey, grey, 255));
}

// e must not be negative, since % keeps its sign and the index would fall before the table.
int cycleBand(int e) {
    static const int bands[3] = {1, 2, 0};
    return bands[e % 3];
}

int cycleColor(const Global& g, int e, bool breaking) {
    const int colours[3] = {g.color2, g.color3, g.color1};
    const int hex = colours[e % 3];
    if (!breaking) return hex;
    // The packed number is scaled as a whole, not per channel, so a channel's remainder carries
    // into the one below: 0xFF0000 at 0.5 becomes 0x7F8000, which has green in it.
    return truncInt(float(hex) * g.beatEnvelope[size_t(cycleBand(e))]);
}

namespace {

// Row 7's swing: the cosine times `amount` mapped from 0..15 onto -15..15, unclamped.
float swing(float amount, float t) {
    // The map works out to 2 * in - 15, so the swing centres on -15 rather than 0: amount 15 runs
    // from -45 to 15, amount 1.5 only from -18 to -12.
    return ofMap(std::cos(0.9f * t) * amount, 0, 15, -15, 15);
}

// Each row lists its angles in the field order of turn: z, x, y. Angles proportional to z differ
// with depth and so twist the tunnel, while those using z + 1000 vanish at z = -1000.
turn ringRows(int mod, float z, float t, bool hexa) {
    switch (mod) {
    case 1:
        return {z * std::cos(0.8f * t), 0, 0};
    case 2:
        return {0.25f * z * std::cos(0.8f * t), 10 * std::sin(0.9f * t), 0};
    case 3: {
        // At z = 0 and t = 0 this tilts the hexagon by 100 degrees and the ring by 25.
        const float x = hexa ? (z + 1000) * std::cos(0.3f * t) / 10 : (z + 1000) * std::cos(0.3f * t) / 40;
        return {z * std::cos((hexa ? 0.9f : 0.6f) * t) / 30, x, x};
    }
    case 4:
        return {0.25f * z * std::cos(0.3f * t), 12.5f * std::sin(0.1f * t), 25};
    case 5:
        return {z * std::cos(0.3f * t), 12.5f * std::sin(0.1f * t), -25};
    case 6:
        return {0, (z + 1000) * std::cos(0.6f * t) / 30, (z + 1000) * std::cos(0.9f * t) / 20};
    case 7:
        return {z * std::cos(0.1f * t) / 3, 0, swing(15, t)};
    default:
        return hexa ? turn{0, 0, 0} : turn{0, 30, 0};
    }
}

turn axisRows(int mod, float z, float t) {
    switch (mod) {
    case 1:
        return {z * std::cos(0.1f * t) / 10, 0, 0};
    case 2:
        return {z * std::cos(0.1f * t) / 10, 10 * std::sin(0.4f * t), 0};
    case 3: {
        const float x = (z + 1000) * std::cos(0.1f * t) / 100;
        return {z * std::cos(0.3f * t) / 30, x, x};
    }
    case 4:
        return {z * std::cos(0.3f * t) / 10, 5 * std::sin(0.1f * t), 25};
    case 5:
        return {z * std::cos(0.3f * t) / 10, 5 * std::sin(0.1f * t), -25};
    case 6:
        return {0, (z + 1000) * std::cos(0.2f * t) / 30, (z + 1000) * std::cos(0.3f * t) / 20};
    case 7:
        return {z * std::cos(0.1f * t) / 30, 0, swing(1.5f, t)};
    default:
        return {0, 0, 0};
    }
}

// The scattered rows; the cage's rows have the same shapes at other rates.
struct rates {
    // fast drives rows 1, 3, 4 and 5, slow rows 2 and 7, side the x tilt of rows 4 and 5, and last
    // the default row. Rates written out in the rows are common to both tables.
    float fast, slow, side, sixX, sixY, last;
};

turn scatteredRows(int mod, float z, float t, const rates& r) {
    const float fast = r.fast, slow = r.slow, side = r.side;
    switch (mod) {
    case 1:
        return {z * std::cos(fast * t) / 10, 0, 0};
    case 2:
        return {z * std::cos(slow * t) / 10, 10 * std::sin(0.8f * t), 0};
    case 3: {
        const float x = (z + 1000) * std::cos(0.1f * t) / 100;
        return {z * std::cos(fast * t) / 30, x, x};
    }
    case 4:
        return {z * std::cos(fast * t) / 10, 5 * std::sin(side * t), 25};
    case 5:
        return {z * std::cos(fast * t) / 10, 5 * std::sin(side * t), -25};
    case 6:
        return {0, (z + 1000) * std::cos(r.sixX * t) / 30, (z + 1000) * std::cos(r.sixY * t) / 20};
    case 7:
        return {z * std::cos(slow * t) / 30, 0, swing(1.5f, t)};
    default:
        return {z * std::cos(r.last * t) / 30, 30, 0};
    }
}

} // namespace

turn motion(motionTable table, int mod, float z, float t) {
    switch (table) {
    case motionTable::ringAxis:
        return ringRows(mod, z, t, false);
    case motionTable::hexaAxis:
        return ringRows(mod, z, t, true);
    case motionTable::axis:
        return axisRows(mod, z, t);
    case motionTable::scattered:
        // The braces fill rates by position, so reordering its fields would silently change the
        // motion.
        return scatteredRows(mod, z, t, {0.3f, 0.1f, 0.1f, 0.2f, 0.3f, 0.2f});
    case motionTable::ringCage:
        return scatteredRows(mod, z, t, {0.9f, 0.3f, 0.3f, 0.3f, 0.9f, 0.4f});
    }
    return {};
}

void rotateIn(const turn& r) {
    ofRotateZ(r.z);
    ofRotateX(r.x);
    ofRotateY(r.y);
}

// Rotations do not commute, so undoing rotateIn takes the same r, negated and in reverse order,
// with any matrix change made in between already undone.
void rotateOut(const turn& r) {
    ofRotateY(-r.y);
    ofRotateX(-r.x);
    ofRotateZ(-r.z);
}

} // namespace tunnels
