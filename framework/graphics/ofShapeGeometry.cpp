// Shape outlines (ellipses from unit-circle tables kept per resolution), GLU tessellation (odd
// winding by default, with a combine callback so crossing edges produce vertices instead of
// dropping the shape) and the gradient mesh. GLU's tessellator works on the CPU alone, so the
// recording renderer uses it without a GL context.
#include "ofShapeGeometry.h"

#include "ofLog.h"

#include <GL/glu.h>

#include <cmath>
#include <cstddef>
#include <deque>
#include <memory>
#include <unordered_map>
#include <utility>

std::vector<ofVec3f> ofRectanglePoints(float x, float y, float z, float w, float h) {
    return {ofVec3f(x, y, z), ofVec3f(x + w, y, z), ofVec3f(x + w, y + h, z), ofVec3f(x, y + h, z)};
}

namespace {
void fillUnitCircle(ofUnitCircle& t, int resolution) {
    t.cos.resize(resolution);
    t.sin.resize(resolution);
    const double step = TWO_PI / resolution;
    for (int i = 0; i < resolution; ++i) {
        const double a = step * i;
        t.cos[i] = std::cos(a);
        t.sin[i] = std::sin(a);
    }
}
} // namespace

const ofUnitCircle& ofGetUnitCircle(int resolution) {
    if (resolution < 3) resolution = 3;
    // Presets switch between a handful of resolutions many times a frame; the per-thread map keeps
    // their tables without a lock, and its references stay valid as it grows. Past 64 different
    // resolutions a scratch table is refilled instead, so the memory stays bounded.
    constexpr size_t kMaxTables = 64;
    thread_local std::unordered_map<int, ofUnitCircle> tables;
    thread_local ofUnitCircle scratch;
    auto found = tables.find(resolution);
    if (found != tables.end()) return found->second;
    ofUnitCircle& t = tables.size() < kMaxTables ? tables[resolution] : scratch;
    fillUnitCircle(t, resolution);
    return t;
}

std::vector<ofVec3f> ofEllipsePoints(float x, float y, float z, float width, float height, int resolution) {
    const ofUnitCircle& circle = ofGetUnitCircle(resolution);
    const size_t n = circle.cos.size();
    std::vector<ofVec3f> pts;
    pts.reserve(n);
    for (size_t i = 0; i < n; ++i)
        pts.push_back(circle.point(i, x, y, z, width, height));
    return pts;
}

std::vector<unsigned> ofEvenSplitIndices(size_t corners) {
    std::vector<unsigned> tris;
    const size_t m = corners;
    if (m < 3) return tris;
    tris.reserve(3 * (m - 2));
    // A middle triangle on three corners a third of the way round each, then each arc between two
    // of its corners split at its middle corner, down to neighbouring corners.
    const size_t a = m / 3, b = 2 * m / 3;
    tris.insert(tris.end(), {0u, unsigned(a), unsigned(b)});
    std::vector<std::pair<size_t, size_t>> arcs = {{0, a}, {a, b}, {b, m}};
    while (!arcs.empty()) {
        const auto [from, to] = arcs.back();
        arcs.pop_back();
        if (to - from < 2) continue;
        const size_t mid = (from + to) / 2;
        tris.insert(tris.end(), {unsigned(from), unsigned(mid), unsigned(to % m)});
        arcs.push_back({from, mid});
        arcs.push_back({mid, to});
    }
    return tris;
}

std::vector<unsigned> ofConvexFillIndices(const std::vector<ofVec4f>& clip, float marginX, float marginY) {
    std::vector<unsigned> tris;
    const size_t n = clip.size();
    if (n < 3) return tris;
    // One bit per side of the view a corner lies beyond: right, left, top, bottom.
    std::vector<unsigned char> code(n);
    for (size_t i = 0; i < n; ++i) {
        const ofVec4f& c = clip[i];
        const float lx = c.w * (1 + marginX), ly = c.w * (1 + marginY);
        code[i] = (c.x > lx ? 1 : 0) | (c.x < -lx ? 2 : 0) | (c.y > ly ? 4 : 0) | (c.y < -ly ? 8 : 0);
    }
    // Cutting an ear whose three corners lie beyond one side removes a triangle wholly beyond it and
    // leaves a convex outline. Walk once around, then close the seam between the last and first.
    std::vector<unsigned> kept;
    kept.reserve(n);
    auto outsideEar = [&](unsigned a, unsigned b, unsigned c) { return (code[a] & code[b] & code[c]) != 0; };
    for (size_t i = 0; i < n; ++i) {
        kept.push_back(unsigned(i));
        while (kept.size() >= 3 && outsideEar(kept[kept.size() - 3], kept[kept.size() - 2], kept.back()))
            kept.erase(kept.end() - 2);
    }
    size_t first = 0; // kept[first..] is the outline; cutting at the front moves `first`
    bool cut = true;
    while (cut && kept.size() - first > 3) {
        cut = false;
        const size_t m = kept.size();
        if (outsideEar(kept[m - 2], kept[m - 1], kept[first])) {
            kept.pop_back();
            cut = true;
        } else if (outsideEar(kept[m - 1], kept[first], kept[first + 1])) {
            ++first;
            cut = true;
        }
    }
    const std::vector<unsigned> poly(kept.begin() + std::ptrdiff_t(first), kept.end());
    const size_t m = poly.size();
    if (m < 3 || (m == 3 && outsideEar(poly[0], poly[1], poly[2]))) return tris;
    for (unsigned i : ofEvenSplitIndices(m))
        tris.push_back(poly[i]);
    return tris;
}

namespace {
struct TessContext {
    std::deque<ofVec3f> points; // stable addresses for GLU's vertex data
    std::vector<ofVec3f> triangles;
    bool failed = false;
};

void tessVertex(void* vertex, void* data) {
    static_cast<TessContext*>(data)->triangles.push_back(*static_cast<ofVec3f*>(vertex));
}

// New vertex where edges cross: a weighted mix of the up to four neighbours GLU names.
void tessCombine(GLdouble coords[3], void* neighbours[4], GLfloat weights[4], void** out, void* data) {
    auto* ctx = static_cast<TessContext*>(data);
    (void)neighbours;
    (void)weights;
    ctx->points.emplace_back(float(coords[0]), float(coords[1]), float(coords[2]));
    *out = &ctx->points.back();
}

void tessEdgeFlag(GLboolean, void*) {} // its presence makes GLU emit plain triangles only
void tessBegin(GLenum, void*) {}
void tessError(GLenum err, void* data) {
    static_cast<TessContext*>(data)->failed = true;
    ofLogWarning("ofTessellate") << "GLU tessellation error " << err;
}

GLdouble windingRule(ofPolyWindingMode w) {
    switch (w) {
    case OF_POLY_WINDING_NONZERO:
        return GLU_TESS_WINDING_NONZERO;
    case OF_POLY_WINDING_POSITIVE:
        return GLU_TESS_WINDING_POSITIVE;
    case OF_POLY_WINDING_NEGATIVE:
        return GLU_TESS_WINDING_NEGATIVE;
    case OF_POLY_WINDING_ABS_GEQ_TWO:
        return GLU_TESS_WINDING_ABS_GEQ_TWO;
    case OF_POLY_WINDING_ODD:
    default:
        return GLU_TESS_WINDING_ODD;
    }
}

struct TessDeleter {
    void operator()(GLUtesselator* t) const { gluDeleteTess(t); }
};

std::vector<ofVec3f> tessellateWithGlu(const std::vector<std::vector<ofVec3f>>& contours,
                                       ofPolyWindingMode winding) {
    std::unique_ptr<GLUtesselator, TessDeleter> tess(gluNewTess());
    if (!tess) return {};
    TessContext ctx;
    gluTessCallback(tess.get(), GLU_TESS_BEGIN_DATA, reinterpret_cast<_GLUfuncptr>(tessBegin));
    gluTessCallback(tess.get(), GLU_TESS_VERTEX_DATA, reinterpret_cast<_GLUfuncptr>(tessVertex));
    gluTessCallback(tess.get(), GLU_TESS_COMBINE_DATA, reinterpret_cast<_GLUfuncptr>(tessCombine));
    gluTessCallback(tess.get(), GLU_TESS_EDGE_FLAG_DATA, reinterpret_cast<_GLUfuncptr>(tessEdgeFlag));
    gluTessCallback(tess.get(), GLU_TESS_ERROR_DATA, reinterpret_cast<_GLUfuncptr>(tessError));
    gluTessProperty(tess.get(), GLU_TESS_WINDING_RULE, windingRule(winding));
    gluTessNormal(tess.get(), 0, 0, 1);

    // GLU keeps pointers to the coordinates until gluTessEndPolygon.
    std::vector<std::vector<GLdouble>> coords;
    coords.reserve(contours.size());
    gluTessBeginPolygon(tess.get(), &ctx);
    for (const auto& contour : contours) {
        if (contour.size() < 2) continue;
        coords.emplace_back(contour.size() * 3);
        auto& c = coords.back();
        gluTessBeginContour(tess.get());
        for (size_t i = 0; i < contour.size(); ++i) {
            ctx.points.push_back(contour[i]);
            c[i * 3] = contour[i].x;
            c[i * 3 + 1] = contour[i].y;
            c[i * 3 + 2] = contour[i].z;
            gluTessVertex(tess.get(), &c[i * 3], &ctx.points.back());
        }
        gluTessEndContour(tess.get());
    }
    gluTessEndPolygon(tess.get());
    if (ctx.failed) return {};
    return std::move(ctx.triangles);
}

// Whether two outlines hold the same coordinates, bit for bit (so a NaN never matches).
bool sameContours(const std::vector<std::vector<ofVec3f>>& a, const std::vector<std::vector<ofVec3f>>& b) {
    if (a.size() != b.size()) return false;
    for (size_t c = 0; c < a.size(); ++c) {
        if (a[c].size() != b[c].size()) return false;
        for (size_t i = 0; i < a[c].size(); ++i)
            if (!(a[c][i].x == b[c][i].x && a[c][i].y == b[c][i].y && a[c][i].z == b[c][i].z)) return false;
    }
    return true;
}

struct RememberedTessellation {
    std::vector<std::vector<ofVec3f>> contours;
    ofPolyWindingMode winding = OF_POLY_WINDING_ODD;
    std::vector<ofVec3f> triangles;
};
// Enough for the shapes one frame repeats (a layer of identical ribbons, say) without holding more
// than a few hundred kilobytes.
constexpr size_t kRemembered = 4;
} // namespace

std::vector<ofVec3f> ofTessellate(const std::vector<std::vector<ofVec3f>>& contours,
                                  ofPolyWindingMode winding) {
    thread_local std::deque<RememberedTessellation> remembered;
    for (const RememberedTessellation& r : remembered)
        if (r.winding == winding && sameContours(r.contours, contours)) return r.triangles;
    std::vector<ofVec3f> triangles = tessellateWithGlu(contours, winding);
    if (triangles.empty()) return triangles; // a failure is tried (and reported) again
    if (remembered.size() == kRemembered) remembered.pop_back();
    remembered.push_front({contours, winding, triangles});
    return triangles;
}

ofMesh ofGradientMesh(float w, float h, const ofColor& start, const ofColor& end, ofGradientMode mode) {
    ofMesh mesh;
    const ofFloatColor s(start), e(end);
    auto add = [&](float x, float y, const ofFloatColor& c) {
        mesh.addVertex(ofVec3f(x, y, 0));
        mesh.addColor(c);
    };
    switch (mode) {
    case OF_GRADIENT_CIRCULAR: {
        // A fan whose outer polygon circumscribes the circle through the corners.
        const int n = 64;
        const double r = std::sqrt(double(w) * w + double(h) * h) * 0.5 / std::cos(PI / n);
        mesh.setMode(OF_PRIMITIVE_TRIANGLE_FAN);
        add(w * 0.5f, h * 0.5f, s);
        for (int i = 0; i <= n; ++i) {
            const double a = TWO_PI * i / n;
            add(float(w * 0.5 + r * std::cos(a)), float(h * 0.5 + r * std::sin(a)), e);
        }
        break;
    }
    case OF_GRADIENT_BAR:
        mesh.setMode(OF_PRIMITIVE_TRIANGLE_STRIP);
        add(0, 0, e);
        add(w, 0, e);
        add(0, h * 0.5f, s);
        add(w, h * 0.5f, s);
        add(0, h, e);
        add(w, h, e);
        break;
    case OF_GRADIENT_LINEAR:
    default:
        mesh.setMode(OF_PRIMITIVE_TRIANGLE_FAN);
        add(0, 0, s);
        add(w, 0, s);
        add(w, h, e);
        add(0, h, e);
        break;
    }
    return mesh;
}

std::vector<ofVec3f> ofExpandedVertices(const ofMesh& mesh) {
    if (!mesh.hasIndices() || !mesh.usingIndices()) return mesh.getVertices();
    std::vector<ofVec3f> out;
    out.reserve(mesh.getNumIndices());
    for (ofIndexType i : mesh.getIndices())
        if (i < mesh.getNumVertices()) out.push_back(mesh.getVertices()[i]);
    return out;
}
