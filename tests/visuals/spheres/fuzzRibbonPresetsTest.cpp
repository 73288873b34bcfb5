// The fuzz ribbon presets through the recording renderer: the ten presets of this family leave the
// mod to the first update, ribbon counts from par2 and the store, targets and spreads, band colours
// with and without a break, the angle's wrap, and the eight turns of each preset.
#include "ribbonCloudFixture.h"

#include "builtinPresets.h"
#include "nuvFUZZ01.h"
#include "nuvFUZZ02.h"

#include <cstring>

using namespace spherestest;

namespace {

// Recorded first vertex of ribbon 0's mesh against the hand-written transform of its local vertex.
void expectRibbonTransform(const ofDrawCommand& drawn, const Ribbon& ribbon, const ofMatrix4x4& m) {
    ofMesh local;
    ribbon.buildMesh(local);
    ASSERT_GT(local.getNumIndices(), 0u);
    ASSERT_FALSE(drawn.vertices.empty());
    expectVec(drawn.vertices[0], m.preMult(local.getVertex(local.getIndex(0))), 2e-2f);
}

} // namespace

// The texts come from the identity table (the preset table's tests check every slot's); init of
// these presets leaves the mod copy to the first update.
TEST(SphereRibbonIdentity, InitLeavesTheModToTheFirstUpdate) {
    const char* ids[] = {"FUZZ01", "FUZZ02", "SPHE01", "SPHE02",  "RIB01",
                         "RIB02",  "RIB03",  "RIB04",  "RIBPT01", "RIBPT02"};
    sizedWindow window;
    ofSetAppWindow(&window);
    for (const char* id : ids) {
        SCOPED_TRACE(id);
        Preset* p = createBuiltinPreset(builtinSlotOf(id)); // never deleted, as in the program
        ASSERT_NE(p, nullptr);
        Global g;
        p->setGl(&g);
        p->init();
        EXPECT_EQ(p->name, id);
        EXPECT_EQ(p->lastMod, 0);
    }
    ofSetAppWindow(nullptr);
}

class FuzzRibbons : public RibbonCloudTest {};

TEST_F(FuzzRibbons, RibbonCountFollowsPar2AndIsCappedByTheStore) {
    struct Case {
        int par2;
        int inits;
        int fuzz01, fuzz02;
    };
    // FUZZ01: par2/8 + 8 held to the ribbons held (16 per init, two inits on a first activation);
    // FUZZ02: par2/16 + 7.
    const Case cases[] = {{100, 1, 16, 13}, {100, 2, 20, 13}, {0, 1, 8, 7},
                          {-100, 1, -4, 1}, {-63, 1, 1, 4},   {50, 2, 14, 10}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.par2);
        g.par2 = c.par2;
        nuvFUZZ01& a = make<nuvFUZZ01>();
        nuvFUZZ02& b = make<nuvFUZZ02>();
        for (int i = 1; i < c.inits; ++i) {
            a.init();
            b.init();
        }
        EXPECT_EQ(a.ribbons.size(), size_t(16 * c.inits));
        EXPECT_EQ(b.ribbons.size(), size_t(14 * c.inits));
        a.update(); // the first update only starts the curves: nothing to draw yet
        frame(a);
        EXPECT_EQ(a.ribbonCount, c.fuzz01);
        EXPECT_EQ(meshes().size(), size_t(std::max(0, c.fuzz01)));
        b.update();
        frame(b);
        EXPECT_EQ(b.ribbonCount, c.fuzz02);
        EXPECT_EQ(meshes().size(), size_t(c.fuzz02));
    }
}

TEST_F(FuzzRibbons, KillEmptiesTheStoreAndTheNextActivationStartsFresh) {
    nuvFUZZ01& a = make<nuvFUZZ01>();
    for (int i = 0; i < 5; ++i)
        a.update();
    a.kill();
    EXPECT_TRUE(a.ribbons.empty());
    a.active();
    a.init();
    ASSERT_EQ(a.ribbons.size(), 16u);
    EXPECT_TRUE(a.ribbons[0].curves.empty());
    EXPECT_EQ(a.ribbons[0].segmentsPerCurve, 60);
    EXPECT_EQ(a.ribbons[0].maxCurves, 10);
    a.update();
    EXPECT_EQ(a.ribbons[0].segmentsPerCurve, 35); // from the first update on
    EXPECT_EQ(a.ribbons[0].curves[0].resolution, 60.0f);
    EXPECT_TRUE(a.isActive);

    nuvFUZZ02& b = make<nuvFUZZ02>();
    EXPECT_EQ(b.ribbons[0].maxCurves, 30);
    EXPECT_EQ(b.ribbons[0].segmentsPerCurve, 90);
    b.kill();
    EXPECT_TRUE(b.ribbons.empty());
}

// FUZZ01's target: (ofRandom(w) - w/2, ofRandom(h) - h/2, ofRandom(1000)); each ribbon's first
// control point is the target plus three draws in [-spread, spread), spread 2 (par1/100 + 1.04) 40.
TEST_F(FuzzRibbons, Fuzz01TargetsAndSpreadFromPar1) {
    struct Case {
        int par1;
        float spread;
    };
    const Case cases[] = {{100, 163.2f}, {99, 83.2f}, {-99, 83.2f}, {-100, 3.2f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.par1);
        g.par1 = c.par1;
        g.par2 = -56; // one ribbon
        nuvFUZZ01& a = make<nuvFUZZ01>();
        ofSeedRandom(77);
        const float tx = ofRandom(1024.0f) - 512, ty = ofRandom(768.0f) - 384, tz = ofRandom(1000.0f);
        const float dx = ofRandom(-c.spread, c.spread), dy = ofRandom(-c.spread, c.spread),
                    dz = ofRandom(-c.spread, c.spread);
        ofSeedRandom(77);
        a.update();
        ASSERT_EQ(a.ribbonCount, 1);
        expectVec(a.ribbons[0].points.back(), ofVec3f(tx + dx, ty + dy, tz + dz), 1e-3f);
        EXPECT_TRUE(a.ribbons[1].curves.empty()); // ribbons past the count stay as they are
    }
}

// FUZZ02: speed in [5, 10) and the bundle position at init, a new position at the mod change of the
// first update, then a target in the plane z = 0 and a spread of speed x 200.
TEST_F(FuzzRibbons, Fuzz02SpeedPositionTargetAndSpread) {
    g.par2 = -100; // one ribbon
    ofSeedRandom(5);
    const float speed = ofRandom(5, 10);
    const int x0 = int(ofRandom(512)), y0 = int(ofRandom(384));
    const int x1 = int(ofRandom(512)), y1 = int(ofRandom(384));
    const float tx = ofRandom(1024) - 512, ty = ofRandom(768) - 384;
    const float s = speed * 200;
    const float dx = ofRandom(-s, s), dy = ofRandom(-s, s), dz = ofRandom(-s, s);
    ofSeedRandom(5);
    nuvFUZZ02& b = make<nuvFUZZ02>();
    EXPECT_FLOAT_EQ(b.speed, speed);
    EXPECT_EQ(b.posX, x0);
    EXPECT_EQ(b.posY, y0);
    b.update();
    EXPECT_EQ(b.posX, x1);
    EXPECT_EQ(b.posY, y1);
    expectVec(b.ribbons[0].points.back(), ofVec3f(tx + dx, ty + dy, dz), 1e-2f);
    b.update(); // the same mod: the bundle stays
    EXPECT_EQ(b.posX, x1);
}

TEST_F(FuzzRibbons, RibbonColoursFollowTheNextBandAndTheEnvelopesOnABreak) {
    struct Case {
        bool breaking;
        std::array<float, 3> eq, env;
        unsigned char rgb[3][3]; // ribbons 0, 1, 2
    };
    // Ribbon 0: colour 1 (red) by band 1; ribbon 1: colour 2 (green) by band 2; ribbon 2: colour 3
    // (blue) by band 0. Brightness eq x 300, then on a break envelope x 255. A silent band turns the
    // colour black first, so the break brightness gives a grey.
    const Case cases[] = {
        {false, {0.1f, 0.5f, 0.2f}, {0, 0, 0}, {{150, 0, 0}, {0, 60, 0}, {0, 0, 30}}},
        {false, {1.0f, 2.0f, 0.9f}, {0, 0, 0}, {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}}},
        {true, {0.1f, 0.5f, 0.2f}, {0.4f, 0.2f, 1.0f}, {{51, 0, 0}, {0, 255, 0}, {0, 0, 102}}},
        {true, {0.1f, 0.0f, 0.2f}, {0.4f, 0.2f, 1.0f}, {{51, 51, 51}, {0, 255, 0}, {0, 0, 102}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.breaking);
        g.breaker = c.breaking;
        g.eq = c.eq;
        g.beatEnvelope = c.env;
        g.par2 = 0;
        nuvFUZZ01& a = make<nuvFUZZ01>();
        nuvFUZZ02& b = make<nuvFUZZ02>();
        a.update();
        b.update();
        for (int i = 0; i < 3; ++i) {
            for (const Ribbon* r : {&a.ribbons[size_t(i)], &b.ribbons[size_t(i)]}) {
                EXPECT_EQ(r->color.r, c.rgb[i][0]) << "ribbon " << i;
                EXPECT_EQ(r->color.g, c.rgb[i][1]) << "ribbon " << i;
                EXPECT_EQ(r->color.b, c.rgb[i][2]) << "ribbon " << i;
                EXPECT_EQ(r->color.a, 255);
            }
        }
    }
}

TEST_F(FuzzRibbons, AngleStepsAndWraps) {
    nuvFUZZ02& b = make<nuvFUZZ02>();
    g.magnitude = 1.2f;
    g.par1 = 40;
    b.update(); // 1.2/6 + 40/80 = 0.7
    EXPECT_NEAR(b.angle, 0.7f, 1e-6f);
    g.magnitude = 0;
    g.par1 = -100; // -1.25: below 0 becomes 720
    b.update();
    EXPECT_EQ(b.angle, 720.0f);
    g.par1 = 80;
    b.update(); // 721 > 720 becomes 0
    EXPECT_EQ(b.angle, 0.0f);

    nuvFUZZ01& a = make<nuvFUZZ01>();
    g.magnitude = 1.2f;
    a.update();
    EXPECT_NEAR(a.angle, 0.1f, 1e-6f);
    a.angle = 719.95f;
    a.update();
    EXPECT_EQ(a.angle, 0.0f);
}

TEST_F(FuzzRibbons, EightTurnsOfEachPreset) {
    const float a = 30;
    g.magnitude = 0.5f;
    struct Case {
        int mod;
        std::function<void()> fuzz01, fuzz02; // after the preset's own placement
    };
    const Case cases[] = {
        {1, [] { ofRotateX(30); }, [] { ofRotateX(30); }},
        {2, [] { ofRotateY(-30); }, [] { ofRotateY(-30); }},
        {3,
         [] {
             ofRotateY(15);
             ofRotateX(-15);
         },
         [] {
             ofTranslate(0, 384, 0);
             ofRotateY(30);
             ofRotateX(-30);
         }},
        {4,
         [] {
             ofRotateY(-15);
             ofRotateX(15);
         },
         [] {
             ofTranslate(0, -384, 0);
             ofRotateY(-30);
             ofRotateX(30);
         }},
        {5,
         [] {
             ofTranslate(-256, 0, 0);
             ofRotateY(-15);
             ofRotateX(15);
         },
         [] {
             ofTranslate(-512, 0, 0);
             ofRotateY(-30);
             ofRotateX(30);
         }},
        {6,
         [] {
             ofTranslate(256, 0, 0);
             ofRotateY(15);
             ofRotateX(-15);
         },
         [] {
             ofTranslate(512, 0, 0);
             ofRotateY(30);
             ofRotateX(-30);
         }},
        {7,
         [] {
             ofTranslate(0, 0, -500);
             ofRotateX(15);
         },
         [] {
             ofTranslate(0, 0, -500);
             ofRotateX(30);
         }},
        {8,
         [] {
             ofTranslate(0, 0, -2000);
             ofRotateX(15);
         },
         [] {
             ofTranslate(0, 0, -3000);
             ofRotateZ(-30);
             ofRotateX(30);
         }},
        {0, [] {}, [] {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mod);
        g.presetMod = c.mod;
        nuvFUZZ01& f1 = make<nuvFUZZ01>();
        nuvFUZZ02& f2 = make<nuvFUZZ02>();
        for (int i = 0; i < 4; ++i) {
            f1.update();
            f2.update();
        }
        f1.angle = a;
        f2.angle = a;
        drawOnly(f1);
        ASSERT_FALSE(meshes().empty());
        EXPECT_TRUE(meshes()[0].depthTest); // left on for the output application to restore
        expectRibbonTransform(meshes()[0], f1.ribbons[0], matrixOf([&] {
                                  ofTranslate(512, 384, 0);
                                  c.fuzz01();
                              }));
        EXPECT_EQ(rec->getMatrixStackDepth(), 0u);
        rec->setDepthTest(false);
        drawOnly(f2);
        ASSERT_FALSE(meshes().empty());
        EXPECT_FALSE(meshes()[0].depthTest);
        const int x = f2.posX, y = f2.posY;
        expectRibbonTransform(meshes()[0], f2.ribbons[0], matrixOf([&] {
                                  ofTranslate(float(x), float(y), 0);
                                  c.fuzz02();
                              }));
        EXPECT_EQ(ofGetBackground(), ofColor(0x33, 0x66, 0x99));
    }
}
