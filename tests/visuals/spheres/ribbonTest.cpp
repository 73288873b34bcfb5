// Ribbon trails without a renderer: when the first segments appear, how curves meet, how a change
// of segments per curve takes effect, how the tail wears, and the strip's vertices and triangles.
#include "Ribbon.h"

#include "ofMath.h"

#include <gtest/gtest.h>

namespace {

void expectNear(const ofVec3f& a, const ofVec3f& b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}

// Updates a ribbon n times toward `target` without jitter.
void step(Ribbon& r, int n, const ofVec3f& target) {
    for (int i = 0; i < n; ++i)
        r.update(target, 0);
}

} // namespace

TEST(Ribbon, DrawsNothingBeforeItsSecondUpdateAndOneSegmentIsTwoVertices) {
    Ribbon r;
    ofMesh m;
    r.buildMesh(m);
    EXPECT_EQ(m.getNumVertices(), 0u);
    r.update(ofVec3f(8, 0, 0), 0);
    ASSERT_EQ(r.curves.size(), 1u);
    EXPECT_EQ(r.curves[0].segments.size(), 0u);
    r.buildMesh(m);
    EXPECT_EQ(m.getNumVertices(), 0u);
    r.update(ofVec3f(8, 0, 0), 0);
    r.buildMesh(m);
    EXPECT_EQ(m.getNumVertices(), 2u);
    EXPECT_EQ(m.getNumIndices(), 0u);
    EXPECT_EQ(m.getMode(), OF_PRIMITIVE_TRIANGLES);
}

// Four segments per curve, targets (8, 0, 0) and then (8, 8, 0), no jitter. The first curve runs
// from the origin to (4, 0, 0) (control at the origin); the second from (4, 0, 0) through the
// control (8, 0, 0) to (8, 4, 0). Its segment at t = 1/4: B = 0.5625 (4,0,0) + 0.375 (8,0,0) +
// 0.0625 (8,4,0) = (5.75, 0.25, 0); T = 0.25 (-4, 4, 0) + (4, 0, 0) = (3, 1, 0); edge = B + 0.03
// (1, -3, -3) = (5.78, 0.16, -0.09).
TEST(Ribbon, CurvesShareEndPointsAndTheStripJoinsThem) {
    Ribbon r;
    r.segmentsPerCurve = 4;
    r.color = ofColor(255, 51, 0, 255);
    step(r, 5, ofVec3f(8, 0, 0)); // curve 1 and its segments t = 0, 1/4, 2/4, 3/4
    ASSERT_EQ(r.curves.size(), 1u);
    EXPECT_EQ(r.curves[0].segments.size(), 4u);
    // The sixth update calls addSegment a fifth time (nothing: the curve is full), then starts curve 2.
    step(r, 1, ofVec3f(8, 8, 0));
    ASSERT_EQ(r.curves.size(), 2u);
    EXPECT_EQ(r.curves[0].segments.size(), 4u);
    EXPECT_EQ(r.curves[0].step, 5);
    expectNear(r.curves[0].end, ofVec3f(4, 0, 0));
    expectNear(r.curves[1].start, ofVec3f(4, 0, 0));
    expectNear(r.curves[1].control, ofVec3f(8, 0, 0));
    expectNear(r.curves[1].end, ofVec3f(8, 4, 0));
    step(r, 2, ofVec3f(100, 100, 100)); // targets matter only when a curve starts
    ASSERT_EQ(r.curves[1].segments.size(), 2u);
    expectNear(r.curves[1].segments[0].point, ofVec3f(4, 0, 0));
    expectNear(r.curves[1].segments[1].point, ofVec3f(5.75f, 0.25f, 0));
    expectNear(r.curves[1].segments[1].edgePoint, ofVec3f(5.78f, 0.16f, -0.09f));
    // First curve at t = 3/4: B = 0.5625 (4, 0, 0) = (2.25, 0, 0); T = 0.75 (4, 0, 0) = (3, 0, 0).
    expectNear(r.curves[0].segments[3].point, ofVec3f(2.25f, 0, 0));
    expectNear(r.curves[0].segments[3].edgePoint, ofVec3f(2.25f, -0.09f, -0.09f));

    ofMesh m;
    r.buildMesh(m);
    ASSERT_EQ(m.getNumVertices(), 12u); // six segments
    ASSERT_EQ(m.getNumIndices(), 30u);  // two triangles for each segment after the first
    const ofIndexType first[6] = {0, 1, 2, 1, 3, 2};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(m.getIndex(size_t(i)), first[i]);
    // The last pair: (8, 9, 10) and (9, 11, 10), joining across nothing but the count.
    EXPECT_EQ(m.getIndex(24), 8u);
    EXPECT_EQ(m.getIndex(28), 11u);
    EXPECT_EQ(*std::max_element(m.getIndices().begin(), m.getIndices().end()), 11u);
    // The last segment of curve 1 (vertices 6, 7) is joined to the first of curve 2 (8, 9).
    EXPECT_EQ(m.getIndex(18), 6u);
    EXPECT_EQ(m.getIndex(20), 8u);
    expectNear(m.getVertex(11), ofVec3f(5.78f, 0.16f, -0.09f));
    const ofFloatColor c = m.getColor(11);
    EXPECT_FLOAT_EQ(c.r, 1.0f);
    EXPECT_FLOAT_EQ(c.g, 0.2f);
    EXPECT_FLOAT_EQ(c.b, 0.0f);
    EXPECT_FLOAT_EQ(c.a, 1.0f);
}

TEST(Ribbon, LoweringTheSegmentsAfterTheFirstUpdateKeepsTheFirstCurvesResolution) {
    Ribbon r;
    r.segmentsPerCurve = 60;
    r.update(ofVec3f(0, 0, 0), 0);
    r.segmentsPerCurve = 35;
    step(r, 36, ofVec3f(0, 0, 0));
    ASSERT_EQ(r.curves.size(), 2u); // the 37th update started the next curve
    EXPECT_EQ(r.curves[0].resolution, 60.0f);
    EXPECT_EQ(r.curves[1].resolution, 35.0f);
    ASSERT_EQ(r.curves[0].segments.size(), 36u); // t = 0 to 35/60
    EXPECT_EQ(r.updateCount, 0);
}

TEST(Ribbon, TheOldestCurveWearsToOneSegmentUntilANewCurveDropsIt) {
    Ribbon r;
    r.maxCurves = 3;
    r.segmentsPerCurve = 4;
    ofSeedRandom(7);
    // Curves start at updates 1, 6, 11, 16 ...; from update 11 on three curves exist and the
    // oldest loses one segment per update.
    for (int u = 1; u <= 15; ++u) {
        r.update(ofVec3f(float(u), 0, 0), 50);
        if (u == 11) {
            ASSERT_EQ(r.curves.size(), 3u);
            EXPECT_EQ(r.curves.front().segments.size(), 4u); // worn after the third curve began
        }
        if (u == 14) { EXPECT_EQ(r.curves.front().segments.size(), 1u); }
    }
    EXPECT_EQ(r.curves.front().segments.size(), 1u); // never none
    r.update(ofVec3f(0, 0, 0), 50);                  // update 16: a new curve drops the worn one
    ASSERT_EQ(r.curves.size(), 3u);
    EXPECT_EQ(r.curves.front().segments.size(), 4u);
    EXPECT_LE(r.points.size(), 3u);
}

TEST(Ribbon, SpreadZeroPutsTheControlPointOnItsTarget) {
    Ribbon r;
    r.update(ofVec3f(3, -4, 5), 0);
    ASSERT_EQ(r.points.size(), 3u);
    expectNear(r.points.back(), ofVec3f(3, -4, 5));
    // With a spread the offsets are drawn x, y, z from one generator.
    ofSeedRandom(11);
    const float dx = ofRandom(-2, 2), dy = ofRandom(-2, 2), dz = ofRandom(-2, 2);
    ofSeedRandom(11);
    Ribbon s;
    s.update(ofVec3f(3, -4, 5), 2);
    expectNear(s.points.back(), ofVec3f(3 + dx, -4 + dy, 5 + dz));
}
