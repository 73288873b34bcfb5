// The circle sphere presets: tilted filled circles scattered around two spheres, re-scattered with
// a new centre, turn and base radii at every preset mod change, drawn spinning with depth testing
// in three band-driven colour groups. Leans on Global, the framework's random numbers, circles and
// fog, and the family's shared helpers.
#include "circleSpherePresets.h"

#include "Global.h"
#include "noiseMeshCommon.h"
#include "ofAppRunner.h"
#include "ofFog.h"
#include "ofGLStateScopes.h"
#include "ofGraphics.h"
#include "ofMath.h"
#include "ofUtils.h"

#include <algorithm>
#include <optional>

namespace {

// One point around `radius`: a random direction scaled to it, then jittered per coordinate.
ofVec3f scatterPoint(float radius, float jitter) {
    // Each draw is a statement of its own because the evaluation order of function arguments is
    // unspecified; inside the constructor call, the same random sequence could land on different
    // axes.
    const float x = ofRandom(-1, 1);
    const float y = ofRandom(-1, 1);
    const float z = ofRandom(-1, 1);
    const ofVec3f p = ofVec3f(x, y, z).getNormalized() * radius;
    const float dx = ofRandom(-jitter, jitter);
    const float dy = ofRandom(-jitter, jitter);
    const float dz = ofRandom(-jitter, jitter);
    return p + ofVec3f(dx, dy, dz);
}

// Alpha truncated toward zero and never below 0 (GL would subtract with a negative one).
int soundAlpha(double a) {
    // 149.9 becomes 149 and -10 becomes 0; there is no upper cap here.
    return std::max(0, spheres::truncInt(a));
}

} // namespace

// Sizes all four per-circle arrays to store(), the bound that update() and draw() clamp their
// counts to. The base radii are not set here; they come from the mod change branch of update().
void circleSpherePreset::init() {
    spheres::publishIdentity(*this, variant == CIRC01 ? "CIRC01" : "CIRC02");
    if (variant == CIRC01) ofSetCircleResolution(24);
    const int n = store();
    circleCount = n;
    points1.assign(size_t(n), ofVec3f());
    points2.assign(size_t(n), ofVec3f());
    tilt.assign(size_t(n), 0.0f);
    brightness.assign(size_t(n), 0.0f);
    for (int i = 0; i < n; ++i) {
        const float x = ofRandom(-1, 1);
        const float y = ofRandom(-1, 1);
        const float z = ofRandom(-1, 1);
        const ofVec3f p = ofVec3f(x, y, z).getNormalized() * 250;
        // Both sets start from the same point, each with its own jitter of up to 25 per axis, so
        // circle i of one set begins close to circle i of the other. A mod change scatters the two
        // sets independently.
        for (ofVec3f* q : {&points1[size_t(i)], &points2[size_t(i)]}) {
            const float dx = ofRandom(-25, 25);
            const float dy = ofRandom(-25, 25);
            const float dz = ofRandom(-25, 25);
            *q = p + ofVec3f(dx, dy, dz);
        }
        tilt[size_t(i)] = ofRandom(180);
    }
    for (float& b : brightness)
        b = ofRandom(0.3f, 1.0f);
    zAngle = 0;
    posY = int(ofRandom(float(ofGetHeight())));
    posX = int(ofRandom(float(ofGetWidth())));
}

void circleSpherePreset::update() {
    if (spheres::takeOverMod(*this)) {
        const float w = float(ofGetWidth()), h = float(ofGetHeight());
        const bool one = variant == CIRC01;
        // circleCount still holds the value of the previous update (or of init) here, as it is
        // recomputed further down. Only that many points move; those past it keep their earlier
        // places and show them if par1 later raises the count.
        const int count = std::clamp(circleCount, 0, store());
        const float r1 = one ? ofRandom(300, w / 1.4f) : ofRandom(200, w / 1.2f);
        const float j1 = one ? ofRandom(40, 200) : ofRandom(40, 100);
        for (int i = 0; i < count; ++i)
            points1[size_t(i)] = scatterPoint(r1, j1);
        const float r2 = ofRandom(200, w);
        const float j2 = one ? ofRandom(40, 400) : ofRandom(40, 100);
        for (int i = 0; i < count; ++i)
            points2[size_t(i)] = scatterPoint(r2, j2);
        zAngle = int(ofRandom(one ? 180.0f : 230.0f));
        posY = int(ofRandom(one ? h : h / 1.8f));
        posX = int(ofRandom(one ? w : w / 1.6f));
        radius1 = int(ofRandom(10, 40));
        radius2 = int(one ? ofRandom(4, 40) : ofRandom(4, 80));
    }
    spheres::takeOverBreak(*this);
    // par1 = 10 gives 59 circles (59.8 truncated) for CIRC01 and 224 (224.8) for CIRC02. The clamp
    // keeps the count inside the arrays whatever par1 is.
    const double wanted = variant == CIRC01 ? gl->par1 * 0.48 + 55 : gl->par1 * 1.98 + 205;
    circleCount = std::clamp(spheres::truncInt(wanted), 0, store());
}

// Draws the indices from `from` up to but not including `to`. The same index picks the point, the
// tilt and the brightness, so `to` must not exceed the size of any of the three.
void circleSpherePreset::drawGroup(const std::vector<ofVec3f>& set, int from, int to, int hex, float radius,
                                   int alpha) const {
    const int r = (hex >> 16) & 0xFF, g = (hex >> 8) & 0xFF, b = hex & 0xFF;
    for (int i = std::max(from, 0); i < to; ++i) {
        const float f = brightness[size_t(i)];
        const float t = tilt[size_t(i)];
        const ofVec3f& p = set[size_t(i)];
        ofSetColor(int(r * f), int(g * f), int(b * f), alpha);
        // The turn applies to the circle's position as well as its plane, swinging it around the
        // cloud's centre at an unchanged distance. It is undone below in reverse order, in place
        // of a matrix push per circle; any other order would leak into the next circle.
        ofRotateX(t);
        ofRotateY(2 * t);
        ofCircle(p.x, p.y, p.z, radius);
        ofRotateY(-2 * t);
        ofRotateX(-t);
    }
}

void circleSpherePreset::draw() {
    const auto& eq = gl->eq;
    const auto& beat = gl->beatInterval;
    const bool brk = lastBreaker;
    // Bounded by the filled arrays too, so nothing is drawn before init() has sized them.
    const int count = std::clamp(circleCount, 0, std::min(store(), int(tilt.size())));

    ofFill();
    ofSetCircleResolution(variant == CIRC01 ? 24 : 4);
    ofScopedDepthTest depthTest(true, false);
    ofScopedBlendMode blend(OF_BLENDMODE_ALPHA, OF_BLENDMODE_DISABLED);
    ofPushMatrix();
    // Optional, so that the fog can be switched on for one variant only and still last to the end
    // of the function, past the circles.
    std::optional<ofScopedFog> fog;
    if (variant == CIRC02) {
        spheres::setLinearFog(200, 1600, gl->color4);
        fog.emplace(true, false);
    }
    ofTranslate(float(posX), float(posY), variant == CIRC01 ? 400.0f : 200.0f);
    // Turned about z first, so the spin that follows runs about an axis leaning by zAngle.
    ofRotate(float(zAngle));
    // Ten degrees a second at par2 = 0, twenty at par2 = 20. The factor multiplies the whole
    // elapsed time, so changing par2 shifts the angle at once as well as the speed.
    ofRotate(float((gl->par2 * 0.05 + 1) * (ofGetElapsedTimef() * 10.0)), 0, 1, 0);

    // Radius of a group: its base scaled by its band, and in break that times twice the band.
    auto radius = [&](int band, float k, int base) {
        // A level of 0.25 with k = 0.4 and base 20 gives 22, and in break 0.5 * 22 = 11. A silent
        // band leaves the base radius outside break but shrinks the circles to nothing in it.
        const float r = (eq[size_t(band)] * k + 1) * float(base);
        return brk ? eq[size_t(band)] * 2 * r : r;
    };
    // Outside break a level of 0.5 gives alpha 75. In break the beat value takes over, less the
    // offset: 40 with an offset of 50 ends at 0, not -10.
    auto alpha = [&](int band, int breakOffset) {
        return brk ? soundAlpha(double(beat[size_t(band)]) - breakOffset)
                   : soundAlpha(eq[size_t(band)] * 150.0);
    };
    drawGroup(points1, 0, count, gl->color1, radius(0, 0.4f, radius1), alpha(0, 50));
    // The second set is split between colours 2 and 3. With an odd count both halves are rounded
    // up and share the middle circle: 205 gives indices 0 to 102 here and 102 to 204 in the next
    // call.
    drawGroup(points2, 0, count - count / 2, gl->color2, radius(1, 0.2f, radius2), alpha(1, 0));
    drawGroup(points2, count / 2, count, gl->color3, radius(2, 0.2f, radius2), alpha(2, 0));
    ofPopMatrix();
}
