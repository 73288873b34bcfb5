// The triangle sphere, circle sphere and lattice presets through the recording renderer: how many
// triangles and circles par1 draws per class, the middle element of an odd count drawn in colours 2
// and 3, a mod change moving only the drawn elements, the break spin, the veil of colour 4, the
// lattice's spacing, cells, turning and light 0, with values worked out by hand.
#include "ribbonCloudFixture.h"

#include "circleSpherePresets.h"
#include "latticePresets.h"
#include "triangleSpherePresets.h"

#include <algorithm>
#include <functional>
#include <limits>
#include <string>

using namespace spherestest;

namespace {

class SphereCloudPresets : public RibbonCloudTest {
public:
    using RibbonCloudTest::make;

protected:
    std::vector<ofDrawCommand> kindOf(ofDrawKind k) const { return rec->getCommands(k); }
    static void expectRgba(const ofDrawCommand& c, float r, float gr, float b, float a) {
        EXPECT_FLOAT_EQ(c.color.r, r);
        EXPECT_FLOAT_EQ(c.color.g, gr);
        EXPECT_FLOAT_EQ(c.color.b, b);
        EXPECT_FLOAT_EQ(c.color.a, a);
    }
    // The middle of a recorded mesh's bounding box (a sphere's or box's centre).
    static ofVec3f boxCentre(const ofDrawCommand& c) {
        ofVec3f lo(std::numeric_limits<float>::max()), hi(-std::numeric_limits<float>::max());
        for (const ofVec3f& v : c.vertices) {
            lo.x = std::min(lo.x, v.x), lo.y = std::min(lo.y, v.y), lo.z = std::min(lo.z, v.z);
            hi.x = std::max(hi.x, v.x), hi.y = std::max(hi.y, v.y), hi.z = std::max(hi.z, v.z);
        }
        return (lo + hi) * 0.5f;
    }
    static float boxWidth(const ofDrawCommand& c) {
        float lo = std::numeric_limits<float>::max(), hi = -lo;
        for (const ofVec3f& v : c.vertices)
            lo = std::min(lo, v.x), hi = std::max(hi, v.x);
        return hi - lo;
    }
};

struct CountCase {
    const char* id;
    std::function<Preset&(SphereCloudPresets&)> make;
    int par1;
    int count;  // elements drawn per set
    int shapes; // shapes recorded in one draw (groups A, B and C)
};

} // namespace

TEST_F(SphereCloudPresets, Par1SetsHowManyTrianglesAndCirclesAreDrawn) {
    // Group B draws ceil(n/2), group C n - int(n/2); the first triangle sphere has no group C.
    auto mas01 = [](SphereCloudPresets& t) -> Preset& { return t.make<nuvMAS01>(); };
    auto mas02 = [](SphereCloudPresets& t) -> Preset& { return t.make<nuvMAS02>(); };
    auto mas03 = [](SphereCloudPresets& t) -> Preset& { return t.make<nuvMAS03>(); };
    auto mas04 = [](SphereCloudPresets& t) -> Preset& { return t.make<nuvMAS04>(); };
    auto circ01 = [](SphereCloudPresets& t) -> Preset& { return t.make<nuvCIRC01>(); };
    auto circ02 = [](SphereCloudPresets& t) -> Preset& { return t.make<nuvCIRC02>(); };
    const CountCase cases[] = {
        {"MAS01", mas01, 100, 985, 985 + 493}, {"MAS01", mas01, -100, 25, 25 + 13},
        {"MAS01", mas01, 0, 505, 505 + 253},   {"MAS02", mas02, 100, 200, 400},
        {"MAS02", mas02, -100, 7, 15},         {"MAS02", mas02, 0, 105, 105 + 106},
        {"MAS04", mas03, 100, 100, 200},       {"MAS04", mas03, -100, 7, 15},
        {"MAS03", mas04, 100, 295, 295 + 296}, {"MAS03", mas04, -100, 15, 31},
        {"CIRC01", circ01, 100, 100, 200},     {"CIRC01", circ01, -100, 7, 15},
        {"CIRC01", circ01, 0, 55, 55 + 56},    {"CIRC02", circ02, 100, 400, 800},
        {"CIRC02", circ02, -100, 7, 15},       {"CIRC02", circ02, 0, 205, 205 + 206},
    };
    for (const CountCase& c : cases) {
        g.par1 = c.par1;
        Preset& p = c.make(*this);
        EXPECT_EQ(p.name, c.id);
        frame(p);
        const bool circles = std::string(c.id).rfind("CIRC", 0) == 0;
        const int n = circles ? static_cast<circleSpherePreset&>(p).circleCount
                              : static_cast<triangleSpherePreset&>(p).triangleCount;
        EXPECT_EQ(n, c.count) << c.id << " par1 " << c.par1;
        EXPECT_EQ(int(rec->count(circles ? ofDrawKind::Circle : ofDrawKind::Triangle)), c.shapes)
            << c.id << " par1 " << c.par1;
    }
}

TEST_F(SphereCloudPresets, OddCountDrawsTheMiddleTriangleInColoursTwoAndThree) {
    g.par1 = 0; // 105 triangles: B is 0..52, C is 52..104
    auto& p = make<nuvMAS02>();
    p.update();
    p.zAngle = 0;
    g.par2 = -20; // no spin
    p.brightness[52] = 0.5f;
    p.triangles2[156] = ofVec3f(10, 20, 30);
    p.triangles2[157] = ofVec3f(-10, 0, 0);
    p.triangles2[158] = ofVec3f(0, -20, 10);
    setEq(0.5f, 0.25f, 0.75f);
    drawOnly(p);
    const auto tris = kindOf(ofDrawKind::Triangle);
    ASSERT_EQ(tris.size(), 105u + 53u + 53u);
    const ofDrawCommand& b = tris[105 + 52];
    const ofDrawCommand& c = tris[105 + 53];
    // Scales 0.25 x 0.4 + 1 and 0.75 x 0.4 + 1 about the window centre (512, 384).
    expectVec(b.vertices[0], ofVec3f(523, 406, 33));
    expectVec(b.vertices[2], ofVec3f(512, 362, 11));
    expectVec(c.vertices[0], ofVec3f(525, 410, 39));
    expectVec(c.vertices[1], ofVec3f(499, 384, 0));
    expectRgba(b, 0, 127, 0, 63);  // int(0.25 x 255)
    expectRgba(c, 0, 0, 127, 191); // int(0.75 x 255)
    EXPECT_TRUE(b.depthTest);
    EXPECT_EQ(b.blendMode, OF_BLENDMODE_ALPHA);
}

TEST_F(SphereCloudPresets, OddCountDrawsTheMiddleCircleInColoursTwoAndThree) {
    g.par1 = 0; // 55 circles: B is 0..27, C is 27..54
    auto& p = make<nuvCIRC01>();
    p.update();
    p.zAngle = 0, p.posX = 100, p.posY = 200, p.radius2 = 10;
    g.par2 = -20; // (par2 x 0.05 + 1) = 0: no spin
    p.brightness[27] = 0.5f;
    p.tilt[27] = 0;
    p.points2[27] = ofVec3f(10, 20, 30);
    setEq(0.5f, 0.25f, 0.75f);
    drawOnly(p);
    const auto circles = kindOf(ofDrawKind::Circle);
    ASSERT_EQ(circles.size(), 55u + 28u + 28u);
    const ofDrawCommand& b = circles[55 + 27];
    const ofDrawCommand& c = circles[55 + 28];
    EXPECT_FLOAT_EQ(b.args[3], 10.5f); // (0.25 x 0.2 + 1) x 10
    EXPECT_FLOAT_EQ(c.args[3], 11.5f);
    for (const ofDrawCommand* d : {&b, &c}) {
        expectVec(boxCentre(*d), ofVec3f(110, 220, 430), 1e-2f); // centre depth 400
        EXPECT_EQ(d->circleResolution, 24);
    }
    expectRgba(b, 0, 127, 0, 37); // int(0.25 x 150)
    expectRgba(c, 0, 0, 127, 112);
}

TEST_F(SphereCloudPresets, ModChangeMovesOnlyTheDrawnTriangles) {
    g.par1 = -100; // 25 triangles
    auto& p = make<nuvMAS01>();
    p.update(); // the first update re-scatters all 1000, then counts 25
    ASSERT_EQ(p.triangleCount, 25);
    const auto t1 = p.triangles1, t2 = p.triangles2;
    const auto b = p.brightness;
    g.par1 = 100;
    g.presetMod = 2;
    p.update(); // re-scatters the 25 of the previous count, then counts 985
    EXPECT_EQ(p.triangleCount, 985);
    for (size_t k = 0; k < t1.size(); ++k) {
        const bool moved = k < 75;
        EXPECT_EQ(p.triangles1[k] != t1[k], moved) << k;
        EXPECT_EQ(p.triangles2[k] != t2[k], moved) << k;
    }
    EXPECT_EQ(p.brightness, b);
    EXPECT_GE(p.zAngle, 0);
    EXPECT_LT(p.zAngle, 180);
}

TEST_F(SphereCloudPresets, ModChangeMovesOnlyTheDrawnCirclesAndDrawsNewRadii) {
    g.par1 = -100; // 7 circles
    auto& p = make<nuvCIRC02>();
    p.update();
    const auto p1 = p.points1, p2 = p.points2;
    const auto tilt = p.tilt;
    g.presetMod = 5;
    p.update();
    for (size_t k = 0; k < p1.size(); ++k) {
        EXPECT_EQ(p.points1[k] != p1[k], k < 7) << k;
        EXPECT_EQ(p.points2[k] != p2[k], k < 7) << k;
    }
    EXPECT_EQ(p.tilt, tilt);
    EXPECT_GE(p.radius1, 10);
    EXPECT_LT(p.radius1, 40);
    EXPECT_GE(p.radius2, 4);
    EXPECT_LT(p.radius2, 80);
    EXPECT_LT(p.posY, 427); // ofRandom(768 / 1.8)
    EXPECT_LT(p.posX, 640); // ofRandom(1024 / 1.6)
}

TEST_F(SphereCloudPresets, BreakKeepsTheRingTurningByTheBanger) {
    auto& p = make<nuvMAS04>();
    p.update();
    p.zAngle = 10;
    g.banger = 25;
    g.breaker = true;
    p.update();
    EXPECT_EQ(p.zAngle, 13); // int(10 + 1 + 2.5)
    p.update();
    EXPECT_EQ(p.zAngle, 16);
    g.breaker = false;
    p.update();
    EXPECT_EQ(p.zAngle, 16);
    // The three groups turn by zAngle, 3 zAngle about z and then 2 zAngle about x and zAngle about z.
    p.zAngle = 30;
    g.par1 = -100, g.par2 = 0;
    p.update(); // 15 triangles
    setEq(0, 0, 0);
    now = 0; // no spin
    p.triangles1[0] = p.triangles2[0] = p.triangles2[21] = ofVec3f(100, 0, 0);
    drawOnly(p);
    const auto tris = kindOf(ofDrawKind::Triangle);
    ASSERT_EQ(tris.size(), 15u + 8u + 8u);
    const float c30 = std::cos(float(M_PI) / 6), s30 = 0.5f;
    expectVec(tris[0].vertices[0], ofVec3f(512 + 100 * c30, 384 + 100 * s30, 0));
    expectVec(tris[15].vertices[0], ofVec3f(512 - 50, 384 + 86.60254f, 0)); // 30 + 90 degrees
    // Group C, triangle 7 (vertex 21): 30 about z, 60 about x, then the 120 of the groups before.
    expectVec(tris[23].vertices[0], ofVec3f(512 - 64.951905f, 384 + 62.5f, 43.30127f));
}

TEST_F(SphereCloudPresets, VeilOfColourFourFollowsTheHighBand) {
    struct Row {
        float eq2;
        bool brk;
        int interval2;
        float alpha;
    };
    const Row rows[] = {
        {0.25f, false, 0, 155},                     // 255 - 400 x 0.25
        {0, false, 0, 255},       {1, false, 0, 0}, // 255 - 400 would subtract: held at 0
        {0, true, 20, 175},                         // 255 - 4 x 20
        {0, true, 2000000000, 0},
    };
    auto& p = make<nuvMAS01>();
    for (const Row& r : rows) {
        g.breaker = r.brk;
        g.eq = {0, 0, r.eq2};
        g.beatInterval = {40, 50, r.interval2};
        frame(p);
        const auto rects = kindOf(ofDrawKind::Rectangle);
        ASSERT_EQ(rects.size(), 1u);
        expectRgba(rects[0], 0x33, 0x66, 0x99, r.alpha);
        EXPECT_EQ(rects[0].args, (std::vector<float>{0, 0, 0, 1024, 768}));
        EXPECT_TRUE(rects[0].depthTest);
        ASSERT_EQ(rec->count(ofDrawKind::BackgroundGradient), 1u);
        // In break the groups take the beat intervals as alpha and lose the brightness factors.
        const auto tris = kindOf(ofDrawKind::Triangle);
        if (r.brk) {
            expectRgba(tris[0], 255, 0, 0, 40);
            expectRgba(tris.back(), 0, 255, 0, 50);
        } else {
            EXPECT_FLOAT_EQ(tris[0].color.r, float(int(255 * p.brightness[0])));
            EXPECT_FLOAT_EQ(tris[0].color.a, 255);
        }
    }
}

TEST_F(SphereCloudPresets, CirclesInBreakTakeTheBeatIntervalsAndTwiceTheirBand) {
    auto& p = make<nuvCIRC01>();
    p.update();
    p.radius1 = 20, p.radius2 = 10;
    g.breaker = true;
    g.beatInterval = {30, 90, 400};
    setEq(0.25f, 0.5f, 0);
    frame(p);
    const auto circles = kindOf(ofDrawKind::Circle);
    ASSERT_EQ(circles.size(), 55u + 28u + 28u);
    EXPECT_FLOAT_EQ(circles[0].args[3], 11);    // 0.25 x 2 x (0.25 x 0.4 + 1) x 20
    EXPECT_FLOAT_EQ(circles[55].args[3], 11);   // 0.5 x 2 x (0.5 x 0.2 + 1) x 10
    EXPECT_FLOAT_EQ(circles.back().args[3], 0); // a silent band: radius 0
    EXPECT_FLOAT_EQ(circles[0].color.a, 0);     // 30 - 50, held at 0
    EXPECT_FLOAT_EQ(circles[55].color.a, 90);
    EXPECT_FLOAT_EQ(circles.back().color.a, 400); // passed on as it is
}

TEST_F(SphereCloudPresets, SecondCircleSphereDrawsFourSidedCirclesInFog) {
    auto& p = make<nuvCIRC02>();
    frame(p);
    EXPECT_EQ(kindOf(ofDrawKind::Circle)[0].circleResolution, 4);
    const std::vector<float> fog = fogArgs();
    ASSERT_EQ(fog.size(), 8u);
    EXPECT_FLOAT_EQ(fog[2], 200);
    EXPECT_FLOAT_EQ(fog[3], 1600);
    EXPECT_FLOAT_EQ(fog[4], 0x33 / 255.0f);
    EXPECT_FLOAT_EQ(fog[7], 1);
    EXPECT_TRUE(stateSwitched("fog", true));
    EXPECT_TRUE(stateSwitched("fog", false));
}

struct SpacingCase {
    bool box02;
    int par2;
    float eq1;
    bool brk;
    float kick;
    int spacing;
};

TEST_F(SphereCloudPresets, LatticeSpacingFollowsPar2TheMiddleBandAndTheKick) {
    // s = int(int(768 / 3) x (c + 0.6 + par2 / d)), d = 150 or 170.
    const SpacingCase cases[] = {
        {false, 100, 0, false, 0, 324},  // 256 x 1.2667
        {false, -100, 0, false, 0, -17}, // 256 x -0.0667: the lattice mirrored
        {false, 0, 1, false, 0, 185},    // 256 x 0.725
        {false, 0, 1, true, 1, 89},      // 256 x 0.35: the kick narrows, the band is ignored
        {true, 100, 0, false, 0, 304},   // 256 x 1.1882
        {true, -100, 0, false, 0, 3},    // 256 x 0.0118
        {true, -100, 0, true, 1, -60},   // 256 x -0.2382
    };
    for (const SpacingCase& c : cases) {
        latticePreset& p = c.box02 ? static_cast<latticePreset&>(make<nuvBOX02>())
                                   : static_cast<latticePreset&>(make<nuvBOX01>());
        g.par2 = c.par2;
        g.eq = {0, c.eq1, 0};
        g.breaker = c.brk;
        g.beatEnvelope = {c.kick, 0, 0};
        p.update();
        p.angle = 0; // the break has turned it by 0.1
        drawOnly(p);
        EXPECT_EQ(p.spacing(), c.spacing) << p.name << " par2 " << c.par2;
        // Mod 1 at angle 0: the first cell of the back layer at (-2s, -2s, -2s) + (512, 384, 200).
        const auto cells = meshes();
        ASSERT_EQ(cells.size(), 125u);
        const float s = float(c.spacing);
        expectVec(boxCentre(cells[0]), ofVec3f(512 - 2 * s, 384 - 2 * s, 200 - 2 * s), 0.05f);
        expectVec(boxCentre(cells[124]), ofVec3f(512 + 2 * s, 384 + 2 * s, 200 + 2 * s), 0.05f);
    }
}

TEST_F(SphereCloudPresets, LatticeCellsHaveTheirColoursSizesAndLight) {
    for (bool box02 : {false, true}) {
        latticePreset& p = box02 ? static_cast<latticePreset&>(make<nuvBOX02>())
                                 : static_cast<latticePreset&>(make<nuvBOX01>());
        frame(p);
        const auto cells = meshes();
        ASSERT_EQ(cells.size(), 125u);
        int red = 0, green = 0, blue = 0;
        for (const ofDrawCommand& c : cells) {
            const float width = boxWidth(c);
            EXPECT_TRUE(c.lighting);
            EXPECT_TRUE(c.depthTest);
            EXPECT_FLOAT_EQ(c.color.a, box02 ? 255 : 180);
            const bool r = c.color.r == 255, gr = c.color.g == 255, b = c.color.b == 255;
            red += r, green += gr, blue += b;
            const float want = !box02 ? 80 : r ? 40 : gr ? 90 : 160;
            EXPECT_NEAR(width, want, 0.01);
        }
        EXPECT_EQ(red, 98);
        EXPECT_EQ(green, 26);
        EXPECT_EQ(blue, 1);
        EXPECT_EQ(cells[62].color.b, 255); // the middle of the middle layer
        // The chain's buffer is drawn back last, opaque and unlit, at window size.
        const auto back = kindOf(ofDrawKind::Texture);
        ASSERT_EQ(back.size(), 1u);
        EXPECT_EQ(back[0].blendMode, OF_BLENDMODE_DISABLED);
        EXPECT_FALSE(back[0].lighting);
        expectRgba(back[0], 255, 255, 255, 255);
        EXPECT_EQ(back[0].args[3], 1024);
        EXPECT_EQ(rec->getMatrixStackDepth(), 0u);
        EXPECT_EQ(rec->getViewStackDepth(), 0u);
    }
}

TEST_F(SphereCloudPresets, LatticeTurnsAndWrapsItsAngle) {
    struct Row {
        float start;
        int par1;
        float magnitude;
        bool brk;
        float end;
    };
    const Row rows[] = {
        {100, 40, 2, false, 100.7f},                              // 2 / 10 + 40 / 80
        {100, 40, 2, true, 100.6f},                               // 40 / 80 + 0.1, the magnitude ignored
        {100, -100, 0, true, 98.85f}, {0.5f, -100, 0, true, 720}, // below 0: jumps to 720
        {719.5f, 80, 0, false, 0},                                // above 720: back to 0
    };
    auto& p = make<nuvBOX01>();
    for (const Row& r : rows) {
        p.angle = r.start;
        g.par1 = r.par1;
        g.magnitude = r.magnitude;
        g.breaker = r.brk;
        p.update();
        EXPECT_NEAR(p.angle, r.end, 1e-4) << r.start << " " << r.par1;
    }
}

TEST_F(SphereCloudPresets, OnlyTheSphereLatticeSwitchesLightZero) {
    struct Row {
        std::function<Preset&()> make;
        const char* id;
        bool light;
        float ambient;
    };
    const Row rows[] = {
        {[this]() -> Preset& { return make<nuvBOX01>(); }, "BOX01", false, 180 / 255.0f},
        {[this]() -> Preset& { return make<nuvBOX02>(); }, "BOX02", true, 30 / 255.0f},
    };
    for (const Row& r : rows) {
        rec->clearCommands();
        testing::internal::CaptureStdout();
        Preset& p = r.make();
        EXPECT_EQ(stateSwitched("light0", true), r.light) << r.id;
        EXPECT_TRUE(stateSwitched("smoothLighting", true));
        std::vector<float> ambient, position, diffuse;
        for (const ofDrawCommand& c : rec->getCommands()) {
            if (c.kind != ofDrawKind::State) continue;
            if (c.state == "ambient") ambient = c.args;
            if (c.state == "light0Position") position = c.args;
            if (c.state == "light0Diffuse") diffuse = c.args;
        }
        ASSERT_EQ(ambient.size(), 4u);
        EXPECT_FLOAT_EQ(ambient[0], r.ambient);
        EXPECT_FLOAT_EQ(ambient[1], r.ambient);
        EXPECT_FLOAT_EQ(ambient[2], r.ambient);
        EXPECT_FLOAT_EQ(ambient[3], 1);
        // The sphere lattice's directional light towards (0, -0.2, 0.5), at 0.8 grey.
        EXPECT_EQ(position, r.light ? std::vector<float>({0, -0.2f, 0.5f, 0}) : std::vector<float>{}) << r.id;
        EXPECT_EQ(diffuse, r.light ? std::vector<float>({0.8f, 0.8f, 0.8f, 1}) : std::vector<float>{})
            << r.id;
        rec->clearCommands();
        p.update();
        p.draw();
        EXPECT_FALSE(stateSwitched("light0", true));
        p.kill();
        EXPECT_EQ(stateSwitched("light0", false), r.light) << r.id;
        EXPECT_EQ(testing::internal::GetCapturedStdout(),
                  std::string("resize") + r.id + "\nkill" + r.id + "\n");
    }
}
