// Shapes built vertex by vertex (tessellation with holes and crossings, curve sampling), polylines
// and meshes, through the recording renderer; the ellipse tables against direct arithmetic.
#include "RecordingFixture.h"

#include "ofMesh.h"
#include "ofPolyline.h"
#include "ofShapeGeometry.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {
// Total area of a triangle list and whether any triangle's centroid satisfies `inside`.
float triangleArea(const std::vector<ofVec3f>& t) {
    float area = 0;
    for (size_t i = 0; i + 2 < t.size(); i += 3)
        area += std::fabs((t[i + 1].x - t[i].x) * (t[i + 2].y - t[i].y) -
                          (t[i + 2].x - t[i].x) * (t[i + 1].y - t[i].y)) /
                2;
    return area;
}

template <class F> bool anyCentroid(const std::vector<ofVec3f>& t, F inside) {
    for (size_t i = 0; i + 2 < t.size(); i += 3) {
        const ofVec3f c = (t[i] + t[i + 1] + t[i + 2]) / 3.0f;
        if (inside(c)) return true;
    }
    return false;
}

void square(float x0, float y0, float x1, float y1, bool reversed) {
    if (!reversed) {
        ofVertex(x0, y0);
        ofVertex(x1, y0);
        ofVertex(x1, y1);
        ofVertex(x0, y1);
    } else {
        ofVertex(x0, y1);
        ofVertex(x1, y1);
        ofVertex(x1, y0);
        ofVertex(x0, y0);
    }
}
} // namespace

TEST_F(RecordingTest, FilledShapeWithContourLeavesTheHoleOpen) {
    // Odd winding: the hole is open whichever way the inner contour runs.
    for (bool reversed : {false, true}) {
        SCOPED_TRACE(reversed);
        rec->clearCommands();
        ofFill();
        ofBeginShape();
        square(0, 0, 100, 100, false);
        ofNextContour(true);
        square(25, 25, 75, 75, reversed);
        ofEndShape(true);
        ASSERT_EQ(rec->count(ofDrawKind::Polygon), 1u);
        const auto& tris = last().vertices;
        EXPECT_EQ(last().mode, OF_PRIMITIVE_TRIANGLES);
        ASSERT_EQ(tris.size() % 3, 0u);
        EXPECT_NEAR(triangleArea(tris), 100 * 100 - 50 * 50, 0.01f);
        EXPECT_FALSE(
            anyCentroid(tris, [](const ofVec3f& c) { return c.x > 25 && c.x < 75 && c.y > 25 && c.y < 75; }));
        EXPECT_FALSE(
            anyCentroid(tris, [](const ofVec3f& c) { return c.x < 0 || c.x > 100 || c.y < 0 || c.y > 100; }));
    }
}

TEST_F(RecordingTest, SelfIntersectingOutlinesKeepTheirArea) {
    struct Case {
        const char* name;
        std::vector<ofVec3f> outline;
        float area;
    };
    const Case cases[] = {
        // A bow tie: two triangles meeting at (50, 50), which the tessellator must create.
        {"bow tie", {{0, 0}, {100, 100}, {100, 0}, {0, 100}}, 5000},
        // A figure eight of two squares sharing a corner crossing.
        {"crossed squares",
         {{0, 0}, {20, 0}, {20, 20}, {40, 20}, {40, 40}, {20, 40}, {20, 20}, {0, 20}},
         800},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ofBeginShape();
        for (const auto& p : c.outline)
            ofVertex(p);
        ofEndShape(false);
        EXPECT_NEAR(triangleArea(last().vertices), c.area, 0.01f);
    }
    // A five-pointed star under odd winding: the points are filled, the centre pentagon is not.
    ofBeginShape();
    for (int i = 0; i < 5; ++i) {
        const double a = -HALF_PI + i * 2 * TWO_PI / 5;
        ofVertex(float(100 * std::cos(a)), float(100 * std::sin(a)));
    }
    ofEndShape(true);
    const auto& star = last().vertices;
    EXPECT_GT(triangleArea(star), 1000);
    EXPECT_FALSE(anyCentroid(star, [](const ofVec3f& c) { return std::hypot(c.x, c.y) < 30; }));
    // Non-zero winding fills the centre as well.
    ofSetPolyMode(OF_POLY_WINDING_NONZERO);
    const float oddArea = triangleArea(star);
    ofBeginShape();
    for (int i = 0; i < 5; ++i) {
        const double a = -HALF_PI + i * 2 * TWO_PI / 5;
        ofVertex(float(100 * std::cos(a)), float(100 * std::sin(a)));
    }
    ofEndShape(true);
    EXPECT_GT(triangleArea(last().vertices), oddArea + 100);
}

TEST_F(RecordingTest, ShapeTransformsAndOutlines) {
    ofTranslate(10, 20);
    ofNoFill();
    ofBeginShape();
    square(0, 0, 10, 10, false);
    ofNextContour(true);
    ofVertex(1, 1);
    ofVertex(2, 2);
    ofEndShape(false);
    const auto polys = rec->getCommands(ofDrawKind::Polygon);
    ASSERT_EQ(polys.size(), 2u);
    EXPECT_EQ(polys[0].mode, OF_PRIMITIVE_LINE_LOOP);
    EXPECT_EQ(polys[1].mode, OF_PRIMITIVE_LINE_STRIP);
    ASSERT_EQ(polys[0].vertices.size(), 4u);
    EXPECT_FLOAT_EQ(polys[0].vertices[2].x, 20);
    EXPECT_FLOAT_EQ(polys[0].vertices[2].y, 30);
    // An empty shape draws nothing.
    ofBeginShape();
    ofEndShape(true);
    EXPECT_EQ(rec->count(ofDrawKind::Polygon), 2u);
}

TEST_F(RecordingTest, CurveVerticesFollowCatmullRom) {
    ofNoFill();
    ofBeginShape();
    const ofVec3f p[] = {{0, 0}, {10, 0}, {20, 10}, {30, 10}, {40, 0}};
    for (const auto& v : p)
        ofCurveVertex(v);
    ofEndShape(false);
    const auto& v = last().vertices;
    // Two segments (p1..p2, p2..p3) of 20 samples each, both ends included.
    ASSERT_EQ(v.size(), 40u);
    EXPECT_FLOAT_EQ(v[0].x, 10);
    EXPECT_FLOAT_EQ(v[19].x, 20);
    EXPECT_FLOAT_EQ(v[19].y, 10);
    EXPECT_FLOAT_EQ(v[20].x, 20);
    EXPECT_FLOAT_EQ(v[39].x, 30);
    // Sample 10 (t = 10/19) of the first segment, worked out by hand for y0..y3 = 0, 0, 10, 10.
    EXPECT_NEAR(v[10].y, 5.32877f, 1e-4f);
    // The curve resolution of the style sets the samples per segment.
    ofSetCurveResolution(5);
    ofBeginShape();
    for (const auto& q : p)
        ofCurveVertex(q);
    ofEndShape(false);
    EXPECT_EQ(last().vertices.size(), 10u);
}

TEST_F(RecordingTest, BezierVerticesAndPolylineBezier) {
    ofBeginShape();
    ofVertex(0, 0);
    ofBezierVertex(0, 100, 100, 100, 100, 0);
    ofEndShape(false);
    // The start vertex, then 20 samples from t = 0 to t = 1.
    const auto& v = last().vertices;
    ASSERT_GE(v.size(), 3u);

    ofPolyline line;
    line.bezierTo(ofVec3f(1, 1), ofVec3f(2, 2), ofVec3f(3, 3)); // nothing to start from
    EXPECT_EQ(line.size(), 0u);
    line.addVertex(0, 0);
    line.bezierTo(ofVec3f(0, 100), ofVec3f(100, 100), ofVec3f(100, 0), 20);
    ASSERT_EQ(line.size(), 21u);
    EXPECT_EQ(line[0], line[1]);
    EXPECT_FLOAT_EQ(line[20].x, 100);
    EXPECT_FLOAT_EQ(line[20].y, 0);
    const float t = 9.0f / 19.0f, u = 1 - t;
    EXPECT_NEAR(line[10].y, 3 * u * u * t * 100 + 3 * u * t * t * 100, 1e-3f);
    EXPECT_NEAR(line[10].x, 3 * u * t * t * 100 + t * t * t * 100, 1e-3f);
}

TEST_F(RecordingTest, PolylineDrawsStripOrLoop) {
    ofPolyline line;
    line.addVertex(0, 0);
    line.lineTo(10, 0);
    line.lineTo(ofVec3f(10, 10, 1));
    ofTranslate(1, 0);
    line.draw();
    ASSERT_EQ(last().kind, ofDrawKind::Polyline);
    EXPECT_EQ(last().mode, OF_PRIMITIVE_LINE_STRIP);
    EXPECT_EQ(last().vertices.size(), 3u);
    EXPECT_FLOAT_EQ(last().vertices[2].x, 11);
    EXPECT_FLOAT_EQ(last().vertices[2].z, 1);
    line.close();
    line.draw();
    EXPECT_EQ(last().mode, OF_PRIMITIVE_LINE_LOOP);
    line.clear();
    EXPECT_EQ(line.size(), 0u);
    EXPECT_FALSE(line.isClosed());
    line.draw(); // empty: nothing drawn
    EXPECT_EQ(rec->count(ofDrawKind::Polyline), 2u);
}

TEST_F(RecordingTest, MeshDrawsThroughItsIndices) {
    ofMesh mesh;
    mesh.setMode(OF_PRIMITIVE_LINES);
    mesh.addVertex(ofVec3f(0, 0, 0));
    mesh.addVertex(ofVec3f(1, 0, 0));
    mesh.addVertex(ofVec3f(0, 1, 0));
    for (int i = 0; i < 3; ++i)
        mesh.addColor(ofFloatColor(i / 2.0f, 0, 0));
    mesh.addIndices({0, 1, 1, 2, 2, 0, 0, 2});
    ofScale(10, 10);
    mesh.draw();
    ASSERT_EQ(last().kind, ofDrawKind::Mesh);
    EXPECT_EQ(last().mode, OF_PRIMITIVE_LINES);
    EXPECT_EQ(last().renderType, OF_MESH_FILL);
    ASSERT_EQ(last().vertices.size(), 8u); // a vertex once for every index naming it
    EXPECT_FLOAT_EQ(last().vertices[2].x, 10);
    EXPECT_FLOAT_EQ(last().vertices[3].y, 10);
    ASSERT_EQ(last().colors.size(), 8u);
    EXPECT_FLOAT_EQ(last().colors[3].r, 1);

    mesh.drawVertices(); // one point per vertex
    EXPECT_EQ(last().mode, OF_PRIMITIVE_POINTS);
    EXPECT_EQ(last().vertices.size(), 3u);
    mesh.drawWireframe();
    EXPECT_EQ(last().renderType, OF_MESH_WIREFRAME);
    mesh.disableColors();
    mesh.drawFaces();
    EXPECT_TRUE(last().colors.empty());

    mesh.clear();
    mesh.draw(); // empty: nothing drawn
    EXPECT_EQ(rec->count(ofDrawKind::Mesh), 4u);
    EXPECT_EQ(mesh.getNumIndices(), 0u);
}

TEST_F(RecordingTest, MeshAccessorsIgnoreOutOfRangeWrites) {
    ofMesh mesh(OF_PRIMITIVE_TRIANGLES, {ofVec3f(0, 0, 0), ofVec3f(2, 0, 0), ofVec3f(0, 2, 0)});
    mesh.addTriangle(0, 1, 2);
    mesh.setVertex(1, ofVec3f(4, 0, 0));
    mesh.setVertex(7, ofVec3f(9, 9, 9));
    EXPECT_EQ(mesh.getVertex(1), ofVec3f(4, 0, 0));
    EXPECT_EQ(mesh.getNumVertices(), 3u);
    EXPECT_NEAR(mesh.getCentroid().x, 4.0f / 3, 1e-6f);
    mesh.addIndex(9); // names no vertex: skipped in the recording
    mesh.draw();
    EXPECT_EQ(last().vertices.size(), 3u);
}

TEST_F(RecordingTest, TexturedQuadRecordsIdCornersAndCoordinates) {
    ofTranslate(5, 0);
    rec->drawTexture(7, 0x0DE1, 0, 0, 0, 100, -50, 0, 1, 1, 0);
    const auto& c = last();
    ASSERT_EQ(c.kind, ofDrawKind::Texture);
    EXPECT_EQ(c.textureId, 7u);
    EXPECT_EQ(c.textureTarget, 0x0DE1u);
    ASSERT_EQ(c.vertices.size(), 4u);
    EXPECT_FLOAT_EQ(c.vertices[2].x, 105);
    EXPECT_FLOAT_EQ(c.vertices[2].y, -50);
    EXPECT_EQ(c.texCoords[0], ofVec2f(0, 1));
    EXPECT_EQ(c.texCoords[2], ofVec2f(1, 0));
}

// Ellipse points come from unit-circle tables kept per resolution, the scratch table past the 64
// kept ones included: bit for bit the direct cos/sin in double, first point on the positive x axis,
// and at least three points.
TEST(EllipsePointsTest, TablesGiveTheDirectArithmeticBitForBit) {
    for (int round = 0; round < 2; ++round)
        for (int res = 1; res <= 140; ++res) {
            const float x = 10.25f + res, y = -3.5f, w = 37.3f + res, h = 11.9f;
            const std::vector<ofVec3f> pts = ofEllipsePoints(x, y, 2, w, h, res);
            const int n = res < 3 ? 3 : res;
            ASSERT_EQ(pts.size(), size_t(n)) << res;
            const double step = TWO_PI / n;
            for (int i = 0; i < n; ++i) {
                const double a = step * i;
                ASSERT_EQ(pts[i].x, x + float(std::cos(a) * w * 0.5)) << res << " " << i;
                ASSERT_EQ(pts[i].y, y + float(std::sin(a) * h * 0.5)) << res << " " << i;
                ASSERT_EQ(pts[i].z, 2.0f);
            }
        }
    const std::vector<ofVec3f> four = ofEllipsePoints(0, 0, 0, 2, 2, 4);
    EXPECT_FLOAT_EQ(four[0].x, 1);
    EXPECT_NEAR(four[1].x, 0, 1e-6);
    EXPECT_FLOAT_EQ(four[1].y, 1);
    EXPECT_FLOAT_EQ(four[2].x, -1);
}

namespace {
// A regular outline of n corners around (cx, cy) in clip coordinates with w = 1, counter-clockwise.
std::vector<ofVec4f> clipOutline(int n, float cx, float cy, float radius) {
    std::vector<ofVec4f> v;
    for (int i = 0; i < n; ++i) {
        const double a = 2 * M_PI * i / n;
        v.emplace_back(cx + float(radius * std::cos(a)), cy + float(radius * std::sin(a)), 0, 1);
    }
    return v;
}

// Twice the signed area of triangle (a, b, c) in x and y.
float signedArea2(const ofVec4f& a, const ofVec4f& b, const ofVec4f& c) {
    return (b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y);
}
} // namespace

TEST(ConvexFillTest, AnOutlineInTheViewIsSplitEvenlyWithItsWinding) {
    for (int n : {3, 4, 8, 24, 128}) {
        const std::vector<ofVec4f> v = clipOutline(n, 0.1f, -0.2f, 0.5f);
        const std::vector<unsigned> t = ofConvexFillIndices(v, 0.01f, 0.01f);
        ASSERT_EQ(t.size(), size_t(3 * (n - 2))) << n;
        float area2 = 0;
        std::vector<int> uses(size_t(n), 0);
        for (size_t k = 0; k < t.size(); k += 3) {
            const float a = signedArea2(v[t[k]], v[t[k + 1]], v[t[k + 2]]);
            EXPECT_GT(a, 0) << n << " triangle " << k / 3;
            area2 += a;
            for (size_t j = 0; j < 3; ++j)
                ++uses[t[k + j]];
        }
        // The regular n-gon of radius r has area n r^2 sin(2 pi / n) / 2.
        EXPECT_NEAR(area2 / 2, n * 0.25 * std::sin(2 * M_PI / n) / 2, 1e-4) << n;
        // A fan from one corner puts n - 2 triangles on it; the even split at most about 2 log2 n.
        EXPECT_LE(*std::max_element(uses.begin(), uses.end()), 2 * int(std::log2(n)) + 2) << n;
    }
    // Four corners: the middle triangle on corners 0, 1, 2, then the arc from 2 back to 0.
    EXPECT_EQ(ofConvexFillIndices(clipOutline(4, 0, 0, 0.5f), 0, 0),
              (std::vector<unsigned>{0, 1, 2, 2, 3, 0}));
}

TEST(ConvexFillTest, CornersBeyondTheViewAreCutOnlyWhereTheirEarIsOutside) {
    // Wholly beyond one side (right, left, top, bottom, and with a larger w): nothing to draw.
    for (const ofVec4f& shift :
         {ofVec4f(3, 0, 0, 0), ofVec4f(-3, 0, 0, 0), ofVec4f(0, 3, 0, 0), ofVec4f(0, -3, 0, 0)}) {
        std::vector<ofVec4f> v = clipOutline(32, shift.x, shift.y, 1.5f);
        EXPECT_TRUE(ofConvexFillIndices(v, 0.01f, 0.01f).empty()) << shift.x << "," << shift.y;
        for (ofVec4f& c : v)
            c *= 4; // the same place in normalised coordinates
        EXPECT_TRUE(ofConvexFillIndices(v, 0.01f, 0.01f).empty()) << shift.x << "," << shift.y;
    }
    // An octagon of radius 10 around the view: the corners on the axes lie beyond one side each and
    // their ears are cut; the diagonal ones (7.07 out on both axes) stay and still cover the view.
    EXPECT_EQ(ofConvexFillIndices(clipOutline(8, 0, 0, 10), 0.01f, 0.01f),
              (std::vector<unsigned>{1, 3, 5, 5, 7, 1}));
    // Corners within the margin count as inside: a square reaching 1.005 keeps all four.
    EXPECT_EQ(ofConvexFillIndices(clipOutline(4, 0, 0, 1.005f), 0.01f, 0.01f).size(), 6u);
    // Mostly out to the right: of the 16 corners of a circle around (1.4, 0) of radius 1, the 11
    // beyond 1.01 go except the two ends of their run (corners 5 and 11, at x 1.017), leaving 7
    // corners in 5 triangles.
    const std::vector<ofVec4f> half = clipOutline(16, 1.4f, 0, 1);
    const std::vector<unsigned> t = ofConvexFillIndices(half, 0.01f, 0.01f);
    ASSERT_EQ(t.size(), 15u);
    for (unsigned i : t)
        EXPECT_TRUE(half[i].x <= 1.01f || i == 5 || i == 11) << i;
}

// Outlines tessellated again come back as they were tessellated the first time, also after enough
// others to push them out of memory, and an outline that differs in one coordinate, or the same one
// under another winding rule, gets its own triangles.
TEST(TessellateTest, AnOutlineAgainGivesItsOwnTrianglesAndAChangedOneNew) {
    const std::vector<std::vector<ofVec3f>> square = {{{0, 0}, {100, 0}, {100, 100}, {0, 100}}};
    const std::vector<std::vector<ofVec3f>> framed = {{{0, 0}, {100, 0}, {100, 100}, {0, 100}},
                                                      {{25, 25}, {75, 25}, {75, 75}, {25, 75}}};
    const std::vector<ofVec3f> first = ofTessellate(square, OF_POLY_WINDING_ODD);
    EXPECT_NEAR(triangleArea(first), 10000, 0.01f);
    EXPECT_EQ(ofTessellate(square, OF_POLY_WINDING_ODD), first);
    // One corner moved: (0,0) (100,0) (100,120) (0,100) encloses 11000.
    std::vector<std::vector<ofVec3f>> moved = square;
    moved[0][2].y = 120;
    EXPECT_NEAR(triangleArea(ofTessellate(moved, OF_POLY_WINDING_ODD)), 11000, 0.01f);
    // The framed square: odd winding leaves the middle open, winding two deep counts only it.
    EXPECT_NEAR(triangleArea(ofTessellate(framed, OF_POLY_WINDING_ODD)), 7500, 0.01f);
    EXPECT_NEAR(triangleArea(ofTessellate(framed, OF_POLY_WINDING_ABS_GEQ_TWO)), 2500, 0.01f);
    EXPECT_NEAR(triangleArea(ofTessellate(framed, OF_POLY_WINDING_ODD)), 7500, 0.01f);
    // Squares of other sizes, more than are remembered, then the first one again.
    for (int side = 10; side <= 80; side += 10) {
        const std::vector<std::vector<ofVec3f>> other = {
            {{0, 0}, {float(side), 0}, {float(side), float(side)}, {0, float(side)}}};
        EXPECT_NEAR(triangleArea(ofTessellate(other, OF_POLY_WINDING_ODD)), float(side * side), 0.01f);
    }
    EXPECT_EQ(ofTessellate(square, OF_POLY_WINDING_ODD), first);
}

// The rounded rectangle the buttons are drawn with, on the recording renderer.
class ButtonHelpers : public RecordingTest {};

// Corners from the right end of the top edge, clockwise on the screen, steps + 1 points each:
// (0, 0, 20, 10) with radius 2 in two steps a corner.
TEST_F(ButtonHelpers, RoundedRectangleWalksItsCornersClockwise) {
    // As an outline, so that the recording keeps the points in their order (a fill is tessellated).
    ofNoFill();
    ofRectRounded(0, 0, 20, 10, 2, 2);
    const auto shapes = rec->getCommands(ofDrawKind::Polygon);
    ASSERT_EQ(shapes.size(), 1u);
    const float d = 2 - std::sqrt(2.0f); // a corner's middle point, 2 - 2 cos 45 from the edges
    const float expected[][2] = {{18, 0}, {20 - d, d}, {20, 2}, {20, 8}, {20 - d, 10 - d}, {18, 10},
                                 {2, 10}, {d, 10 - d}, {0, 8},  {0, 2},  {d, d},           {2, 0}};
    ASSERT_EQ(shapes[0].vertices.size(), 12u);
    for (size_t i = 0; i < 12; ++i) {
        EXPECT_NEAR(shapes[0].vertices[i].x, expected[i][0], 1e-4) << i;
        EXPECT_NEAR(shapes[0].vertices[i].y, expected[i][1], 1e-4) << i;
    }
    // Four segments a corner unless told otherwise.
    rec->clearCommands();
    ofRectRounded(0, 0, 20, 10, 2);
    EXPECT_EQ(rec->getCommands(ofDrawKind::Polygon).at(0).vertices.size(), 20u);
    ofFill();
}
