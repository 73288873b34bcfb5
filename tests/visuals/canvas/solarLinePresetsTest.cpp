// The solar compositions and the line motion presets: the composition drawn on a mod change, the
// kick-pushed turn, the gradient's centre alpha, the rows, disc, cover with its hole, the burst, the
// circle grid and the alpha punch; bar counts, spacing, speeds, offsets and their wraps, the lattice
// layouts, the stripes and the echo canvas's stretched, mirrored and turned copies.
#include "waveFixture.h"

#include "nuvSL01.h"
#include "nuvSL02.h"
#include "nuvSOL01.h"
#include "nuvSOL02.h"

#include <set>

using namespace canvastest;
using wavetest::WaveFixture;

namespace {

class Solar : public WaveFixture {};
class LineMotion : public WaveFixture {
protected:
    void SetUp() override {
        WaveFixture::SetUp();
        // The expected values below rest on this size: 1024 x 768 puts the window's centre at
        // (512, 384), and the stretched canvas copies span exactly 1024 by 768.
        g.allocateEchoFbo(1024, 768);
    }
};

// Tests the point against the three edges with cross products. For p (1, 1) in the triangle (0,
// 0), (4, 0), (0, 4) the sides are 4, 8 and 4, all of one sign, so p lies inside. Only x and y
// count; z is ignored.
bool inTriangle(const ofVec3f& p, const ofVec3f& a, const ofVec3f& b, const ofVec3f& c) {
    auto side = [](const ofVec3f& p, const ofVec3f& q, const ofVec3f& r) {
        return (q.x - p.x) * (r.y - p.y) - (q.y - p.y) * (r.x - p.x);
    };
    const float d1 = side(p, a, b), d2 = side(p, b, c), d3 = side(p, c, a);
    // Both signs are accepted because the winding of the triangles is not known here. A zero fits
    // either branch, so a point on an edge counts as inside.
    return (d1 >= 0 && d2 >= 0 && d3 >= 0) || (d1 <= 0 && d2 <= 0 && d3 <= 0);
}

// Whether a filled polygon's triangles cover the point.
bool covers(const ofDrawCommand& c, const ofVec3f& p) {
    // The vertices are read as separate triangles, three at a time. Writing the bound as i + 2 <
    // size keeps the unsigned arithmetic from wrapping on an empty list, which then covers
    // nothing.
    for (size_t i = 0; i + 2 < c.vertices.size(); i += 3)
        if (inTriangle(p, c.vertices[i], c.vertices[i + 1], c.vertices[i + 2])) return true;
    return false;
}

} // namespace

// ---- solar compositions ----

TEST_F(Solar, ModChangeDrawsANewComposition) {
    nuvSOL01& a = make<nuvSOL01>();
    nuvSOL02& b = make<nuvSOL02>();
    std::set<int> sides;
    for (int f = 0; f < 60; ++f) {
        // The mod differs from the one before on each pass, so both presets draw a new composition
        // on each update. Without the change the values would stay as they were and the set below
        // would not fill.
        g.presetMod = 1 + f % 8;
        a.update();
        b.update();
        // The disc's sides and the grid's circle resolution go into one set, so the final check is
        // on their union and does not tell which preset gave which value.
        sides.insert(a.sides);
        sides.insert(b.circleResolution);
        EXPECT_GE(a.rowGap, 20);
        EXPECT_LT(a.rowGap, 200);
        EXPECT_GE(a.discSize, 102);
        EXPECT_LT(a.discSize, 256);
        EXPECT_GE(b.lineCount, 6);
        EXPECT_LT(b.lineCount, 64);
        EXPECT_GE(b.lineScale, -10);
        EXPECT_LT(b.lineScale, 140);
        EXPECT_GE(b.cellSize, 102);
        EXPECT_LT(b.cellSize, 256);
    }
    EXPECT_EQ(sides, (std::set<int>{3, 4, 5, 6, 7, 32}));
}

// The cases fit a kick level divided by 50, with the whole sum truncated toward zero and not the
// kick part alone. From angle -5 a kick of 60 gives int(-5 + 1.2) = int(-3.8) = -3, and speed -1
// with a kick of 1 gives int(-0.98) = 0.
TEST_F(Solar, TurnAddsSpeedAndTheTruncatedKickLevel) {
    struct Case {
        int angle, speed, banger, next;
    };
    const Case cases[] = {{0, 0, 49, 0},   {0, 0, 50, 1},  {0, 0, 100, 2}, {0, -1, 1, 0},
                          {0, -1, 100, 1}, {10, 2, 0, 12}, {-5, 0, 60, -3}};
    for (const Case& c : cases) {
        nuvSOL02& p = make<nuvSOL02>();
        // This update takes the composition for the current mod. The next one finds the mod
        // unchanged, so it leaves the speed and angle set in between and only adds the turn.
        p.update();
        p.angle = c.angle;
        p.speed = c.speed;
        g.banger = c.banger;
        p.update();
        EXPECT_EQ(p.angle, c.next) << c.angle << " " << c.speed << " " << c.banger;
    }
}

TEST_F(Solar, GradientRowsAndDisc) {
    struct Case {
        float high;
        int par1;
        float centreAlpha;
        float lineWidth;
    };
    // A centre alpha of 400 x the high band is held at 255 by the colour type.
    const Case cases[] = {{0, -100, 0, 1}, {0.5f, 0, 200, 7}, {1, 100, 255, 13}};
    // The line width rises by 6 for each 100 of par1, from 1 through 7 to 13. It is set by the
    // update, so par1 has to be in place before that call.
    for (const Case& c : cases) {
        nuvSOL01& p = make<nuvSOL01>();
        g.par1 = c.par1;
        p.update();
        // Set after the update, which would otherwise leave the drawn random values in place. With
        // the low band at 2 the radius is (2 * 0.1 + 1) * 100 = 120.
        p.discSize = 100;
        p.sides = 5;
        setEq(2, 0, c.high);
        drawOnly(p);
        const auto gradient = shapes(ofDrawKind::BackgroundGradient);
        ASSERT_EQ(gradient.size(), 1u);
        // The first four numbers are the centre colour with its alpha, the last four the opaque
        // edge colour. Only the centre alpha follows the high band: 0.5 * 400 = 200, while 1 * 400
        // is held at 255.
        EXPECT_EQ(gradient[0].args, (std::vector<float>{0x77, 0x88, 0x99, c.centreAlpha, 0, 0, 0xFF, 255}));
        const auto rows = shapes(ofDrawKind::Polygon);
        ASSERT_EQ(rows.size(), 21u);
        EXPECT_FALSE(rows[0].fill);
        EXPECT_EQ(rows[0].lineWidth, c.lineWidth);
        EXPECT_EQ(hexOf(rows[0]), g.color2);
        const auto disc = shapes(ofDrawKind::Circle);
        ASSERT_EQ(disc.size(), 1u);
        EXPECT_FLOAT_EQ(disc[0].args[3], 120);
        EXPECT_EQ(disc[0].circleResolution, 5);
        EXPECT_TRUE(disc[0].fill);
        EXPECT_EQ(hexOf(disc[0]), g.color1);
        EXPECT_EQ(disc[0].blendMode, OF_BLENDMODE_ALPHA);
        // The global state outlives the preset, so par1 goes back to 0 before the next case makes
        // its own.
        g.par1 = 0;
    }
}

TEST_F(Solar, BreakCoversAllButTheDiscsPolygon) {
    nuvSOL01& p = make<nuvSOL01>();
    p.update();
    p.discSize = 100;
    p.sides = 3;
    p.lineWidth = 4;
    // Set directly on the preset after the update, so the draw takes the break path without a
    // break having been passed through g.
    p.lastBreaker = true;
    setEq(0, 0, 0);
    drawOnly(p);
    const auto polys = shapes(ofDrawKind::Polygon);
    // The 21 rows come first and the cover is the last polygon, index 21, so it is painted over
    // the rows.
    ASSERT_EQ(polys.size(), 22u);
    const ofDrawCommand& cover = polys[21];
    EXPECT_TRUE(cover.fill);
    EXPECT_EQ(hexOf(cover), g.color4);
    const ofVec3f centre(512, 384, 0);
    EXPECT_FALSE(covers(cover, centre)) << "the hole where the disc lies";
    // Nine probes on a ring of radius 250, well outside the disc's radius of 100 and still within
    // the frame, whose nearest edge is 384 from the centre.
    for (float a = 0; a < 6.2f; a += 0.7f)
        EXPECT_TRUE(covers(cover, centre + 250 * ofVec3f(std::cos(a), std::sin(a), 0))) << a;
    const auto disc = shapes(ofDrawKind::Circle);
    ASSERT_EQ(disc.size(), 1u);
    // On a break the disc turns from a filled shape into an outline, so the rows are hidden and
    // only the contour of the hole is stroked.
    EXPECT_FALSE(disc[0].fill);
    EXPECT_EQ(disc[0].lineWidth, 8);
}

TEST_F(Solar, GridSpacingFollowsPar1) {
    struct Case {
        int par1;
        float radius, step;
    };
    // The factors are sums in floating point that truncate: 1.2 - 1 lies just below 0.2, 2.3 x 220
    // just below 506.
    const Case cases[] = {{0, 60, 228}, {-100, 9.5f, 28}, {100, 110, 505}};
    // The sizes fit int(100 * (1.2 + par1 / 100)), halved for the radius, and a step of 1.9 sizes
    // that shifts by 0.4 for 100 of par1. At par1 0: size 120, radius 60, step 228. At -100 the
    // size truncates to 19, so the radius is 9.5 and the step int(19 * 1.5) = 28.
    for (const Case& c : cases) {
        nuvSOL02& p = make<nuvSOL02>();
        p.update();
        p.cellSize = 100;
        p.lineCount = 10;
        g.par1 = c.par1;
        setEq(0, 0, 0);
        drawOnly(p);
        const auto circles = shapes(ofDrawKind::Circle);
        // The grid is 11 by 11, with indices -5 to 5 on both axes, so the first and last circles
        // are opposite corners and the centre circle sits at the origin of the layer.
        ASSERT_EQ(circles.size(), 121u);
        EXPECT_EQ(circles[0].args[0], -5 * c.step);
        EXPECT_EQ(circles[0].args[1], -5 * c.step);
        EXPECT_EQ(circles[0].args[3], c.radius);
        EXPECT_EQ(circles[120].args[0], 5 * c.step);
        g.par1 = 0;
    }
}

TEST_F(Solar, BurstLinesCrossTheAxis) {
    nuvSOL02& p = make<nuvSOL02>();
    p.update();
    p.lineCount = 10;
    p.lineScale = 100;
    setEq(0.5f, 0, 0);
    drawOnly(p);
    const auto lines = shapes(ofDrawKind::Line);
    // A line count of 10 gives indices -10 to 10, hence 21 vertical lines set 64 apart.
    ASSERT_EQ(lines.size(), 21u);
    for (size_t i = 0; i < lines.size(); ++i) {
        const std::vector<float>& a = lines[i].args; // x1 y1 z1 x2 y2 z2
        EXPECT_EQ(a[0], (int(i) - 10) * 64.0f);
        EXPECT_EQ(a[0], a[3]);
        // The ends are random, so only their range is checked: one end on either side of the axis,
        // less than 50 away, which is the line scale of 100 times the low band of 0.5.
        EXPECT_GE(a[1], 0);
        EXPECT_LT(a[1], 50);
        EXPECT_LE(a[4], 0);
        EXPECT_GT(a[4], -50);
        EXPECT_EQ(lines[i].lineWidth, 3);
    }
}

TEST_F(Solar, BreakPunchesNineCirclesIntoTheAlpha) {
    nuvSOL02& p = make<nuvSOL02>();
    p.update();
    p.cellSize = 100;
    p.lastBreaker = true;
    g.beatInterval = {300, 0, 0};
    setEq(1, 0, 0);
    const auto& cmds = drawOnly(p);
    EXPECT_EQ(shapes(ofDrawKind::BackgroundGradient)[0].args[3], 255) << "the kick interval, held to 255";
    // Both indices start one past the last command, so a frame that never switches the alpha punch
    // on fails the ASSERT_LT below instead of reading out of range.
    size_t on = cmds.size(), off = cmds.size();
    for (size_t i = 0; i < cmds.size(); ++i)
        if (cmds[i].kind == ofDrawKind::State && cmds[i].state == "alphaPunch") (cmds[i].on ? on : off) = i;
    ASSERT_LT(on, off);
    // Only circles drawn between the two state changes are collected, which keeps the grid's own
    // circles out of the count.
    std::vector<ofDrawCommand> punch;
    for (size_t i = on; i < off; ++i)
        if (cmds[i].kind == ofDrawKind::Circle) punch.push_back(cmds[i]);
    ASSERT_EQ(punch.size(), 9u);
    // s = int(100 * 1.1) = 110, centres 2.4 s apart.
    EXPECT_FLOAT_EQ(punch[0].args[0], -264);
    EXPECT_FLOAT_EQ(punch[0].args[1], -264);
    // Index 4 is the middle of the 3 by 3 block and so lies on the centre, whatever the spacing.
    EXPECT_FLOAT_EQ(punch[4].args[0], 0);
    EXPECT_FLOAT_EQ(punch[0].args[3], 110);
    EXPECT_EQ(hexOf(punch[0]), 0xFFFFFF);
    EXPECT_EQ(punch[0].color.a, 255);
}

// ---- line motion ----

TEST_F(LineMotion, BarCountSpacingAndSpeed) {
    struct Case {
        int par1, par2;
        bool breaker;
        int n2, s2, n1, s1;
        float speed2, speed1;
    };
    // The spacing is the width divided by the gaps between the bars, truncated: 1024 / 7 = 146 for
    // 8 bars, 1024 / 11 = 93 for 12. The count moves by 5 per 100 of par1 in nuvSL02 and by 10 in
    // nuvSL01. Par2 leaves the speed of nuvSL02 at 1.5 but scales that of nuvSL01 by 0.025 a unit,
    // with 0.01 at par2 -100.
    const Case cases[] = {
        {-100, -100, false, 3, 512, 2, 1024, 1.5f, 0.01f},
        {0, 0, true, 8, 146, 12, 93, 0.45f, 1.01f},
        {100, 1, false, 13, 85, 22, 48, 1.5f, 0.025f},
        {0, 100, false, 8, 146, 12, 93, 1.5f, 2.5f},
    };
    for (const Case& c : cases) {
        nuvSL02& a = make<nuvSL02>();
        nuvSL01& b = make<nuvSL01>();
        g.par1 = c.par1;
        g.par2 = c.par2;
        g.breaker = c.breaker;
        setEq(0.5f, 0, 0);
        a.update();
        b.update();
        EXPECT_EQ(a.barCount, c.n2);
        EXPECT_EQ(a.spacing, c.s2);
        EXPECT_FLOAT_EQ(a.speed, c.speed2);
        EXPECT_EQ(b.barCount, c.n1);
        EXPECT_EQ(b.spacing, c.s1);
        EXPECT_FLOAT_EQ(b.speed, c.speed1);
    }
}

TEST_F(LineMotion, OffsetsScrollAndWrap) {
    nuvSL02& a = make<nuvSL02>();
    setEq(0, 0.5f, 0.25f);
    a.update(); // spacing 146, speed 1
    // At speed 1 this goes to -146.5, past -146, and wraps. The second offset moves by 2 in the
    // same update and stays in range, while the third starts near enough to the end to be carried
    // over it.
    a.offset1 = -145.5f;
    a.offset2 = -10;
    a.offset3 = -144;
    a.update();
    EXPECT_EQ(a.offset1, 0) << "wraps to 0 below -s";
    EXPECT_EQ(a.offset2, -12);
    EXPECT_EQ(a.offset3, 0);

    nuvSL01& b = make<nuvSL01>();
    // The break is switched on only after nuvSL02 has been checked, as both presets read the same
    // g.
    g.breaker = true;
    b.update(); // spacing 93
    b.offset1 = -0.5f;
    b.update(); // += 1.01 passes 0
    // nuvSL01 scrolls the other way: -0.5 + 1.01 = 0.51 passes 0, so the offset restarts one
    // spacing back. The other two are not scrolled themselves but trail it by their bands: 0.5 *
    // 0.4 * 93 = 18.6 gives -111.6, and a further 9.3 gives -120.9.
    EXPECT_FLOAT_EQ(b.offset1, -93);
    EXPECT_FLOAT_EQ(b.offset2, -93 - 0.5f * 0.4f * 93);
    EXPECT_FLOAT_EQ(b.offset3, b.offset2 - 0.25f * 0.4f * 93);
    b.update();
    EXPECT_FLOAT_EQ(b.offset1, -93 + 1.01f);
}

TEST_F(LineMotion, LatticeTurnEasesTowardPar2) {
    nuvSL02& p = make<nuvSL02>();
    g.par2 = 100;
    p.update();
    // The steps are 17 and then 15: the step shrinks as the gap to the target closes, and the
    // rotation stays a whole number.
    EXPECT_EQ(p.rotation, 17);
    p.update();
    EXPECT_EQ(p.rotation, 32);
}

TEST_F(LineMotion, LatticeLayoutsPerMod) {
    struct Case {
        int mod;
        size_t rects;
        Rect first; // the first colour-3 rectangle, local coordinates
    };
    // n = 8, s = 146, offsets 0, bands (0.5, 0.5, 0.5).
    const Case cases[] = {
        {1, 72, {-949, -949, 36.5f, 1401.6f}},
        {2, 48, {-657, -657, 36.5f, 1401.6f}},
        {3, 48, {-657, -657, 73, 1401}},
        {4, 48, {-657, -657, 73, 233.5f}},
        {5, 48, {-657, -1314, 73, 1635}},
        {7, 48, {-657, -657, 36, 1401}},
        {9, 0, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        nuvSL02& p = make<nuvSL02>();
        g.presetMod = c.mod;
        setEq(0.5f, 0.5f, 0.5f);
        p.update();
        // The update has to come first, since it works out the count and spacing but also scrolls.
        // Zeroing the offsets afterwards leaves the corner on the lattice itself.
        p.offset1 = p.offset2 = p.offset3 = 0;
        drawOnly(p);
        const auto rects = shapes(ofDrawKind::Rectangle);
        ASSERT_EQ(rects.size(), c.rects) << c.mod;
        if (rects.empty()) continue;
        const Rect r = rectOf(rects[0]);
        EXPECT_FLOAT_EQ(r.x, c.first.x) << c.mod;
        EXPECT_FLOAT_EQ(r.y, c.first.y) << c.mod;
        EXPECT_FLOAT_EQ(r.w, c.first.w) << c.mod;
        EXPECT_FLOAT_EQ(r.h, c.first.h) << c.mod;
        EXPECT_EQ(hexOf(rects[0]), g.color3);
    }
}

TEST_F(LineMotion, StripesOnTheFrameOrStretchedFromTheCanvas) {
    struct Case {
        int mod;
        bool canvas;
        float quad[4];
    };
    // A negative width or height mirrors the canvas, with the origin moved to the opposite edge so
    // that the copy still fills the window. Mods 4 and 5 flip it left to right, mod 8 top to
    // bottom, and mod 6 does both, which is a half turn.
    const Case cases[] = {{1, false, {}},
                          {3, false, {}},
                          {4, true, {1024, 0, -1024, 768}},
                          {5, true, {1024, 0, -1024, 768}},
                          {6, true, {1024, 768, -1024, -768}},
                          {8, true, {0, 768, 1024, -768}}};
    for (const Case& c : cases) {
        nuvSL01& p = make<nuvSL01>();
        g.presetMod = c.mod;
        setEq(0.5f, 0.5f, 0.5f);
        p.update();
        drawOnly(p);
        const auto rects = shapes(ofDrawKind::Rectangle);
        const auto quads = shapes(ofDrawKind::Texture);
        // There are 28 stripes in each of the three colours. The modes that use the canvas add one
        // opaque cover in colour 4 ahead of them, which shifts the index of the first stripe by
        // one.
        ASSERT_EQ(rects.size(), 28u * 3u + (c.canvas ? 1u : 0u)) << c.mod;
        ASSERT_EQ(quads.size(), c.canvas ? 1u : 0u) << c.mod;
        if (c.canvas) {
            EXPECT_EQ(rectOf(rects[0]).w, 1024);
            EXPECT_EQ(hexOf(rects[0]), g.color4);
            EXPECT_EQ(rects[0].color.a, 255);
            // The recorded arguments are x, y, z, width, height, so the index skips z.
            for (int k = 0; k < 4; ++k)
                EXPECT_EQ(quads[0].args[k < 2 ? k : k + 1], c.quad[k]) << c.mod;
        }
        const Rect stripe = rectOf(rects[c.canvas ? 1 : 0]);
        if (c.mod == 1) {
            // Vertical: t = (s/2) * eq[2] = 23, at offset1 - t/2 - s/3.
            EXPECT_FLOAT_EQ(stripe.w, 23);
            EXPECT_FLOAT_EQ(stripe.h, 768);
        }
        if (c.mod == 3) {
            EXPECT_FLOAT_EQ(stripe.w, 1024);
            EXPECT_FLOAT_EQ(stripe.h, 23);
        }
    }
}

TEST_F(LineMotion, BreakStripesTakeANegativeThickness) {
    nuvSL01& p = make<nuvSL01>();
    g.breaker = true;
    setEq(0.5f, 0.5f, 0.5f);
    p.update();
    drawOnly(p);
    const auto rects = shapes(ofDrawKind::Rectangle);
    ASSERT_EQ(rects.size(), 84u);
    EXPECT_FLOAT_EQ(rectOf(rects[0]).w, 23);    // colour 2: (s/2) * eq[0]
    // With a negative width the stripe extends to the left of its x, so a change that takes the
    // absolute value would move it as well as widen it.
    EXPECT_FLOAT_EQ(rectOf(rects[1]).w, -4.6f); // colour 3: -(s/2) * eq[1] * 0.2
    EXPECT_FLOAT_EQ(rectOf(rects[2]).w, 46);    // colour 1: s/2
    EXPECT_EQ(hexOf(rects[1]), g.color3);
}

TEST_F(LineMotion, ResizeClearsTheCanvasAndAnUnallocatedOneTakesNothing) {
    nuvSL01& a = make<nuvSL01>();
    nuvSL02& b = make<nuvSL02>();
    for (Preset* p : {static_cast<Preset*>(&a), static_cast<Preset*>(&b)}) {
        // The recording is emptied first, so that the single clear found belongs to this preset
        // and not to the one before.
        rec->clearCommands();
        p->resize();
        const auto clears = shapes(ofDrawKind::Clear);
        ASSERT_EQ(clears.size(), 1u);
        // White with alpha 0: the canvas starts out fully transparent.
        EXPECT_EQ(clears[0].args, (std::vector<float>{255, 255, 255, 0}));
    }
    g.echoFbo.destroy();
    // Mod 6 is one that draws by way of the canvas. Without an allocated canvas the whole draw is
    // skipped, the cover included.
    g.presetMod = 6;
    a.update();
    EXPECT_TRUE(drawOnly(a).empty());
    rec->clearCommands();
    a.resize();
    EXPECT_TRUE(rec->getCommands().empty());
}

TEST_F(Solar, TurnSpeedsSpanTheirWholeRanges) {
    nuvSOL01& a = make<nuvSOL01>();
    nuvSOL02& b = make<nuvSOL02>();
    std::set<int> first, second;
    for (int f = 0; f < 400; ++f) {
        g.presetMod = 1 + f % 8;
        a.update();
        b.update();
        first.insert(a.speed);
        second.insert(b.speed);
    }
    // Comparing whole sets checks both ends of the range and that no value between them is left
    // out, which bounds alone would not show.
    EXPECT_EQ(first, (std::set<int>{-3, -2, -1, 0, 1, 2, 3}));
    EXPECT_EQ(second, (std::set<int>{-1, 0, 1}));
}

TEST_F(Solar, CurveRowsJitterByTheirBandAmplitudeAndTurnWithPar2) {
    nuvSOL01& p = make<nuvSOL01>();
    p.update();
    p.rowGap = 30;
    p.angle = 20;
    p.speed = 0;
    p.discSize = 100;
    p.sides = 32;
    g.par2 = 50; // rows turned by 45 degrees, the disc layer by 45 + 20
    setEq(2, 0, 0);
    // The curve resolution is global style state, so it is saved here and put back right after the
    // draw.
    const int resolution = ofGetStyle().curveResolution;
    ofSetCurveResolution(4);
    // The same seed is set again before the replay. The match holds only as long as the draw takes
    // no other random number before the rows' heights, and takes those row by row from the left.
    ofSeedRandom(77);
    drawOnly(p);
    ofSetCurveResolution(resolution);
    const auto rows = shapes(ofDrawKind::Polygon);
    ASSERT_EQ(rows.size(), 21u);
    // The jitter, replayed: each row draws its 101 heights in order. Amplitude int(2 * 3 * k) with
    // k = 3 for the centre row, 2 for rows 1 to 5 away from it and 1 for the outer rows; the step
    // between the vertices is int(1024 / 1.6 / 50) = 12.
    ofSeedRandom(77);
    const float c = std::cos(float(PI) / 4), s = std::sin(float(PI) / 4);
    for (int i = -10; i <= 10; ++i) {
        const int away = std::abs(i);
        const float amplitude = away == 0 ? 18.0f : away <= 5 ? 12.0f : 6.0f;
        float y[101];
        for (float& v : y)
            v = ofRandom(amplitude) + 30 * i;
        const ofDrawCommand& row = rows[i + 10];
        // A curve through 101 vertices has 98 segments, because the first and last vertex only
        // guide it, and a resolution of 4 gives 4 points a segment.
        ASSERT_EQ(row.vertices.size(), 98u * 4u) << i;
        // Segment j starts at curve vertex j + 1 (the outer two only steer the curve).
        for (int j = 0; j < 98; ++j) {
            // A segment's first point lies on its curve vertex, so every fourth point can be
            // compared with a replayed height. The centre is taken off first, and the next line
            // undoes the 45 degree turn.
            const ofVec3f v = row.vertices[4 * j] - ofVec3f(512, 384, 0);
            const float lx = v.x * c + v.y * s, ly = -v.x * s + v.y * c;
            EXPECT_NEAR(lx, 12.0f * (j + 1 - 50), 2e-3) << i << " " << j;
            EXPECT_NEAR(ly, y[j + 1], 2e-3) << i << " " << j;
        }
    }
    // The disc: radius (2 * 0.1 + 1) * 100 = 120, its first outline point at 65 degrees, 30 up.
    const auto disc = shapes(ofDrawKind::Circle);
    ASSERT_EQ(disc.size(), 1u);
    // 512 + 120 * cos(65°) = 562.714 and, on the next line, 384 + 120 * sin(65°) = 492.757.
    EXPECT_NEAR(disc[0].vertices[0].x, 562.714f, 2e-3);
    EXPECT_NEAR(disc[0].vertices[0].y, 492.757f, 2e-3);
    EXPECT_NEAR(disc[0].vertices[0].z, 30, 1e-4);
}

TEST_F(LineMotion, LatticePassesTurnAndShiftByTheirBands) {
    // n = 8, s = 146; the first corner of each pass: int(-657 + offset (+ band)).
    // Colour 3: int(-657 - 30.75) = -687; colour 2: int(-657 - 20.6 + 0.8) = -676; colour 1:
    // int(-657 - 10.5 + 0.7) = -666. The lattice turns by rotation + 45 = 55 degrees, and an extra
    // half turn by rotation + 180 = 190 before one pass holds for the rest of the frame (245).
    struct Pass {
        float corner, thickness, length, x, y; // first rectangle; its corner in the window
    };
    struct Case {
        int mod;
        Pass passes[3]; // colours 3, 2, 1
    };
    // The corner (-687, -687) turned by 55 degrees and moved to the centre lands at 512 + 168.71 =
    // 680.71 and 384 - 956.80 = -572.80. The length 980.7 is 1401 times the low band of 0.7. The
    // half turn comes before colour 1 in mods 6 and 8, before colour 2 in mod 7, and not at all in
    // mod 3.
    const Case cases[] = {
        {3,
         {{-687, 73, 1401, 680.710f, -572.804f},
          {-676, 73, 1401, 678.009f, -557.484f},
          {-666, 73, 980.7f, 675.553f, -543.557f}}},
        {6,
         {{-687, 73, 1401, 680.710f, -572.804f},
          {-676, 73, 1401, 678.009f, -557.484f},
          {-666, 73, 980.7f, 189.863f, 1269.065f}}},
        {7,
         {{-687, 36, 1401, 680.710f, -572.804f},
          {-676, 36, 1401, 185.026f, 1282.354f},
          {-666, 36, 980.7f, 189.863f, 1269.065f}}},
        {8,
         {{-687, 73, 1401, 680.710f, -572.804f},
          {-676, 36, 1401, 678.009f, -557.484f},
          {-666, 36, 1401, 189.863f, 1269.065f}}},
    };
    for (const Case& c : cases) {
        nuvSL02& p = make<nuvSL02>();
        g.presetMod = c.mod;
        setEq(0.7f, 0.8f, 0.3f);
        p.update();
        p.rotation = 10;
        p.offset1 = -10.5f, p.offset2 = -20.6f, p.offset3 = -30.75f;
        drawOnly(p);
        const auto rects = shapes(ofDrawKind::Rectangle);
        ASSERT_EQ(rects.size(), 48u) << c.mod;
        const int colours[3] = {g.color3, g.color2, g.color1};
        for (int k = 0; k < 3; ++k) {
            const Pass& e = c.passes[k];
            // A pass is 16 rectangles, 8 crosses of a tall bar followed by a wide one, so pass k
            // starts at 16 * k.
            const ofDrawCommand& tall = rects[16 * k];
            const Rect r = rectOf(tall);
            EXPECT_FLOAT_EQ(r.x, e.corner) << c.mod << " pass " << k;
            EXPECT_FLOAT_EQ(r.y, e.corner) << c.mod << " pass " << k;
            EXPECT_FLOAT_EQ(r.w, e.thickness) << c.mod << " pass " << k;
            EXPECT_NEAR(r.h, e.length, 1e-3) << c.mod << " pass " << k;
            EXPECT_EQ(hexOf(tall), colours[k]) << c.mod << " pass " << k;
            // The rectangle above is in the lattice's own coordinates; the recorded vertices are
            // in the window, so this is what checks the turn.
            EXPECT_NEAR(tall.vertices[0].x, e.x, 0.01) << c.mod << " pass " << k;
            EXPECT_NEAR(tall.vertices[0].y, e.y, 0.01) << c.mod << " pass " << k;
            // The wide bar of the same cross.
            const Rect wide = rectOf(rects[16 * k + 1]);
            EXPECT_NEAR(wide.w, e.length, 1e-3) << c.mod << " pass " << k;
            EXPECT_FLOAT_EQ(wide.h, e.thickness) << c.mod << " pass " << k;
        }
    }
}

TEST_F(LineMotion, HorizontalStripesSitAtTheirBandPositions) {
    // n = 12, s = 1024 / 11 = 93; offsets -20, -30, -40; bands (0.5, 0.4, 0.2).
    struct Stripe {
        float q, t; // at index 0; index i adds 93 i
    };
    struct Case {
        int mod;
        bool breaker;
        Stripe stripes[3]; // colours 2, 3, 1
    };
    const Case cases[] = {
        // t = 46 * eq[2] at -20 - t/2 - 31; t = 46 * eq[1] at -20 - t/2 - 62; t = 46 * eq[0] at -20 - t/2
        {3, false, {{-55.6f, 9.2f}, {-91.2f, 18.4f}, {-31.5f, 23}}},
        {7, false, {{-55.6f, 9.2f}, {-91.2f, 18.4f}, {-31.5f, 23}}},
        // At offset2 46 * eq[0] thick; at offset3 -46 * eq[1] * 0.2; at -20 - 46, 46 thick
        {3, true, {{-30, 23}, {-40, -3.68f}, {-66, 46}}},
    };
    for (const Case& c : cases) {
        nuvSL01& p = make<nuvSL01>();
        g.presetMod = c.mod;
        g.breaker = c.breaker;
        setEq(0.5f, 0.4f, 0.2f);
        p.update();
        // Three different offsets show which one a stripe uses. Outside a break all three colours
        // hang on the first: -20 - 4.6 - 31 = -55.6 for colour 2. On a break colours 2 and 3 sit
        // at the second and third.
        p.offset1 = -20, p.offset2 = -30, p.offset3 = -40;
        drawOnly(p);
        const auto rects = shapes(ofDrawKind::Rectangle);
        const size_t first = c.mod >= 4 ? 1 : 0; // behind the canvas's cover
        ASSERT_EQ(rects.size(), first + 28u * 3u) << c.mod;
        const int colours[3] = {g.color2, g.color3, g.color1};
        // The first, an inner and the last of the 28 stripes, enough to show a constant spacing of
        // 93.
        for (int i : {0, 5, 27}) {
            for (int k = 0; k < 3; ++k) {
                const ofDrawCommand& cmd = rects[first + 3 * i + k];
                const Rect r = rectOf(cmd);
                EXPECT_FLOAT_EQ(r.x, 0) << c.mod << " " << i << " " << k;
                EXPECT_NEAR(r.y, c.stripes[k].q + 93 * i, 1e-3)
                    << c.mod << " " << c.breaker << " " << i << " " << k;
                EXPECT_FLOAT_EQ(r.w, 1024) << c.mod << " " << i << " " << k;
                EXPECT_NEAR(r.h, c.stripes[k].t, 1e-3) << c.mod << " " << c.breaker << " " << i << " " << k;
                EXPECT_EQ(hexOf(cmd), colours[k]);
            }
        }
    }
}

TEST_F(LineMotion, DiagonalStripesTurnFortyFiveDegreesAboutTheCorner) {
    // As the horizontal stripes (n = 12, s = 93, offsets -20, bands 0.5, 0.4, 0.2), each stripe is
    // ofRect(x, -(x + 93), t, int(2 * 93 + 1.5 * 768) = 1338) with x = int(q), turned 45 degrees
    // about the window's top-left corner.
    struct Stripe {
        int i;
        float x, t;           // local corner x and thickness
        float worldX, worldY; // the corner in the window
    };
    // As y is -(x + 93), x + y is -93 for every stripe, so after the turn all corners share the
    // height -93 * 0.7071 = -65.761. Across, the corner is (2x + 93) * 0.7071: for x = -55 that is
    // -17 * 0.7071 = -12.021. The x is truncated toward zero after the index is added: int(-55.6 +
    // 465) = 409.
    const Stripe stripes[3][2] = {
        {{0, -55, 9.2f, -12.021f, -65.761f}, {5, 409, 9.2f, 644.174f, -65.761f}},   // colour 2
        {{0, -91, 18.4f, -62.933f, -65.761f}, {5, 373, 18.4f, 593.263f, -65.761f}}, // colour 3
        {{0, -31, 23, 21.920f, -65.761f}, {5, 433, 23, 678.115f, -65.761f}},        // colour 1
    };
    nuvSL01& p = make<nuvSL01>();
    g.presetMod = 2;
    setEq(0.5f, 0.4f, 0.2f);
    p.update();
    p.offset1 = -20, p.offset2 = -30, p.offset3 = -40;
    drawOnly(p);
    const auto rects = shapes(ofDrawKind::Rectangle);
    ASSERT_EQ(rects.size(), 28u * 3u);
    for (int k = 0; k < 3; ++k) {
        for (const Stripe& e : stripes[k]) {
            const ofDrawCommand& cmd = rects[3 * e.i + k];
            const Rect r = rectOf(cmd);
            EXPECT_FLOAT_EQ(r.x, e.x) << k << " " << e.i;
            EXPECT_FLOAT_EQ(r.y, -(e.x + 93)) << k << " " << e.i;
            EXPECT_NEAR(r.w, e.t, 1e-3) << k << " " << e.i;
            EXPECT_FLOAT_EQ(r.h, 1338) << k << " " << e.i;
            EXPECT_NEAR(cmd.vertices[0].x, e.worldX, 0.01) << k << " " << e.i;
            EXPECT_NEAR(cmd.vertices[0].y, e.worldY, 0.01) << k << " " << e.i;
        }
    }
}
