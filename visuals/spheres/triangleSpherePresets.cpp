// The triangle sphere presets: random triangles scattered around spheres, re-scattered at every
// preset mod change, drawn spinning in three band-driven colour groups with depth testing. Leans on
// Global, the framework's random numbers, shapes and gradient, and the family's shared helpers.
#include "triangleSpherePresets.h"

#include "Global.h"
#include "noiseMeshCommon.h"
#include "ofAppRunner.h"
#include "ofFog.h"
#include "ofGLStateScopes.h"
#include "ofGraphics.h"
#include "ofMath.h"
#include "ofUtils.h"

#include <algorithm>
#include <cmath>

namespace {

const char* idOf(int variant) {
    static const char* const ids[] = {"MAS01", "MAS02", "MAS04", "MAS03"};
    return ids[variant];
}

// An alpha handed to GL: truncated toward zero, and never below 0 (a negative alpha would turn the
// blend into a subtraction); values above 255 pass as they are.
int soundAlpha(double a) {
    return std::max(0, spheres::truncInt(a));
}

} // namespace

int triangleSpherePreset::store() const {
    static const int sizes[] = {1000, 200, 100, 300};
    return sizes[variant];
}

void triangleSpherePreset::init() {
    spheres::publishIdentity(*this, idOf(variant));
    const int n = store();
    triangleCount = n;
    triangles1.assign(size_t(n) * 3, ofVec3f());
    triangles2.assign(size_t(n) * 3, ofVec3f());
    brightness.assign(size_t(n), 0.0f);
    for (int i = 0; i < n; ++i) {
        const ofVec3f centre = scatterCentre(250, false);
        scatterTriangle(triangles1, i, centre, 25);
        scatterTriangle(triangles2, i, centre, 25);
    }
    for (float& b : brightness)
        b = ofRandom(0.3f, 1.0f);
    zAngle = 0;
    if (variant == MAS03) {
        posY = int(ofRandom(float(ofGetHeight())));
        posX = int(ofRandom(float(ofGetWidth())));
    }
}

ofVec3f triangleSpherePreset::scatterCentre(float radius, bool rescatter) const {
    // Drawn one after the other: the order of the random numbers is part of the layout.
    const float x = ofRandom(-1, 1);
    float y;
    if (variant == MAS04)
        y = rescatter ? ofRandom(-0.1f, 0.1f) : ofRandom(-0.2f, 0.2f);
    else
        y = ofRandom(-1, 1);
    const float z = ofRandom(-1, 1);
    return ofVec3f(x, y, z).getNormalized() * radius;
}

void triangleSpherePreset::scatterTriangle(std::vector<ofVec3f>& set, int i, const ofVec3f& centre,
                                           float jitter) {
    for (int k = 0; k < 3; ++k) {
        const float dx = ofRandom(-jitter, jitter);
        const float dy = ofRandom(-jitter, jitter);
        const float dz = ofRandom(-jitter, jitter);
        set[size_t(3 * i + k)] = centre + ofVec3f(dx, dy, dz);
    }
}

void triangleSpherePreset::update() {
    if (spheres::takeOverMod(*this)) {
        const int w = ofGetWidth();
        const int count = std::clamp(triangleCount, 0, store());
        // Radius and jitter ranges of the two sets: {R1 min, R1 max, J1 min, J1 max, R2 ..., J2 ...}.
        struct Ranges {
            float r1a, r1b, j1a, j1b, r2a, r2b, j2a, j2b;
        };
        const Ranges table[] = {
            {100, float(w / 2), 10, 100, 100, float(w / 2), 10, 100},
            {100, float(w / 4), 20, 100, 200, float(w / 2), 40, 400},
            {300, float(w), 40, 200, 200, float(w), 40, 400},
            {300, float(w), 10, 100, 200, float(w), 10, 100},
        };
        const Ranges& r = table[variant];
        const float r1 = ofRandom(r.r1a, r.r1b);
        const float j1 = ofRandom(r.j1a, r.j1b);
        for (int i = 0; i < count; ++i)
            scatterTriangle(triangles1, i, scatterCentre(r1, true), j1);
        const float r2 = ofRandom(r.r2a, r.r2b);
        const float j2 = ofRandom(r.j2a, r.j2b);
        for (int i = 0; i < count; ++i)
            scatterTriangle(triangles2, i, scatterCentre(r2, true), j2);
        zAngle = int(ofRandom(180));
        if (variant == MAS03) {
            posY = int(ofRandom(float(ofGetHeight())));
            posX = int(ofRandom(float(ofGetWidth())));
        }
    }
    spheres::takeOverBreak(*this);

    static const double slope[] = {4.8, 0.98, 0.48, 1.4};
    static const double base[] = {505, 105, 55, 155};
    triangleCount = std::clamp(spheres::truncInt(gl->par1 * slope[variant] + base[variant]), 0, store());

    if (variant == MAS04 && gl->breaker) {
        const double next = zAngle + 1 + gl->banger * 0.1;
        // Every turn that uses zAngle is a multiple of it, so a whole number of 360s can be dropped
        // long before the int would overflow.
        zAngle = spheres::truncInt(std::abs(next) > 1e9 ? std::fmod(next, 360.0) : next);
    }
}

void triangleSpherePreset::drawGroup(const std::vector<ofVec3f>& set, int from, int to, int hex, float scale,
                                     int alpha, bool withBrightness) const {
    const int r = (hex >> 16) & 0xFF, g = (hex >> 8) & 0xFF, b = hex & 0xFF;
    for (int i = std::max(from, 0); i < to; ++i) {
        if (withBrightness) {
            const float f = brightness[size_t(i)];
            ofSetColor(int(r * f), int(g * f), int(b * f), alpha);
        } else {
            ofSetColor(r, g, b, alpha);
        }
        const size_t k = size_t(3 * i);
        ofTriangle(set[k] * scale, set[k + 1] * scale, set[k + 2] * scale);
    }
}

void triangleSpherePreset::draw() {
    const int w = ofGetWidth(), h = ofGetHeight();
    const auto& eq = gl->eq;
    const auto& beat = gl->beatInterval;
    const bool brk = lastBreaker;
    const int count = std::clamp(triangleCount, 0, std::min(store(), int(brightness.size())));

    ofFill();
    ofScopedDepthTest depthTest(true, false);
    ofScopedBlendMode blend(OF_BLENDMODE_ALPHA, OF_BLENDMODE_DISABLED);
    if (variant == MAS04) {
        // The fog settings stay for the presets that follow; this preset leaves fog itself off.
        ofFogSettings fog = ofGetFog();
        fog.mode = OF_FOG_LINEAR;
        fog.start = 400;
        fog.end = 2800;
        fog.color = spheres::rawFloatColor(gl->color4, 1);
        ofSetFog(fog);
    }
    if (variant == MAS01)
        ofBackgroundGradient(spheres::hexColor(gl->color3), spheres::hexColor(gl->color4),
                             OF_GRADIENT_CIRCULAR);

    ofPushMatrix();
    if (variant == MAS03)
        ofTranslate(float(posX), float(posY), 400);
    else
        ofTranslate(float(w / 2), float(h / 2), 0);
    ofRotate(float(zAngle));
    const float speed = variant == MAS04 ? 10.0f : float(gl->par2 * 0.5 + 10);
    ofRotate(speed * ofGetElapsedTimef(), 0, 1, 0);

    const int half = count / 2;
    const int halfUp = count - half; // ceil(count / 2)
    switch (variant) {
    case MAS01:
        drawGroup(triangles1, 0, count, gl->color1, eq[0] * 0.2f + 1, brk ? soundAlpha(beat[0]) : 255, !brk);
        drawGroup(triangles2, 0, halfUp, gl->color2, eq[1] * 0.4f + 1, brk ? soundAlpha(beat[1]) : 255, !brk);
        break;
    case MAS02:
    case MAS03: {
        const float k0 = variant == MAS02 ? 0.2f : 0.1f, k = variant == MAS02 ? 0.4f : 0.2f;
        const double a = variant == MAS02 ? 255 : 150;
        drawGroup(triangles1, 0, count, gl->color1, eq[0] * k0 + 1,
                  brk ? soundAlpha(beat[0]) : soundAlpha(eq[0] * a), true);
        drawGroup(triangles2, 0, halfUp, gl->color2, eq[1] * k + 1,
                  brk ? soundAlpha(beat[1]) : soundAlpha(eq[1] * a), true);
        drawGroup(triangles2, half, count, gl->color3, eq[2] * k + 1,
                  brk ? soundAlpha(beat[2]) : soundAlpha(eq[2] * a), true);
        break;
    }
    case MAS04: {
        const float base = float(gl->par2 * 0.01 + 1);
        drawGroup(triangles1, 0, count, gl->color1, base + eq[0] * 0.1f, soundAlpha(eq[0] * 100.0), true);
        ofRotate(float(zAngle * 3));
        drawGroup(triangles2, 0, halfUp, gl->color2, base + eq[1] * 0.2f, soundAlpha(eq[1] * 200.0), true);
        ofRotateX(float(zAngle * 2));
        ofRotateZ(float(zAngle));
        drawGroup(triangles2, half, count, gl->color3, base + eq[2] * 0.2f, soundAlpha(eq[2] * 200.0), true);
        break;
    }
    }
    ofPopMatrix();

    if (variant == MAS01) {
        // At depth 0 with the depth test on: veils what lies behind the window plane (the far half of
        // the cloud and the gradient) and leaves the near half in front of it.
        const double a = brk ? 255 - 4.0 * beat[2] : 255 - 400.0 * eq[2];
        const int c4 = gl->color4;
        ofSetColor((c4 >> 16) & 0xFF, (c4 >> 8) & 0xFF, c4 & 0xFF, soundAlpha(a));
        ofRect(0, 0, float(w), float(h));
    }
}
