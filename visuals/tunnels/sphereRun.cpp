// The sphere runs of the tunnel presets: the view volume's planes taken from the current matrices,
// the spheres hidden behind a nearer opaque one found in the eye's frame, and ofDrawSphere called
// for the rest in their own model-view and colour, with back faces culled and blending off where
// neither shows. Leans on the framework's renderer and primitives, its state scopes for the culling
// and blending, and on GL for the depth and face state it reads.
#include "sphereRun.h"

#include "of3dPrimitives.h"
#include "ofGLStateScopes.h"
#include "ofGLUtils.h"
#include "ofGraphics.h"

#include <GL/glew.h>

#include <algorithm>
#include <cmath>

namespace tunnels {

namespace {

// Rounding in the matrices must never drop a sphere that grazes a plane: the test keeps a margin of
// a thousandth of the radius and a little more.
constexpr double kMarginFactor = 1.001;
constexpr double kMarginUnits = 1e-3;
// A hidden sphere must lie inside the nearer one's outline by this angle (radians; a fifth of a
// pixel even on a 4K output) and beyond its centre by this share of the distance, far more than
// the rasteriser's snapping and the depth buffer's steps.
constexpr double kHideAngle = 1e-4;
constexpr double kHideDepth = 1e-3;

double det3(double a, double b, double c, double d, double e, double f, double g, double h, double i) {
    return a * (e * i - f * h) - b * (d * i - f * g) + c * (d * h - e * g);
}

// The determinant of the 4x4 matrix, expanded along its last column.
double det4(const ofMatrix4x4& m) {
    auto minor = [&](int skip) {
        int r[3], k = 0;
        for (int i = 0; i < 4; ++i)
            if (i != skip) r[k++] = i;
        return det3(m(r[0], 0), m(r[0], 1), m(r[0], 2), m(r[1], 0), m(r[1], 1), m(r[1], 2), m(r[2], 0),
                    m(r[2], 1), m(r[2], 2));
    };
    double d = 0;
    for (int i = 0; i < 4; ++i)
        d += ((i + 3) % 2 == 0 ? 1 : -1) * m(i, 3) * minor(i);
    return d;
}

} // namespace

viewVolume::viewVolume(const ofMatrix4x4& modelView, const ofMatrix4x4& projection) {
    // Row vectors: clip_j = x m(0,j) + y m(1,j) + z m(2,j) + m(3,j). Inside is -w <= x, y, z <= w.
    // In double: the near and far planes come from differences of nearly equal entries.
    double m[4][4];
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) {
            m[i][j] = 0;
            for (int k = 0; k < 4; ++k)
                m[i][j] += double(modelView(i, k)) * projection(k, j);
        }
    for (int p = 0; p < 6; ++p) {
        const int axis = p / 2;
        const double sign = p % 2 == 0 ? 1.0 : -1.0;
        double length = 0;
        for (int i = 0; i < 4; ++i) {
            planes[p][i] = m[i][3] + sign * m[i][axis];
            if (i < 3) length += planes[p][i] * planes[p][i];
        }
        length = std::sqrt(length);
        for (double& c : planes[p])
            c = length > 0 ? c / length : 0.0;
    }
}

viewVolume viewVolume::current() {
    return viewVolume(ofGetCurrentMatrix(OF_MATRIX_MODELVIEW), ofGetCurrentMatrix(OF_MATRIX_PROJECTION));
}

double viewVolume::distance(int p, float x, float y, float z) const {
    return planes[p][0] * x + planes[p][1] * y + planes[p][2] * z + planes[p][3];
}

bool viewVolume::reaches(float x, float y, float z, float radius) const {
    const double r = std::fabs(radius) * kMarginFactor + kMarginUnits;
    for (int p = 0; p < 6; ++p)
        if (distance(p, x, y, z) < -r) return false;
    return true;
}

bool viewVolume::beyondNear(float x, float y, float z, float radius) const {
    return distance(4, x, y, z) > std::fabs(radius) * kMarginFactor + kMarginUnits;
}

sphereRun::sphereRun() {
    auto& renderer = ofGetCurrentRenderer();
    gl = renderer && renderer->usesGL() && ofGLContextIsCurrent();
    if (!gl) return;
    projection = ofGetCurrentMatrix(OF_MATRIX_PROJECTION);
    // Row vectors: w = -z in the eye's frame, the eye at the origin.
    perspective =
        projection(0, 3) == 0 && projection(1, 3) == 0 && projection(2, 3) == -1 && projection(3, 3) == 0;
    resolution = ofGetSphereResolution();
    styleBlends = renderer->getBlendMode() != OF_BLENDMODE_DISABLED;
    // Farther fragments are kept out only when nearer ones write their depth and face culling is
    // not someone else's already.
    GLboolean depthWrites = GL_FALSE;
    GLint depthFunc = GL_ALWAYS;
    glGetBooleanv(GL_DEPTH_WRITEMASK, &depthWrites);
    glGetIntegerv(GL_DEPTH_FUNC, &depthFunc);
    glGetIntegerv(GL_FRONT_FACE, &frontFace);
    depthHides = glIsEnabled(GL_DEPTH_TEST) && depthWrites &&
                 (depthFunc == GL_LESS || depthFunc == GL_LEQUAL) && !glIsEnabled(GL_CULL_FACE);
}

void sphereRun::begin(int count) {
    spheres.clear();
    spheres.reserve(size_t(std::max(count, 0)));
    phase = locating;
    // What place() does to the matrix while the spheres are located is undone before they are drawn.
    ofPushMatrix();
}

void sphereRun::sphere(float x, float y, float z, float radius) {
    if (phase == immediate) {
        ofDrawSphere(x, y, z, radius);
    } else if (phase == locating) {
        locate(x, y, z, radius);
    } else if (next < spheres.size()) {
        const placed& s = spheres[next++];
        if (s.drawn) drawPlaced(s);
    }
}

void sphereRun::locate(float x, float y, float z, float radius) {
    auto& renderer = ofGetCurrentRenderer();
    placed s;
    s.modelView = ofGetCurrentMatrix(OF_MATRIX_MODELVIEW);
    s.x = x;
    s.y = y;
    s.z = z;
    s.radius = radius;
    const viewVolume view(s.modelView, projection);
    s.drawn = view.reaches(x, y, z, radius);
    const ofBlendMode blend = renderer->getBlendMode();
    s.replaces =
        renderer->getColorRaw().w >= 255 && (blend == OF_BLENDMODE_DISABLED || blend == OF_BLENDMODE_ALPHA);
    s.closed = s.replaces && depthHides && ofGetFill() && radius > 0 && view.beyondNear(x, y, z, radius);
    // The eye's frame: the centre through the model-view, the radius scaled by its axes' lengths.
    const ofMatrix4x4& m = s.modelView;
    double scale[3];
    for (int i = 0; i < 3; ++i) {
        s.eye[i] = x * m(0, i) + y * m(1, i) + z * m(2, i) + m(3, i);
        scale[i] =
            std::sqrt(double(m(i, 0)) * m(i, 0) + double(m(i, 1)) * m(i, 1) + double(m(i, 2)) * m(i, 2));
    }
    const double longest = std::max({scale[0], scale[1], scale[2]});
    const double shortest = std::min({scale[0], scale[1], scale[2]});
    s.rigid =
        m(0, 3) == 0 && m(1, 3) == 0 && m(2, 3) == 0 && m(3, 3) == 1 && longest - shortest <= 1e-5 * longest;
    s.eyeRadius = float(std::fabs(radius) * longest);
    spheres.push_back(s);
}

void sphereRun::choose() {
    ofPopMatrix();
    hide();
    phase = drawing;
    next = 0;
    // Only a closed sphere is culled, and only where culling was off before the run.
    if (depthHides) culling.emplace();
    if (styleBlends) blending.emplace(GL_BLEND);
}

// Leaves out every sphere that a nearer closed sphere of the run covers wholly. Only when every
// sphere of the run replaces the colour under it is a pixel's colour that of its nearest fragment,
// whatever the order; then a sphere seen only through nearer ones adds nothing.
void sphereRun::hide() {
    if (!perspective || !depthHides || resolution < 2) return;
    for (const placed& s : spheres)
        if (!s.replaces || !s.rigid) return;
    // The mesh lies inside the sphere with its vertices on it; every face is at least this share
    // of the radius from the centre.
    const double inner = std::cos(PI / resolution) * (1 - 1e-4);
    auto length = [](const float* v) {
        return std::sqrt(double(v[0]) * v[0] + double(v[1]) * v[1] + double(v[2]) * v[2]);
    };
    for (placed& far : spheres) {
        if (!far.drawn) continue;
        const double dFar = length(far.eye);
        if (far.eyeRadius >= dFar) continue;
        const double halfFar = std::asin(far.eyeRadius / dFar);
        for (const placed& near : spheres) {
            if (&near == &far || !near.drawn || !near.closed) continue;
            const double dNear = length(near.eye);
            const double rNear = near.eyeRadius * inner;
            // A ray through the nearer sphere's inner ball enters it no farther than its centre.
            if (rNear >= dNear || dFar - far.eyeRadius <= dNear * (1 + kHideDepth) + kMarginUnits) continue;
            const double cosine = (double(far.eye[0]) * near.eye[0] + double(far.eye[1]) * near.eye[1] +
                                   double(far.eye[2]) * near.eye[2]) /
                                  (dFar * dNear);
            const double apart = std::acos(std::clamp(cosine, -1.0, 1.0));
            if (apart + halfFar + kHideAngle < std::asin(rNear / dNear)) {
                far.drawn = false;
                break;
            }
        }
    }
}

void sphereRun::drawPlaced(const placed& s) {
    // A closed sphere's back faces lie behind its front ones.
    if (s.closed) {
        // The sphere is wound counter-clockwise seen from outside; its outside shows
        // counter-clockwise in the window when the whole transform reverses orientation, as a
        // perspective projection does by itself. Which faces GL calls back follows from that and
        // the front-face setting.
        const bool outsideShowsCcw = det4(s.modelView * projection) < 0;
        culling->set(true, outsideShowsCcw == (frontFace == GL_CCW) ? GL_BACK : GL_FRONT);
    } else if (culling) {
        culling->set(false);
    }
    // An opaque colour replaces whatever the blending would have mixed in.
    if (blending) blending->set(!s.replaces);
    ofDrawSphere(s.x, s.y, s.z, s.radius);
}

int sphereRun::finish() {
    phase = immediate;
    culling.reset();
    blending.reset();
    int drawn = 0;
    for (const placed& s : spheres)
        drawn += s.drawn ? 1 : 0;
    return drawn;
}

} // namespace tunnels
