// The model tunnels through the recording renderer: the per-frame step over par1 and a kick, the
// near and far wraps, re-activation, the axis members' start height and size, the break's scaling
// of packed colours, the "explode" roll, tilt and fan, the ring cage's scale and re-layout, a mod
// outside 1..8, and a missing model.
#include "tunnelPresetFixture.h"

#include "modelTunnel.h"

#include <algorithm>
#include <cmath>
#include <functional>

using namespace tunneltest;
using tunnels::modelTunnel;

namespace {

using ModelTunnels = TunnelPresetTest;

std::vector<std::vector<ofVec3f>> meshVertices(const ofRecordingRenderer& rec) {
    std::vector<std::vector<ofVec3f>> out;
    for (const ofDrawCommand& c : rec.getCommands(ofDrawKind::Mesh))
        out.push_back(c.vertices);
    return out;
}

int hexOf(const ofDrawCommand& c) {
    return (int(c.color.r) << 16) | (int(c.color.g) << 8) | int(c.color.b);
}

void expectClose(const ofVec3f& got, const ofVec3f& want, float tolerance) {
    EXPECT_NEAR(got.x, want.x, tolerance);
    EXPECT_NEAR(got.y, want.y, tolerance);
    EXPECT_NEAR(got.z, want.z, tolerance);
}

} // namespace

// Steps worked out by hand for par1 = -100, -99, 0, 99, 100, without and with a fresh kick (banger
// 100); an integer division anywhere changes at least one of them by 0.01 or more. Element 0 starts
// at 0, so a forward step sends it past the camera to the member's restart depth; the tilt turns by
// a constant, or by a factor of the step (times the element's angle1 for the crosses).
TEST_F(ModelTunnels, StepPerFrameOverParOneAndKick) {
    struct Row {
        const char* id;
        std::function<modelTunnel&()> make;
        int element;
        float start;
        double step[5][2];
        struct {
            float restart;
            double tiltPerFrame, tiltPerStep;
            bool timesAngle1;
        } then;
    };
    const Row rows[] = {
        {"3DT04",
         [this]() -> modelTunnel& { return make<nuv3DM12>(); },
         29,
         -580,
         {{0.08, 0.48}, {0.88, 1.28}, {0.88, 1.28}, {0.88, 1.28}, {1.68, 2.08}},
         {600, 0, 0, false}},
        {"3DT03",
         [this]() -> modelTunnel& { return make<nuv3DM11>(); },
         29,
         -580,
         {{0.1, 1.1}, {1.1, 2.1}, {1.1, 2.1}, {1.1, 2.1}, {2.1, 3.1}},
         {600, 0, 0, false}},
        {"3DT02",
         [this]() -> modelTunnel& { return make<nuv3DM03>(); },
         29,
         -580,
         {{0.1, 1.1}, {1.1, 2.1}, {1.1, 2.1}, {1.1, 2.1}, {2.1, 3.1}},
         {600, 0, 0, false}},
        {"3DT01",
         [this]() -> modelTunnel& { return make<nuv3DM01>(); },
         59,
         -1180,
         {{0.1, 0.1}, {1.1, 1.1}, {1.1, 1.1}, {1.1, 1.1}, {2.1, 2.1}},
         {1200, 0, 0, false}},
        {"3DP01",
         [this]() -> modelTunnel& { return make<nuv3DM02>(); },
         79,
         -1264,
         {{-3.65, 6.35}, {-3.61, 6.39}, {0.35, 10.35}, {4.31, 14.31}, {4.35, 14.35}},
         {1280, 0, 0.1, false}},
        {"3DP02",
         [this]() -> modelTunnel& { return make<nuv3DM04>(); },
         39,
         -1170,
         {{-4.5, -23.5}, {-4.45, -23.25}, {0.5, 1.5}, {5.45, 26.25}, {5.5, 26.5}},
         {1200, 0, 0.1, false}},
        {"3DP05",
         [this]() -> modelTunnel& { return make<nuv3DM09>(); },
         29,
         -5800,
         {{-46, -36}, {-45.5, -35.5}, {4, 14}, {53.5, 63.5}, {54, 64}},
         {6000, 0, 0.002, true}},
        {"3DP06",
         [this]() -> modelTunnel& { return make<nuv3DM10>(); },
         79,
         -1580,
         {{-8.8, 16.2}, {-8.7, 16.3}, {1.2, 26.2}, {11.1, 36.1}, {11.2, 36.2}},
         {1600, 0, 0, false}},
        {"3DP07",
         [this]() -> modelTunnel& { return make<nuv3DM05>(); },
         15,
         -450,
         {{-15, -15}, {-14.8, -14.8}, {5, 5}, {24.8, 24.8}, {25, 25}},
         {480, 0.5, 0, false}},
    };
    const int pars[5] = {-100, -99, 0, 99, 100};
    for (const Row& row : rows) {
        modelTunnel& p = row.make();
        for (int i = 0; i < 5; ++i) {
            for (int kick = 0; kick < 2; ++kick) {
                SCOPED_TRACE(std::string(row.id) + " par1 " + std::to_string(pars[i]) + " kick " +
                             std::to_string(kick));
                p.init();
                const size_t e = size_t(row.element);
                ASSERT_EQ(p.posZ[e], row.start);
                ASSERT_EQ(p.posZ[0], 0.0f);
                const float tilt = p.tilt[e];
                g.par1 = pars[i];
                g.banger = kick * 100;
                p.update();
                const double step = row.step[i][kick];
                EXPECT_NEAR(p.posZ[e], row.start + step, 1e-4);
                if (step > 0) { EXPECT_EQ(p.posZ[0], -row.then.restart); }
                const double turn = row.then.tiltPerFrame +
                                    row.then.tiltPerStep * step * (row.then.timesAngle1 ? p.angle1[e] : 1.0);
                EXPECT_NEAR(p.tilt[e], tilt + turn, 1e-4);
            }
        }
    }
}

TEST_F(ModelTunnels, NearWrapDropsTheOvershootAndExactZeroStays) {
    auto& ring = make<nuv3DM12>();
    ring.update();
    EXPECT_EQ(ring.posZ[0], -600.0f); // 0 + 0.88 is past the camera
    EXPECT_NEAR(ring.posZ[1], -19.12f, 1e-5);

    auto& hexa = make<nuv3DM11>();
    hexa.posZ[1] = -1.1f;
    hexa.update();
    EXPECT_EQ(hexa.posZ[1], 0.0f);
    hexa.update();
    EXPECT_EQ(hexa.posZ[1], -600.0f);

    // 4 units a frame: element 1 reaches exactly 0 in frame 50, stays there, and wraps in frame 51.
    auto& cross = make<nuv3DM09>();
    for (int f = 0; f < 50; ++f)
        cross.update();
    EXPECT_EQ(cross.posZ[1], 0.0f);
    cross.update();
    EXPECT_EQ(cross.posZ[1], -6000.0f);
}

TEST_F(ModelTunnels, NegativeStepWrapsAtTheFarEndOnlyWhereThereIsOne) {
    g.par1 = -100;
    auto& crosses = make<nuv3DM10>(); // -8.8 a frame: -1580, -1588.8, -1597.6, then past -1600
    crosses.update();
    crosses.update();
    EXPECT_NEAR(crosses.posZ[79], -1597.6f, 1e-3);
    crosses.update();
    EXPECT_EQ(crosses.posZ[79], 0.0f);

    auto& cubes = make<nuv3DM02>(); // no far wrap: recedes without limit
    for (int f = 0; f < 100; ++f)
        cubes.update();
    EXPECT_NEAR(cubes.posZ[79], -1264 - 365.0f, 0.01);
}

TEST_F(ModelTunnels, ReactivationRestartsTheTunnelWithoutReadingTheModelAgain) {
    auto& p = make<nuv3DM12>();
    const model3DS* model = p.loader.getModel();
    ASSERT_NE(model, nullptr);
    ASSERT_TRUE(model->isLoaded());
    const std::vector<float> angles = p.angle1;
    for (int f = 0; f < 7; ++f)
        p.update();
    p.init();
    EXPECT_EQ(p.loader.getModel(), model);
    for (int e = 0; e < 30; ++e)
        EXPECT_EQ(p.posZ[size_t(e)], -20.0f * e) << e;
    EXPECT_NE(p.angle1, angles);
}

// The axis tunnels start every element on the z axis at its member's height and size, 20 apart in
// depth, and draw each at that size (par2 0 leaves it as it is).
TEST_F(ModelTunnels, AxisTunnelsStartOnTheAxisAtTheirSize) {
    struct Row {
        const char* id;
        std::function<modelTunnel&()> make;
        size_t count;
        float y, size;
    };
    const Row rows[] = {
        {"3DT04", [this]() -> modelTunnel& { return make<nuv3DM12>(); }, 30, 0, 60},
        {"3DT03", [this]() -> modelTunnel& { return make<nuv3DM11>(); }, 30, 0, 60},
        {"3DT02", [this]() -> modelTunnel& { return make<nuv3DM03>(); }, 30, 0, 30},
        {"3DT01", [this]() -> modelTunnel& { return make<nuv3DM01>(); }, 60, -10, 20},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.id);
        modelTunnel& p = r.make();
        ASSERT_EQ(p.size.size(), r.count);
        for (size_t e = 0; e < r.count; ++e) {
            EXPECT_EQ(p.posX[e], 0.0f) << e;
            EXPECT_EQ(p.posY[e], r.y) << e;
            EXPECT_EQ(p.posZ[e], -20.0f * float(e)) << e;
            EXPECT_EQ(p.size[e], r.size) << e;
        }
        drawOnly(p);
        EXPECT_EQ(p.loader.scale, ofPoint(r.size, r.size, r.size));
        EXPECT_EQ(p.loader.pos, ofPoint(0, r.y, -20.0f * float(r.count - 1)));
    }
}

// Packed colours scaled whole by the envelopes: 0xFFCA00 x 0.5 = 0x7FE500, 0xA300D9 x 0.5 =
// 0x51806C (red's low bit falls into green), x 1 unchanged, x 0 black.
TEST_F(ModelTunnels, BreakScalesThePackedColourByTheMatchingEnvelope) {
    struct Case {
        bool breaker;
        std::array<float, 3> envelope; // kick, snare, hi-hat
        int colours[3];                // elements 0, 1, 2: colour 2, colour 3, colour 1
    };
    const Case cases[] = {
        {false, {0, 0, 0}, {0xFFCA00, 0xA300D9, 0xFFFFFF}},
        {true, {0, 0.5f, 1}, {0x7FE500, 0xA300D9, 0x000000}},
        {true, {1, 1, 0.5f}, {0xFFCA00, 0x51806C, 0xFFFFFF}},
    };
    auto& p = make<nuv3DM12>();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.breaker);
        g.breaker = c.breaker;
        g.beatEnvelope = c.envelope;
        frame(p);
        const auto meshes = shapes(ofDrawKind::Mesh);
        ASSERT_EQ(meshes.size(), 30u);
        for (int e = 0; e < 3; ++e) {
            EXPECT_EQ(p.color[size_t(e)], c.colours[e]) << e;
            EXPECT_EQ(hexOf(meshes[size_t(e)]), c.colours[e]) << e; // the override reaches the draw
            EXPECT_EQ(p.color[size_t(e + 3)], c.colours[e]) << e + 3;
        }
    }
}

// At mod 8 the hexagon tunnel has no base turn, so par2 alone turns the frames: a positive value
// rolls element e about z by angle1/2 at par2 = 50, a negative one tilts it about its own diagonal
// (1, 1, 0) by tilt/2 backwards. The triangle tunnel rolls about x instead.
TEST_F(ModelTunnels, ParTwoSignChoosesRollOrTilt) {
    struct Case {
        const char* id;
        std::function<modelTunnel&()> make;
        int par2;
        int what; // 0 roll about z, 1 roll about x, 2 tilt
    };
    const Case cases[] = {
        {"3DT03", [this]() -> modelTunnel& { return make<nuv3DM11>(); }, 50, 0},
        {"3DT03", [this]() -> modelTunnel& { return make<nuv3DM11>(); }, -50, 2},
        {"3DT01", [this]() -> modelTunnel& { return make<nuv3DM01>(); }, 50, 1},
    };
    g.presetMod = 8;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.id) + " par2 " + std::to_string(c.par2));
        modelTunnel& p = c.make();
        p.update();
        g.par2 = 0;
        drawOnly(p);
        const auto flat = meshVertices(*rec);
        g.par2 = c.par2;
        drawOnly(p);
        const auto turned = meshVertices(*rec);
        ASSERT_EQ(flat.size(), p.posZ.size());
        ASSERT_EQ(turned.size(), flat.size());
        for (size_t e = 0; e < flat.size(); ++e) {
            const ofVec3f centre(p.posX[e], p.posY[e], p.posZ[e]);
            for (size_t k = 0; k < flat[e].size(); k += 7) {
                ofVec3f want;
                if (c.what == 0) want = flat[e][k].getRotated(p.angle1[e] / 2, ofVec3f(0, 0, 1));
                if (c.what == 1) want = flat[e][k].getRotated(p.angle1[e] / 2, ofVec3f(1, 0, 0));
                if (c.what == 2)
                    want = (flat[e][k] - centre).getRotated(-p.tilt[e] / 2, ofVec3f(1, 1, 0)) + centre;
                expectClose(turned[e][k], want, 0.02f);
            }
        }
    }
}

// The scattered fan: at mod 1 and t = 0 the base turn is z/10 about z alone; par2 = 40 adds
// angle1/10 about x and angle2/20 about y inside it.
TEST_F(ModelTunnels, ScatteredFieldFansOutWithParTwo) {
    auto& p = make<nuv3DM10>();
    p.update();
    drawOnly(p);
    const auto flat = meshVertices(*rec);
    g.par2 = 40;
    drawOnly(p);
    const auto fanned = meshVertices(*rec);
    ASSERT_EQ(flat.size(), 160u); // two meshes a cross
    for (size_t m = 0; m < flat.size(); ++m) {
        const size_t e = m / 2;
        const float z = p.posZ[e] / 10;
        for (size_t k = 0; k < flat[m].size(); k += 5) {
            const ofVec3f local = flat[m][k].getRotated(-z, ofVec3f(0, 0, 1));
            const ofVec3f want = local.getRotated(p.angle2[e] / 20, ofVec3f(0, 1, 0))
                                     .getRotated(p.angle1[e] / 10, ofVec3f(1, 0, 0))
                                     .getRotated(z, ofVec3f(0, 0, 1));
            expectClose(fanned[m][k], want, 0.05f);
        }
    }
}

TEST_F(ModelTunnels, ModOutsideOneToEightDrawsLikeEight) {
    struct Case {
        const char* id;
        std::function<modelTunnel&()> make;
    };
    const Case cases[] = {
        {"3DT04", [this]() -> modelTunnel& { return make<nuv3DM12>(); }},
        {"3DP02", [this]() -> modelTunnel& { return make<nuv3DM04>(); }},
        {"3DP07", [this]() -> modelTunnel& { return make<nuv3DM05>(); }},
    };
    g.eq = {1, 1, 1};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        modelTunnel& p = c.make();
        g.presetMod = 8;
        p.update();
        now = 3.0;
        p.lastMod = 8;
        drawOnly(p);
        const auto eight = meshVertices(*rec);
        for (int mod : {0, 12, -3}) {
            p.lastMod = mod;
            drawOnly(p);
            EXPECT_EQ(meshVertices(*rec), eight) << mod;
        }
        now = 0.0;
    }
}

// "scale" runs the cage from 0.1 to 2.1 times its band size, truncated: element 15 follows the
// middle band, 30 x 2 = 60, so 6, 66 and 126 at par2 = -100, 0, 100; silence draws at scale 0.
TEST_F(ModelTunnels, RingCageScaleFollowsTheBandsAndParTwo) {
    auto& p = make<nuv3DM05>();
    g.eq = {1, 2, 0.5f};
    p.update();
    EXPECT_EQ(p.size[15], 60.0f);
    EXPECT_EQ(p.size[14], 100.0f); // low band, 100 x 1
    EXPECT_EQ(p.size[13], 15.0f);  // high band, 30 x 0.5
    const std::pair<int, float> cases[] = {{-100, 6}, {0, 66}, {100, 126}};
    for (const auto& c : cases) {
        g.par2 = c.first;
        drawOnly(p);
        EXPECT_EQ(p.loader.scale.x, c.second) << c.first;
    }
    g.eq = {0, 0, 0};
    p.update();
    drawOnly(p);
    EXPECT_EQ(p.loader.scale.x, 0.0f);
}

TEST_F(ModelTunnels, RingCageScattersAnewAtEveryModChange) {
    auto& p = make<nuv3DM05>();
    for (int f = 0; f < 4; ++f)
        p.update();
    EXPECT_EQ(p.posZ[2], -60.0f + 20);
    const std::vector<float> xs = p.posX;
    g.presetMod = 3;
    p.update();
    // Laid out from 0 and moved by 5 in the same update, which sends element 0 past the camera.
    EXPECT_EQ(p.posZ[0], -480.0f);
    for (int e = 1; e < 16; ++e)
        EXPECT_EQ(p.posZ[size_t(e)], -30.0f * e + 5) << e;
    EXPECT_NE(p.posX, xs);
    for (float x : p.posX) {
        EXPECT_GE(x, -600);
        EXPECT_LT(x, 600);
    }
}

TEST_F(ModelTunnels, MissingModelDrawsNothingAndThePresetRunsOn) {
    g.basePath = "/nonexistent/";
    auto& p = make<nuv3DM09>();
    ASSERT_NE(p.loader.getModel(), nullptr);
    EXPECT_FALSE(p.loader.getModel()->isLoaded());
    for (int f = 0; f < 3; ++f)
        frame(p);
    EXPECT_EQ(rec->count(ofDrawKind::Mesh), 0u);
    EXPECT_EQ(p.posZ[1], -200.0f + 12);
}

// A resize while current re-allocates the chain at the window's new size (one pixel for a window
// of none) and switches light 0 on again.
TEST_F(ModelTunnels, ResizeFitsTheChainToTheWindowAndRelightsLightZero) {
    auto& p = make<nuv3DM03>();
    EXPECT_EQ(p.post.getWidth(), 1024);
    EXPECT_EQ(p.post.getHeight(), 768);
    const std::pair<int, int> sizes[] = {{640, 360}, {0, 0}};
    for (const auto& s : sizes) {
        window.width = s.first;
        window.height = s.second;
        rec->clearCommands();
        testing::internal::CaptureStdout();
        p.resize();
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "resize 3DM03\n");
        EXPECT_EQ(p.post.getWidth(), std::max(1, s.first));
        EXPECT_EQ(p.post.getHeight(), std::max(1, s.second));
        EXPECT_EQ(lastLight0(*rec), 1);
    }
}
