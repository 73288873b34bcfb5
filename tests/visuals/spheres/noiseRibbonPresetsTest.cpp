// The noise ribbon presets through the recording renderer: their grids and index lists, heights at
// the noise scales par1 and the break flag choose, band colours, fog, the eight orientations with
// the layout of the three bands, and the camera at the origin frame after frame.
#include "ribbonCloudFixture.h"

#include "noiseRibbonPresets.h"

#include <algorithm>

using namespace spherestest;

namespace {

class NoiseRibbons : public RibbonCloudTest {
protected:
    // The recorded mesh `index` of the last draw against `local` moved by `m`: its first and last
    // vertex, through the index list.
    void expectMeshAt(size_t index, const ofMesh& local, const ofMatrix4x4& m) {
        const std::vector<ofDrawCommand> drawn = meshes();
        ASSERT_GT(drawn.size(), index);
        const ofDrawCommand& c = drawn[index];
        ASSERT_EQ(c.vertices.size(), local.getNumIndices());
        expectVec(c.vertices.front(), m.preMult(local.getVertex(local.getIndex(0))), 2e-2f);
        expectVec(c.vertices.back(), m.preMult(local.getVertex(local.getIndices().back())), 2e-2f);
    }
};

} // namespace

TEST_F(NoiseRibbons, GridsIndexListsAndModes) {
    struct Case {
        std::function<noiseRibbonPreset&()> make;
        int columns, rows;
        ofPrimitiveMode modes[3];
    };
    const Case cases[] = {
        {[this]() -> noiseRibbonPreset& { return make<nuvRIB01>(); },
         200,
         10,
         {OF_PRIMITIVE_TRIANGLES, OF_PRIMITIVE_TRIANGLES, OF_PRIMITIVE_TRIANGLES}},
        {[this]() -> noiseRibbonPreset& { return make<nuvRIB02>(); },
         200,
         10,
         {OF_PRIMITIVE_LINES, OF_PRIMITIVE_TRIANGLES, OF_PRIMITIVE_TRIANGLES}},
        {[this]() -> noiseRibbonPreset& { return make<nuvRIB03>(); },
         100,
         40,
         {OF_PRIMITIVE_LINES, OF_PRIMITIVE_LINES, OF_PRIMITIVE_LINES}},
    };
    for (const Case& c : cases) {
        noiseRibbonPreset& p = c.make();
        p.init(); // a second activation rebuilds from empty
        SCOPED_TRACE(p.name);
        const ofMesh* m[3] = {&p.mesh1, &p.mesh2, &p.mesh3};
        const ofIndexType C = ofIndexType(c.columns);
        for (int j = 0; j < 3; ++j) {
            EXPECT_EQ(m[j]->getNumVertices(), size_t(c.columns * c.rows));
            ASSERT_EQ(m[j]->getNumIndices(), size_t((c.rows - 1) * (c.columns - 1) * 6));
            EXPECT_EQ(m[j]->getMode(), c.modes[j]);
            const auto& idx = m[j]->getIndices();
            EXPECT_EQ(*std::max_element(idx.begin(), idx.end()), ofIndexType(c.columns * c.rows - 1));
            const ofIndexType first[6] = {0, 1, C, 1, C + 1, C};
            for (int i = 0; i < 6; ++i)
                EXPECT_EQ(idx[size_t(i)], first[i]);
            // The last cell: row rows - 2, columns columns - 2 and columns - 1.
            const ofIndexType k = ofIndexType((c.rows - 2) * c.columns + c.columns - 2);
            EXPECT_EQ(idx[idx.size() - 6], k);
            EXPECT_EQ(idx[idx.size() - 2], k + C + 1);
        }
    }
}

TEST_F(NoiseRibbons, HeightsAtTheNoiseScaleOfPar1AndTheBreak) {
    struct Case {
        int cls; // 1, 2, 3
        int par1, par2;
        bool breaking;
        float env1, env2;
        float scale;            // worked out by hand for a 1024-pixel window
        float time;             // noiseTime after one update
        ofVec3f base1;          // mesh1 vertex (3, 2) before the height
        ofVec3f base2;          // mesh2 vertex (3, 2)
        float height1, height2; // multipliers of n
    };
    const float eqLow = 0.5f;
    const Case cases[] = {
        // RIB01: 400 (par1/200 + 0.03) / 1024; rows r (par2/10 + 10) apart; time += eq[0] 0.04.
        {1, 0, 20, false, 0, 0, 0.01171875f, 0.02f, {30, 24, 0}, {30, 24, 0}, 200, 200},
        {1, -6, 0, false, 0, 0, 0.0f, 0.02f, {30, 20, 0}, {30, 20, 0}, 200, 200},
        {1, 0, -100, false, 0, 0, 0.01171875f, 0.02f, {30, 0, 0}, {30, 0, 0}, 200, 200},
        // On a break: 300 (par1/100 + 0.2) env[1] / 1024.
        {1, 50, 0, true, 0.5f, 0, 0.1025390625f, 0.02f, {30, 20, 0}, {30, 20, 0}, 200, 200},
        // RIB02: (4 par1 + 400) 0.1 / 1024; on a break 300 (par1/100 + 0.2) env[2] / 1024.
        {2, 25, 0, false, 0, 0, 0.048828125f, 0.01f, {30, 40, 0}, {90, 20, 0}, 100, 200},
        {2, -100, 0, false, 0, 0, 0.0f, 0.01f, {30, 40, 0}, {90, 20, 0}, 100, 200},
        {2, 0, 0, true, 0, 0.8f, 0.046875f, 0.01f, {30, 40, 0}, {90, 20, 0}, 100, 200},
        // RIB03: 400 (par1 0.01 + 0.4) / 1024, heights 100 (par1/20 + 1) n; on a break
        // 2000 (par1/10 + 0.5) env[2] / 1024.
        {3, 20, 0, false, 0, 0, 0.234375f, 0.01f, {300, 400, 0}, {300, 200, 0}, 200, 200},
        {3, -20, 0, false, 0, 0, 0.078125f, 0.01f, {300, 400, 0}, {300, 200, 0}, 0, 0},
        {3, 5, 0, true, 0, 0.4f, 0.78125f, 0.01f, {300, 400, 0}, {300, 200, 0}, 125, 125},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.cls) + " par1 " + std::to_string(c.par1));
        g.par1 = c.par1;
        g.par2 = c.par2;
        g.breaker = c.breaking;
        g.beatEnvelope = {0, c.env1, c.env2};
        setEq(eqLow, 0.2f, 0.4f);
        noiseRibbonPreset& p = c.cls == 1   ? static_cast<noiseRibbonPreset&>(make<nuvRIB01>())
                               : c.cls == 2 ? static_cast<noiseRibbonPreset&>(make<nuvRIB02>())
                                            : static_cast<noiseRibbonPreset&>(make<nuvRIB03>());
        p.update();
        EXPECT_NEAR(p.noiseTime, c.time, 1e-6f);
        EXPECT_NEAR(p.noiseScale(1024), c.scale, 1e-6f);
        const size_t k = size_t(2 * (c.cls == 3 ? 100 : 200) + 3);
        const float n = ofNoise(3 * c.scale, 2 * c.scale, c.time);
        expectVec(p.mesh1.getVertex(k), c.base1 + ofVec3f(0, 0, c.height1 * n));
        expectVec(p.mesh2.getVertex(k), c.base2 + ofVec3f(0, 0, c.height2 * n));
        expectVec(p.mesh3.getVertex(k), p.mesh2.getVertex(k), 0);
        // A scale of 0 samples one noise point for the whole grid.
        if (c.scale == 0) { EXPECT_EQ(p.mesh1.getVertex(0).z, p.mesh1.getVertex(1999).z); }
    }
}

TEST_F(NoiseRibbons, Rib01HoldsStillInSilenceAndKeepsItsTimeOverActivations) {
    nuvRIB01& p = make<nuvRIB01>();
    setEq(0, 0, 0);
    p.update();
    const float z = p.mesh1.getVertex(405).z;
    p.update();
    EXPECT_EQ(p.noiseTime, 0.0f);
    EXPECT_EQ(p.mesh1.getVertex(405).z, z);
    setEq(1, 0, 0);
    p.update();
    p.init(); // RIB01 keeps its time; RIB02 and RIB03 start again from 0
    EXPECT_NEAR(p.noiseTime, 0.04f, 1e-7f);
    nuvRIB02& q = make<nuvRIB02>();
    q.update();
    q.init();
    EXPECT_EQ(q.noiseTime, 0.0f);
}

TEST_F(NoiseRibbons, BandColoursFollowTheLevels) {
    setEq(0.5f, 0.2f, 0.4f);
    nuvRIB01& a = make<nuvRIB01>();
    nuvRIB02& b = make<nuvRIB02>();
    nuvRIB03& c = make<nuvRIB03>();
    a.update();
    b.update();
    c.update();
    // RIB01: the colours as they are.
    expectColor(a.mesh1.getColor(7), 1, 0, 0, 1);
    expectColor(a.mesh2.getColor(7), 0, 1, 0, 1);
    expectColor(a.mesh3.getColor(7), 0, 0, 1, 1);
    // RIB02: brightness eq[0] 300 + 20 = 170, eq[1] 255 + 100 = 151, eq[2] 255 + 100 = 202.
    expectColor(b.mesh1.getColor(7), 170 / 255.0f, 0, 0, 1);
    expectColor(b.mesh2.getColor(7), 0, 151 / 255.0f, 0, 1);
    expectColor(b.mesh3.getColor(7), 0, 0, 202 / 255.0f, 1);
    // RIB03: eq[j] 300 + 20 for all three: 170, 80, 140.
    expectColor(c.mesh1.getColor(7), 170 / 255.0f, 0, 0, 1);
    expectColor(c.mesh2.getColor(7), 0, 80 / 255.0f, 0, 1);
    expectColor(c.mesh3.getColor(7), 0, 0, 140 / 255.0f, 1);
    // Line widths: RIB02 in its init, RIB03 in every update; both stay in force.
    EXPECT_EQ(ofGetStyle().lineWidth, 4.0f);
}

TEST_F(NoiseRibbons, FogDepthTestAndWhatTheDrawLeaves) {
    struct Case {
        std::function<noiseRibbonPreset&()> make;
        float fogEnd;
        bool depth;
    };
    const Case cases[] = {
        {[this]() -> noiseRibbonPreset& { return make<nuvRIB01>(); }, 1000, true},
        {[this]() -> noiseRibbonPreset& { return make<nuvRIB02>(); }, 2000, false},
        {[this]() -> noiseRibbonPreset& { return make<nuvRIB03>(); }, 2000, true},
    };
    for (const Case& c : cases) {
        noiseRibbonPreset& p = c.make();
        SCOPED_TRACE(p.name);
        frame(p);
        const std::vector<float> fog = fogArgs();
        ASSERT_EQ(fog.size(), 8u);
        EXPECT_EQ(fog[0], float(OF_FOG_LINEAR));
        EXPECT_EQ(fog[2], 60.0f);
        EXPECT_EQ(fog[3], c.fogEnd);
        EXPECT_NEAR(fog[4], 0x33 / 255.0f, 1e-6f);
        EXPECT_NEAR(fog[5], 0x66 / 255.0f, 1e-6f);
        EXPECT_NEAR(fog[6], 0x99 / 255.0f, 1e-6f);
        EXPECT_EQ(fog[7], 1.0f);
        EXPECT_TRUE(stateSwitched("fog", true));
        ASSERT_EQ(meshes().size(), 3u);
        for (const ofDrawCommand& m : meshes()) {
            EXPECT_EQ(m.depthTest, c.depth);
            EXPECT_EQ(m.blendMode, OF_BLENDMODE_ALPHA);
        }
        EXPECT_FALSE(rec->getDepthTest());
        EXPECT_EQ(ofGetStyle().blendingMode, OF_BLENDMODE_DISABLED);
        EXPECT_EQ(rec->getMatrixStackDepth(), 0u);
        EXPECT_EQ(rec->getViewStackDepth(), 0u);
    }
}

// The turn of every preset mod (t is the clock, angle and depth as the mod change drew them), and
// the three bands after it.
TEST_F(NoiseRibbons, EightOrientationsAndTheBandLayout) {
    g.par2 = 30;
    const float t = 10;
    const int zTurn[9] = {0, 60, 240, 120, 180, 180, 120, 240, 60}; // by mod; 0: none
    for (int mod = 0; mod <= 8; ++mod) {
        SCOPED_TRACE(mod);
        g.presetMod = mod;
        nuvRIB01& a = make<nuvRIB01>();
        nuvRIB02& b = make<nuvRIB02>();
        nuvRIB03& c = make<nuvRIB03>();
        a.update();
        b.update();
        c.update();
        if (mod == 0) { // a preset mod the presets never see changes nothing
            a.angle = 33;
            b.angle = 33;
            c.angle = 33;
        }
        const bool odd = mod % 2 == 1;
        auto turnZ = [&] {
            if (mod != 0) ofRotateZ(float(zTurn[mod]));
        };
        // Back by `depth`, the mod's turn about z, then an odd mod turns about x by the angle and
        // about y by oddY, an even one about x by evenX and back about y by the angle; the long bands
        // of RIB01 and RIB02 then start at the left edge.
        auto turnOf = [&](float depth, float angle, float oddY, float evenX, bool longBands) {
            return [=] {
                ofTranslate(0, 0, -depth);
                turnZ();
                if (odd) {
                    ofRotateX(angle);
                    ofRotateY(oddY);
                } else {
                    ofRotateX(evenX);
                    ofRotateY(-angle);
                }
                if (longBands) ofTranslate(-512, 0, 0);
            };
        };
        const float A1 = a.angle, D1 = a.depth;
        ASSERT_GE(A1, 0);
        ASSERT_LT(A1, mod == 0 ? 34 : 300);
        const auto base1 = turnOf(D1, A1, 4 * t, 4 * t, true);
        drawOnly(a);
        expectMeshAt(0, a.mesh1, matrixOf(base1));
        expectMeshAt(1, a.mesh2, matrixOf([&] {
                         base1();
                         ofTranslate(0, -150, 0);
                     }));
        expectMeshAt(2, a.mesh3, matrixOf([&] {
                         base1();
                         ofTranslate(0, 150, 0);
                     }));

        const float P = 60 + b.angle, D2 = b.depth;
        const auto base2 = turnOf(D2, P, 4 * t, 12 * t, true);
        drawOnly(b);
        expectMeshAt(0, b.mesh1, matrixOf(base2));
        auto band2 = [&] {
            base2();
            ofTranslate(0, -150, 0);
            ofRotateX(P);
            ofRotateY(-P);
        };
        expectMeshAt(1, b.mesh2, matrixOf(band2));
        expectMeshAt(2, b.mesh3, matrixOf([&] {
                         band2();
                         ofTranslate(0, 300, 0);
                         ofRotateY(-4 * t);
                         ofRotateX(-P);
                         ofRotateY(P);
                     }));

        const float A3 = c.angle;
        EXPECT_EQ(c.depth, 0.0f); // RIB03 draws no depth
        const auto base3 = turnOf(600, A3, 1.5f * 4 * t, 1.5f * 12 * t, false);
        drawOnly(c);
        expectMeshAt(0, c.mesh1, matrixOf([&] {
                         base3();
                         ofTranslate(-500, 0, 0);
                     }));
        auto band3 = [&] {
            base3();
            ofTranslate(0, -120, 0);
            ofRotateX(A3);
            ofRotateY(-A3);
        };
        expectMeshAt(1, c.mesh2, matrixOf([&] {
                         band3();
                         ofTranslate(-500, 0, 0);
                     }));
        expectMeshAt(2, c.mesh3, matrixOf([&] {
                         band3();
                         ofTranslate(0, 240, 0);
                         ofRotateY(-4 * t);
                         ofRotateX(-A3);
                         ofRotateY(A3);
                         ofTranslate(-500, 0, 0);
                     }));
    }
}

// The camera sits at the origin in every frame, the second as well as the first: with no mod seen
// (angle and depth 0), par2 0 and the clock at 0 nothing turns, so the first band of RIB01 and
// RIB02 lies at (-512, 0, 0) from its grid and RIB03's at (-500, 0, -600).
TEST_F(NoiseRibbons, EveryFrameSeesTheCameraAtTheOrigin) {
    g.presetMod = 0;
    now = 0;
    nuvRIB01& a = make<nuvRIB01>();
    nuvRIB02& b = make<nuvRIB02>();
    nuvRIB03& c = make<nuvRIB03>();
    struct Row {
        const char* id;
        noiseRibbonPreset& p;
        ofVec3f offset;
    };
    const Row rows[] = {
        {"RIB01", a, {-512, 0, 0}}, {"RIB02", b, {-512, 0, 0}}, {"RIB03", c, {-500, 0, -600}}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.id);
        r.p.update();
        ASSERT_EQ(r.p.angle, 0.0f);
        ASSERT_EQ(r.p.depth, 0.0f);
        const ofMatrix4x4 shift = matrixOf([&] { ofTranslate(r.offset.x, r.offset.y, r.offset.z); });
        for (int frame = 1; frame <= 2; ++frame) {
            SCOPED_TRACE(frame);
            drawOnly(r.p);
            expectMeshAt(0, r.p.mesh1, shift);
        }
    }
}

TEST_F(NoiseRibbons, ModChangesDrawAngleThenDepth) {
    ofSeedRandom(21);
    const float a1 = ofRandom(300), d1 = ofRandom(200, 600);
    const float a2 = ofRandom(200), d2 = ofRandom(200, 1200);
    const float a3 = ofRandom(200);
    ofSeedRandom(21);
    nuvRIB01& a = make<nuvRIB01>();
    nuvRIB02& b = make<nuvRIB02>();
    nuvRIB03& c = make<nuvRIB03>();
    a.update();
    b.update();
    c.update();
    EXPECT_EQ(a.angle, a1);
    EXPECT_EQ(a.depth, d1);
    EXPECT_EQ(b.angle, a2);
    EXPECT_EQ(b.depth, d2);
    EXPECT_EQ(c.angle, a3);
    a.update(); // no change of mod: nothing redrawn
    EXPECT_EQ(a.angle, a1);
}
