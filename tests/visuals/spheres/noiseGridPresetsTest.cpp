// The noise grid and point cloud presets through the recording renderer: the grid and its index
// list, the mod draws, heights, the four passes with their modes, colours (raw alpha 120), point
// sizes and smoothing, fog, what lies past the fog's end left out, and the turns of every preset mod.
#include "ribbonCloudFixture.h"

#include "noiseGridPresets.h"
#include "noiseMeshCommon.h"

#include <algorithm>

using namespace spherestest;

namespace {

class NoiseGrids : public RibbonCloudTest {
protected:
    noiseGridPreset& makeVariant(int v) {
        if (v == 0) return make<nuvRIB04>();
        if (v == 1) return make<nuvRIBPT01>();
        return make<nuvRIBPT02>();
    }
};

} // namespace

TEST_F(NoiseGrids, GridAndIndexList) {
    const int columns[3] = {100, 50, 50}, rows[3] = {40, 50, 50};
    for (int v = 0; v < 3; ++v) {
        noiseGridPreset& p = makeVariant(v);
        p.init();
        SCOPED_TRACE(p.name);
        const ofIndexType C = ofIndexType(columns[v]);
        EXPECT_EQ(p.mesh.getNumVertices(), size_t(columns[v] * rows[v]));
        ASSERT_EQ(p.mesh.getNumIndices(), size_t((columns[v] - 1) * (rows[v] - 1) * 6));
        const auto& idx = p.mesh.getIndices();
        EXPECT_EQ(*std::max_element(idx.begin(), idx.end()), ofIndexType(columns[v] * rows[v] - 1));
        const ofIndexType first[6] = {0, 1, C, 1, C + 1, C};
        for (int i = 0; i < 6; ++i)
            EXPECT_EQ(idx[size_t(i)], first[i]);
        EXPECT_EQ(idx.back(), ofIndexType((rows[v] - 1) * columns[v] + columns[v] - 2));
    }
}

TEST_F(NoiseGrids, ModChangesDrawAngleTiltAndDepth) {
    ofSeedRandom(3);
    const float a0 = ofRandom(200), d0 = ofRandom(250, 600);
    const int a1 = int(ofRandom(200)), t1 = int(ofRandom(60, 120)), d1 = int(ofRandom(250, 600));
    const int a2 = int(ofRandom(200)), t2 = int(ofRandom(60, 120)), d2 = int(ofRandom(150, 800));
    ofSeedRandom(3);
    noiseGridPreset& p0 = makeVariant(0);
    noiseGridPreset& p1 = makeVariant(1);
    noiseGridPreset& p2 = makeVariant(2);
    p0.update();
    p1.update();
    p2.update();
    EXPECT_EQ(p0.angle, a0);
    EXPECT_EQ(p0.depth, d0);
    EXPECT_EQ(p1.angle, float(a1));
    EXPECT_EQ(p1.tilt, t1);
    EXPECT_EQ(p1.depth, float(d1));
    EXPECT_EQ(p2.angle, float(a2));
    EXPECT_EQ(p2.tilt, t2);
    EXPECT_EQ(p2.depth, float(d2));
}

TEST_F(NoiseGrids, HeightsFromTheNoiseScaleAndTheLevels) {
    struct Case {
        int v;
        int par1;
        bool breaking;
        std::array<float, 3> eq, env;
        float scale, time;
        ofVec3f base; // vertex (3, 2) before its height
        float height; // 10 (eq[0] 0.2 + B + par1/20)
    };
    const Case cases[] = {
        // Off the break: 400 x 0.8 / 1024 = 0.3125; time 0.004 + eq[0] 0.04.
        {0, 20, false, {0.5f, 0, 0}, {0, 0, 0}, 0.3125f, 0.024f, {30, 20, 0}, 21},
        {1, 20, false, {0.5f, 0, 0}, {0, 0, 0}, 0.3125f, 0.024f, {60, 20, 0}, 51},
        {2, 20, false, {0.5f, 0, 0}, {0, 0, 0}, 0.3125f, 0.024f, {60, 40, 0}, 51},
        // RIB04 at par1 -100 in silence: the heights turn over (factor -4).
        {0, -100, false, {0, 0, 0}, {0, 0, 0}, 0.3125f, 0.004f, {30, 20, 0}, -40},
        // The clouds are flat at par1 -80 in silence.
        {1, -80, false, {0, 0, 0}, {0, 0, 0}, 0.3125f, 0.004f, {60, 20, 0}, 0},
        // On a break: 600 env[2] 0.5 / 1024 (RIB04, RIBPT01), 600 env[0] 0.8 / 1024 (RIBPT02).
        {0, 0, true, {0, 0, 0}, {0.9f, 0, 0.5f}, 0.146484375f, 0.004f, {30, 20, 0}, 10},
        {1, 0, true, {0, 0, 0}, {0.9f, 0, 0.0f}, 0.0f, 0.004f, {60, 20, 0}, 40},
        {2, 0, true, {0, 0, 0}, {0.5f, 0, 0.9f}, 0.234375f, 0.004f, {60, 40, 0}, 40},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.v) + " par1 " + std::to_string(c.par1));
        g.par1 = c.par1;
        g.breaker = c.breaking;
        g.eq = c.eq;
        g.beatEnvelope = c.env;
        noiseGridPreset& p = makeVariant(c.v);
        p.update();
        EXPECT_NEAR(p.noiseTime, c.time, 1e-6f);
        const int C = c.v == 0 ? 100 : 50;
        const float n = ofNoise(3 * c.scale, 2 * c.scale, c.time);
        expectVec(p.mesh.getVertex(size_t(2 * C + 3)), c.base + ofVec3f(0, 0, c.height * n));
        if (c.scale == 0) { EXPECT_EQ(p.mesh.getVertex(0).z, p.mesh.getVertex(2499).z); }
    }
    EXPECT_EQ(ofGetStyle().lineWidth, 3.0f); // RIB04's update, left in force
}

TEST_F(NoiseGrids, FourPassesModesColoursPointSizesAndFog) {
    struct Pass {
        ofPrimitiveMode mode;
        float r, g, b, a;
        float pointSize;
    };
    // Colours: 1 red, 2 green, 3 blue. Alpha 120 is kept as given (opaque on the 0..1 scale).
    // RIBPT01's points: par2/3 + 36; RIBPT02's: eq[1], eq[0], eq[2], eq[0] times 20, plus 6.
    const ofPrimitiveMode T = OF_PRIMITIVE_TRIANGLES, L = OF_PRIMITIVE_LINES, P = OF_PRIMITIVE_POINTS;
    // A line pass draws each consecutive pair of indices as one line: as many vertices as indices.
    const Pass rib04[4] = {
        {T, 0, 1, 0, 120, 1}, {L, 1, 0, 0, 1, 1}, {T, 0, 0, 1, 120, 1}, {L, 1, 0, 0, 1, 1}};
    const Pass pt01[4] = {
        {P, 0, 1, 0, 120, 46}, {P, 1, 0, 0, 1, 46}, {P, 0, 0, 1, 120, 46}, {P, 1, 0, 0, 1, 46}};
    const float small = 8 / 3.0f;
    const Pass pt01Small[4] = {
        {P, 0, 1, 0, 120, small}, {P, 1, 0, 0, 1, small}, {P, 0, 0, 1, 120, small}, {P, 1, 0, 0, 1, small}};
    const Pass pt02[4] = {{P, 0, 1, 0, 1, 11}, {P, 1, 0, 0, 1, 16}, {P, 0, 0, 1, 1, 26}, {P, 1, 0, 0, 1, 16}};
    struct Row {
        int v, par2;
        size_t drawn[4];
        float fogEnd;
        bool smooth;
        const Pass* passes;
    };
    const Row rows[] = {
        {0, 30, {23166, 23166, 23166, 23166}, 300, false, rib04},
        {1, 30, {2500, 2500, 2500, 2500}, 300, false, pt01},
        {1, -100, {2500, 2500, 2500, 2500}, 300, false, pt01Small},
        {2, 30, {14406, 14406, 14406, 14406}, 500, true, pt02},
    };
    for (const Row& c : rows) {
        g.par2 = c.par2;
        setEq(0.5f, 0.25f, 1.0f);
        rec->setPointSize(1);
        noiseGridPreset& p = makeVariant(c.v);
        SCOPED_TRACE(p.name + " par2 " + std::to_string(c.par2));
        p.update();
        p.depth = 0; // the whole grid within the fog: every pass draws all of it
        drawOnly(p);
        const std::vector<ofDrawCommand> drawn = meshes();
        ASSERT_EQ(drawn.size(), 4u);
        for (int i = 0; i < 4; ++i) {
            const Pass& e = c.passes[i];
            const ofDrawCommand& d = drawn[size_t(i)];
            EXPECT_EQ(d.mode, e.mode) << "pass " << i + 1;
            EXPECT_EQ(d.vertices.size(), c.drawn[i]) << "pass " << i + 1;
            ASSERT_FALSE(d.colors.empty());
            expectColor(d.colors.back(), e.r, e.g, e.b, e.a);
            EXPECT_NEAR(d.pointSize, e.pointSize, 1e-5f) << "pass " << i + 1;
            EXPECT_TRUE(d.depthTest);
            EXPECT_EQ(d.blendMode, OF_BLENDMODE_ALPHA);
        }
        EXPECT_EQ(stateSwitched("pointSmooth", true), c.smooth);
        const std::vector<float> fog = fogArgs();
        ASSERT_EQ(fog.size(), 8u);
        EXPECT_EQ(fog[2], 60.0f);
        EXPECT_EQ(fog[3], c.fogEnd);
        EXPECT_NEAR(fog[4], 0x33 / 255.0f, 1e-6f);
        EXPECT_TRUE(stateSwitched("fog", true));
        EXPECT_FALSE(rec->getDepthTest());
        EXPECT_EQ(ofGetStyle().blendingMode, OF_BLENDMODE_DISABLED);
        EXPECT_EQ(rec->getMatrixStackDepth(), 0u);
        // The point size is GL state and stays in force after the draw.
        EXPECT_NEAR(rec->getPointSize(), c.passes[3].pointSize, 1e-5f);
    }
}

// The silent RIBPT02 draws 6-pixel points in every pass; a negative level never reaches GL as a
// size at or below 0.
TEST_F(NoiseGrids, CloudPointSizesInSilenceAndBelowZero) {
    noiseGridPreset& p = makeVariant(2);
    frame(p);
    for (const ofDrawCommand& d : meshes())
        EXPECT_EQ(d.pointSize, 6.0f);
    setEq(-0.3f, -1, 0);
    frame(p);
    const float want[4] = {1, 1, 6, 1}; // -14, 0, 6, 0 asked for
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(meshes()[size_t(i)].pointSize, want[i]) << "pass " << i + 1;
}

TEST_F(NoiseGrids, TiltsAndTheTurnOfEveryMod) {
    // par2 -100 .. 100 tilts RIB04 from 67 to 92 degrees; the clouds by their random tilt (RIBPT02
    // plus par2 / 2).
    struct TiltCase {
        int v, par2, tilt, want;
    };
    const TiltCase tilts[] = {{0, -100, 0, 67}, {0, 100, 0, 92},   {0, 30, 0, 83},
                              {1, 100, 75, 75}, {2, -100, 75, 25}, {2, 31, 75, 90}};
    for (const TiltCase& c : tilts) {
        g.par2 = c.par2;
        noiseGridPreset& p = makeVariant(c.v);
        p.tilt = c.tilt;
        EXPECT_EQ(p.tiltOfFrame(), c.want) << c.v << " par2 " << c.par2;
    }

    g.par2 = 30;
    for (int v = 0; v < 3; ++v) {
        for (int mod = 0; mod <= 8; ++mod) {
            g.presetMod = mod;
            noiseGridPreset& p = makeVariant(v);
            p.update();
            if (mod == 0) { // never a change: angle, tilt and depth as constructed
                p.angle = 17;
                p.depth = 300;
                p.tilt = 70;
            }
            SCOPED_TRACE(p.name + " mod " + std::to_string(mod));
            const float turns[9] = {-1, 0, p.angle, p.angle, 120, 180, 220, p.angle, p.angle};
            const float T = float(p.tiltOfFrame());
            const float depth = p.depth;
            auto first = [&] {
                ofTranslate(0, 0, -depth);
                if (mod != 0) ofRotateZ(turns[mod]);
                ofTranslate(-500, 0, 0);
                ofRotateX(T);
            };
            auto second = [&] {
                first();
                ofTranslate(500, 0, 0);
                ofRotateX(-T);
                ofRotateZ(180);
                ofRotateX(T);
                ofTranslate(-500, 0, 0);
            };
            const bool cloud = v != 0;
            const std::function<void()> steps[4] = {first,
                                                    [&] {
                                                        first();
                                                        if (cloud) ofRotateX(-T / 10);
                                                    },
                                                    second,
                                                    [&] {
                                                        second();
                                                        if (cloud) ofRotateX(-T / 10);
                                                    }};
            drawOnly(p);
            const std::vector<ofDrawCommand> drawn = meshes();
            ASSERT_EQ(drawn.size(), 4u);
            const ofVec3f local = p.mesh.getVertex(v == 1 ? 2499 : p.mesh.getIndices().back());
            for (int i = 0; i < 4; ++i)
                expectVec(drawn[size_t(i)].vertices.back(), matrixOf(steps[i]).preMult(local), 2e-2f);
        }
    }
}

// Primitives with a corner within the fog's end (plus a unit and a thousandth) are drawn in their
// order, the others left out: points one by one, lines and triangles by their corners.
TEST(PrimitivesWithinFog, KeepWhatReachesNearerThanTheEnd) {
    // Eye distances 100, 299, 301 (within 300 * 1.001 + 1 = 301.3) and 400 after a step of 50 away.
    const std::vector<ofVec3f> v = {{0, 0, -50}, {5, 0, -249}, {0, 7, -251}, {-3, 0, -350}};
    ofMatrix4x4 away;
    away.makeTranslationMatrix(0, 0, -50);
    std::vector<ofIndexType> kept = {99}; // replaced, not appended to
    spheres::primitivesWithinFog(v, {}, 1, away, 300, kept);
    EXPECT_EQ(kept, (std::vector<ofIndexType>{0, 1, 2}));
    spheres::primitivesWithinFog(v, {3, 2, 3, 0, 3, 3}, 1, away, 300, kept);
    EXPECT_EQ(kept, (std::vector<ofIndexType>{2, 0}));
    spheres::primitivesWithinFog(v, {3, 3, 2, 3, 1, 3}, 2, away, 300, kept);
    EXPECT_EQ(kept, (std::vector<ofIndexType>{2, 3, 1, 3}));
    spheres::primitivesWithinFog(v, {0, 1, 3, 3, 3, 3, 3, 3, 2}, 3, away, 300, kept);
    EXPECT_EQ(kept, (std::vector<ofIndexType>{0, 1, 3, 3, 3, 2}));
    spheres::primitivesWithinFog(v, {0, 1, 3}, 3, away, 40, kept); // the nearest is 100 away
    EXPECT_TRUE(kept.empty());
}

// A grid far away lies past the fog's end in every pass and draws nothing; brought near again, it
// draws in full: what is left out follows the grid's place in every frame.
TEST_F(NoiseGrids, GridPastTheFogDrawsNothingAndComesBack) {
    for (int v = 0; v < 3; ++v) {
        noiseGridPreset& p = makeVariant(v);
        SCOPED_TRACE(p.name);
        p.update();
        p.depth = 2000;
        drawOnly(p);
        EXPECT_TRUE(meshes().empty());
        p.depth = 0;
        drawOnly(p);
        const std::vector<ofDrawCommand> drawn = meshes();
        ASSERT_EQ(drawn.size(), 4u);
        EXPECT_EQ(drawn[0].vertices.size(), v == 0 ? 23166u : v == 1 ? 2500u : 14406u);
        // Half way: RIB04 tilted 83 degrees from 400 away reaches from 400 to about 13 away, and the
        // fog's end leaves out about the far quarter of its rows; every primitive drawn has a corner
        // within it.
        if (v != 0) continue;
        p.depth = 400;
        drawOnly(p);
        const std::vector<ofDrawCommand> half = meshes();
        ASSERT_EQ(half.size(), 4u);
        EXPECT_LT(half[0].vertices.size(), 23166u * 4 / 5);
        EXPECT_GT(half[0].vertices.size(), 23166u / 2);
        for (const ofDrawCommand& d : half)
            for (size_t k = 0; k + 2 < d.vertices.size(); k += d.mode == OF_PRIMITIVE_LINES ? 2 : 3) {
                const size_t corners = d.mode == OF_PRIMITIVE_LINES ? 2 : 3;
                float nearest = 1e9f;
                for (size_t j = 0; j < corners; ++j)
                    nearest = std::min(nearest, -d.vertices[k + j].z);
                EXPECT_LE(nearest, 301.3f) << k;
            }
    }
}
