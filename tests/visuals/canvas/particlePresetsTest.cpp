// The drifting and burst particle systems: how many particles move and show per par2 and mod, the
// wind per mod, wrapping and bouncing, attraction and repulsion, sizes and alpha per band and break,
// the re-initialisation on a mod change, the burst origins, travel, respawn and line forms.
#include "canvasPresetFixture.h"

#include "Particle02.h"
#include "Particle03.h"
#include "demoParticle.h"
#include "discBatch.h"
#include "driftingParticlePresets.h"
#include "burstParticlePresets.h"
#include "ofShapeGeometry.h"

#include <algorithm>

#include <functional>
#include <string>

using namespace canvastest;

namespace {
// The discs of a batch read back from its recorded triangles, one Circle command per disc: each disc
// is a run of resolution - 2 triangles, the even split of its outline (ofEvenSplitIndices), so the
// split names the corner of every vertex; its colour and alpha are those of its vertices, its centre
// and radius those of the outline.
std::vector<ofDrawCommand> discsOfMesh(const ofDrawCommand& m) {
    // Walks the mesh one disc at a time. With resolution 8 the split holds 6 triangles, or 18
    // entries, so a mesh of 36 vertices gives discs at t = 0 and t = 18. The loop condition drops
    // a last run that is too short to be a whole disc.
    std::vector<ofDrawCommand> out;
    const std::vector<ofVec3f>& v = m.vertices;
    const int n = std::max(3, m.circleResolution);
    const std::vector<unsigned> split = ofEvenSplitIndices(size_t(n));
    for (size_t t = 0; t + split.size() <= v.size(); t += split.size()) {
        ofDrawCommand c;
        c.kind = ofDrawKind::Circle;
        c.blendMode = m.blendMode;
        c.vertices.assign(size_t(n), ofVec3f());
        std::vector<bool> seen(size_t(n), false);
        for (size_t k = 0; k < split.size(); ++k) {
            const unsigned corner = split[k];
            // A corner shared by several triangles occurs several times in the split, and each
            // time it must be exactly the same point. A difference means the mesh was not laid out
            // by this split or has another resolution, so centre and radius could not be relied
            // on.
            if (seen[corner] && c.vertices[corner] != v[t + k])
                ADD_FAILURE() << "corner " << corner << " of the disc at vertex " << t << " is not one point";
            c.vertices[corner] = v[t + k];
            seen[corner] = true;
        }
        c.circleResolution = n;
        // Corner 0 lies at angle 0 and, for the resolutions the batches use, corner n/4 straight below
        // the centre (y down).
        const float cx = n % 4 == 0 ? c.vertices[size_t(n / 4)].x : centreOf(c).x;
        const float cy = c.vertices[0].y;
        // Same layout as a circle call: x, y, z, radius. The tests can therefore read args[3] as
        // the radius whichever way the disc was drawn.
        c.args = {cx, cy, 0, c.vertices[0].x - cx};
        if (t < m.colors.size()) {
            const ofFloatColor& col = m.colors[t];
            // Mesh colours run from 0 to 1 while the tests compare on a scale to 255, so an alpha
            // of 128/255 becomes 128 here. The first vertex of the disc stands for all of it.
            c.color = {col.r * 255, col.g * 255, col.b * 255, col.a * 255};
        }
        out.push_back(c);
    }
    return out;
}

// Common base of the three suites below. It lets a test count and measure discs without caring
// whether a preset calls for circles one by one or gathers them in a mesh.
class ParticleTest : public CanvasPresetTest {
protected:
    // Every disc drawn, in order: the circle calls and the discs of the batched meshes.
    std::vector<ofDrawCommand> discs() const {
        std::vector<ofDrawCommand> out;
        for (const ofDrawCommand& c : rec->getCommands()) {
            if (c.kind == ofDrawKind::Circle) out.push_back(c);
            // Meshes that are not plain triangle lists are skipped, since their vertices do not
            // follow the split. The recording order is kept, which lets the tests match disc i
            // with particle i.
            if (c.kind != ofDrawKind::Mesh || c.mode != OF_PRIMITIVE_TRIANGLES) continue;
            for (const ofDrawCommand& d : discsOfMesh(c))
                out.push_back(d);
        }
        return out;
    }
};
// The empty classes only give the tests their suite names; each suite gets discs() and the
// recorder from its bases.
class DriftingParticles : public ParticleTest {};
class BurstParticles : public ParticleTest {};
class DiscBatch : public ParticleTest {};

// Averages the first count particles; the caller passes the moving count, since idle particles
// would dilute the mean. A count of 0 would divide by zero.
template <class Store> ofVec3f meanVelocity(const Store& particles, unsigned count) {
    ofVec3f sum;
    for (unsigned i = 0; i < count; ++i)
        sum += particles[i].velocity;
    return sum / float(count);
}
} // namespace

// PART01 gains three particles per step of par2: 330 - 300 = 30, 330 and 330 + 300 = 630. PART04
// takes four per mod and PART05 and PART06 three, so PART04 stays at 4 in mod 1 even with par2 at
// 100.
TEST_F(DriftingParticles, CountFollowsPar2OrTheMod) {
    struct Case {
        // A factory for each row, because the rows build different classes; the lambdas capture
        // this to reach the fixture's make.
        std::function<Preset&()> make;
        const char* name;
        int mod, par2;
        size_t drawn;
    };
    const Case cases[] = {
        {[this]() -> Preset& { return make<nuvPART01>(); }, "PART01", 1, -100, 30},
        {[this]() -> Preset& { return make<nuvPART01>(); }, "PART01", 4, 0, 330},
        {[this]() -> Preset& { return make<nuvPART01>(); }, "PART01", 1, 100, 630},
        {[this]() -> Preset& { return make<nuvPART02>(); }, "PART02", 1, -100, 10},
        {[this]() -> Preset& { return make<nuvPART02>(); }, "PART02", 1, -1, 59},
        {[this]() -> Preset& { return make<nuvPART03>(); }, "PART03", 1, 100, 110},
        {[this]() -> Preset& { return make<nuvPART04>(); }, "PART04", 1, 100, 4},
        {[this]() -> Preset& { return make<nuvPART04>(); }, "PART04", 8, 0, 32},
        {[this]() -> Preset& { return make<nuvPART05>(); }, "PART05", 8, 0, 24},
        {[this]() -> Preset& { return make<nuvPART06>(); }, "PART06", 3, 0, 9},
    };
    for (const Case& c : cases) {
        Preset& p = c.make();
        // Mod and par2 are set after the preset is made, so the frame itself has to take them
        // over.
        g.presetMod = c.mod;
        g.par2 = c.par2;
        frame(p);
        EXPECT_EQ(discs().size(), c.drawn) << c.name << " mod " << c.mod << " par2 " << c.par2;
    }
}

TEST_F(DriftingParticles, ParticlesBeyondTheCountAreLeftAlone) {
    nuvPART01& p = make<nuvPART01>();
    ASSERT_EQ(p.particles.size(), 900u);
    g.par2 = -100;
    // With par2 at -100 thirty particles move, so index 29 is the last moving one and index 30 the
    // first idle one. Checking both sides of the border catches a count that is off by one.
    const ofVec3f before = p.particles[30].position, first = p.particles[29].position;
    for (int i = 0; i < 10; ++i)
        frame(p);
    EXPECT_EQ(p.particles[30].position, before);
    EXPECT_NE(p.particles[29].position, first);
}

TEST_F(DriftingParticles, WindTurnsWithTheMod) {
    struct Case {
        int mod;
        int sx, sy; // signs of the mean velocity
    };
    // With y pointing down, the odd mods run down, left, up and right, clockwise on the screen;
    // mods 2 and 6 are diagonals between them.
    const Case cases[] = {{1, 0, 1}, {3, -1, 0}, {5, 0, -1}, {7, 1, 0}, {2, -1, 1}, {6, 1, -1}};
    for (const Case& c : cases) {
        nuvPART01& p = make<nuvPART01>();
        g.presetMod = c.mod;
        g.par1 = 100; // speed 2
        // This first update makes the preset take over mod, speed and count; the velocities are
        // cleared after it, so that what is measured comes from the wind and the noise.
        p.update();
        for (demoParticle& q : p.particles)
            q.velocity.set(0, 0, 0); // no head start downwards
        // At speed 2 a straight wind adds 0.28 * 2 * 0.84 = 0.47 to the velocity per step, against
        // at most 0.09 * 0.84 = 0.08 from the noise, so after 60 steps the wind clearly rules the
        // mean.
        for (int i = 0; i < 60; ++i)
            p.update();
        const ofVec3f v = meanVelocity(p.particles, p.count);
        // Means below 0.3 count as no wind, because the noise hardly ever averages to exactly zero
        // across the direction of the wind.
        auto sign = [](float f) { return std::fabs(f) < 0.3f ? 0 : f > 0 ? 1 : -1; };
        EXPECT_EQ(sign(v.x), c.sx) << "mod " << c.mod << " vx " << v.x;
        EXPECT_EQ(sign(v.y), c.sy) << "mod " << c.mod << " vy " << v.y;
    }
}

TEST_F(DriftingParticles, ResetStartsEveryDemoParticleDownwardsWithinTheWindow) {
    // The size comes before make, because the starting positions are checked against this window.
    setSize(640, 480);
    nuvPART01& p = make<nuvPART01>();
    for (const demoParticle& q : p.particles) {
        EXPECT_GE(q.velocity.y, 0);
        EXPECT_LE(q.velocity.y, 3 * 3.9f);
        EXPECT_GE(q.position.x, 0);
        EXPECT_LT(q.position.x, 640);
        EXPECT_GE(q.band, 1);
        EXPECT_LE(q.band, 3);
        // Damping stays below 1, so a particle loses part of its velocity in each step and the
        // wind cannot speed it up without limit.
        EXPECT_GE(q.damping, 0.97f);
        EXPECT_LT(q.damping, 0.99f);
    }
}

TEST_F(DriftingParticles, EdgesWrapInsideOrWithAMargin) {
    setSize(800, 600);
    struct Case {
        float x, vx;
        bool margin;  // Particle02 instead of demoParticle
        float lo, hi; // where x lands
    };
    // One update moves x by vx, apart from a little noise. 799 + 5 = 804 is past the width of 800;
    // with the margin, 899 + 5 = 904 is past 900, while 850 + 5 = 855 is still inside. The ranges
    // leave room for the noise and for the exact landing point.
    const Case cases[] = {
        {799, 5, false, 0, 10},    // would leave right: reappears at the left edge
        {1, -5, false, 790, 800},  // would leave left
        {899, 5, true, -105, -90}, // Particle02 leaves by up to 100 pixels first
        {850, 5, true, 850, 860},  // still within the margin
        {-99, -5, true, 890, 905}, // beyond the left margin: 100 pixels beyond the right edge
    };
    for (const Case& c : cases) {
        demoParticle d;
        Particle02 q;
        // Both particles are prepared alike, at half height so that the top and bottom edges play
        // no part; only the one the case asks for is updated.
        for (auto* common : {&d.position, &q.position})
            common->set(c.x, 300, 0);
        d.velocity.set(c.vx, 0, 0);
        q.velocity.set(c.vx, 0, 0);
        // Damping 1 keeps the given velocity whole and speed 0 takes the wind away, so the step
        // length is known.
        d.damping = q.damping = 1;
        d.speed = q.speed = 0;
        if (c.margin) {
            q.update();
            EXPECT_GE(q.position.x, c.lo) << c.x;
            EXPECT_LE(q.position.x, c.hi) << c.x;
        } else {
            d.update();
            EXPECT_GE(d.position.x, c.lo) << c.x;
            EXPECT_LE(d.position.x, c.hi) << c.x;
        }
    }
}

TEST_F(DriftingParticles, NoSpeedLeavesOnlyTheNoise) {
    setSize(800, 600);
    demoParticle d;
    d.position.set(400, 300, 0);
    d.damping = 0.98f;
    // The force is scaled by 0.4 * (speed + 0.1), so speed 0 removes the wind but leaves a factor
    // of 0.04 on the noise. That gives limits of 0.0024 and 0.0036, plus a little for rounding.
    // The velocity is not set here, so the limits also need a new particle to stand still.
    d.speed = 0;
    d.mode = 1;
    d.noiseSeed = 17;
    d.update();
    // |force| is at most 0.06 and 0.09, scaled by 0.4 * 0.1.
    EXPECT_LE(std::fabs(d.velocity.x), 0.06f * 0.04f + 1e-6f);
    EXPECT_LE(std::fabs(d.velocity.y), 0.09f * 0.04f + 1e-6f);
}

TEST_F(DriftingParticles, RepulsionPushesFromTheCentreWithinHalfTheWidth) {
    setSize(800, 600);
    nuvPART03& p = make<nuvPART03>();
    g.par1 = -100; // a = -0.5
    // Updated once before the particles are placed, so that count and strength are taken over and
    // p.count is valid in the loops below.
    p.update();
    for (unsigned i = 0; i < p.count; ++i) {
        // Half of the particles start 50 pixels to the left and half 50 to the right, at heights
        // 300 to 306. All are far closer to the centre than half the width, 400, so the push acts
        // on each of them.
        p.particles[i].position.set(400 + (i % 2 ? 50.0f : -50.0f), 300 + float(i % 7), 0);
        p.particles[i].velocity.set(0, 0, 0);
    }
    for (int i = 0; i < 5; ++i)
        p.update();
    for (unsigned i = 0; i < p.count; ++i)
        EXPECT_GT(std::fabs(p.particles[i].position.x - 400), 50) << i;
    // Attraction pulls them back in.
    g.par1 = 100;
    // Sums are compared rather than single particles, since the noise in the attraction may carry
    // one of them outwards. The count is the same both times, so the sums compare like means.
    float before = 0, after = 0;
    for (unsigned i = 0; i < p.count; ++i)
        before += p.particles[i].position.distance(ofVec3f(400, 300, 0));
    // The particles still move outwards from the push, so the pull needs a number of steps to turn
    // them round before the distances are compared.
    for (int i = 0; i < 30; ++i)
        p.update();
    for (unsigned i = 0; i < p.count; ++i)
        after += p.particles[i].position.distance(ofVec3f(400, 300, 0));
    EXPECT_LT(after, before);
}

TEST_F(DriftingParticles, SizeAndFadePerBandAndBreak) {
    struct Case {
        bool breaker;
        float eq, envelope;
        int interval;
        float part01, part02, part04; // radius over scale
        int alpha;                    // PART05 and PART06
    };
    // Off a break PART02 has 4 * (1 + eq / 10) and PART04 120 * (1 + eq); on a break they have 4
    // and 120 times the envelope, so 0.5 gives 2 and 60. The PART01 sizes 3 and 7 fit interval /
    // 50 + 1. Alpha is 200 * eq off a break and the interval on one, where 300 is recorded
    // uncapped.
    const Case cases[] = {
        {false, 0.5f, 0.3f, 100, 0.5f * 9, 4 * 1.05f, 120 * 1.5f, 100},
        {false, 0, 0.3f, 100, 0, 4, 120, 0},
        {true, 0.5f, 0, 100, 3, 0, 0, 100}, // no beat: no size on a break
        {true, 0.5f, 0.5f, 300, 7, 2, 60, 300},
    };
    for (const Case& c : cases) {
        nuvPART01& p1 = make<nuvPART01>();
        nuvPART02& p2 = make<nuvPART02>();
        nuvPART04& p4 = make<nuvPART04>();
        nuvPART05& p5 = make<nuvPART05>();
        nuvPART06& p6 = make<nuvPART06>();
        g.breaker = c.breaker;
        g.eq = {c.eq, c.eq, c.eq};
        g.beatEnvelope = {c.envelope, c.envelope, c.envelope};
        g.beatInterval = {c.interval, c.interval, c.interval};
        frame(p1);
        auto circles = discs();
        for (size_t i = 0; i < circles.size(); ++i) {
            const demoParticle& q = p1.particles[i];
            // Off a break band 1 has the factor 9 from the table and the other bands 5; on a break
            // all bands share one size.
            const float expected = q.band == 1 || c.breaker ? c.part01 : c.eq * 5;
            EXPECT_NEAR(circles[i].args[3], expected * q.scale, 1e-3) << i;
            EXPECT_EQ(hexOf(circles[i]), q.band == 1 ? g.color1 : q.band == 2 ? g.color2 : g.color3);
        }
        frame(p2);
        circles = discs();
        EXPECT_NEAR(circles[0].args[3], c.part02 * p2.particles[0].scale, 1e-3);
        EXPECT_EQ(circles[0].circleResolution, 128);
        frame(p4);
        circles = discs();
        // The tolerance is wider because these radii are large, up to 180 times the scale, and
        // float rounding grows with them.
        EXPECT_NEAR(circles[0].args[3], c.part04 * p4.particles[0].scale, 1e-2);
        // The casts give both pointers one type, which the braced list needs. PART06 must come
        // last, because the resolution check after the loop reads the discs of the last preset
        // drawn.
        for (Preset* p : {static_cast<Preset*>(&p5), static_cast<Preset*>(&p6)}) {
            frame(*p);
            circles = discs();
            ASSERT_EQ(circles.size(), 3u);
            EXPECT_FLOAT_EQ(circles[0].color.a, float(c.alpha));
            EXPECT_EQ(circles[0].blendMode, OF_BLENDMODE_ALPHA);
            EXPECT_EQ(ofGetStyle().blendingMode, OF_BLENDMODE_DISABLED) << "blending is off after the draw";
        }
        EXPECT_EQ(circles[0].circleResolution, 3); // PART06 draws triangles
    }
}

TEST_F(DriftingParticles, PolygonCornersAndMod) {
    nuvPART04& p4 = make<nuvPART04>();
    g.presetMod = 8;
    frame(p4);
    const auto circles = discs();
    ASSERT_EQ(circles.size(), 32u);
    for (size_t i = 0; i < circles.size(); ++i) {
        const int sides = p4.particles[i].sides;
        EXPECT_GE(sides, 3);
        EXPECT_LE(sides, 11);
        // From nine corners on the shape is drawn round, with 128 corners; below that the
        // resolution is the number of sides, so 8 stays an octagon.
        EXPECT_EQ(circles[i].circleResolution, sides >= 9 ? 128 : sides) << i;
    }
    nuvPART03& p3 = make<nuvPART03>();
    for (int mod : {1, 8}) {
        g.presetMod = mod;
        frame(p3);
        // The number of corners falls as the mod rises: mod 1 gives a decagon and mod 8 a
        // triangle.
        EXPECT_EQ(discs()[0].circleResolution, 11 - mod);
    }
}

TEST_F(DriftingParticles, ModChangeReinitialisesThePreviousCount) {
    nuvPART04& p = make<nuvPART04>();
    g.presetMod = 2;
    p.update();
    ASSERT_EQ(p.count, 8u);
    std::vector<float> seeds;
    // The seeds of the whole store are kept, idle particles included, to show afterwards exactly
    // which ones were set up again.
    for (const auto& q : p.particles)
        seeds.push_back(q.noiseSeed);
    // From mod 2 to mod 5 the count goes from 8 to 20, but the particles are set up again while
    // the old count still holds. Indices 0 to 7 therefore get new seeds, and 8 to 19 join in with
    // the ones they had.
    g.presetMod = 5;
    frame(p);
    EXPECT_EQ(p.count, 20u);
    for (size_t i = 0; i < 8; ++i)
        EXPECT_NE(p.particles[i].noiseSeed, seeds[i]) << i;
    for (size_t i = 8; i < seeds.size(); ++i)
        EXPECT_EQ(p.particles[i].noiseSeed, seeds[i]) << i;
    EXPECT_EQ(discs().size(), 20u);

    // PART01 takes the mod over without re-initialising anything.
    nuvPART01& p1 = make<nuvPART01>();
    p1.update();
    const float seed = p1.particles[0].noiseSeed;
    g.presetMod = 6;
    // The unchanged seed shows that the particle was not set up again, and the mode of 6 that the
    // new wind reached it all the same.
    p1.update();
    EXPECT_EQ(p1.particles[0].noiseSeed, seed);
    EXPECT_EQ(p1.particles[0].mode, 6);
}

// ---- bursts ----

TEST_F(BurstParticles, CountsAndBands) {
    nuvPART07& p7 = make<nuvPART07>();
    nuvPART08& p8 = make<nuvPART08>();
    ASSERT_EQ(p7.particles.size(), 420u);
    ASSERT_EQ(p8.particles.size(), 410u);
    // The first 100 particles are band 1 and the rest a mix of 2 and 3. Other tests here rely on
    // this order when they pick index 0 or 150, or split the lines at 100.
    for (size_t i = 0; i < p8.particles.size(); ++i) {
        if (i < 100)
            EXPECT_EQ(p8.particles[i].band, 1) << i;
        else
            EXPECT_TRUE(p8.particles[i].band == 2 || p8.particles[i].band == 3) << i;
    }
    for (const Particle07& q : p7.particles) {
        // Burst positions are relative to the origin, so a fresh particle lies within 3.9 of zero
        // and not somewhere in the window.
        EXPECT_LE(std::fabs(q.position.x), 3.9f);
        EXPECT_GE(q.growth, 1.001f);
        EXPECT_LT(q.growth, 1.01f);
    }
    struct Case {
        int par2;
        size_t part07, part08;
    };
    setEq(1, 1, 1);
    // Both counts gain two per step of par2: 220 + 2 * 100 = 420 and 210 + 2 * 100 = 410, which
    // uses each store to its last particle. At -100 they come down to 20 and 10.
    for (const Case& c : {Case{100, 420, 410}, Case{-100, 20, 10}, Case{0, 220, 210}}) {
        g.par2 = c.par2;
        frame(p7);
        EXPECT_EQ(discs().size(), c.part07) << c.par2;
        frame(p8);
        EXPECT_EQ(rec->count(ofDrawKind::Line), c.part08) << c.par2;
    }
}

TEST_F(BurstParticles, OriginAndWindPerMod) {
    setSize(1200, 600);
    struct Case {
        int mod;
        float x, y, ax, ay;
    };
    // Origins lie at the centre, at a sixth or five sixths of the size, or on an edge, and in mods
    // 2 to 7 the wind blows from there across the window. In mod 8 it has length 10 and turns with
    // the time, the angle 5 being half of the 10 seconds.
    const Case cases[] = {
        {1, 600, 300, 0, 0},    {2, 200, 100, 2, 2},
        {3, 1000, 500, -2, -2}, {4, 600, 100, 0, 4},
        {5, 600, 500, 0, -4},   {6, 0, 300, 10, 0},
        {7, 1200, 300, -10, 0}, {8, 600, 300, std::sin(5.0f) * 10, std::cos(5.0f) * 10}, // t = 10 s
    };
    for (const Case& c : cases) {
        nuvPART07& p = make<nuvPART07>();
        g.presetMod = c.mod;
        frame(p);
        EXPECT_FLOAT_EQ(p.originX, c.x) << c.mod;
        EXPECT_FLOAT_EQ(p.originY, c.y) << c.mod;
        EXPECT_NEAR(p.particles[0].acceleration.x, c.ax, 1e-5) << c.mod;
        EXPECT_NEAR(p.particles[0].acceleration.y, c.ay, 1e-5) << c.mod;
        // Discs are drawn relative to the origin.
        const auto circles = discs();
        EXPECT_NEAR(p.particles[0].position.x + c.x, centreOf(circles[0]).x, 1e-2);
        EXPECT_NEAR(p.particles[0].position.y + c.y, centreOf(circles[0]).y, 1e-2);
    }
}

TEST_F(BurstParticles, TravelFactorIsCubedAndDiscsGrowWithDistance) {
    struct Case {
        int par1;
        float factor;
    };
    // The factor is (1.4 + par1 / 100) cubed: 0.4 cubed is 0.064, 1.4 cubed is 2.744 and 2.4 cubed
    // is 13.824.
    for (const Case& c : {Case{-100, 0.064f}, Case{100, 13.824f}, Case{0, 2.744f}}) {
        nuvPART07& p = make<nuvPART07>();
        g.par1 = c.par1;
        // The first update hands par1 on to the particles; the known position, velocity and growth
        // are written after it, so that the second update starts from them.
        p.update();
        Particle07& q = p.particles[0];
        q.position.set(10, 0, 0);
        q.velocity.set(1, 0, 0);
        q.growth = 1.005f;
        p.update();
        // Growth is applied to the velocity before the move. For par1 = 100 the step is 1.005 *
        // 13.824 = 13.893, so x ends at 23.893.
        EXPECT_NEAR(q.position.x, 10 + 1.005f * c.factor, 1e-3) << c.par1;
        // y stays 0, so the distance from the origin equals x.
        EXPECT_NEAR(q.distance, q.position.x, 1e-4);
        g.eq = {0.5f, 0.5f, 0.5f};
        // Drawing without another update keeps q.distance at the value just checked. At level 0.5
        // the radius is distance / 100 * 1.5 * scale and the alpha 200 * 0.5 = 100.
        drawOnly(p);
        const auto circles = discs();
        EXPECT_NEAR(circles[0].args[3], q.distance / 100 * 1.5f * q.scale, 1e-4);
        EXPECT_EQ(circles[0].circleResolution, 36);
        EXPECT_FLOAT_EQ(circles[0].color.a, 100);
        g.eq = {0, 0, 0};
    }
}

TEST_F(BurstParticles, LeavingTheAreaRespawnsNearTheOrigin) {
    setSize(800, 600);
    nuvPART07& p = make<nuvPART07>();
    p.update();
    struct Case {
        float x, y;
        bool respawns;
    };
    // The limits lie beyond the window's size: x = 850 and y = 650 are still inside, 950 and 750
    // are outside. The last case has both coordinates past the size of 800 by 600 and must stay.
    const Case cases[] = {
        {950, 0, true}, {-950, 0, true}, {0, 750, true}, {0, -750, true}, {850, 650, false}};
    for (const Case& c : cases) {
        Particle07& q = p.particles[0];
        q.position.set(c.x, c.y, 0);
        // A tiny velocity and no acceleration keep the particle close to where it was put, so the
        // position alone decides the outcome.
        q.velocity.set(0.01f, 0.01f, 0);
        q.acceleration.set(0, 0, 0);
        const int band = q.band;
        q.update();
        EXPECT_EQ(std::fabs(q.position.x) <= 3.9f && std::fabs(q.position.y) <= 3.9f, c.respawns)
            << c.x << "," << c.y;
        if (c.respawns) {
            // The radius is taken from the distance, so a particle that starts again must also
            // start again at size zero.
            EXPECT_EQ(q.distance, 0.0f);
        }
        // The band survives the restart; otherwise the split into bands by index would blur as
        // particles come and go.
        EXPECT_EQ(q.band, band);
    }
}

TEST_F(BurstParticles, BreakMakesTheBurstJumpOnAKick) {
    nuvPART08& p = make<nuvPART08>();
    g.par1 = 0; // S = 1
    struct Case {
        bool breaker;
        float kick;
        float speed;
    };
    // Off a break a kick changes nothing. On a break the burst runs at half speed, and at four
    // times the speed once the first band's envelope reaches 1; 0.99 is not enough.
    for (const Case& c : {Case{false, 1, 1}, Case{true, 0.99f, 0.5f}, Case{true, 1, 4}}) {
        g.breaker = c.breaker;
        g.beatEnvelope = {c.kick, 0, 0};
        p.update();
        EXPECT_FLOAT_EQ(p.speed, c.speed);
        // The preset's speed has to reach the particles within the same update, as they do the
        // moving.
        EXPECT_FLOAT_EQ(p.particles[0].speed, c.speed);
    }
}

TEST_F(BurstParticles, LineFormPerMod) {
    setSize(800, 600);
    struct Case {
        int mod;
        // Gives the far end of a line from the particle's position, both relative to the centre.
        // In mod 1 the factor is 1/50 + 1.01 = 1.03, a short stroke outwards; in mod 7 the line
        // runs back to the centre.
        std::function<ofVec3f(const ofVec3f&)> end;
        float width;
        int alpha;
    };
    // eq 0.5, envelope 0.4, interval 8; S = 1 (par1 0, break off).
    const Case cases[] = {
        {1, [](const ofVec3f& q) { return q * (1 / 50.0f + 1.01f); }, 2, 140},
        {2, [](const ofVec3f& q) { return q * (1 / 10.0f + 1.01f); }, 3, 102},
        {3, [](const ofVec3f& q) { return q * (1 / 3.0f + 1.01f); }, 3, 140},
        {5, [](const ofVec3f& q) { return q * (2 + 1.01f); }, 2, 102},
        {6, [](const ofVec3f& q) { return q * 2.0f; }, 2, 140},
        {7, [](const ofVec3f&) { return ofVec3f(); }, 2, 140},
        {8, [](const ofVec3f& q) { return q * 0.4f / 1.5f; }, 1, 140},
    };
    for (const Case& c : cases) {
        nuvPART08& p = make<nuvPART08>();
        g.presetMod = c.mod;
        setEq(0.5f, 0.5f, 0.5f);
        g.beatEnvelope = {0.4f, 0.4f, 0.4f};
        g.beatInterval = {8, 8, 8};
        frame(p);
        const auto lines = shapes(ofDrawKind::Line);
        ASSERT_EQ(lines.size(), 210u) << c.mod;
        // Index 0 belongs to band 1 and index 150 to band 2 or 3, so both parts of the store are
        // sampled.
        for (size_t i : {size_t(0), size_t(150)}) {
            const ofVec3f q = p.particles[i].position, e = c.end(q);
            // The arguments hold the start point and then the end point, so 3 and 4 are the end's
            // x and y. They are still relative to the centre, unlike the vertices checked below.
            EXPECT_NEAR(lines[i].args[0], q.x, 1e-4) << c.mod;
            EXPECT_NEAR(lines[i].args[3], e.x, 1e-3) << c.mod;
            EXPECT_NEAR(lines[i].args[4], e.y, 1e-3) << c.mod;
            EXPECT_FLOAT_EQ(lines[i].lineWidth, c.width) << c.mod;
            EXPECT_FLOAT_EQ(lines[i].color.a, float(c.alpha)) << c.mod;
            // Lines start from the centre of the output.
            EXPECT_NEAR(lines[i].vertices[0].x, 400 + q.x, 1e-3);
        }
        EXPECT_EQ(ofGetStyle().blendingMode, OF_BLENDMODE_DISABLED);
    }
}

TEST_F(BurstParticles, QuietBandsInModFourKeepTheWidthSetBefore) {
    nuvPART08& p = make<nuvPART08>();
    g.presetMod = 4;
    g.eq = {0.5f, 1.1f, 1.1f}; // band 1: (0.5 - 0.6) * 12 < 0; others 6
    // In mod 4 the width is (level - 0.6) * 12. Band 1 gets -1.2, which is not applied, so the 5
    // set here has to show through; the others get 0.5 * 12 = 6.
    ofSetLineWidth(5);
    frame(p);
    const auto lines = shapes(ofDrawKind::Line);
    ASSERT_EQ(lines.size(), 210u);
    // This works because the 100 band 1 lines are drawn first. After a line of a louder band they
    // would take over its width of 6.
    for (size_t i = 0; i < 100; ++i) {
        EXPECT_FLOAT_EQ(lines[i].lineWidth, 5) << i;
        EXPECT_FLOAT_EQ(lines[i].color.a, 255);
    }
    for (size_t i = 100; i < lines.size(); ++i)
        EXPECT_NEAR(lines[i].lineWidth, 6, 1e-4) << i;
    // A line width above zero is all that stays in force afterwards.
    EXPECT_GT(ofGetStyle().lineWidth, 0);
}

TEST_F(BurstParticles, StandingBurstRecoversOnceItMovesAgain) {
    // At par1 = -100 the travel factor is 0: velocities grow by up to 10% a frame without moving
    // anything, overflow within a thousand frames, and must not leave particles stuck at NaN.
    nuvPART08& p = make<nuvPART08>();
    g.par1 = -100;
    // The full count keeps the whole store moving, so the check at the end covers particles that
    // all went through the overflow.
    g.par2 = 100;
    // At 10% a frame a velocity of 1 passes the float limit of about 3.4e38 after some 930 frames,
    // so 2000 go well beyond it. Infinity times a factor of 0 is NaN, and a plain comparison with
    // a limit is false for NaN.
    for (int i = 0; i < 2000; ++i)
        p.update();
    // With par1 at 0 the factor is above zero again, and five updates must be enough to bring each
    // particle back to finite values.
    g.par1 = 0;
    for (int i = 0; i < 5; ++i)
        p.update();
    for (const Particle08& q : p.particles) {
        ASSERT_TRUE(std::isfinite(q.position.x) && std::isfinite(q.position.y));
        ASSERT_TRUE(std::isfinite(q.velocity.x) && std::isfinite(q.velocity.y));
    }
}

TEST_F(DriftingParticles, TurnedPolygonRadiusFollowsTheBandOrTheEnvelope) {
    struct Case {
        bool breaker;
        float eq, envelope;
        float radius; // over scale
    };
    // Off a break the radius is 40 * (1 + eq) and the envelope of 0.9 has no say; on a break it is
    // 40 * envelope, so a level of 2 with no envelope still gives 0.
    const Case cases[] = {
        {false, 0.5f, 0.9f, 40 * 1.5f},
        {false, 0, 0.9f, 40},
        {true, 0.5f, 0.25f, 40 * 0.25f},
        {true, 2, 0, 0},
    };
    for (const Case& c : cases) {
        nuvPART03& p = make<nuvPART03>();
        g.breaker = c.breaker;
        g.eq = {c.eq, c.eq, c.eq};
        g.beatEnvelope = {c.envelope, c.envelope, c.envelope};
        frame(p);
        const auto circles = discs();
        ASSERT_EQ(circles.size(), size_t(p.count));
        for (size_t i : {size_t(0), size_t(7)}) {
            const Particle03& q = p.particles[i];
            const float r = c.radius * q.scale;
            EXPECT_NEAR(circles[i].args[3], r, 1e-3) << c.breaker << " " << i;
            // The polygon sits at the particle, its first corner turned by the particle's angle.
            const float a = q.angle * float(DEG_TO_RAD);
            // The angle is in degrees, hence the conversion. Corner 0 lies at radius r in that
            // direction, which checks position, size and turn together.
            EXPECT_NEAR(circles[i].vertices[0].x, q.position.x + r * std::cos(a), 2e-3) << i;
            EXPECT_NEAR(circles[i].vertices[0].y, q.position.y + r * std::sin(a), 2e-3) << i;
        }
    }
}

TEST_F(BurstParticles, DiscAlphaIsTheIntervalOnABreakAndTwoHundredTimesTheLevelOff) {
    struct Case {
        bool breaker;
        float eq[3];
        int interval[3];
        int alpha[3]; // per band
    };
    // Off a break 0.37, 0.5 and 1.2 times 200 give 74, 100 and 240. On a break the intervals are
    // taken as they are, even 300. The values differ per band, so a swapped band would show.
    const Case cases[] = {
        {false, {0.37f, 0.5f, 1.2f}, {40, 80, 120}, {74, 100, 240}},
        {true, {0.37f, 0.5f, 1.2f}, {40, 80, 300}, {40, 80, 300}},
    };
    for (const Case& c : cases) {
        nuvPART07& p = make<nuvPART07>();
        g.breaker = c.breaker;
        g.eq = {c.eq[0], c.eq[1], c.eq[2]};
        g.beatInterval = {c.interval[0], c.interval[1], c.interval[2]};
        frame(p);
        const auto circles = discs();
        ASSERT_EQ(circles.size(), 220u);
        bool seen[3] = {false, false, false};
        for (size_t i = 0; i < circles.size(); ++i) {
            const Particle07& q = p.particles[i];
            const int k = q.band - 1;
            seen[k] = true;
            EXPECT_FLOAT_EQ(circles[i].color.a, float(c.alpha[k])) << c.breaker << " band " << q.band;
            EXPECT_NEAR(circles[i].args[3], q.distance / 100 * (c.eq[k] + 1) * q.scale, 1e-4);
        }
        // Without this the loop could pass although a band never occurred among the discs.
        EXPECT_TRUE(seen[0] && seen[1] && seen[2]);
    }
}

TEST_F(DriftingParticles, WindOfEveryModInOneStep) {
    setSize(800, 600);
    struct Case {
        int mode;
        float dx, dy;
    };
    // Each mod turns the wind by 45 degrees. The straight ones have 0.28 on one axis and the
    // diagonals 0.18 on both.
    const Case cases[] = {{1, 0, 0.28f},  {2, -0.18f, 0.18f}, {3, -0.28f, 0}, {4, -0.18f, -0.18f},
                          {5, 0, -0.28f}, {6, 0.18f, -0.18f}, {7, 0.28f, 0},  {8, 0.18f, 0.18f}};
    // t = 10 s; the noise terms at (400, 300) for the seed 17.
    const float nx = ofSignedNoise(17, 300 * 0.04f) * 0.06f;
    // The x noise depends on the height alone, the y noise on x and on the time, so position and
    // time must be the ones the particle sees during its update.
    const float ny = ofSignedNoise(17, 400 * 0.006f, 10 * 0.2f) * 0.09f;
    for (const Case& c : cases) {
        demoParticle d;
        d.position.set(400, 300, 0);
        d.velocity.set(1, -2, 0);
        d.damping = 0.98f;
        d.speed = 2;
        d.mode = c.mode;
        d.noiseSeed = 17;
        d.update();
        // velocity * damping + (noise + wind * speed) * 0.4 * (speed + 0.1)
        const float vx = 0.98f + (nx + c.dx * 2) * 0.84f, vy = -1.96f + (ny + c.dy * 2) * 0.84f;
        EXPECT_NEAR(d.velocity.x, vx, 1e-5) << c.mode;
        EXPECT_NEAR(d.velocity.y, vy, 1e-5) << c.mode;
        // The position moves by the new velocity, so the velocity has to be worked out first in an
        // update.
        EXPECT_NEAR(d.position.x, 400 + vx, 1e-4) << c.mode;
        EXPECT_NEAR(d.position.y, 300 + vy, 1e-4) << c.mode;
    }
}

TEST_F(DriftingParticles, CentreAttractionAndRepulsionInOneStep) {
    setSize(800, 600); // centre (400, 300), half width 400; t = 10 s
    struct Case {
        float x, y, a;
    };
    // The distance to the centre picks the branch when a is negative: (350, 303) is 50 away and
    // (1, 300) is 399, both pushed, while (-1, 300) at 401 and (10, 10) at 486 only drift. The
    // last two cases take the branch for a of zero or more.
    const Case cases[] = {{350, 303, -0.5f}, {10, 10, -0.5f},   {1, 300, -0.5f},
                          {-1, 300, -0.5f},  {350, 303, 0.25f}, {700, 100, 0}};
    for (const Case& c : cases) {
        Particle03 q;
        q.position.set(c.x, c.y, 0);
        q.velocity.set(1, 2, 0);
        q.damping = 0.97f;
        q.noiseSeed = 17;
        q.speed = c.a;
        q.angle = 5;
        q.update();
        const ofVec2f toCentre(400 - c.x, 300 - c.y);
        // None of the cases lies on the centre itself, where L would be 0 and the division below
        // would fail.
        const float L = toCentre.length();
        const ofVec2f d = toCentre / L;
        ofVec2f v;
        if (c.a < 0 && L < 400) {
            // Pushed straight out: (1, 2) * 0.97 + d * a.
            v = ofVec2f(0.97f, 1.94f) + d * c.a;
        } else if (c.a < 0) {
            // Beyond half the width there is no direction from the centre, just noise scaled by a,
            // and the noise for x is read from y and the other way round.
            const float fx = ofSignedNoise(17, c.y * 0.01f, 10 * 0.2f);
            const float fy = ofSignedNoise(17, c.x * 0.01f, 10 * 0.2f);
            v = ofVec2f(0.97f, 1.94f) + ofVec2f(fx, fy) * c.a;
        } else {
            // Damped twice, the noise drift between the two dampings, then pulled in by a.
            const float fx = ofSignedNoise(17, c.y * 0.04f) * 0.6f +
                             ofSignedNoise(c.x * 0.003f, c.y * 0.006f, 10 * 0.6f) * 0.25f;
            const float ny = ofSignedNoise(17, c.x * 0.006f, 10 * 0.2f) * 0.09f;
            // With a = 0 the pull drops out, but both dampings and the noise stay: a velocity of 1
            // keeps 0.97 * 0.97 = 0.9409 of itself.
            v = ofVec2f((0.97f + fx * 0.4f) * 0.97f, (1.94f + ny * 0.4f) * 0.97f) + d * c.a;
        }
        EXPECT_NEAR(q.velocity.x, v.x, 1e-5) << c.x << "," << c.y << " a " << c.a;
        EXPECT_NEAR(q.velocity.y, v.y, 1e-5) << c.x << "," << c.y << " a " << c.a;
        EXPECT_NEAR(q.position.x, c.x + v.x, 1e-4) << c.x << "," << c.y << " a " << c.a;
        EXPECT_NEAR(q.position.y, c.y + v.y, 1e-4) << c.x << "," << c.y << " a " << c.a;
        // The angle grows by the new horizontal velocity, so a particle moving to the left turns
        // the other way.
        EXPECT_NEAR(q.angle, 5 + v.x, 1e-5);
    }
    // The first case by hand: d = (50, -3) / 50.090, so v = (0.97 - 0.49910, 1.94 + 0.02995).
    Particle03 q;
    // Neither seed nor angle is set, since the push adds no noise and the angle is not checked
    // here. The figures worked out by hand do not share the formula above, so an error in that
    // formula cannot hide.
    q.position.set(350, 303, 0);
    q.velocity.set(1, 2, 0);
    q.damping = 0.97f;
    q.speed = -0.5f;
    q.update();
    EXPECT_NEAR(q.velocity.x, 0.47090f, 1e-4);
    EXPECT_NEAR(q.velocity.y, 1.96995f, 1e-4);
}

// The batch itself: none, one and two octagons of radius 10, drawn as one mesh of six triangles per
// disc (18 corners each) in the discs' colour, which stays current after it; with no disc nothing is
// drawn and the colour set before stays.
TEST_F(DiscBatch, EachDiscAddedIsDrawnInOneMesh) {
    for (int count : {0, 1, 2}) {
        SCOPED_TRACE(count);
        discBatch batch;
        batch.begin(8);
        for (int k = 0; k < count; ++k)
            batch.add(100.0f + 50.0f * float(k), 50, 10, 0xFF8000, 128);
        EXPECT_EQ(batch.size(), size_t(count));
        // Set after the discs are added and before the draw, so the rectangle below shows which
        // colour is current afterwards: this one if nothing was drawn, else that of the discs.
        ofSetColor(1, 2, 3, 4);
        rec->clearCommands();
        batch.draw();
        ofRect(0, 0, 1, 1);
        const std::vector<ofDrawCommand> meshes = rec->getCommands(ofDrawKind::Mesh);
        ASSERT_EQ(meshes.size(), count == 0 ? 0u : 1u);
        const std::vector<ofDrawCommand> after = rec->getCommands(ofDrawKind::Rectangle);
        ASSERT_EQ(after.size(), 1u);
        // 0xFF8000 splits into red 255, green 128 and blue 0; the alpha of 128 is passed on its
        // own.
        const ofRecordedColor expected = count == 0 ? ofRecordedColor{1, 2, 3, 4} : ofRecordedColor{255, 128, 0, 128};
        EXPECT_EQ(after[0].color.r, expected.r);
        EXPECT_EQ(after[0].color.g, expected.g);
        EXPECT_EQ(after[0].color.b, expected.b);
        EXPECT_EQ(after[0].color.a, expected.a);
        if (count == 0) continue;
        const ofDrawCommand& m = meshes[0];
        EXPECT_EQ(m.mode, OF_PRIMITIVE_TRIANGLES);
        ASSERT_EQ(m.vertices.size(), size_t(18 * count));
        ASSERT_EQ(m.colors.size(), m.vertices.size());
        for (size_t i = 0; i < m.vertices.size(); ++i) {
            // The whole number division finds the disc of a vertex: vertex 20 gives 20 / 18 = 1,
            // so its centre is at x = 150. Every vertex must lie on the outline, as the split uses
            // no centre point.
            const float cx = 100.0f + 50.0f * float(i / 18);
            EXPECT_NEAR(std::hypot(m.vertices[i].x - cx, m.vertices[i].y - 50), 10, 1e-4) << i;
            EXPECT_FLOAT_EQ(m.colors[i].r, 1);
            EXPECT_FLOAT_EQ(m.colors[i].g, 128.0f / 255);
            EXPECT_FLOAT_EQ(m.colors[i].b, 0);
            EXPECT_FLOAT_EQ(m.colors[i].a, 128.0f / 255);
        }
    }
}
