// The sphere and triangle tunnels through the recording renderer: the step over par1 and a kick, the
// triangles' turn, the sideways spread and the wrap to a new place, the break freezing sphere radii
// or fading shapes with the envelopes, and the fade of the echo canvas towards colour 4.
#include "tunnelPresetFixture.h"

#include "sphereTunnels.h"

#include <algorithm>
#include <functional>

using namespace tunneltest;

namespace {

using SphereTunnels = TunnelPresetTest;

// The radius of a recorded sphere: the largest distance of a vertex from their mean.
float radiusOf(const ofDrawCommand& c) {
    ofVec3f mean;
    for (const ofVec3f& v : c.vertices)
        mean += v;
    mean /= float(c.vertices.size());
    float r = 0;
    for (const ofVec3f& v : c.vertices)
        r = std::max(r, (v - mean).length());
    return r;
}

} // namespace

TEST_F(SphereTunnels, StepPerFrameOverParOneAndKick) {
    struct Row {
        const char* id;
        std::function<Preset&()> make;
        std::function<std::vector<float>&(Preset&)> posZ;
        size_t element;
        float start;
        double step[5][2];
        float restart; // where element 0, starting at 0, lands after a forward step
    };
    auto z06 = [](Preset& p) -> std::vector<float>& { return static_cast<nuv3DM06&>(p).posZ; };
    auto zSpread = [](Preset& p) -> std::vector<float>& { return static_cast<spreadingTunnel&>(p).posZ; };
    const Row rows[] = {
        {"3DP03",
         [this]() -> Preset& { return make<nuv3DM06>(); },
         z06,
         79,
         -948,
         {{-3.65, 6.35}, {-3.61, 6.39}, {0.35, 10.35}, {4.31, 14.31}, {4.35, 14.35}},
         -960},
        {"3DP04",
         [this]() -> Preset& { return make<nuv3DM07>(); },
         zSpread,
         59,
         -2360,
         {{1, 34.333333}, {1.1, 34.433333}, {11, 44.333333}, {20.9, 54.233333}, {21, 54.333333}},
         -2400},
        {"3DP08",
         [this]() -> Preset& { return make<nuv3DM08>(); },
         zSpread,
         39,
         -3120,
         {{0.1, 1.766667}, {0.11, 1.776667}, {1.1, 2.766667}, {2.09, 3.756667}, {2.1, 3.766667}},
         -3200},
    };
    const int pars[5] = {-100, -99, 0, 99, 100};
    for (const Row& row : rows) {
        Preset& p = row.make();
        for (int i = 0; i < 5; ++i) {
            for (int kick = 0; kick < 2; ++kick) {
                SCOPED_TRACE(std::string(row.id) + " par1 " + std::to_string(pars[i]) + " kick " +
                             std::to_string(kick));
                p.init();
                ASSERT_EQ(row.posZ(p)[row.element], row.start);
                ASSERT_EQ(row.posZ(p)[0], 0.0f);
                g.par1 = pars[i];
                g.banger = kick * 100;
                p.update();
                EXPECT_NEAR(row.posZ(p)[row.element], row.start + row.step[i][kick], 2e-3);
                if (row.step[i][kick] > 0) { EXPECT_EQ(row.posZ(p)[0], row.restart); }
            }
        }
    }
}

TEST_F(SphereTunnels, TrianglesTurnByTwoFifthsOfTheStep) {
    auto& p = make<nuv3DM08>();
    const float before = p.angle1[3];
    g.par1 = 100; // step 2.1
    p.update();
    EXPECT_NEAR(p.angle1[3], before + 0.84f, 1e-4);
}

// Past -800 the spread multiplies x by (z + 800) / 1000 + 1 and y by half that excess, with the new z;
// past 0 the element goes back to -2400 at a new, unspread place.
TEST_F(SphereTunnels, SpreadAcceleratesSidewaysAndTheWrapPlacesAnew) {
    auto& p = make<nuv3DM07>(); // 11 a frame
    p.posZ[1] = -811;
    p.posX[1] = 100;
    p.posY[1] = 100;
    p.posZ[2] = -711;
    p.posX[2] = 100;
    p.posY[2] = 100;
    p.posZ[3] = -5;
    p.posX[3] = 5000;
    p.posY[3] = -5000;
    p.update();
    EXPECT_EQ(p.posZ[1], -800.0f);
    EXPECT_EQ(p.posX[1], 100.0f);
    EXPECT_EQ(p.posZ[2], -700.0f);
    EXPECT_NEAR(p.posX[2], 110.0f, 1e-4);
    EXPECT_NEAR(p.posY[2], 105.0f, 1e-4);
    EXPECT_EQ(p.posZ[3], -2400.0f);
    EXPECT_GE(p.posX[3], -600);
    EXPECT_LT(p.posX[3], 600);
    EXPECT_GE(p.posY[3], -600);
    EXPECT_LT(p.posY[3], 600);

    auto& near = make<nuv3DM06>(); // no spread; past 0 back to -960 at the same place
    near.posZ[0] = -0.2f;
    const float x = near.posX[0];
    near.update();
    EXPECT_EQ(near.posZ[0], -960.0f);
    EXPECT_EQ(near.posX[0], x);
}

// The narrow field's radii follow the bands (drive 1.4 x the middle band for element 0); the break
// freezes them at the base radius, and its colours stay the plain cycle.
TEST_F(SphereTunnels, BreakFreezesSphereRadiiAtTheirBase) {
    auto& p = make<nuv3DM06>();
    g.eq = {1, 2, 3};
    g.beatEnvelope = {0, 0, 0};
    for (bool breaking : {false, true}) {
        SCOPED_TRACE(breaking);
        g.breaker = breaking;
        frame(p);
        const auto spheres = shapes(ofDrawKind::Mesh);
        ASSERT_EQ(spheres.size(), 80u);
        EXPECT_NEAR(p.drive[0], 2.8f, 1e-6);
        EXPECT_NEAR(p.drive[1], 4.2f, 1e-6);
        EXPECT_NEAR(p.drive[2], 0.8f, 1e-6);
        for (size_t e = 0; e < 3; ++e)
            EXPECT_NEAR(radiusOf(spheres[e]), breaking ? p.size[e] : p.size[e] * p.drive[e], 0.01f) << e;
        EXPECT_EQ(p.color[0], 0xFFCA00);
    }
}

TEST_F(SphereTunnels, BreakWithSilentEnvelopesDrawsShapesTransparent) {
    g.allocateEchoFbo(1024, 768);
    g.breaker = true;
    g.beatEnvelope = {0, 0.5f, 0};
    auto& spheres = make<nuv3DM07>();
    frame(spheres);
    const auto drawn = shapes(ofDrawKind::Mesh);
    ASSERT_EQ(drawn.size(), 60u);
    EXPECT_EQ(drawn[0].color.a, 100); // snare at 0.5: 200 x 0.5
    EXPECT_EQ(drawn[1].color.a, 0);
    EXPECT_EQ(drawn[2].color.a, 0);

    auto& triangles = make<nuv3DM08>();
    frame(triangles);
    const auto tris = shapes(ofDrawKind::Circle);
    ASSERT_EQ(tris.size(), 40u);
    EXPECT_EQ(tris[0].color.a, 127); // 255 x 0.5, truncated
    EXPECT_EQ(tris[1].color.a, 0);
    EXPECT_EQ(tris[0].circleResolution, 3);
}

TEST_F(SphereTunnels, EchoTrianglesFadeTheCanvasTowardsColourFour) {
    g.allocateEchoFbo(1024, 768);
    g.color4 = 0x102030;
    auto& p = make<nuv3DM08>();
    frame(p);
    const auto rects = shapes(ofDrawKind::Rectangle);
    ASSERT_FALSE(rects.empty());
    const ofDrawCommand& fade = rects.front();
    EXPECT_EQ(fade.args[0], 0);
    EXPECT_EQ(fade.args[1], 0);
    EXPECT_EQ(fade.args[3], 1024);
    EXPECT_EQ(fade.args[4], 768);
    EXPECT_EQ(fade.color.r, 0x10);
    EXPECT_EQ(fade.color.g, 0x20);
    EXPECT_EQ(fade.color.b, 0x30);
    EXPECT_EQ(fade.color.a, 8);
}
