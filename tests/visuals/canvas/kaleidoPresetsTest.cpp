// The kaleidoscope triangle presets: the echo canvas cleared at init and covered every frame, the
// throw ranges, the motion rules of every preset mod, the spin and tilt steps, the triangle radii,
// colours and outlines, P01's resolution and count, and the four mirrored copies of the canvas.
#include "waveFixture.h"

#include "KaleidoTriangle.h"
#include "nuvP01.h"
#include "nuvP02.h"
#include "nuvP03.h"

using namespace canvastest;
using wavetest::WaveFixture;

namespace {

// Gives every test an allocated echo canvas and a known triangle. Tests overwrite the random throw
// with place(), then check a single update or draw against numbers worked out by hand.
class Kaleido : public WaveFixture {
protected:
    void SetUp() override {
        WaveFixture::SetUp();
        // The canvas has to exist before a preset is made, because init clears it and an
        // unallocated canvas takes no drawing at all.
        g.allocateEchoFbo(1024, 768);
    }
    // Sets every record used to the same hand-made triangle.
    template <class T> void place(T& p, KaleidoTriangle t) {
        // Only the records in use are filled, so call this after anything that changes
        // triangleCount; later records keep their thrown values.
        for (int i = 0; i < p.triangleCount; ++i)
            p.triangles[i] = t;
    }
    // The targets and target size differ from the current values on purpose, so that a move shows
    // in x, y and size alike. A real throw sets targetSize equal to size, which would hide the
    // size rule at mod 1.
    static KaleidoTriangle sample() {
        KaleidoTriangle t;
        t.x = 100, t.y = 50, t.z = 0, t.tilt = 0, t.tiltStep = 2, t.size = 100;
        t.targetX = 40, t.targetY = 30, t.targetSize = 60;
        return t;
    }
};

} // namespace

TEST_F(Kaleido, InitTakesTheHalfSizeClearsTheCanvasAndThrows) {
    // Drops what the set-up recorded, so that the single clear counted below can only come from
    // the preset's init.
    rec->clearCommands();
    nuvP02& p = make<nuvP02>();
    const auto clears = shapes(ofDrawKind::Clear);
    ASSERT_EQ(clears.size(), 1u);
    // White with alpha 0: the canvas starts fully transparent.
    EXPECT_EQ(clears[0].args, (std::vector<float>{255, 255, 255, 0}));
    EXPECT_EQ(p.halfWidth, 512);
    EXPECT_EQ(p.halfHeight, 384);
    EXPECT_EQ(p.spin, 0);
    EXPECT_EQ(p.lastMod, 1);
    nuvP03& q = make<nuvP03>();
    nuvP01& r = make<nuvP01>();
    EXPECT_EQ(r.triangleCount, 3);
    for (int i = 0; i < 3; ++i) {
        const KaleidoTriangle &a = p.triangles[i], &b = q.triangles[i];
        for (const KaleidoTriangle* t : {&a, &b}) {
            EXPECT_GE(t->x, 0);
            EXPECT_LT(t->x, 512);
            EXPECT_GE(t->y, 0);
            EXPECT_LT(t->y, 384);
            EXPECT_GE(t->z, -200);
            EXPECT_LT(t->z, 200);
            // These are integer halves, so a thrown x of 401 gets a target of 200.
            EXPECT_EQ(t->targetX, t->x / 2);
            EXPECT_EQ(t->targetY, t->y / 2);
            EXPECT_EQ(t->targetSize, t->size);
        }
        EXPECT_LT(a.tilt, 360);
        EXPECT_GE(a.tiltStep, 1);
        EXPECT_LT(a.tiltStep, 4);
        EXPECT_GE(a.size, 20);
        EXPECT_LT(a.size, 420);
        // The large triangles keep tilt and step in tenths of a degree, so these bounds mean a
        // start below 1 degree and a step below 4 degrees a frame.
        EXPECT_LT(b.tilt, 10);
        EXPECT_LT(b.tiltStep, 40);
        EXPECT_GE(b.size, 200);
        EXPECT_LT(b.size, 320);
    }
    // All ten records of the first kind are thrown, not only those in use.
    for (const KaleidoTriangle& t : r.triangles)
        EXPECT_GE(t.size, 20);
}

TEST_F(Kaleido, MotionRulesOfEveryMod) {
    // Each row holds the result of one move of sample(). Mod 1 goes a quarter of the way to the
    // target in whole numbers: x = (3 * 100 + 40) / 4 = 85, y = (3 * 50 + 30) / 4 = 45, size = (3
    // * 100 + 60) / 4 = 90. Mods 9 and 0 give the same. Position does not depend on the kind of
    // throw, but size does at mods 5 to 8, hence the two size columns.
    struct Case {
        int mod, x, y, sizeMove, sizeLarge;
    };
    // From (100, 50) size 100 toward targets (40, 30) size 60 or the corner (512, 384).
    const Case cases[] = {
        {1, 85, 45, 90, 90},   {2, 141, 83, 90, 90},  {3, 141, 45, 90, 90},   {4, 85, 83, 90, 90},
        {5, 35, 20, 120, 135}, {6, 203, 133, 90, 82}, {7, 141, 45, 120, 135}, {8, 85, 83, 90, 82},
        {9, 85, 45, 90, 90},   {0, 85, 45, 90, 90},
    };
    for (const Case& c : cases) {
        KaleidoTriangle a = sample(), b = sample();
        kaleido::moveTriangle(a, c.mod, 512, 384, kaleido::throwKind::outline);
        kaleido::moveTriangle(b, c.mod, 512, 384, kaleido::throwKind::large);
        EXPECT_EQ(a.x, c.x) << c.mod;
        EXPECT_EQ(a.y, c.y) << c.mod;
        EXPECT_EQ(a.size, c.sizeMove) << c.mod;
        EXPECT_EQ(b.x, c.x) << c.mod;
        EXPECT_EQ(b.size, c.sizeLarge) << c.mod;
    }
    // The large triangles' shrinking rules never go below 10.
    KaleidoTriangle t = sample();
    // Size and target both start below the floor, so the result of 10 can only come from the lower
    // limit.
    t.size = t.targetSize = 5;
    kaleido::moveTriangle(t, 6, 512, 384, kaleido::throwKind::large);
    EXPECT_EQ(t.size, 10);
    // Through the update: the rule of the mod taken over in this frame.
    nuvP02& p = make<nuvP02>();
    place(p, sample());
    // The mod is changed just before the update: x = 141 shows that the new rule already applies
    // in this frame, and tilt = 2 that one tiltStep was added to 0.
    g.presetMod = 2;
    p.update();
    EXPECT_EQ(p.triangles[0].x, 141);
    EXPECT_EQ(p.triangles[0].tilt, 2);
}

TEST_F(Kaleido, SpinStepsKicksAndWrap) {
    // In these rows nuvP02 steps by 1, and a beat of 100 takes 10 off unless the break is on: 10 +
    // 1 - 10 = 1. nuvP01 also adds the whole part of the high band, and the break drops its fixed
    // step of 1: 10 + 1 + 2 = 13, or 12 on the break, where a beat still takes 10 off. Going past
    // 360 restarts at 0 rather than at the remainder, so 359 + 1 + 1 gives 0. Values below 0 stay
    // as they are, as 5 + 1 - 10 = -4 shows.
    struct Case {
        bool first, breaker;
        int spin, banger;
        float high;
        int next;
    };
    const Case cases[] = {
        {false, false, 10, 0, 0, 11},  {false, false, 10, 100, 0, 1}, {false, true, 10, 100, 0, 11},
        {false, false, 360, 0, 0, 0},  {false, false, 5, 100, 0, -4}, {true, false, 10, 0, 2.5f, 13},
        {true, true, 10, 0, 2.5f, 12}, {true, true, 10, 100, 0, 0},   {true, false, 359, 0, 1, 0},
    };
    for (const Case& c : cases) {
        // The cast gives both branches the common type Preset&. The references stay valid because
        // presets made here are never deleted.
        Preset& p = c.first ? static_cast<Preset&>(make<nuvP01>()) : make<nuvP02>();
        int& spin = c.first ? static_cast<nuvP01&>(p).spin : static_cast<nuvP02&>(p).spin;
        g.breaker = c.breaker;
        p.update(); // takes the break flag over
        // Set after the first update, whose own step would otherwise be counted in the result.
        spin = c.spin;
        g.banger = c.banger;
        setEq(0, 0, c.high);
        p.update();
        EXPECT_EQ(spin, c.next) << c.first << " " << c.breaker << " " << c.spin;
        g.banger = 0;
        setEq(0, 0, 0);
    }
}

TEST_F(Kaleido, FillAddCountFollowsTheModAndRethrows) {
    nuvP01& p = make<nuvP01>();
    const KaleidoTriangle before = p.triangles[0];
    g.presetMod = 8;
    p.update();
    EXPECT_EQ(p.triangleCount, 10);
    // Size and x are packed into one number, so a difference in either is enough to pass.
    EXPECT_NE(p.triangles[0].size * 1000 + p.triangles[0].x, before.size * 1000 + before.x);
    g.presetMod = 1;
    p.update();
    EXPECT_EQ(p.triangleCount, 3);
}

TEST_F(Kaleido, FillAddResolutionRadiiAndBreak) {
    // The resolution is 4 + par1 / 50 rounded down: 49 stays at 4, 50 gives 5 and -1 already drops
    // to 3. At 2 there is no polygon left to draw, so the three shapes come out as lines instead
    // of circles.
    struct Case {
        int par1;
        bool breaker;
        int resolution;
        size_t circles, lines;
    };
    const Case cases[] = {
        {0, false, 4, 3, 0},
        {49, false, 4, 3, 0},
        {50, false, 5, 3, 0},
        {100, false, 6, 3, 0},
        {-1, false, 3, 3, 0},
        {-100, false, 2, 0, 3},
        // Break draws only records 2 onward: one polygon at preset mod 1.
        {0, true, 4, 1, 0},
    };
    for (const Case& c : cases) {
        nuvP01& p = make<nuvP01>();
        g.par1 = c.par1;
        // Set directly because only the draw runs here, and the draw reads the flag that update()
        // would have taken over.
        p.lastBreaker = c.breaker;
        place(p, sample());
        setEq(0, 0.5f, 0.25f);
        drawOnly(p);
        const auto circles = shapes(ofDrawKind::Circle);
        EXPECT_EQ(circles.size(), c.circles) << c.par1;
        EXPECT_EQ(shapes(ofDrawKind::Line).size(), c.lines) << c.par1;
        if (!circles.empty()) {
            EXPECT_EQ(circles[0].circleResolution, std::max(3, c.resolution));
        }
        const auto cover = shapes(ofDrawKind::Rectangle);
        ASSERT_EQ(cover.size(), 1u);
        EXPECT_EQ(cover[0].color.a, 255);
        EXPECT_EQ(rectOf(cover[0]).w, 512);
        EXPECT_EQ(rectOf(cover[0]).h, 384);
        // Record 0 follows the middle band (100 * 0.5 = 50), record 1 the high band (100 * 0.25 =
        // 25), and record 2 keeps its full size. On the break the first circle is record 2, so
        // these indices hold only with the break off.
        if (c.par1 == 0 && !c.breaker) {
            EXPECT_EQ(circles[0].args[3], 50);
            EXPECT_EQ(hexOf(circles[0]), g.color2);
            EXPECT_EQ(circles[1].args[3], 25);
            EXPECT_EQ(hexOf(circles[1]), g.color3);
            EXPECT_EQ(circles[2].args[3], 100);
            EXPECT_EQ(hexOf(circles[2]), g.color1);
            EXPECT_FALSE(circles[0].fill);
        }
        g.par1 = 0;
    }
}

// The width is 3 + par2 / 10, with the division truncated toward zero: -29 gives 3 - 2 = 1, while
// -30 gives 0, which is not applied.
TEST_F(Kaleido, LineWidthFromPar2UnlessItIsNotPositive) {
    struct Case {
        int par2;
        float width;
    };
    const Case cases[] = {{0, 3}, {100, 13}, {-29, 1}, {-30, 5}, {-100, 5}};
    for (const Case& c : cases) {
        nuvP02& p = make<nuvP02>();
        // A marker width, set again for each case because the previous draw may have changed it.
        // Where the computed width is not positive, this 5 must still be in force when the circles
        // are drawn.
        ofSetLineWidth(5);
        g.par2 = c.par2;
        setEq(1, 1, 1);
        drawOnly(p);
        const auto circles = shapes(ofDrawKind::Circle);
        ASSERT_EQ(circles.size(), 3u);
        EXPECT_EQ(circles[0].lineWidth, c.width) << c.par2;
    }
}

TEST_F(Kaleido, DriftingTriangleRadiiCoverAndFill) {
    // Records 0, 1 and 2 follow the middle, high and low band; on the break, 0 and 1 take their
    // full size. nuvP03 adds 3 * par2 to each radius: 50 + 30 = 80, and on the break 20 - 30 =
    // -10. The cover's alpha is 80 + par1. Neither a negative radius nor a negative alpha is
    // clamped before it reaches the renderer.
    struct Case {
        bool large, breaker;
        int par1, par2;
        float radii[3];
        float coverAlpha;
    };
    // Sizes 100; bands 0.2 (low), 0.5 (middle), 0.25 (high).
    const Case cases[] = {
        {false, false, 0, 0, {50, 25, 20}, 80},
        {false, true, -100, 0, {100, 100, 20}, -20},
        {true, false, 100, 10, {80, 55, 50}, 180},
        {true, true, 0, -10, {70, 70, -10}, 80},
    };
    for (const Case& c : cases) {
        Preset& p = c.large ? static_cast<Preset&>(make<nuvP03>()) : make<nuvP02>();
        if (c.large)
            place(static_cast<nuvP03&>(p), sample());
        else
            place(static_cast<nuvP02&>(p), sample());
        p.lastBreaker = c.breaker;
        g.par1 = c.par1;
        g.par2 = c.par2;
        setEq(0.2f, 0.5f, 0.25f);
        drawOnly(p);
        const auto circles = shapes(ofDrawKind::Circle);
        ASSERT_EQ(circles.size(), 3u);
        const int colours[3] = {g.color2, g.color3, g.color1};
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(circles[i].args[3], c.radii[i]) << c.large << " " << i;
            EXPECT_EQ(hexOf(circles[i]), colours[i]);
            EXPECT_EQ(circles[i].fill, c.large);
            // Three corners, so each recorded circle is a triangle.
            EXPECT_EQ(circles[i].circleResolution, 3);
        }
        EXPECT_EQ(shapes(ofDrawKind::Rectangle)[0].color.a, c.coverAlpha);
    }
}

TEST_F(Kaleido, CanvasIsShownFourTimesMirroredIntoTheQuarters) {
    nuvP03& p = make<nuvP03>();
    drawOnly(p);
    const auto quads = shapes(ofDrawKind::Texture);
    ASSERT_EQ(quads.size(), 4u);
    const float expected[4][4] = {
        {0, 0, 512, 384}, {0, 768, 512, -384}, {1024, 0, -512, 384}, {1024, 768, -512, -384}};
    // The index skips args[2], which lies between the position and the size, as rectOf does. A
    // negative width or height mirrors the copy: the one at (0, 768) with height -384 covers y
    // from 768 up to 384, so all four meet at the window's centre (512, 384).
    for (int i = 0; i < 4; ++i)
        for (int k = 0; k < 4; ++k)
            EXPECT_EQ(quads[i].args[k < 2 ? k : k + 1], expected[i][k]) << i << " " << k;
    EXPECT_EQ(quads[0].textureId, g.echoFbo.getTextureReference().getTextureData().textureID);
}

TEST_F(Kaleido, AnUnallocatedCanvasTakesNoDrawing) {
    // Destroyed before the presets are made, so that init, update and draw all run without a
    // canvas.
    g.echoFbo.destroy();
    rec->clearCommands();
    nuvP01& a = make<nuvP01>();
    nuvP02& b = make<nuvP02>();
    EXPECT_TRUE(rec->getCommands().empty());
    for (Preset* p : {static_cast<Preset*>(&a), static_cast<Preset*>(&b)}) {
        p->update();
        EXPECT_TRUE(drawOnly(*p).empty());
    }
}

TEST_F(Kaleido, DriftingTriangleIsPlacedTiltedAndTurnedBySpin) {
    nuvP02& p = make<nuvP02>();
    KaleidoTriangle t = sample();
    t.z = 40, t.tilt = 60;
    place(p, t);
    // The angle is spin - 100, so 130 turns by 30 degrees.
    p.spin = 130;         // turned 30 degrees about z
    p.lastBreaker = true; // records 0 and 1 at their thrown size
    // Only record 2 follows a band here: the low one at 0.5 gives it a radius of 50. Its corner is
    // then x = 100 + 43.301, y = 50 + 12.5, z = 40 + 21.651.
    setEq(0.5f, 0, 0);
    drawOnly(p);
    const auto circles = shapes(ofDrawKind::Circle);
    ASSERT_EQ(circles.size(), 3u);
    // Corner (r, 0, 0) turned 30 degrees about z, then tilted 60 degrees about x, then moved to
    // (100, 50, 40): (r cos 30, r sin 30 cos 60, r sin 30 sin 60) + (100, 50, 40).
    struct Corner {
        float r, x, y, z;
    };
    const Corner corners[3] = {
        {100, 186.603f, 75, 83.301f}, {100, 186.603f, 75, 83.301f}, {50, 143.301f, 62.5f, 61.651f}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_FLOAT_EQ(circles[i].args[3], corners[i].r) << i;
        // The first outline vertex is the corner at angle 0, (r, 0, 0) before any turn.
        const ofVec3f v = circles[i].vertices[0];
        EXPECT_NEAR(v.x, corners[i].x, 2e-3) << i;
        EXPECT_NEAR(v.y, corners[i].y, 2e-3) << i;
        EXPECT_NEAR(v.z, corners[i].z, 2e-3) << i;
    }
}

// The large triangles keep their tilt in tenths of a degree and turn by whole degrees: 1234 is 123.
TEST_F(Kaleido, LargeTriangleTiltIsTenthsOfADegreeTruncated) {
    nuvP03& p = make<nuvP03>();
    KaleidoTriangle t = sample();
    t.z = 40, t.tilt = 1234;
    place(p, t);
    p.spin = 190;            // turned 90 degrees about z
    setEq(0.5f, 0.5f, 0.5f); // every radius half the size, 50
    drawOnly(p);
    const auto circles = shapes(ofDrawKind::Circle);
    ASSERT_EQ(circles.size(), 3u);
    // Corner (50, 0, 0) turned to (0, 50, 0), tilted 123 degrees about x to (0, 50 cos 123,
    // 50 sin 123) = (0, -27.232, 41.934), then moved to (100, 50, 40).
    for (int i = 0; i < 3; ++i) {
        EXPECT_FLOAT_EQ(circles[i].args[3], 50) << i;
        const ofVec3f v = circles[i].vertices[0];
        EXPECT_NEAR(v.x, 100, 2e-3) << i;
        // Without the truncation, 123.4 degrees would put y near 22.476, far outside the
        // tolerance, so this check tells the two apart.
        EXPECT_NEAR(v.y, 22.768f, 2e-3) << i;
        EXPECT_NEAR(v.z, 81.934f, 2e-3) << i;
    }
}

TEST_F(Kaleido, DriftingTrianglesAreThrownAgainOnEveryBreakToggleOnly) {
    nuvP02& p = make<nuvP02>();
    place(p, sample());
    struct Thrown {
        int x, y, z, tilt, tiltStep, size;
    };
    // What the next throw draws, in order, for each record.
    auto replay = [](unsigned seed) {
        ofSeedRandom(seed);
        std::vector<Thrown> out(3);
        for (Thrown& t : out) {
            t.x = int(ofRandom(0, 512));
            t.y = int(ofRandom(0, 384));
            t.z = int(ofRandom(-200, 200));
            t.tilt = int(ofRandom(0, 360));
            t.tiltStep = int(ofRandom(1, 4));
            t.size = int(ofRandom(20, 420));
        }
        return out;
    };
    // Switching the break on and switching it off must each cause a throw, so both directions are
    // run.
    for (bool breaker : {true, false}) {
        const std::vector<Thrown> expected = replay(41);
        // replay() has used up numbers from the shared generator, so it is seeded again for the
        // update to draw the same sequence.
        ofSeedRandom(41);
        g.breaker = breaker;
        p.update();
        for (int i = 0; i < 3; ++i) {
            const KaleidoTriangle& t = p.triangles[i];
            const Thrown& e = expected[i];
            EXPECT_EQ(t.targetX, e.x / 2) << breaker << " " << i;
            EXPECT_EQ(t.targetY, e.y / 2) << breaker << " " << i;
            EXPECT_EQ(t.targetSize, e.size) << breaker << " " << i;
            // Then moved by the rule of mod 1 in the same frame.
            EXPECT_EQ(t.x, (3 * e.x + e.x / 2) / 4) << breaker << " " << i;
            EXPECT_EQ(t.y, (3 * e.y + e.y / 2) / 4) << breaker << " " << i;
            EXPECT_EQ(t.z, e.z) << breaker << " " << i;
            EXPECT_EQ(t.tilt, (e.tilt + e.tiltStep) % 360) << breaker << " " << i;
            // The size does not change at mod 1, because the target equals the thrown size: (3 * s
            // + s) / 4 = s.
            EXPECT_EQ(t.size, e.size) << breaker << " " << i;
        }
    }
    // Neither a frame without a toggle nor a mod change throws again.
    const KaleidoTriangle before = p.triangles[0];
    // Unlike nuvP01, this preset keeps its triangles when the mod changes. The checks use the
    // targets and z because the motion rule leaves them alone, whereas x and y move in every
    // frame.
    g.presetMod = 3;
    p.update();
    EXPECT_EQ(p.triangles[0].targetX, before.targetX);
    EXPECT_EQ(p.triangles[0].targetSize, before.targetSize);
    EXPECT_EQ(p.triangles[0].z, before.z);
}
