// The spiral presets through the recording renderer: every cell of the mode tables, each row reaching
// the draw (disc places along the arms, ribbon and polygon extents), the vertex counts over par1 and
// par2 with their cap, the spin, and the layers' colours and opacity with and without the break.
#include "tunnelPresetFixture.h"

#include "spiralModes.h"
#include "spiralPresets.h"

#include <climits>
#include <cmath>

using namespace tunneltest;
using spirals::modeKind;

namespace {

using SpiralPresets = TunnelPresetTest;

// n; r of the three layers of every row at time 0, worked out from the tables.
struct rowAtZero {
    // Indexed by layer. The disc test multiplies n by the preset's spacing to get the distance
    // from the centre, and takes 2 pi / r as the angle between neighbouring discs of an arm.
    float n[3], r[3];
};
using kindAtZero = rowAtZero[8];

const kindAtZero kArmsAt0 = {
    {{6.4f, 6.2f, 6}, {112, 100.848846f, 88.120097f}}, // cos(1.5), cos(3)
    {{4, 5, 6}, {104, 80, 112}},
    {{6, 8, 10}, {120, 180, 48}},
    {{6, 12, 5}, {104, 60, 152}},
    {{8, 4, 5}, {112, 40, 92}},
    {{6, 4, 12}, {92, 120, 184}},
    {{6, 12, 4}, {92, 50, 60}},
    {{5, 8, 3}, {92, 80, 92}},
};
// These n are much larger than those of the arms because the preset drawing them has a spacing of
// 1 per n instead of 16 or 25.6.
const kindAtZero kDiscArmsAt0 = {
    {{48, 48, 48}, {104, 104, 104}}, {{32, 32, 32}, {104, 80, 112}}, {{40, 40, 80}, {120, 180, 48}},
    {{48, 96, 40}, {104, 60, 148}},  {{64, 32, 40}, {112, 40, 92}},  {{48, 32, 96}, {92, 120, 172}},
    {{48, 96, 32}, {92, 50, 60}},    {{40, 48, 32}, {92, 80, 92}},
};
const kindAtZero kLongArmsAt0 = {
    {{6, 6, 6}, {304, 304, 304}},    {{6, 6, 6}, {304, 300, 108}}, {{5, 3, 6}, {120, 208, 48}},
    {{6, 5.5f, 5}, {104, 126, 148}}, {{2, 4, 5}, {312, 40, 92}},   {{6, 4, 2}, {92, 120, 172}},
    {{6, 6, 4}, {92, 300, 92}},      {{5, 6, 4}, {92, 80, 92}},
};
const kindAtZero kRibbonsAt0 = {
    {{3, 3, 3}, {304, 304, 304}}, {{5, 3, 2}, {308, 308, 308}}, {{4, 3, 4}, {308, 208, 108}},
    {{6, 2, 3}, {112, 312, 212}}, {{2, 4, 5}, {312, 300, 92}},  {{6, 4, 2}, {92, 120, 172}},
    {{4, 4, 4}, {92, 300, 92}},   {{4, 5, 3}, {92, 80, 92}},
};
// Sine terms are 0 and cosine terms at their peak here: the last row's 16 is 12 + 4 cos(0) and its
// middle 60 is 60 + 40 sin(0).
const kindAtZero kRibbonsOpaqueAt0 = {
    {{3, 3, 3}, {80, 70, 60}}, {{4, 3, 1}, {70, 60, 60}}, {{6, 3, 2}, {24, 34, 32}},
    {{4, 2, 3}, {34, 60, 19}}, {{4, 2, 4}, {60, 40, 19}}, {{4, 4, 5}, {34, 24, 42}},
    {{6, 1, 3}, {40, 40, 18}}, {{4, 4, 6}, {16, 60, 60}},
};
const kindAtZero kPolygonsAt0 = {
    {{3, 3, 3}, {70, 60, 44}}, {{4, 3, 1}, {65, 55, 44}}, {{6, 3, 2}, {24, 34, 32}},
    {{4, 2, 3}, {34, 60, 29}}, {{4, 2, 4}, {60, 40, 29}}, {{4, 4, 5}, {34, 24, 42}},
    {{6, 1, 3}, {40, 40, 29}}, {{4, 4, 6}, {16, 60, 60}},
};
const kindAtZero kPolygonsApartAt0 = {
    {{4, 2, 2}, {60, 40, 42}}, {{4, 4, 2}, {60, 40, 110}}, {{2, 2, 2}, {38, 40, 42}},
    {{2, 4, 4}, {60, 60, 60}}, {{4, 2, 2}, {60, 40, 50}},  {{4, 4, 4}, {38, 40, 42}},
    {{2, 4, 3}, {40, 40, 42}}, {{2, 4, 6}, {60, 60, 60}},
};

// The pointer is to the whole array of eight rows, so a cell is read as (*at0)[mod - 1].
struct kindRow {
    modeKind kind;
    const kindAtZero* at0;
};
// A kind has to be listed here for its table to be checked at time 0.
const kindRow kKinds[] = {
    {modeKind::arms, &kArmsAt0},
    {modeKind::discArms, &kDiscArmsAt0},
    {modeKind::longArms, &kLongArmsAt0},
    {modeKind::ribbons, &kRibbonsAt0},
    {modeKind::ribbonsOpaque, &kRibbonsOpaqueAt0},
    {modeKind::polygons, &kPolygonsAt0},
    {modeKind::polygonsApart, &kPolygonsApartAt0},
};

// Distance in the drawing plane; z is ignored. Polygon vertices are measured from (512, 384), the
// middle of the 1024 x 768 window, whereas the disc positions below are already relative to the
// centre.
float radiusOf(const ofVec3f& v, float cx, float cy) {
    return std::hypot(v.x - cx, v.y - cy);
}

} // namespace

// Needs no fixture, as the numbers follow from the arguments alone. Seven kinds, eight mods and
// three layers make 168 cells.
TEST(SpiralModes, EveryCellAtTimeZero) {
    for (const kindRow& k : kKinds) {
        for (int mod = 1; mod <= 8; ++mod) {
            for (int layer = 0; layer < 3; ++layer) {
                SCOPED_TRACE(testing::Message()
                             << "kind " << int(k.kind) << " mod " << mod << " layer " << layer);
                // At time 0 a sine term adds nothing, so a wrong amplitude or divisor in one would
                // pass here; the next test covers a selection of those at other times.
                const spirals::layerNumbers m = spirals::modeNumbers(k.kind, mod, layer, 0);
                EXPECT_FLOAT_EQ(m.n, (*k.at0)[mod - 1].n[layer]);
                // Wider than the check on n because the expected cosines are written out to six
                // decimals.
                EXPECT_NEAR(m.r, (*k.at0)[mod - 1].r[layer], 1e-4);
            }
        }
    }
}

// Each x brings the sine or cosine to 1 or -1, where the amplitude shows in full. For arms, mod 1,
// layer 1, x = pi - 1.5 makes the argument pi, so r = 100 - 12 = 88.
TEST(SpiralModes, SinesAndOddArgumentsAwayFromZeroAndModsOutsideTheRange) {
    const double pi = 3.14159265358979;
    struct row {
        modeKind kind;
        int mod, layer;
        double x;
        float r;
    };
    const row rows[] = {
        {modeKind::arms, 6, 1, pi, 108},              // 120 + 12 sin(-a/2)
        {modeKind::arms, 8, 1, pi / 2, 68},           // 80 - 12 sin(a)
        {modeKind::arms, 1, 1, pi - 1.5, 88},         // 100 + 12 cos(a + 1.5)
        {modeKind::discArms, 2, 1, 0.75 * pi, 92},    // 80 + 12 sin(a / 1.5)
        {modeKind::discArms, 2, 0, 1.2 * pi, 56},     // 80 + 24 cos(a / 1.2)
        {modeKind::longArms, 2, 1, pi, 304},          // 300 + 4 sin(a/2)
        {modeKind::ribbons, 5, 1, pi, 312},           // 300 + 12 sin(a/2)
        {modeKind::ribbonsOpaque, 8, 1, 5 * pi, 100}, // 60 + 40 sin(phi/10)
        {modeKind::ribbonsOpaque, 8, 0, 20 * pi, 8},  // 12 + 4 cos(phi/20)
        {modeKind::polygons, 8, 2, 5 * pi, 61},       // 60 + sin(psi/10)
        {modeKind::polygonsApart, 7, 1, 3 * pi, 60},  // 40 + 20 sin(t/6)
        {modeKind::polygonsApart, 3, 2, 2 * pi, 47},  // 42 + 5 sin(t/4)
        {modeKind::polygonsApart, 0, 2, 5 * pi, 80},  // a mod of 0 takes row 8
        {modeKind::polygonsApart, 12, 0, 5 * pi, 80}, // and so does 12
    };
    for (const row& r : rows) {
        SCOPED_TRACE(testing::Message()
                     << "kind " << int(r.kind) << " mod " << r.mod << " layer " << r.layer);
        // Only r is compared. The time is narrowed to float, which at 20 pi costs a few
        // millionths, well inside the tolerance.
        EXPECT_NEAR(spirals::modeNumbers(r.kind, r.mod, r.layer, float(r.x)).r, r.r, 1e-3);
    }
}

// The first disc past the centre of each layer's first arm lies at the layer's spacing (with par2 0
// and silence) and at the step angle 2 pi / r.
TEST_F(SpiralPresets, EveryRowReachesTheArmsAtTimeZero) {
    // Holds back standard output until the matching GetCapturedStdout at the end, whose text is
    // dropped.
    testing::internal::CaptureStdout();
    struct member {
        const char* id;
        Preset* preset;
        const kindAtZero* at0;
        size_t perLayer; // discs per layer
        float spacing;   // R of disc 1 over n
    };
    // The spacing is per unit of n: SPI08 in mod 1 puts disc 1 of layer 0 at 25.6 * 6.4 = 163.84.
    const member members[] = {
        {"SPI08", &make<nuvSPI08>(), &kArmsAt0, 48, 25.6f}, // (16 n) * 1.6
        {"SPI07", &make<nuvSPI07>(), &kArmsAt0, 96, 16},
        {"SPI06", &make<nuvSPI06>(), &kDiscArmsAt0, 90, 1},
        {"SPI05", &make<nuvSPI05>(), &kLongArmsAt0, 300, 1},
    };
    const double twoPi = 6.283185307179586;
    for (const member& m : members) {
        for (int mod = 1; mod <= 8; ++mod) {
            SCOPED_TRACE(testing::Message() << m.id << " mod " << mod);
            // Has to be set before the frame is drawn, since the row is chosen while drawing.
            g.presetMod = mod;
            frame(*m.preset);
            const std::vector<ofDrawCommand> discs = shapes(ofDrawKind::Circle);
            // Stops the test on a wrong count, because the indexing below relies on it.
            ASSERT_EQ(discs.size(), 3 * m.perLayer);
            for (int layer = 0; layer < 3; ++layer) {
                // The layers are recorded one after another. Disc 0 of an arm sits on the centre
                // and has no angle, so disc 1 is the first that can be measured; for SPI07 and
                // layer 2 that is index 2 * 96 + 1 = 193.
                const ofDrawCommand& d = discs[size_t(layer) * m.perLayer + 1];
                const rowAtZero& row = (*m.at0)[mod - 1];
                EXPECT_NEAR(std::hypot(d.args[0], d.args[1]), m.spacing * row.n[layer], 1e-3);
                // The smallest r in these three tables is 40, giving 0.157 radians, so the angle
                // stays far from the jump of atan2 at pi.
                EXPECT_NEAR(std::atan2(d.args[1], d.args[0]), twoPi / row.r[layer], 1e-5);
                EXPECT_EQ(d.args[2], 1); // disc 1 lies one unit up its arm
            }
        }
    }
    testing::internal::GetCapturedStdout();
}

// The ribbons reach 200 n from the centre; the polygons (count - 1) q with the vertex count from par1
// or par2, capped at 280.
TEST_F(SpiralPresets, RibbonAndPolygonExtentsFollowTheRowsAndTheVertexCounts) {
    testing::internal::CaptureStdout();
    struct row {
        const char* id;
        Preset* preset;
        const kindAtZero* at0;
        int par1, par2;
        float reach; // outer radius over n
    };
    // SPI02 takes its vertex count from par2 and SPI01 from par1: -100 gives 80 and 100 gives 280.
    // The first vertex is at the centre, so the reach is one step less than the count. INT_MAX
    // checks that the cap holds where adding 180 to it would overflow an int.
    const row rows[] = {
        {"SPI04", &make<nuvSPI04>(), &kRibbonsAt0, 0, 0, 200},
        {"SPI03", &make<nuvSPI03>(), &kRibbonsOpaqueAt0, 0, 0, 200},
        {"SPI02", &make<nuvSPI02>(), &kPolygonsAt0, 0, -100, 79}, // 80 vertices
        {"SPI02", &make<nuvSPI02>(), &kPolygonsAt0, 0, 100, 279}, // 280
        {"SPI02", &make<nuvSPI02>(), &kPolygonsAt0, 0, INT_MAX, 279},
        {"SPI01", &make<nuvSPI01>(), &kPolygonsApartAt0, -100, 0, 79},
        {"SPI01", &make<nuvSPI01>(), &kPolygonsApartAt0, 100, 0, 279},
        {"SPI01", &make<nuvSPI01>(), &kPolygonsApartAt0, INT_MAX, 0, 279},
    };
    for (const row& r : rows) {
        // Both parameters are set for every row, so nothing carries over from the row before.
        g.par1 = r.par1;
        g.par2 = r.par2;
        for (int mod = 1; mod <= 8; ++mod) {
            SCOPED_TRACE(testing::Message()
                         << r.id << " par1 " << r.par1 << " par2 " << r.par2 << " mod " << mod);
            g.presetMod = mod;
            frame(*r.preset);
            const std::vector<ofDrawCommand> polys = shapes(ofDrawKind::Polygon);
            // A reach of 200 marks the ribbon presets; the polygon rows have 79 or 279.
            const bool ribbons = r.reach == 200;
            // Six ribbons for each of three layers, or one polygon per layer.
            ASSERT_EQ(polys.size(), ribbons ? 18u : 3u);
            for (int layer = 0; layer < 3; ++layer) {
                // The first shape of each layer: indices 0, 6 and 12 for ribbons, 0, 1 and 2 for
                // polygons.
                const ofDrawCommand& p = polys[size_t(layer) * (ribbons ? 6 : 1)];
                EXPECT_TRUE(p.fill);
                float outer = 0;
                for (const ofVec3f& v : p.vertices)
                    outer = std::max(outer, radiusOf(v, 512, 384));
                // The tolerance grows with the reach, 0.4 pixels for a ribbon. SPI02 with 80
                // vertices in mod 1 must reach 79 * 3 = 237.
                EXPECT_NEAR(outer, r.reach * (*r.at0)[mod - 1].n[layer], 2e-3 * r.reach);
            }
        }
    }
    // The vertex count would be far below zero. The loop accepts a recorded polygon without
    // vertices as well as no polygon.
    g.par1 = INT_MIN; // no vertices at all
    frame(make<nuvSPI01>());
    for (const ofDrawCommand& p : shapes(ofDrawKind::Polygon))
        EXPECT_TRUE(p.vertices.empty());
    testing::internal::GetCapturedStdout();
}

// Spin is advanced by update alone, so no frame is drawn here.
TEST_F(SpiralPresets, SpinAccumulatesAndCarriesOverAnActivation) {
    testing::internal::CaptureStdout();
    struct row {
        const char* id;
        // Typed as the spiral base because the test reads spin, which is not reached through
        // Preset.
        spirals::spiralPreset* preset;
        int par1, banger;
        float perFrame;
    };
    // SPI03 expects 0 even with par1 and the kick at 100: it does not turn.
    const row rows[] = {
        {"SPI08", &make<nuvSPI08>(), -100, 0, -2.3f}, {"SPI07", &make<nuvSPI07>(), 40, 100, 2.2f},
        {"SPI06", &make<nuvSPI06>(), 0, 0, 0.6f},     {"SPI05", &make<nuvSPI05>(), 20, 50, 2.4f},
        {"SPI04", &make<nuvSPI04>(), 0, 100, 3},      {"SPI03", &make<nuvSPI03>(), 100, 100, 0},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.id);
        g.par1 = r.par1;
        g.banger = r.banger;
        r.preset->update();
        r.preset->update();
        // Switching the preset off and on must leave the spin alone. SPI07 has 4.4 after two
        // updates, still 4.4 after init, and 6.6 after the third, so it goes on from the kept
        // value.
        r.preset->kill();
        r.preset->init();
        EXPECT_NEAR(r.preset->spin, 2 * r.perFrame, 1e-5);
        r.preset->update();
        EXPECT_NEAR(r.preset->spin, 3 * r.perFrame, 1e-5);
    }
    testing::internal::GetCapturedStdout();
}

// The bands and envelopes run opposite to the layers: layer 0 takes the third value and layer 2
// the first. Unbroken, SPI08 gets 255 * 0.25 = 63.75, truncated to 63, on layer 0; in the break it
// gets 255 * 0.6 = 153.
TEST_F(SpiralPresets, LayersTakeColoursThreeTwoOneAndTheirOpacityFromBandsOrEnvelopes) {
    testing::internal::CaptureStdout();
    // All values differ, so a layer reading the wrong band or envelope shows up.
    g.eq = {1.0f, 0.5f, 0.25f};
    g.beatEnvelope = {0.2f, 0.4f, 0.6f};
    const int rgb[3][3] = {{163, 0, 217}, {255, 202, 0}, {255, 255, 255}};
    struct row {
        const char* id;
        Preset* preset;
        ofDrawKind kind;
        size_t perLayer;
        bool breaking;
        float alpha[3];
        float spacing[3]; // a polygon's radius step per vertex, layer by layer (0: not checked)
    };
    // SPI03 and SPI01 stay opaque whatever the bands do, and SPI03 is drawn again in the break to
    // show that the envelopes then take over. An empty last list is all zeros, which skips the
    // spacing check.
    const row rows[] = {
        {"SPI08", &make<nuvSPI08>(), ofDrawKind::Circle, 48, false, {63, 127, 255}, {}},
        {"SPI08", &make<nuvSPI08>(), ofDrawKind::Circle, 48, true, {153, 102, 51}, {}},
        {"SPI04", &make<nuvSPI04>(), ofDrawKind::Polygon, 6, false, {63, 127, 255}, {}},
        {"SPI03", &make<nuvSPI03>(), ofDrawKind::Polygon, 6, false, {255, 255, 255}, {}},
        {"SPI03", &make<nuvSPI03>(), ofDrawKind::Polygon, 6, true, {153, 102, 51}, {}},
        // Mod 1 at time 0: n 4, 2, 2 plus the layer's band (0.25, 0.5, 1) times 0.5, 0.5, 0.2.
        {"SPI01", &make<nuvSPI01>(), ofDrawKind::Polygon, 1, false, {255, 255, 255}, {4.125f, 2.25f, 2.2f}},
        // n 3 on every layer plus the band times 0.4.
        {"SPI02", &make<nuvSPI02>(), ofDrawKind::Polygon, 1, true, {153, 102, 51}, {3.1f, 3.2f, 3.4f}},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(testing::Message() << r.id << (r.breaking ? " break" : ""));
        g.breaker = r.breaking;
        frame(*r.preset);
        const std::vector<ofDrawCommand> drawn = shapes(r.kind);
        ASSERT_EQ(drawn.size(), 3 * r.perLayer);
        for (size_t layer = 0; layer < 3; ++layer) {
            // The last shape of the layer, which for SPI08 is index 47, 95 or 143.
            const ofDrawCommand& c = drawn[layer * r.perLayer + r.perLayer - 1];
            EXPECT_EQ(c.color.r, rgb[layer][0]);
            EXPECT_EQ(c.color.g, rgb[layer][1]);
            EXPECT_EQ(c.color.b, rgb[layer][2]);
            EXPECT_EQ(c.color.a, r.alpha[layer]);
            if (r.spacing[layer] == 0) continue;
            // 180 vertices (par 0): the last lies 179 steps out from the centre.
            float outer = 0;
            for (const ofVec3f& v : c.vertices)
                outer = std::max(outer, radiusOf(v, 512, 384));
            // The band widens the step between vertices: layer 0 of SPI01 must reach 179 * 4.125 =
            // 738.375.
            EXPECT_NEAR(outer, 179 * r.spacing[layer], 0.01f) << "layer " << layer;
        }
    }
    testing::internal::GetCapturedStdout();
}

// The last radius is (par2 + 12) * 3 for the diamonds and (par2 / 2 + 4) * 7 for the triangles, so
// the zeros are at -12 and -8. Beyond its zero the radius is not clamped: -20 gives -24.
TEST_F(SpiralPresets, DiamondsAndTrianglesGrowWithPar2AndVanishAtTheirZero) {
    testing::internal::CaptureStdout();
    struct row {
        Preset* preset;
        int par2;
        int resolution;
        float lastRadius; // the arm's last shape
    };
    const row rows[] = {
        {&make<nuvSPI08>(), 8, 4, 60}, // (8 + 12) * 3
        {&make<nuvSPI08>(), -12, 4, 0}, {&make<nuvSPI08>(), -20, 4, -24},
        {&make<nuvSPI07>(), 8, 3, 56}, // (4 + 4) * 7
        {&make<nuvSPI07>(), -8, 3, 0},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(testing::Message() << r.preset->name << " par2 " << r.par2);
        g.par2 = r.par2;
        frame(*r.preset);
        const std::vector<ofDrawCommand> discs = shapes(ofDrawKind::Circle);
        // SPI08 has four shapes to an arm and SPI07 eight, so the last of the first arm is index 3
        // or 7.
        const size_t perArm = r.resolution == 4 ? 4 : 8;
        EXPECT_FLOAT_EQ(discs[perArm - 1].args[3], r.lastRadius);
        // A circle of resolution 4 comes out as a diamond, one of resolution 3 as a triangle.
        EXPECT_EQ(discs[perArm - 1].circleResolution, r.resolution);
        EXPECT_TRUE(discs[perArm - 1].fill);
    }
    testing::internal::GetCapturedStdout();
}

// par1 and par2 arrive from OSC unclamped: every spiral takes any integer, with loud bands and the
// break, and draws only finite shapes, never more than 280 vertices to a polygon.
TEST_F(SpiralPresets, AnyParValueDrawsFiniteShapes) {
    testing::internal::CaptureStdout();
    std::vector<Preset*> all = {&make<nuvSPI01>(), &make<nuvSPI02>(), &make<nuvSPI03>(), &make<nuvSPI04>(),
                                &make<nuvSPI05>(), &make<nuvSPI06>(), &make<nuvSPI07>(), &make<nuvSPI08>()};
    // Far above the levels in the other tests, so that sizes and opacities scaled by them are
    // pushed as well.
    g.eq = {40, 40, 40};
    g.beatEnvelope = {3, 3, 3};
    g.banger = 100;
    for (Preset* p : all) {
        for (int par : {INT_MIN, -1000, 1000, INT_MAX}) {
            SCOPED_TRACE(testing::Message() << p->name << " par " << par);
            g.par1 = par;
            // par2 takes the opposite sign, 1000 pairing with -1000. INT_MIN is handled apart
            // because its negation does not fit an int and would be undefined.
            g.par2 = par == INT_MIN ? INT_MAX : -par;
            // The two positive values run with the break and the two negative ones without, so
            // every preset goes through both.
            g.breaker = par > 0;
            // A time other than 0, so that the sine terms contribute too.
            now = 12.5;
            frame(*p);
            ASSERT_TRUE(presettest::cleanFrame(*rec));
        }
    }
    testing::internal::GetCapturedStdout();
}
