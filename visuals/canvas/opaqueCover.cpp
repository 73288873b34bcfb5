// Hidden-shape culling for the flat opaque shape fields: a shape whose visible part lies inside one
// later shape is overwritten pixel for pixel, so leaving it out gives the same frame with less fill.
// The visible area comes from GL's matrices and viewport; the checks of the GL state make sure a
// later shape really replaces what is below it. Leans on the current renderer's style and raw GL.
#include "opaqueCover.h"

#include "ofGLUtils.h"
#include "ofGraphics.h"

#include <algorithm>
#include <cmath>

namespace canvas {

namespace {

// Slack, in drawing units, for the rounding of circle points and of the view's inverse: far more
// than either, far less than any shape that matters.
constexpr double MARGIN = 0.5;

// The GL state under which a later shape replaces what it covers: no depth or stencil test, no
// alpha test, logic op, smoothing, stipple, lighting or texture, filled polygons, and no blending or
// a blend that keeps an opaque colour as it is.
bool glStateReplaces() {
    const GLenum off[] = {GL_DEPTH_TEST,     GL_STENCIL_TEST,    GL_ALPHA_TEST, GL_COLOR_LOGIC_OP,
                          GL_POLYGON_SMOOTH, GL_POLYGON_STIPPLE, GL_LIGHTING,   GL_TEXTURE_2D};
    for (GLenum cap : off)
        if (glIsEnabled(cap)) return false;
    GLint polygonMode[2] = {0, 0};
    glGetIntegerv(GL_POLYGON_MODE, polygonMode);
    if (polygonMode[0] != GL_FILL || polygonMode[1] != GL_FILL) return false;
    if (!glIsEnabled(GL_BLEND)) return true;
    GLint srcRgb = 0, dstRgb = 0, srcAlpha = 0, dstAlpha = 0, eqRgb = 0, eqAlpha = 0;
    glGetIntegerv(GL_BLEND_SRC_RGB, &srcRgb);
    glGetIntegerv(GL_BLEND_DST_RGB, &dstRgb);
    glGetIntegerv(GL_BLEND_SRC_ALPHA, &srcAlpha);
    glGetIntegerv(GL_BLEND_DST_ALPHA, &dstAlpha);
    glGetIntegerv(GL_BLEND_EQUATION_RGB, &eqRgb);
    glGetIntegerv(GL_BLEND_EQUATION_ALPHA, &eqAlpha);
    // The shapes are drawn with alpha 255: source times 1 plus destination times 0.
    auto keepsSource = [](GLint src, GLint dst, GLint eq) {
        return (src == GL_SRC_ALPHA || src == GL_ONE) && (dst == GL_ONE_MINUS_SRC_ALPHA || dst == GL_ZERO) &&
               eq == GL_FUNC_ADD;
    };
    return keepsSource(srcRgb, dstRgb, eqRgb) && keepsSource(srcAlpha, dstAlpha, eqAlpha);
}

double lengthSquared(double x, double y) {
    return x * x + y * y;
}

} // namespace

void opaqueCover::begin() {
    shapes.clear();
    shows.clear();
    next = 0;
    clipped = false;
    enabled = laterShapesReplace();
    if (!enabled) return;
    // Window position of a point (x, y, 0): the projection of the model-view. Only an unturned
    // view with a constant w (a screen set-up, flipped or not) maps the viewport back to a box.
    GLfloat p[16], m[16];
    GLint vp[4];
    glGetFloatv(GL_PROJECTION_MATRIX, p);
    glGetFloatv(GL_MODELVIEW_MATRIX, m);
    glGetIntegerv(GL_VIEWPORT, vp);
    double pm[4][4]; // row, column
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) {
            double s = 0;
            for (int k = 0; k < 4; ++k)
                s += double(p[k * 4 + i]) * m[j * 4 + k];
            pm[i][j] = s;
        }
    const double w = pm[3][3];
    const double scale = std::fabs(pm[0][0]) + std::fabs(pm[1][1]);
    const double tiny = 1e-9 * scale;
    if (w <= 0 || std::fabs(pm[3][0]) > tiny * w || std::fabs(pm[3][1]) > tiny * w ||
        std::fabs(pm[0][1]) > tiny || std::fabs(pm[1][0]) > tiny || std::fabs(pm[0][0]) <= tiny ||
        std::fabs(pm[1][1]) <= tiny)
        return;
    // Window x = vp0 + (ndc + 1) vp2 / 2 with ndc = (pm00 x + pm03) / w, solved for x at both edges.
    auto back = [&](double window, int origin, int size, double a, double b) {
        const double ndc = 2 * (window - origin) / size - 1;
        return (ndc * w - b) / a;
    };
    const double xa = back(vp[0], vp[0], vp[2], pm[0][0], pm[0][3]);
    const double xb = back(vp[0] + vp[2], vp[0], vp[2], pm[0][0], pm[0][3]);
    const double ya = back(vp[1], vp[1], vp[3], pm[1][1], pm[1][3]);
    const double yb = back(vp[1] + vp[3], vp[1], vp[3], pm[1][1], pm[1][3]);
    if (vp[2] <= 0 || vp[3] <= 0) return;
    vx0 = std::min(xa, xb) - MARGIN;
    vx1 = std::max(xa, xb) + MARGIN;
    vy0 = std::min(ya, yb) - MARGIN;
    vy1 = std::max(ya, yb) + MARGIN;
    clipped = true;
}

bool opaqueCover::laterShapesReplace() {
    auto& r = ofGetCurrentRenderer();
    return r && r->usesGL() && ofGLContextIsCurrent() && !r->getDepthTest() &&
           r->getFillMode() == OF_FILLED && glStateReplaces();
}

void opaqueCover::addRect(float x, float y, float w, float h) {
    // The corners ofRect draws: x and x + w, y and y + h, after the centre mode's shift.
    if (ofGetCurrentRenderer()->getRectMode() == OF_RECTMODE_CENTER) {
        x -= w * 0.5f;
        y -= h * 0.5f;
    }
    const float xe = x + w, ye = y + h;
    shapes.push_back({std::min(x, xe), std::min(y, ye), std::max(x, xe), std::max(y, ye), false, 0, 0, 0});
}

void opaqueCover::addCircle(float x, float y, float r, int resolution) {
    const float a = std::fabs(r);
    const int n = std::max(resolution, 3);
    const float inner = float(a * std::cos(3.14159265358979323846 / n));
    shapes.push_back({x - a, y - a, x + a, y + a, true, x, y, inner});
}

bool opaqueCover::covers(const shape& later, const shape& hidden) const {
    // What of the hidden shape can show: its bounds, within the visible area when that is known.
    double x0 = hidden.x0, y0 = hidden.y0, x1 = hidden.x1, y1 = hidden.y1;
    if (clipped) {
        x0 = std::max(x0, vx0);
        y0 = std::max(y0, vy0);
        x1 = std::min(x1, vx1);
        y1 = std::min(y1, vy1);
        if (x0 > x1 || y0 > y1) return true; // off screen: no pixel at all
    }
    if (!later.disc) return later.x0 <= x0 && later.y0 <= y0 && x1 <= later.x1 && y1 <= later.y1;
    // A box lies in the later polygon when its corners lie in the polygon's inscribed circle.
    const double reach = double(later.inner) - MARGIN;
    if (reach <= 0) return false;
    const double r2 = reach * reach;
    const double dx0 = x0 - later.cx, dx1 = x1 - later.cx, dy0 = y0 - later.cy, dy1 = y1 - later.cy;
    if (lengthSquared(dx0, dy0) <= r2 && lengthSquared(dx1, dy0) <= r2 && lengthSquared(dx0, dy1) <= r2 &&
        lengthSquared(dx1, dy1) <= r2)
        return true;
    if (!hidden.disc) return false;
    const double outer = 0.5 * (hidden.x1 - hidden.x0) + MARGIN;
    return std::sqrt(lengthSquared(hidden.cx - later.cx, hidden.cy - later.cy)) + outer <= reach;
}

void opaqueCover::resolve() {
    shows.assign(shapes.size(), true);
    next = 0;
    if (!enabled) return;
    for (size_t i = 0; i < shapes.size(); ++i)
        for (size_t j = i + 1; j < shapes.size(); ++j)
            if (covers(shapes[j], shapes[i])) {
                shows[i] = false;
                break;
            }
}

bool opaqueCover::nextShows() {
    if (next >= shows.size()) return true;
    return shows[next++];
}

} // namespace canvas
