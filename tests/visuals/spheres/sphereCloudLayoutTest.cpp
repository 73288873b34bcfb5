// The triangle and circle spheres' random layout and their drawn groups through the recording
// renderer: with a fixed seed, where an element lands after init (around radius 250, jittered by up
// to 25) and after a mod change (each class's radius and jitter ranges, turn, place and base radii);
// each group's scale and alpha from its band, and in a break from its beat interval; the triangles'
// spin (par2 / 2 + 10 degrees a second, the ring a fixed 10) and the circles' spin of ten degrees a
// second times (par2 / 20 + 1).
#include "ribbonCloudFixture.h"

#include "circleSpherePresets.h"
#include "triangleSpherePresets.h"

#include <cmath>
#include <functional>
#include <string>
#include <vector>

using namespace spherestest;

namespace {

class SphereCloudLayout : public RibbonCloudTest {
public:
    using RibbonCloudTest::make;
};

// The first n unit draws of the generator seeded with `seed`: every ofRandom(a, b) of a preset is
// a + (b - a) u of the next one.
std::vector<float> unitDraws(int seed, size_t n) {
    ofSeedRandom(seed);
    std::vector<float> u(n);
    for (float& v : u)
        v = ofRandom(0.0f, 1.0f);
    return u;
}

struct draws {
    std::vector<float> u;
    float in(size_t k, float a, float b) const { return a + (b - a) * u.at(k); }
    float sym(size_t k, float r) const { return in(k, -r, r); }
    // A random direction from draws k, k + 1, k + 2 (y spanning +-ySpan) scaled to `radius`.
    ofVec3f onSphere(size_t k, float ySpan, float radius) const {
        return ofVec3f(sym(k, 1), sym(k + 1, ySpan), sym(k + 2, 1)).getNormalized() * radius;
    }
    ofVec3f jitter(size_t k, float r) const { return ofVec3f(sym(k, r), sym(k + 1, r), sym(k + 2, r)); }
};

struct layoutRow {
    const char* id;
    std::function<Preset&(SphereCloudLayout&)> make;
    bool circles;
    int store;
    float yInit, yMod; // the centres' y draw spans +-this at init and at a mod change
    float r1[2], j1[2], r2[2], j2[2];
    float zMax;                    // the turn about z is a whole number below this
    float placeHeight, placeWidth; // the place drawn at a mod change is below these (0: none)
    bool placedAtInit;             // a place is drawn at init too, within the window
    float radius2Max;              // circles: base radius 1 in 10..40, base radius 2 in 4..this
};

} // namespace

TEST_F(SphereCloudLayout, SeededElementsLandWhereTheirDrawsPutThem) {
    const float w = 1024, h = 768;
    auto mas01 = [](SphereCloudLayout& t) -> Preset& { return t.make<nuvMAS01>(); };
    auto mas02 = [](SphereCloudLayout& t) -> Preset& { return t.make<nuvMAS02>(); };
    auto mas03 = [](SphereCloudLayout& t) -> Preset& { return t.make<nuvMAS03>(); };
    auto mas04 = [](SphereCloudLayout& t) -> Preset& { return t.make<nuvMAS04>(); };
    auto circ01 = [](SphereCloudLayout& t) -> Preset& { return t.make<nuvCIRC01>(); };
    auto circ02 = [](SphereCloudLayout& t) -> Preset& { return t.make<nuvCIRC02>(); };
    // clang-format off
    const layoutRow rows[] = {
        {"MAS01", mas01, false, 1000, 1, 1,
         {100, 512}, {10, 100}, {100, 512}, {10, 100}, 180, 0, 0, false, 0},
        {"MAS02", mas02, false, 200, 1, 1,
         {100, 256}, {20, 100}, {200, 512}, {40, 400}, 180, 0, 0, false, 0},
        {"MAS04", mas03, false, 100, 1, 1,
         {300, 1024}, {40, 200}, {200, 1024}, {40, 400}, 180, h, w, true, 0},
        // The ring: centres flattened to +-0.2 at init and +-0.1 at a mod change.
        {"MAS03", mas04, false, 300, 0.2f, 0.1f,
         {300, 1024}, {10, 100}, {200, 1024}, {10, 100}, 180, 0, 0, false, 0},
        {"CIRC01", circ01, true, 100, 1, 1,
         {300, w / 1.4f}, {40, 200}, {200, 1024}, {40, 400}, 180, h, w, true, 40},
        {"CIRC02", circ02, true, 400, 1, 1,
         {200, w / 1.2f}, {40, 100}, {200, 1024}, {40, 100}, 230, h / 1.8f, w / 1.6f, true, 80},
    };
    // clang-format on
    for (const layoutRow& r : rows) {
        SCOPED_TRACE(r.id);
        const size_t n = size_t(r.store);
        // Init: per element a direction at radius 250, then the jitter of each set's copy (three
        // vertices a triangle, one point a circle) and a circle's tilt; then the brightness factors
        // and the place.
        const size_t perElement = r.circles ? 10 : 21;
        const draws init{unitDraws(11, n * (perElement + 1) + 2)};
        ofSeedRandom(11);
        g.presetMod = 1;
        Preset& p = r.make(*this);
        ASSERT_EQ(p.name, r.id);
        const size_t e = 1, b = perElement * e;
        const ofVec3f centre = init.onSphere(b, r.yInit, 250);
        if (r.circles) {
            auto& c = static_cast<circleSpherePreset&>(p);
            expectVec(c.points1[e], centre + init.jitter(b + 3, 25), 1e-2f);
            expectVec(c.points2[e], centre + init.jitter(b + 6, 25), 1e-2f);
            EXPECT_NEAR(c.tilt[e], init.in(b + 9, 0, 180), 1e-3);
            EXPECT_NEAR(c.brightness[e], init.in(n * perElement + e, 0.3f, 1), 1e-6);
            EXPECT_EQ(c.posY, int(init.in(n * (perElement + 1), 0, h)));
            EXPECT_EQ(c.posX, int(init.in(n * (perElement + 1) + 1, 0, w)));
        } else {
            auto& t = static_cast<triangleSpherePreset&>(p);
            for (size_t k = 0; k < 3; ++k) {
                expectVec(t.triangles1[3 * e + k], centre + init.jitter(b + 3 + 3 * k, 25), 1e-2f);
                expectVec(t.triangles2[3 * e + k], centre + init.jitter(b + 12 + 3 * k, 25), 1e-2f);
            }
            EXPECT_NEAR(t.brightness[e], init.in(n * perElement + e, 0.3f, 1), 1e-6);
            if (r.placedAtInit) {
                EXPECT_EQ(t.posY, int(init.in(n * (perElement + 1), 0, h)));
                EXPECT_EQ(t.posX, int(init.in(n * (perElement + 1) + 1, 0, w)));
            }
        }

        // A mod change with two elements drawn: set 1's radius and jitter, its two elements, the same
        // for set 2, then the turn, the place and the circles' base radii.
        const size_t count = 2, per = r.circles ? 6 : 12;
        const draws mod{unitDraws(12, 4 + 2 * count * per + 5)};
        const size_t set2 = 2 + count * per, after = 2 * set2;
        const float r1 = mod.in(0, r.r1[0], r.r1[1]), j1 = mod.in(1, r.j1[0], r.j1[1]);
        const float r2 = mod.in(set2, r.r2[0], r.r2[1]), j2 = mod.in(set2 + 1, r.j2[0], r.j2[1]);
        const size_t b1 = 2 + per * e, b2 = set2 + 2 + per * e;
        const ofVec3f c1 = mod.onSphere(b1, r.yMod, r1), c2 = mod.onSphere(b2, r.yMod, r2);
        ofSeedRandom(12);
        g.presetMod = 3;
        if (r.circles) {
            auto& c = static_cast<circleSpherePreset&>(p);
            c.circleCount = int(count);
            c.update();
            expectVec(c.points1[e], c1 + mod.jitter(b1 + 3, j1), 1e-2f);
            expectVec(c.points2[e], c2 + mod.jitter(b2 + 3, j2), 1e-2f);
            EXPECT_EQ(c.zAngle, int(mod.in(after, 0, r.zMax)));
            EXPECT_EQ(c.posY, int(mod.in(after + 1, 0, r.placeHeight)));
            EXPECT_EQ(c.posX, int(mod.in(after + 2, 0, r.placeWidth)));
            EXPECT_EQ(c.radius1, int(mod.in(after + 3, 10, 40)));
            EXPECT_EQ(c.radius2, int(mod.in(after + 4, 4, r.radius2Max)));
        } else {
            auto& t = static_cast<triangleSpherePreset&>(p);
            t.triangleCount = int(count);
            t.update();
            for (size_t k = 0; k < 3; ++k) {
                expectVec(t.triangles1[3 * e + k], c1 + mod.jitter(b1 + 3 + 3 * k, j1), 1e-2f);
                expectVec(t.triangles2[3 * e + k], c2 + mod.jitter(b2 + 3 + 3 * k, j2), 1e-2f);
            }
            EXPECT_EQ(t.zAngle, int(mod.in(after, 0, r.zMax)));
            if (r.placeHeight > 0) {
                EXPECT_EQ(t.posY, int(mod.in(after + 1, 0, r.placeHeight)));
                EXPECT_EQ(t.posX, int(mod.in(after + 2, 0, r.placeWidth)));
            }
        }
    }
}

// par1 -100 and no spin (t = 0): the first triangle of each group, its first vertex at (100, 0, 0),
// lands at the sphere's centre plus 100 times the group's scale; the bands are 0.5, 0.25 and 0.75,
// the beat intervals 80, 90 and 140.
TEST_F(SphereCloudLayout, TriangleGroupsTakeTheirScaleAndAlphaFromTheirBandOrBeat) {
    struct Row {
        const char* id;
        std::function<triangleSpherePreset&(SphereCloudLayout&)> make;
        bool brk;
        ofVec3f centre;
        int first[3];   // index of each group's first triangle in the recording (-1: no group)
        float scale[3]; // of groups A, B, C
        float alpha[3];
    };
    auto mas01 = [](SphereCloudLayout& t) -> triangleSpherePreset& { return t.make<nuvMAS01>(); };
    auto mas02 = [](SphereCloudLayout& t) -> triangleSpherePreset& { return t.make<nuvMAS02>(); };
    auto mas03 = [](SphereCloudLayout& t) -> triangleSpherePreset& { return t.make<nuvMAS03>(); };
    auto mas04 = [](SphereCloudLayout& t) -> triangleSpherePreset& { return t.make<nuvMAS04>(); };
    const ofVec3f mid(512, 384, 0), placed(100, 200, 400);
    // Counts: 25 (A), 13 (B); 7, 4, 4; 7, 4, 4; 15, 8, 8.
    const Row rows[] = {
        {"MAS01", mas01, false, mid, {0, 25, -1}, {1.1f, 1.1f, 0}, {255, 255, 0}},
        {"MAS01", mas01, true, mid, {0, 25, -1}, {1.1f, 1.1f, 0}, {80, 90, 0}},
        // 255 x the band.
        {"MAS02", mas02, false, mid, {0, 7, 11}, {1.1f, 1.1f, 1.3f}, {127, 63, 191}},
        {"MAS02", mas02, true, mid, {0, 7, 11}, {1.1f, 1.1f, 1.3f}, {80, 90, 140}},
        // At its own place; half the scale per band, 150 x the band.
        {"MAS04", mas03, false, placed, {0, 7, 11}, {1.05f, 1.05f, 1.15f}, {75, 37, 112}},
        {"MAS04", mas03, true, placed, {0, 7, 11}, {1.05f, 1.05f, 1.15f}, {80, 90, 140}},
        // par2 20: a base of 1.2, plus 0.1, 0.2 and 0.2 per band; 100, 200, 200 x the band, in a
        // break as well.
        {"MAS03", mas04, false, mid, {0, 15, 23}, {1.25f, 1.25f, 1.35f}, {50, 50, 150}},
        {"MAS03", mas04, true, mid, {0, 15, 23}, {1.25f, 1.25f, 1.35f}, {50, 50, 150}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(std::string(r.id) + (r.brk ? " break" : ""));
        g.par1 = -100;
        g.par2 = 20;
        g.breaker = r.brk;
        g.beatInterval = {80, 90, 140};
        setEq(0.5f, 0.25f, 0.75f);
        now = 0;
        triangleSpherePreset& p = r.make(*this);
        p.update();
        p.zAngle = 0; // neither the mod change's turn nor the ring's turn in a break
        p.posX = 100, p.posY = 200;
        const int count = p.triangleCount;
        p.triangles1[0] = p.triangles2[0] = p.triangles2[3 * size_t(count / 2)] = ofVec3f(100, 0, 0);
        drawOnly(p);
        const auto tris = shapes(ofDrawKind::Triangle);
        for (int k = 0; k < 3; ++k) {
            if (r.first[k] < 0) continue;
            SCOPED_TRACE(testing::Message() << "group " << k);
            ASSERT_LT(size_t(r.first[k]), tris.size());
            const ofDrawCommand& c = tris[size_t(r.first[k])];
            expectVec(c.vertices[0], r.centre + ofVec3f(100 * r.scale[k], 0, 0), 1e-3f);
            EXPECT_FLOAT_EQ(c.color.a, r.alpha[k]);
        }
    }
}

// par2 20 and 3 s on the clock: the first three classes spin at par2 / 2 + 10 = 20 degrees a second,
// so 60 degrees; the ring (class nuvMAS04, id "MAS03") keeps its 10 a second, so 30 degrees, and par2
// scales it by 1.2 instead. Silent bands leave the other scales at 1. Group A's first vertex at
// (100, 0, 0), scaled by k and turned by a about y, lands at (100 k cos a, 0, -100 k sin a) from the
// sphere's centre.
TEST_F(SphereCloudLayout, TrianglesSpinAboutTheVerticalAxisAtTheirClassSpeed) {
    struct Row {
        const char* id;
        std::function<triangleSpherePreset&(SphereCloudLayout&)> make;
        ofVec3f vertex;
    };
    const float c60 = 0.5f, s60 = std::sqrt(3.0f) / 2, c30 = s60, s30 = 0.5f;
    const Row rows[] = {
        {"MAS01", [](SphereCloudLayout& t) -> triangleSpherePreset& { return t.make<nuvMAS01>(); },
         ofVec3f(512 + 100 * c60, 384, -100 * s60)},
        {"MAS02", [](SphereCloudLayout& t) -> triangleSpherePreset& { return t.make<nuvMAS02>(); },
         ofVec3f(512 + 100 * c60, 384, -100 * s60)},
        // At its own place (100, 200) and depth 400.
        {"MAS04", [](SphereCloudLayout& t) -> triangleSpherePreset& { return t.make<nuvMAS03>(); },
         ofVec3f(100 + 100 * c60, 200, 400 - 100 * s60)},
        {"MAS03", [](SphereCloudLayout& t) -> triangleSpherePreset& { return t.make<nuvMAS04>(); },
         ofVec3f(512 + 120 * c30, 384, -120 * s30)},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.id);
        g.par1 = -100;
        g.par2 = 20;
        setEq(0, 0, 0);
        now = 3;
        triangleSpherePreset& p = r.make(*this);
        p.update();
        p.zAngle = 0;
        p.posX = 100, p.posY = 200;
        p.triangles1[0] = ofVec3f(100, 0, 0);
        drawOnly(p);
        const auto tris = shapes(ofDrawKind::Triangle);
        ASSERT_FALSE(tris.empty());
        expectVec(tris[0].vertices[0], r.vertex, 1e-2f);
    }
}

// Circle 0 of set 1 at (10, 20, 30) without tilt, the cloud at (100, 200) and depth 400 (the first
// class) or 200, no turn about z: par2 20 doubles the spin, so 1.5 s turn it by 30 degrees about y.
// In a break the groups take the beat intervals 80, 90 and 140, the first less 50.
TEST_F(SphereCloudLayout, CirclesSpinTenDegreesASecondAndTakeTheBeatIntervalsInABreak) {
    struct Row {
        const char* id;
        std::function<circleSpherePreset&(SphereCloudLayout&)> make;
        bool brk;
        float depth;
        float alpha[3];
    };
    const Row rows[] = {
        {"CIRC01",
         [](SphereCloudLayout& t) -> circleSpherePreset& { return t.make<nuvCIRC01>(); },
         false,
         400,
         {75, 37, 112}},
        {"CIRC02",
         [](SphereCloudLayout& t) -> circleSpherePreset& { return t.make<nuvCIRC02>(); },
         false,
         200,
         {75, 37, 112}},
        {"CIRC02",
         [](SphereCloudLayout& t) -> circleSpherePreset& { return t.make<nuvCIRC02>(); },
         true,
         200,
         {30, 90, 140}},
    };
    const float c30 = std::sqrt(3.0f) / 2;
    for (const Row& r : rows) {
        SCOPED_TRACE(std::string(r.id) + (r.brk ? " break" : ""));
        g.par1 = -100; // 7 circles: groups of 7, 4 and 4
        g.par2 = 20;
        g.breaker = r.brk;
        g.beatInterval = {80, 90, 140};
        setEq(0.5f, 0.25f, 0.75f);
        now = 1.5;
        circleSpherePreset& p = r.make(*this);
        p.update();
        p.zAngle = 0, p.posX = 100, p.posY = 200;
        p.tilt[0] = 0;
        p.points1[0] = ofVec3f(10, 20, 30);
        drawOnly(p);
        const auto circles = shapes(ofDrawKind::Circle);
        ASSERT_EQ(circles.size(), 15u);
        ofVec3f centre;
        for (const ofVec3f& v : circles[0].vertices)
            centre += v / float(circles[0].vertices.size());
        // About y by 30 degrees: x' = x cos + z sin, z' = z cos - x sin.
        expectVec(centre, ofVec3f(100 + 10 * c30 + 30 * 0.5f, 220, r.depth + 30 * c30 - 10 * 0.5f), 1e-2f);
        for (int k = 0; k < 3; ++k)
            EXPECT_FLOAT_EQ(circles[size_t(k == 0   ? 0
                                           : k == 1 ? 7
                                                    : 11)]
                                .color.a,
                            r.alpha[k])
                << "group " << k;
    }
}
