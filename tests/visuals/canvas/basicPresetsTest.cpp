// The equalizer, circle-beat and random shape presets: table slots, bar layouts with
// integer widths, the beat radii and side circles, the shape groups shown per mod, the stretch,
// cross, ring, hole, frame and polygon variants, and the drifting hearts.
#include "canvasPresetFixture.h"

#include "builtinPresets.h"
#include "nuv01.h"
#include "nuv02.h"
#include "nuv03.h"
#include "nuv04.h"
#include "nuvBS01.h"
#include "nuvBS02.h"
#include "nuvBS03.h"
#include "nuvBS04.h"
#include "driftingParticlePresets.h"
#include "burstParticlePresets.h"
#include "nuvSHAP01.h"

#include <functional>
#include <set>
#include <string>

using namespace canvastest;

namespace {

// Pairs a preset id with a test of the object's dynamic class, so presets of unrelated classes can
// share one table and one loop.
struct IdentityCase {
    const char* id;
    std::function<bool(Preset*)> isClass;
};

// Builds the class test for T. A dynamic_cast on a pointer yields null on a mismatch instead of
// throwing, and it also accepts a class derived from T. Returning std::function gives the lambdas
// of different T one common type, which the array of cases needs.
template <class T> std::function<bool(Preset*)> is() {
    return [](Preset* p) { return dynamic_cast<T*>(p) != nullptr; };
}

// TEST_F takes its suite name from the fixture class, so these empty subclasses exist to sort the
// tests into three suites over the same fixture.
class Identity : public CanvasPresetTest {};
class BasicPresets : public CanvasPresetTest {};
class SquarePresets : public CanvasPresetTest {};

} // namespace

// The texts come from the identity table (the preset table's tests check every slot's); here each
// class sits in its id's slot and init leaves the mod copy to update.
TEST_F(Identity, EachPresetSitsInItsSlotAndInitLeavesTheMod) {
    const IdentityCase cases[] = {
        {"01", is<nuv01>()},
        {"02", is<nuv02>()},
        {"03", is<nuv03>()},
        {"04", is<nuv04>()},
        {"SHAP01", is<nuvSHAP01>()},
        {"PART01", is<nuvPART01>()},
        {"PART02", is<nuvPART02>()},
        {"PART03", is<nuvPART03>()},
        {"PART04", is<nuvPART04>()},
        {"PART05", is<nuvPART05>()},
        {"PART06", is<nuvPART06>()},
        {"PART07", is<nuvPART07>()},
        {"PART08", is<nuvPART08>()},
        {"BS01", is<nuvBS01>()},
        {"BS02", is<nuvBS02>()},
        {"BS03", is<nuvBS03>()},
        {"BS04", is<nuvBS04>()},
    };
    for (const IdentityCase& c : cases) {
        Preset* p = createBuiltinPreset(builtinSlotOf(c.id)); // kept: presets are never deleted
        ASSERT_TRUE(c.isClass(p)) << c.id;
        p->setGl(&g);
        // The current mod (3) and the preset's copy (5) differ on purpose: an init that copied the
        // mod would leave 3 in lastMod, and the check below would catch it.
        g.presetMod = 3;
        p->lastMod = 5;
        p->init();
        EXPECT_EQ(p->name, c.id);
        EXPECT_EQ(p->lastMod, 5) << c.id << ": init leaves the mod copy alone";
    }
}

// ---- equalizer ----

TEST_F(BasicPresets, EqualizerLayoutsPerModWithIntegerFractions) {
    // The expected rectangles are x, y, width, height in drawing order. Sizes are signed: a
    // negative height grows upwards from y and a negative width grows leftwards from x, so {0,
    // 600, 300, -60} stands on the bottom edge of a 600-pixel output.
    struct Case {
        int w, h, mod, par1, par2;
        bool breaker;
        std::vector<Rect> rects;
    };
    // 900 x 600: thirds 300 and 200; eq 0.3, 0.6, 0.9 give levels 0.1, 0.2, 0.3.
    const Case cases[] = {
        {900, 600, 1, 0, 0, false, {{0, 600, 300, -60}, {300, 600, 300, -120}, {600, 600, 300, -180}}},
        {900, 600, 2, -100, 50, false, {{300, 0, 0, 60}, {600, 0, 0, 120}, {900, 0, 0, 180}}},
        {900, 600, 3, 100, -25, false, {{0, -100, 90, 400}, {0, 100, 180, 400}, {0, 300, 270, 400}}},
        {900, 600, 4, 0, 0, false, {{900, 0, -90, 200}, {900, 200, -180, 200}, {900, 400, -270, 200}}},
        {900, 600, 5, 50, 0, false, {{0, 270, 450, 60}, {300, 240, 450, 120}, {600, 210, 450, 180}}},
        {900, 600, 6, 0, 0, false, {{405, 0, 90, 200}, {360, 200, 180, 200}, {315, 400, 270, 200}}},
        {900,
         600,
         7,
         0,
         0,
         false,
         {{0, 0, 45, 200},
          {0, 200, 90, 200},
          {0, 400, 135, 200},
          {900, 0, -45, 200},
          {900, 200, -90, 200},
          {900, 400, -135, 200}}},
        {900,
         600,
         8,
         0,
         0,
         false,
         {{0, 600, 300, -30},
          {300, 600, 300, -60},
          {600, 600, 300, -90},
          {0, 0, 300, 30},
          {300, 0, 300, 60},
          {600, 0, 300, 90}}},
        // Thirds of 1000 are 333; -1 * 333 / 100 and -333 / 50 truncate towards zero (-3, -6).
        {1000, 600, 1, -1, -1, false, {{-6, 600, 330, -60}, {327, 600, 330, -120}, {660, 600, 330, -180}}},
        // On a break the beat envelopes drive the bars.
        {900, 600, 1, 0, 0, true, {{0, 600, 300, -600}, {300, 600, 300, -300}, {600, 600, 300, 0}}},
    };
    // par1 changes a bar's thickness by par1 * third / 100 and par2 shifts it by par2 * third /
    // 50. In mod 3 with thirds of 200, par1 = 100 gives 200 + 200 = 400 and par2 = -25 gives a
    // shift of -100, so the first bar starts at y = -100.
    for (const Case& c : cases) {
        setSize(c.w, c.h);
        nuv01& p = make<nuv01>();
        g.presetMod = c.mod;
        g.par1 = c.par1;
        g.par2 = c.par2;
        g.breaker = c.breaker;
        setEq(0.3f, 0.6f, 0.9f);
        // The envelopes are set for the cases off the break too, where the expected sizes still
        // come from the equalizer, so a bar that read the wrong source would show. On the break 1,
        // 0.5 and 0 of 600 pixels give heights of 600, 300 and 0.
        g.beatEnvelope = {1, 0.5f, 0};
        frame(p);
        const auto rects = shapes(ofDrawKind::Rectangle);
        ASSERT_EQ(rects.size(), c.rects.size()) << "mod " << c.mod;
        for (size_t k = 0; k < rects.size(); ++k) {
            const Rect r = rectOf(rects[k]);
            const Rect& e = c.rects[k];
            EXPECT_NEAR(r.x, e.x, 1e-3) << "mod " << c.mod << " bar " << k;
            EXPECT_NEAR(r.y, e.y, 1e-3) << "mod " << c.mod << " bar " << k;
            EXPECT_NEAR(r.w, e.w, 1e-3) << "mod " << c.mod << " bar " << k;
            EXPECT_NEAR(r.h, e.h, 1e-3) << "mod " << c.mod << " bar " << k;
            // Mods 7 and 8 draw a second row of three bars from the opposite edge, and k % 3
            // expects that row to start again at color1.
            const int colours[] = {g.color1, g.color2, g.color3};
            EXPECT_EQ(hexOf(rects[k]), colours[k % 3]);
            EXPECT_TRUE(rects[k].fill);
        }
    }
}

// No setEq here: the test relies on the fixture's equalizer starting at zero. The area is compared
// rather than one side, because some mods let the width follow the level and others the height,
// while the other side keeps its thickness.
TEST_F(BasicPresets, SilenceGivesZeroSizeBars) {
    nuv01& p = make<nuv01>();
    for (int mod = 1; mod <= 8; ++mod) {
        g.presetMod = mod;
        frame(p);
        for (const ofDrawCommand& c : shapes(ofDrawKind::Rectangle)) {
            const Rect r = rectOf(c);
            EXPECT_EQ(r.w * r.h, 0.0f) << "mod " << mod;
        }
    }
}

// ---- circle beat ----

TEST_F(BasicPresets, BeatRadiiEaseTowardsTheIntervals) {
    setSize(900, 600);
    nuv02& p = make<nuv02>();
    // One update mixes the old radii 10, 20 and 30 with the targets 675, 750 and 500. The old
    // value keeps a weight of 1/2, 3/4 and 9/10, so radius1 goes half of the way at once and
    // radius3 a tenth: (9 * 30 + 500) / 10 = 77.
    g.beatInterval = {400, 200, 100};
    frame(p);
    // (10 + 400 * 600 / 400 + 600 / 8) / 2, (20 * 3 + 600 + 150) / 4, (30 * 9 + 300 + 200) / 10
    EXPECT_FLOAT_EQ(p.radius1, 342.5f);
    EXPECT_FLOAT_EQ(p.radius2, 202.5f);
    EXPECT_FLOAT_EQ(p.radius3, 77.0f);
    // The radii are drawn in reverse, radius3 first and radius1 last, so the radius1 disc ends up
    // on top. It is drawn at 0.4 of its stored radius, which is why args[3] is compared with 342.5
    // * 0.4 and not with radius1 itself.
    const auto circles = shapes(ofDrawKind::Circle);
    ASSERT_EQ(circles.size(), 3u);
    EXPECT_FLOAT_EQ(circles[0].args[3], 77.0f);
    EXPECT_EQ(hexOf(circles[0]), g.color3);
    EXPECT_FLOAT_EQ(circles[1].args[3], 202.5f);
    EXPECT_EQ(hexOf(circles[1]), g.color2);
    EXPECT_FLOAT_EQ(circles[2].args[3], 342.5f * 0.4f);
    EXPECT_EQ(hexOf(circles[2]), g.color1);
    EXPECT_EQ(circles[0].circleResolution, 3);

    // On a break the inner radii hold, the width drives the outer one and the inner two pulse.
    g.breaker = true;
    for (int i = 0; i < 51; ++i)
        p.update();
    EXPECT_FLOAT_EQ(p.radius1, 342.5f);
    // The pulse takes its sine from the counter before the counter goes up, so after 51 updates
    // the counter reads 51 while the pulse is sin(50 * 0.02) + 1, about 1.84.
    EXPECT_EQ(p.pulseFrame, 51);
    EXPECT_FLOAT_EQ(p.pulse, std::sin(50 * 0.02f) + 1);
    // The tolerance covers the easing still to go: the gap from 77 to 750 is 673, and with nine
    // tenths of it left after an update, 51 updates leave about 3.1 pixels.
    EXPECT_NEAR(p.radius3, 450 + 300, 5.0); // eases towards 100 * 900 / 200 + 900 / 3
    g.breaker = false;
    // A single update off the break is enough to clear the counter and put the pulse back to 1, so
    // the next break starts its pulse from the beginning.
    p.update();
    EXPECT_EQ(p.pulseFrame, 0);
    EXPECT_EQ(p.pulse, 1);

    // The circle resolution is the number of corners, and it follows the mod: at mod 8 it is 10,
    // against the 3 seen above.
    g.presetMod = 8;
    frame(p);
    EXPECT_EQ(shapes(ofDrawKind::Circle)[0].circleResolution, 10);
}

// Counts three circles for the beat and two more at the sides when the output is wide enough.
TEST_F(BasicPresets, SideCirclesOnlyOnOutputsMoreThanThreeTimesAsWideAsHigh) {
    struct Case {
        int w, h;
        size_t circles;
    };
    // The limit is strict: 3000 x 1000 is exactly three times as wide and gets no side circles,
    // 3840 x 960 is four times and gets two. With a height of 0 a plain 800 > 3 * 0 would hold, so
    // that size checks that a zero height still counts as not wide.
    const Case cases[] = {{1024, 768, 3}, {3000, 1000, 3}, {3840, 960, 5}, {800, 0, 3}, {0, 0, 3}};
    for (const Case& c : cases) {
        setSize(c.w, c.h);
        nuv02& p = make<nuv02>();
        frame(p);
        EXPECT_EQ(rec->count(ofDrawKind::Circle), c.circles) << c.w << " x " << c.h;
    }
}

// Checks where the side circles land after the transforms. par2 flips by 3.6 degrees a unit (-50
// gives -180, 100 a full 360), and par1 decides both the turn and the axis of the flip.
TEST_F(BasicPresets, SideCirclesFollowTheFlipsAndTheTurn) {
    setSize(3840, 960);
    // Distance of a side circle from the centre, about 2133 pixels. Half the width is 1920, so in
    // the unturned layout the side circles' centres lie some 213 pixels outside the output.
    const float d = 3840 / 1.8f;
    struct Case {
        int par1, par2;
        float dx, dy; // first side circle from the centre
    };
    const Case cases[] = {
        {0, 0, d, 0},    // turn -90, then +90 before the side circle: along x
        {0, -50, -d, 0}, // -180 degrees about y mirrors left to right
        {50, 0, 0, d},   // turn 0, then +90: below the centre
        {50, 50, 0, -d}, // 180 degrees about x mirrors upside down
        {50, 100, 0, d}, // 360 degrees about x looks unflipped
    };
    for (const Case& c : cases) {
        nuv02& p = make<nuv02>();
        g.par1 = c.par1;
        g.par2 = c.par2;
        frame(p);
        const auto circles = shapes(ofDrawKind::Circle);
        ASSERT_EQ(circles.size(), 5u);
        // The side circles come second and third in drawing order, after the radius3 circle. Their
        // positions are read through centreOf because args hold the numbers passed to the call,
        // before the turn and the flips.
        const ofVec3f first = centreOf(circles[1]), second = centreOf(circles[2]);
        EXPECT_NEAR(first.x, 1920 + c.dx, 0.5) << c.par1 << "/" << c.par2;
        EXPECT_NEAR(first.y, 480 + c.dy, 0.5) << c.par1 << "/" << c.par2;
        // The two side circles are point-symmetric about the centre (1920, 480), so the second has
        // the offsets of the first with both signs reversed.
        EXPECT_NEAR(second.x, 1920 - c.dx, 0.5) << c.par1 << "/" << c.par2;
        EXPECT_NEAR(second.y, 480 - c.dy, 0.5) << c.par1 << "/" << c.par2;
        EXPECT_FLOAT_EQ(circles[1].args[3], p.radius3 * 1.4f);
    }
}

// 2,000,000,000 * 768 is far beyond a 32-bit int, so the product has to be formed in a wider type
// or in floating point. Worked out properly, radius1 becomes about 2e9 * 768 / 400 / 2 = 1.92e9,
// and an overflow would give a much smaller or negative radius.
TEST_F(BasicPresets, HugeBeatIntervalsDoNotOverflowTheRadii) {
    setSize(1024, 768);
    nuv02& p = make<nuv02>();
    g.beatInterval = {2000000000, 2000000000, 2000000000};
    frame(p);
    EXPECT_GT(p.radius1, 1e9f);
    EXPECT_GT(p.radius3, 1e8f);
}

// ---- shape fields of the random square and circle presets ----

TEST_F(BasicPresets, ModShowsItsShapeGroupsInOrder) {
    struct Case {
        int mod;
        size_t shapes;
    };
    // A mod shows three shapes for each step, so mod 5 gives 15 and mod 8 the whole field of 24.
    const Case cases[] = {{1, 3}, {2, 6}, {5, 15}, {8, 24}};
    for (const Case& c : cases) {
        nuv03& squares = make<nuv03>();
        nuv04& discs = make<nuv04>();
        g.presetMod = c.mod;
        setEq(1, 1, 1);
        frame(squares);
        const auto rects = shapes(ofDrawKind::Rectangle);
        // A square shape takes three rectangles (the square and two cross arms), hence the index 3
        // * s for the square of shape s and 3 * s + 2 for its last arm. A disc at par2 = 0 is a
        // single circle.
        ASSERT_EQ(rects.size(), 3 * c.shapes) << "mod " << c.mod;
        frame(discs);
        const auto circles = shapes(ofDrawKind::Circle);
        ASSERT_EQ(circles.size(), c.shapes) << "mod " << c.mod;
        const int colours[] = {g.color1, g.color2, g.color3};
        for (size_t s = 0; s < c.shapes; ++s) {
            EXPECT_FLOAT_EQ(circles[s].args[0], float(discs.shapeX[s]));
            EXPECT_FLOAT_EQ(circles[s].args[1], float(discs.shapeY[s]));
            EXPECT_EQ(hexOf(circles[s]), colours[s % 3]);
            const ofVec3f centre = centreOf(rects[3 * s]);
            EXPECT_NEAR(centre.x, float(squares.shapeX[s]), 0.01);
            EXPECT_NEAR(centre.y, float(squares.shapeY[s]), 0.01);
            EXPECT_EQ(hexOf(rects[3 * s + 2]), colours[s % 3]);
        }
        EXPECT_EQ(circles[0].circleResolution, 128);
    }
}

// Walks through the mods so that the field is drawn anew at each change, then checks the ranges of
// position and size over the whole run.
TEST_F(BasicPresets, FieldIsLaidOutAgainOnAModChangeWithinItsRanges) {
    setSize(640, 480);
    nuv03& squares = make<nuv03>();
    nuv04& discs = make<nuv04>();
    const int firstX = squares.shapeX[0];
    // An ordered set keeps the sizes sorted, so its first and last elements are the smallest and
    // largest size seen over the eight layouts.
    std::set<int> sizes3, sizes4;
    for (int mod : {1, 2, 3, 4, 5, 6, 7, 8}) {
        g.presetMod = mod;
        squares.update();
        discs.update();
        // The loop covers all 24 shapes even at mod 1, where three are shown: a layout fills the
        // entire field, not just the visible groups.
        for (int s = 0; s < 24; ++s) {
            EXPECT_GE(squares.shapeX[s], 0);
            EXPECT_LT(squares.shapeX[s], 640);
            EXPECT_GE(squares.shapeY[s], 0);
            EXPECT_LT(squares.shapeY[s], 480);
            sizes3.insert(squares.shapeSize[s]);
            sizes4.insert(discs.shapeSize[s]);
        }
    }
    EXPECT_NE(squares.shapeX[0], firstX);
    EXPECT_GE(*sizes3.begin(), 0);
    EXPECT_LE(*sizes3.rbegin(), 99);
    EXPECT_GE(*sizes4.begin(), 4);
    EXPECT_LE(*sizes4.rbegin(), 19);
    // Without a mod change the field stays.
    const int x = squares.shapeX[5];
    squares.update();
    EXPECT_EQ(squares.shapeX[5], x);
}

// In silence the level is zero and so is the square's own side, which leaves what par1 and par2
// add. One control alone gives a rectangle with one side at zero; it takes both to make an area,
// and a negative par2 adds no length here.
TEST_F(BasicPresets, SquareToCrossOnSilenceShowsOnlyWhatStretchAndCrossAdd) {
    setSize(800, 600);
    struct Case {
        int par1, par2;
        int bars;   // rectangles with area per shape
        float w, h; // of that bar
    };
    const Case cases[] = {
        {50, 50, 1, 800, 400},  // stretchX = 50 * 800 / 50, crossLength = 50 * 800 / 100
        {-50, 50, 1, 400, 600}, // crossLength wide, stretchY = 50 * 600 / 50 high
        {0, 50, 0, 0, 0},       {50, 0, 0, 0, 0}, {50, -50, 0, 0, 0},
    };
    for (const Case& c : cases) {
        nuv03& p = make<nuv03>();
        g.par1 = c.par1;
        g.par2 = c.par2;
        frame(p);
        const auto rects = shapes(ofDrawKind::Rectangle);
        ASSERT_EQ(rects.size(), 9u);
        int bars = 0;
        for (const ofDrawCommand& r : rects) {
            const Rect q = rectOf(r);
            if (q.w * q.h == 0) continue;
            ++bars;
            // The sizes are compared without sign because a rectangle may be drawn with a negative
            // width or height.
            EXPECT_FLOAT_EQ(std::fabs(q.w), c.w) << c.par1 << "/" << c.par2;
            EXPECT_FLOAT_EQ(std::fabs(q.h), c.h) << c.par1 << "/" << c.par2;
        }
        EXPECT_EQ(bars, 3 * c.bars) << c.par1 << "/" << c.par2;
    }
}

TEST_F(BasicPresets, SquareToCrossArms) {
    setSize(800, 600);
    nuv03& p = make<nuv03>();
    setEq(1, 1, 1); // level 0.5
    p.update();
    // The sizes are overwritten after the update, since the first update lays out the field with
    // random ones. Setting them earlier would lose them.
    for (int& s : p.shapeSize)
        s = 30; // a = 30 * 0.5 * 6 = 90
    struct Case {
        int par2;
        Rect second, third; // sizes only
    };
    // A positive par2 lengthens the arm by a share of the output width: 25 * 800 / 100 = 200 on
    // top of the side of 90. A negative one multiplies the side by par2 / 5, so -50 gives -10 * 90
    // = -900, and at 0 the arms have no area.
    const Case cases[] = {
        {0, {0, 0, 0, 90}, {0, 0, 90, 0}},
        {25, {0, 0, 90 + 200, 90}, {0, 0, 90, 90 + 200}},
        {-50, {0, 0, -10 * 90, 90}, {0, 0, 90, -10 * 90}},
    };
    for (const Case& c : cases) {
        g.par2 = c.par2;
        drawOnly(p);
        const auto rects = shapes(ofDrawKind::Rectangle);
        const Rect a = rectOf(rects[0]), b = rectOf(rects[1]), d = rectOf(rects[2]);
        EXPECT_FLOAT_EQ(a.w, 90);
        EXPECT_FLOAT_EQ(a.h, 90);
        EXPECT_FLOAT_EQ(b.w, c.second.w) << c.par2;
        EXPECT_FLOAT_EQ(b.h, c.second.h) << c.par2;
        EXPECT_FLOAT_EQ(d.w, c.third.w) << c.par2;
        EXPECT_FLOAT_EQ(d.h, c.third.h) << c.par2;
        EXPECT_FLOAT_EQ(b.x, p.shapeX[0] - b.w * 0.5f);
    }
}

// Covers the three forms of the disc: plain at par2 = 0, a ring around an inner disc when par2 is
// positive, and a disc with a hole when it is negative. The ring and the hole are made by painting
// a smaller circle in color4 over a larger one, so the drawing order matters.
TEST_F(BasicPresets, CircleToCrossRingsAndHoles) {
    nuv04& p = make<nuv04>();
    setEq(1, 1, 1); // level 0.5
    p.update();
    for (int& s : p.shapeSize)
        s = 10; // b = 10 * 0.5 * 3 = 15
    struct Case {
        int par1, par2;
        bool silent;
        std::vector<float> radii; // of shape 0, in drawing order
        std::vector<bool> background;
    };
    // The scale at par1 = 0. It changes by 0.02 for each unit of par1, which gives 3.1 at 50 and
    // 0.1 at -100.
    const float K0 = 2.1f;
    // The ring's factor for par2 = 100, about 4.33. The ring's inner edge is then 4.33 * 15 * 2.1
    // = 136.5 and its outer edge, 4 units further out before scaling, is 144.9.
    const float ring = 100 / 30.0f + 1;
    const Case cases[] = {
        {0, 0, false, {15 * K0}, {false}},
        {0, 100, false, {(ring * 15 + 4) * K0, ring * 15 * K0, 15 * K0}, {false, true, false}},
        {0, -100, false, {15 * K0, 15 * K0 * 100 / 110.0f}, {false, true}},
        {50, 0, false, {15 * 3.1f}, {false}},
        {-100, 30, true, {4 * 0.1f, 0, 0}, {false, true, false}}, // silence: a disc of 4 K
    };
    for (const Case& c : cases) {
        g.par1 = c.par1;
        g.par2 = c.par2;
        // The silent case has to stay last in the table: the zero equalizer set here is not
        // restored for a later case. The extra update is needed because the level is taken over in
        // update, not while drawing.
        if (c.silent) {
            setEq(0, 0, 0);
            p.update();
        }
        drawOnly(p);
        const auto circles = shapes(ofDrawKind::Circle);
        ASSERT_EQ(circles.size(), 3 * c.radii.size()) << c.par1 << "/" << c.par2;
        for (size_t k = 0; k < c.radii.size(); ++k) {
            EXPECT_NEAR(circles[k].args[3], c.radii[k], 1e-3) << c.par1 << "/" << c.par2 << " " << k;
            EXPECT_EQ(hexOf(circles[k]) == g.color4, c.background[k]) << c.par1 << "/" << c.par2;
        }
        // The next member starts in its own colour again.
        EXPECT_EQ(hexOf(circles[c.radii.size()]), g.color2);
    }
}

// ---- random squares ----

TEST_F(SquarePresets, ModOneShowsThreeShapesAndModEightAll) {
    // Wraps the fixture's make so one table can hold five preset classes. The lambdas spell out
    // Preset& as their return type, because a deduced type would drop the reference and return a
    // copy.
    struct Case {
        std::function<Preset&()> make;
        size_t perShape; // drawing calls per shape at par1 = 0
        const char* name;
    };
    const Case cases[] = {
        {[this]() -> Preset& { return make<nuvBS01>(); }, 1, "BS01"},
        {[this]() -> Preset& { return make<nuvBS02>(); }, 3, "BS02"},
        {[this]() -> Preset& { return make<nuvBS03>(); }, 3, "BS03"},
        {[this]() -> Preset& { return make<nuvBS04>(); }, 1, "BS04"},
        {[this]() -> Preset& { return make<nuvSHAP01>(); }, 3, "SHAP01"},
    };
    setEq(1, 1, 1);
    for (const Case& c : cases) {
        for (int mod : {1, 8}) {
            Preset& p = c.make();
            g.presetMod = mod;
            const size_t drawn = frame(p).size();
            // The count covers drawing calls of all kinds, so the heart of SHAP01 counts as three:
            // a rectangle and two circles. BS02 at mod 8 comes to 3 * 3 * 8 = 72.
            EXPECT_EQ(drawn, c.perShape * 3 * mod) << c.name << " mod " << mod;
        }
    }
}

// The side is the base of 100 times (1.1 + par2 / 100), so even par2 = -100 leaves a tenth of the
// base, 10 pixels, and the shape does not vanish.
TEST_F(SquarePresets, ScaleControlMultipliesTheSize) {
    nuvBS01& p = make<nuvBS01>();
    setEq(1, 0, 0); // level 0.5
    p.update();
    p.shapeSize[0] = 50; // 50 * 0.5 * 4 = 100
    struct Case {
        int par2;
        float side;
    };
    for (const Case& c : {Case{-100, 10}, Case{0, 110}, Case{100, 210}, Case{-50, 60}}) {
        g.par2 = c.par2;
        drawOnly(p);
        const Rect r = rectOf(shapes(ofDrawKind::Rectangle)[0]);
        EXPECT_FLOAT_EQ(r.w, c.side) << c.par2;
        EXPECT_FLOAT_EQ(r.h, c.side) << c.par2;
    }
    // Silence draws only rectangles without area.
    setEq(0, 0, 0);
    g.par1 = 40;
    frame(p);
    for (const ofDrawCommand& c : shapes(ofDrawKind::Rectangle))
        EXPECT_EQ(rectOf(c).h, 0.0f);
}

// A positive par1 turns the shape by 45 degrees and stretches its arms; at 0 it stands upright and
// the arms have no area.
TEST_F(SquarePresets, CrossArmsTurnDiagonalWithPositivePar1) {
    nuvBS02& p = make<nuvBS02>();
    setEq(1, 0, 0);
    p.update();
    p.shapeSize[0] = 50; // a = 110
    g.par1 = 100;        // arms 20 times the side
    drawOnly(p);
    auto rects = shapes(ofDrawKind::Rectangle);
    EXPECT_FLOAT_EQ(rectOf(rects[1]).w, 20 * 110.0f);
    EXPECT_FLOAT_EQ(rectOf(rects[2]).h, 20 * 110.0f);
    // The square is a diamond: its corners lie straight above, below and beside the centre.
    const ofVec3f c = centreOf(rects[0]);
    EXPECT_NEAR(c.x, p.shapeX[0], 0.01);
    float top = 1e9f;
    // y grows downwards, so the topmost corner is the one with the smallest y. For a square of 110
    // on its corner that is half the diagonal above the centre, 110 / sqrt(2), about 77.8.
    for (const ofVec3f& v : rects[0].vertices)
        top = std::min(top, v.y);
    EXPECT_NEAR(top, p.shapeY[0] - 110 / std::sqrt(2.0f), 0.01);

    g.par1 = 0;
    drawOnly(p);
    rects = shapes(ofDrawKind::Rectangle);
    EXPECT_FLOAT_EQ(rectOf(rects[0]).x, float(p.shapeX[0] - 55));
    EXPECT_FLOAT_EQ(rectOf(rects[1]).w, 0);
    EXPECT_FLOAT_EQ(rectOf(rects[2]).h, 0);
}

TEST_F(SquarePresets, FramesAndHolesInColourFour) {
    nuvBS03& p = make<nuvBS03>();
    setEq(1, 0, 0);
    p.update();
    p.shapeSize[0] = 50; // a = 110
    struct Case {
        int par1;
        std::vector<int> sides;
        std::vector<bool> background;
    };
    // Sides are cut to whole pixels at each step, and the hole is taken from the side already cut:
    // 321.5 becomes 321, and 321 * 0.9 = 288.9 becomes 288, where the uncut value would have given
    // 289.
    const Case cases[] = {
        {-100, {110, 105}, {false, true}},            // 100 / 104 * 110 = 105.8
        {100, {321, 288, 110}, {false, true, false}}, // (200 / 104 + 1) * 110 = 321.5, * 0.9
        {0, {110, 99, 110}, {false, true, false}},
    };
    for (const Case& c : cases) {
        g.par1 = c.par1;
        drawOnly(p);
        const auto rects = shapes(ofDrawKind::Rectangle);
        for (size_t k = 0; k < c.sides.size(); ++k) {
            const Rect r = rectOf(rects[k]);
            EXPECT_FLOAT_EQ(r.w, float(c.sides[k])) << c.par1 << " " << k;
            // The half side is an integer division, so an odd side sits half a pixel off centre:
            // 321 / 2 is 160, not 160.5.
            EXPECT_FLOAT_EQ(r.x, float(p.shapeX[0] - c.sides[k] / 2)) << c.par1 << " " << k;
            EXPECT_EQ(hexOf(rects[k]) == g.color4, c.background[k]) << c.par1 << " " << k;
        }
    }
}

TEST_F(SquarePresets, PolygonCornersFollowPar1) {
    nuvBS04& p = make<nuvBS04>();
    setEq(1, 1, 1);
    struct Case {
        int par1, corners;
    };
    // Positive values add a corner for every 4 units in whole steps, 3 / 4 = 0 giving 4 and 100 /
    // 4 = 25 giving 29. Negative values keep the square down to -49 and give a triangle from -50
    // on; -100 must not go below 3 corners.
    const Case cases[] = {{1, 4}, {3, 4}, {4, 5}, {100, 29}, {0, 4}, {-49, 4}, {-50, 3}, {-100, 3}};
    for (const Case& c : cases) {
        g.par1 = c.par1;
        frame(p);
        EXPECT_EQ(shapes(ofDrawKind::Circle)[0].circleResolution, c.corners) << c.par1;
    }
}

// A frame's turn below one degree is dropped rather than saved up, so five such frames leave the
// angle at 10. At par1 = -100 in silence the turn is 2 degrees a frame, which takes the angle from
// 10 to 20 in five frames.
TEST_F(SquarePresets, PolygonsTurnOnlyWhileTheSumReachesOneDegree) {
    nuvBS04& p = make<nuvBS04>();
    p.update();
    for (int s = 0; s < 24; ++s)
        p.shapeAngle[s] = 10;
    g.par1 = -20;
    setEq(0.59f, 0.59f, 0.59f);
    for (int i = 0; i < 5; ++i)
        frame(p);
    EXPECT_EQ(p.shapeAngle[0], 10);
    g.par1 = -100;
    setEq(0, 0, 0);
    for (int i = 0; i < 5; ++i)
        frame(p);
    EXPECT_EQ(p.shapeAngle[0], 20);
    EXPECT_EQ(p.shapeAngle[3], 10) << "groups not shown do not turn";
    // A long run keeps the angle within one turn.
    for (int i = 0; i < 400; ++i)
        frame(p);
    // The 400 frames add another 800 degrees, more than two full turns, so an angle that was not
    // wrapped would be far outside this range.
    EXPECT_GE(p.shapeAngle[0], 0);
    EXPECT_LT(p.shapeAngle[0], 360);
}

// Follows two hearts chosen to lie on either side of the size limit for drifting, and takes one of
// them across the far edge of the field.
TEST_F(SquarePresets, HeartsDriftAndReEnterAtMinusThreeHundred) {
    setSize(800, 600);
    nuvSHAP01& p = make<nuvSHAP01>();
    p.update(); // first mod take-over: new field, drift along y
    EXPECT_TRUE(p.driftAlongY);
    // A change of mod lays out a new field and swaps the drift axis, so from here on the hearts
    // move along x.
    g.presetMod = 2;
    p.update();
    EXPECT_FALSE(p.driftAlongY);
    for (int s = 0; s < 24; ++s) {
        EXPECT_GE(p.shapeX[s], -400);
        EXPECT_LT(p.shapeX[s], 400);
        EXPECT_GE(p.shapeY[s], -400);
        EXPECT_LT(p.shapeY[s], 400);
    }
    p.shapeSize[0] = 49;
    p.shapeX[0] = 0;
    p.shapeSize[1] = 60;
    p.shapeX[1] = 699; // H + 100 = 700
    // A value far outside the layout range of -400 to 399, so the later checks can tell that
    // re-entry drew a new y.
    p.shapeY[1] = 12345;
    p.update();
    EXPECT_EQ(p.shapeX[0], 0) << "a heart below size 50 never drifts";
    // The heart moves one pixel and may rest on the limit of 700 itself; it takes the next update
    // to send it back to -300.
    EXPECT_EQ(p.shapeX[1], 700);
    p.update();
    EXPECT_EQ(p.shapeX[1], -300);
    EXPECT_NE(p.shapeY[1], 12345);
    EXPECT_GE(p.shapeY[1], -400);
    EXPECT_LT(p.shapeY[1], 400);
    // On a break the hearts stand still, and without a beat they have no size.
    g.breaker = true;
    const int x = p.shapeX[1];
    frame(p);
    EXPECT_EQ(p.shapeX[1], x);
    // The last argument is the height of a rectangle and the radius of a circle, so one check
    // covers both parts of a heart.
    for (const ofDrawCommand& c : rec->getCommands())
        EXPECT_EQ(c.args.back(), 0.0f);
}

// Places the parts of the heart around its tip. The square reaches from the tip up and to the
// left, one disc is centred on the middle of its top edge at (52, -46) and the other on the middle
// of its left edge at (4, 2), so half of each disc is hidden by the square.
TEST_F(SquarePresets, HeartIsASquareWithTwoHalfDiscsInATurnedFrame) {
    setSize(800, 600);
    nuvSHAP01& p = make<nuvSHAP01>();
    setEq(0, 0, 0);
    p.update();
    p.shapeX[0] = 100;
    p.shapeY[0] = 50;
    p.shapeSize[0] = 40; // n = 40, a = (0 + 2.4) * 40 = 96, half 48
    const auto& cmds = drawOnly(p);
    ASSERT_GE(cmds.size(), 3u);
    EXPECT_EQ(cmds[0].kind, ofDrawKind::Rectangle);
    const Rect r = rectOf(cmds[0]);
    EXPECT_FLOAT_EQ(r.x, 4);
    EXPECT_FLOAT_EQ(r.y, -46);
    EXPECT_FLOAT_EQ(r.w, 96);
    EXPECT_FLOAT_EQ(cmds[1].args[0], 52);
    EXPECT_FLOAT_EQ(cmds[1].args[1], -46);
    EXPECT_FLOAT_EQ(cmds[1].args[3], 48);
    EXPECT_FLOAT_EQ(cmds[2].args[0], 4);
    EXPECT_FLOAT_EQ(cmds[2].args[1], 2);
    // The tip (x, y) lies in the frame turned by 45 degrees about the centre of the output.
    const float c = std::cos(float(PI) / 4), s = std::sin(float(PI) / 4);
    const ofVec3f corner = cmds[0].vertices[2]; // (x, y) = (100, 50) locally
    // With 800 x 600 the turned tip lands at about (435.4, 406.1). The args above stay in local
    // coordinates, while the recorded vertices include the turn.
    EXPECT_NEAR(corner.x, 400 + 100 * c - 50 * s, 0.01);
    EXPECT_NEAR(corner.y, 300 + 100 * s + 50 * c, 0.01);
    EXPECT_EQ(cmds[1].circleResolution, 32);
}

// Off the break the level adds to the stored size, so silence still leaves a small heart. On the
// break the beat multiplies the size, so no beat means no heart.
TEST_F(SquarePresets, HeartSizeFollowsLevelPar1AndPar2OnAndOffTheBreak) {
    setSize(800, 600);
    struct Case {
        bool breaker;
        float drive; // eq[0] off the break, beatEnvelope[0] on it
        int par1, par2, size;
        int a, half;
    };
    // Results are cut to whole numbers at each stage, first n, then a, then the half: 58.5 becomes
    // 58 before it is multiplied by 1.9, and 785 / 2 becomes 392.
    const Case cases[] = {
        // level 4 * 0.25 = 1: n = 41 + 1 * (10 * 2 + 210) = 271; a = (0.5 + 2.4) * 271 = 785.9
        {false, 4, 25, 10, 41, 785, 392},
        // level 2 * 0.25 = 0.5: n = 40 + 0.5 * (10 * 2 + 210) = 155; a = (0.5 + 2.4) * 155 = 449.5
        {false, 2, 25, 10, 40, 449, 224},
        // level 0.5 unscaled: n = 45 * 0.5 * (0.5 + 2.1) = 58.5; a = (-0.5 + 2.4) * 58 = 110.2
        {true, 0.5f, -25, 50, 45, 110, 55},
        // silence: n = 41; a = (-2 + 2.4) * 41 = 16.4
        {false, 0, -100, 0, 41, 16, 8},
        // no beat on the break: no size whatever the level
        {true, 0, 50, 100, 90, 0, 0},
    };
    for (const Case& c : cases) {
        nuvSHAP01& p = make<nuvSHAP01>();
        p.update();
        g.breaker = c.breaker;
        g.par1 = c.par1;
        g.par2 = c.par2;
        // On the break the equalizer gets a loud 3 that must have no effect: the last case expects
        // size 0 in spite of it.
        g.eq = {c.breaker ? 3.0f : c.drive, 0, 0};
        g.beatEnvelope = {c.drive, 0, 0};
        p.update();
        // Position and size are set after the second update, because an update can move a heart of
        // size 50 or more, and the case with size 90 would otherwise be open to drifting.
        p.shapeX[0] = 100;
        p.shapeY[0] = 50;
        p.shapeSize[0] = c.size;
        const auto& cmds = drawOnly(p);
        ASSERT_GE(cmds.size(), 3u);
        const Rect r = rectOf(cmds[0]);
        EXPECT_FLOAT_EQ(r.x, float(100 - c.a)) << c.par1 << "/" << c.par2;
        EXPECT_FLOAT_EQ(r.y, float(50 - c.a)) << c.par1 << "/" << c.par2;
        EXPECT_FLOAT_EQ(r.w, float(c.a)) << c.par1 << "/" << c.par2;
        EXPECT_FLOAT_EQ(r.h, float(c.a)) << c.par1 << "/" << c.par2;
        EXPECT_FLOAT_EQ(cmds[1].args[0], float(100 - c.a + c.half));
        EXPECT_FLOAT_EQ(cmds[1].args[1], float(50 - c.a));
        EXPECT_FLOAT_EQ(cmds[1].args[3], float(c.half));
        EXPECT_FLOAT_EQ(cmds[2].args[0], float(100 - c.a));
        EXPECT_FLOAT_EQ(cmds[2].args[1], float(50 - c.a + c.half));
        EXPECT_FLOAT_EQ(cmds[2].args[3], float(c.half));
        EXPECT_EQ(hexOf(cmds[0]), g.color1);
    }
}

// The counterpart to the turned cross: with par1 at or below zero the shape keeps its upright
// frame and the bars take negative sizes.
TEST_F(SquarePresets, CrossBarsStayUprightAndExtendBackwardsForNegativePar1) {
    nuvBS02& p = make<nuvBS02>();
    setEq(1, 0, 0); // level 0.5
    p.update();
    p.shapeX[0] = 300;
    p.shapeY[0] = 200;
    p.shapeSize[0] = 50; // a = 1.1 * 50 * 0.5 * 4 = 110, half 55
    struct Case {
        int par1;
        float c; // par1 * 0.2 * a
    };
    for (const Case& k : {Case{-50, -1100}, Case{-5, -110}, Case{0, 0}}) {
        g.par1 = k.par1;
        drawOnly(p);
        const auto rects = shapes(ofDrawKind::Rectangle);
        ASSERT_GE(rects.size(), 3u);
        const Rect sq = rectOf(rects[0]), v = rectOf(rects[1]), h = rectOf(rects[2]);
        EXPECT_FLOAT_EQ(sq.x, 245);
        EXPECT_FLOAT_EQ(sq.y, 145);
        EXPECT_FLOAT_EQ(sq.w, 110);
        EXPECT_FLOAT_EQ(sq.h, 110);
        // A negative width starts at the right end and runs left: for par1 = -50 the bar starts at
        // 300 + 550 = 850 and ends at -250, so it is still centred on x = 300.
        EXPECT_NEAR(v.x, 300 - 0.5f * k.c, 1e-3) << k.par1;
        EXPECT_FLOAT_EQ(v.y, 145) << k.par1;
        EXPECT_NEAR(v.w, k.c, 1e-3) << k.par1;
        EXPECT_FLOAT_EQ(v.h, 110) << k.par1;
        EXPECT_FLOAT_EQ(h.x, 245) << k.par1;
        EXPECT_NEAR(h.y, 200 - 0.5f * k.c, 1e-3) << k.par1;
        EXPECT_FLOAT_EQ(h.w, 110) << k.par1;
        EXPECT_NEAR(h.h, k.c, 1e-3) << k.par1;
        // No turn: the outline of the square is the rectangle itself.
        EXPECT_NEAR(rects[0].vertices[0].x, 245, 1e-3) << k.par1;
        EXPECT_NEAR(rects[0].vertices[0].y, 145, 1e-3) << k.par1;
    }
}
