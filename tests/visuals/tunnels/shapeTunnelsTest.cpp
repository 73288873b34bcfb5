// The shape tunnels through the recording renderer: the depth members' travel per frame and their
// wrap at the far end, the drives, radii and colours their circles are drawn with, the orbiting
// members' counts, fog and speeds over par1, their lines and rectangles, and the break's colours.
#include "tunnelPresetFixture.h"

#include "shapeTunnels.h"

#include "of3dPrimitives.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <functional>

using namespace tunneltest;

namespace {

using ShapeTunnels = TunnelPresetTest;

} // namespace

TEST_F(ShapeTunnels, DepthMembersTravelByTheirStepAndWrapPastTheCamera) {
    struct row {
        int member; // 1..4
        int par1, banger;
        float after1, after0;
    };
    // Element 1 starts at -200 (12 elements) or -100 (24); element 0 at 0, past which it goes to -2400.
    const row rows[] = {
        {1, 0, 0, -197, -2400},          // 3 a frame
        {1, -100, 0, -201, -1},          // -4 + 3: the tunnel recedes
        {1, 50, 100, -185, -2400},       // 2 + 3 + 10
        {2, -99, 0, -100.96f, -0.96f},   // -3.96 + 3
        {2, 100, 100, -83, -2400},       // 4 + 3 + 10
        {3, 0, 100, -56.666664f, -2400}, // 10 + 33.33
        {3, -100, 0, -110, -10},         // -20 + 10
        {4, -100, 30, -200, 0},          // -20 + 10 + 10 = 0: an exact 0 stays
        {4, 100, 0, -170, -2400},        // 20 + 10
    };
    for (const row& r : rows) {
        SCOPED_TRACE(testing::Message()
                     << "3DF0" << r.member << " par1 " << r.par1 << " banger " << r.banger);
        g.par1 = r.par1;
        g.banger = r.banger;
        tunnels::shapeTunnel* p = nullptr;
        if (r.member == 1) p = &make<nuv3DF01>();
        if (r.member == 2) p = &make<nuv3DF02>();
        if (r.member == 3) p = &make<nuv3DF03>();
        if (r.member == 4) p = &make<nuv3DF04>();
        p->update();
        EXPECT_FLOAT_EQ(p->posZ[1], r.after1);
        EXPECT_FLOAT_EQ(p->posZ[0], r.after0);
    }
}

TEST_F(ShapeTunnels, ElementOneReachesTheCameraInFrameSixtySeven) {
    testing::internal::CaptureStdout();
    nuv3DF01& p = make<nuv3DF01>();
    for (int f = 0; f < 66; ++f)
        p.update();
    EXPECT_FLOAT_EQ(p.posZ[1], -2); // -200 + 66 * 3
    p.update();
    EXPECT_FLOAT_EQ(p.posZ[1], -2400);
    EXPECT_FLOAT_EQ(p.posZ[11], -2200 + 67 * 3);
    testing::internal::GetCapturedStdout();
}

TEST_F(ShapeTunnels, ActivationStartsAFreshTunnel) {
    testing::internal::CaptureStdout();
    nuv3DF02& p = make<nuv3DF02>();
    const float firstSize = p.size[5];
    for (int f = 0; f < 10; ++f)
        p.update();
    p.kill();
    p.init();
    for (int e = 0; e < 24; ++e)
        EXPECT_EQ(p.posZ[size_t(e)], -100.0f * e);
    EXPECT_NE(p.size[5], firstSize);
    for (float s : p.size) {
        EXPECT_GE(s, 0);
        EXPECT_LT(s, 900);
    }
    testing::internal::GetCapturedStdout();
}

TEST_F(ShapeTunnels, CirclesTakeTheCycleColoursAndTheirDrivenRadii) {
    testing::internal::CaptureStdout();
    g.eq = {1.0f, 0.5f, 0.25f};
    struct row {
        int member; // 3, 4 or 5
        bool breaking;
        float factor[3]; // radius over size for e mod 3 = 0, 1, 2
    };
    const row rows[] = {
        // 3DF03: size * drive, drives 0.6 * 0.5 + 0.8, 1.1 * 0.25, 0.4 * 1 + 2.
        {3, false, {1.1f, 0.275f, 2.4f}},
        // 3DF04: size + 0.2 * drive * size, drives 1.1 * 0.5, 1.1 * 0.25, 1 + 0.8.
        {4, false, {1.11f, 1.055f, 1.36f}},
        // 3DF05: the same rule, drives 1.4 * 0.5, 1.4 * 0.25, 2.4 * 1.
        {5, false, {1.14f, 1.07f, 1.48f}},
        {3, true, {1, 1, 1}},
        {4, true, {1, 1, 1}},
        {5, true, {1, 1, 1}},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(testing::Message() << "3DF0" << r.member << " break " << r.breaking);
        g.breaker = r.breaking;
        g.par1 = -100; // a negative step keeps every depth element in front of the camera's far end
        tunnels::shapeTunnel* p = nullptr;
        if (r.member == 3) p = &make<nuv3DF03>();
        if (r.member == 4) p = &make<nuv3DF04>();
        if (r.member == 5) p = &make<nuv3DF05>();
        frame(*p);
        const std::vector<ofDrawCommand> circles = shapes(ofDrawKind::Circle);
        ASSERT_EQ(circles.size(), r.member == 4 ? 12u : 24u);
        const int colours[3][3] = {{255, 202, 0}, {163, 0, 217}, {255, 255, 255}};
        const int resolution[] = {128, 3, 3};
        const float width[] = {6, 4, 10};
        for (size_t e = 0; e < circles.size(); ++e) {
            const ofDrawCommand& c = circles[e];
            EXPECT_FLOAT_EQ(c.args[3], p->size[e] * r.factor[e % 3]) << e;
            EXPECT_FLOAT_EQ(c.args[2], p->posZ[e]);
            EXPECT_EQ(c.color.r, colours[e % 3][0]);
            EXPECT_EQ(c.color.g, colours[e % 3][1]);
            EXPECT_EQ(c.color.b, colours[e % 3][2]);
            EXPECT_FALSE(c.fill);
            EXPECT_EQ(c.circleResolution, resolution[r.member - 3]);
            EXPECT_EQ(c.lineWidth, width[r.member - 3]);
        }
    }
    testing::internal::GetCapturedStdout();
}

TEST_F(ShapeTunnels, OrbitingCountsSpeedsAndFogFollowPar1AndTheKick) {
    testing::internal::CaptureStdout();
    struct row {
        int member; // 5..8
        int par1, banger;
        int drawn;
        float speed;
        float fogStart, fogEnd; // 0, 0: no fog set
    };
    const row rows[] = {
        {5, -8, 0, 24, 0, 720, 2400}, // speed 0: unrotated
        {5, 40, 100, 24, 1.22f, 720, 2400},
        {6, -100, 0, 3, 0.4f, 112.5f, 375},
        {6, -99, 100, 4, 0.9f, 150, 500}, // -99 / 2 truncates to -49
        {6, 100, 0, 103, 0.4f, 3862.5f, 12875},
        {6, 1000, 0, 125, 0.4f, 4687.5f, 15625}, // clamped to the arrays
        {6, -1000, 0, 0, 0.4f, 0, 0},            // nothing to draw, no fog
        {7, -100, 100, 7, 0.25f, 262.5f, 875},
        {7, 100, 0, 57, 0.2f, 2137.5f, 7125},
        {8, -100, 100, 3, 0.22f, 112.5f, 375},
        {8, INT_MAX, 0, 125, 0.2f, 4687.5f, 15625},
        {8, INT_MIN, 0, 0, 0.2f, 0, 0},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(testing::Message()
                     << "3DF0" << r.member << " par1 " << r.par1 << " banger " << r.banger);
        g.par1 = r.par1;
        g.banger = r.banger;
        tunnels::shapeTunnel* p = nullptr;
        ofDrawKind kind = ofDrawKind::Rectangle;
        if (r.member == 5) p = &make<nuv3DF05>(), kind = ofDrawKind::Circle;
        if (r.member == 6) p = &make<nuv3DF06>(), kind = ofDrawKind::Line;
        if (r.member == 7) p = &make<nuv3DF07>();
        if (r.member == 8) p = &make<nuv3DF08>();
        frame(*p);
        EXPECT_EQ(p->count, r.drawn);
        EXPECT_EQ(shapes(kind).size(), size_t(r.drawn));
        EXPECT_FLOAT_EQ(p->speed, r.speed);
        const ofDrawCommand* fog = nullptr;
        for (const ofDrawCommand& c : rec->getCommands())
            if (c.kind == ofDrawKind::State && c.state == "fogParams") fog = &c;
        if (r.fogEnd == 0) {
            EXPECT_EQ(fog, nullptr);
        } else {
            ASSERT_NE(fog, nullptr);
            EXPECT_FLOAT_EQ(fog->args[2], r.fogStart);
            EXPECT_FLOAT_EQ(fog->args[3], r.fogEnd);
        }
    }
    testing::internal::GetCapturedStdout();
}

TEST_F(ShapeTunnels, LinesCrossTheSceneAndTheBreakMirrorsThemAndScalesTheColours) {
    testing::internal::CaptureStdout();
    g.eq = {1.0f, 0.5f, 0.25f};
    g.beatEnvelope = {0.5f, 0.5f, 1.0f};
    g.par1 = -100; // three lines
    nuv3DF06& p = make<nuv3DF06>();
    const float k[3] = {2.4f * 1.0f, 1.4f * 0.5f, 1.4f * 0.25f}; // band e mod 3, in order
    for (bool breaking : {false, true}) {
        SCOPED_TRACE(breaking ? "break" : "no break");
        g.breaker = breaking;
        frame(p);
        const std::vector<ofDrawCommand> lines = shapes(ofDrawKind::Line);
        ASSERT_EQ(lines.size(), 3u);
        // Colour 2, colour 3 and colour 1; during the break times envelopes 1, 2 and 0 as one integer:
        // 0xFFCA00 * 0.5 = 0x7FE500, 0xA300D9 * 1, 0xFFFFFF * 0.5 = 0x7FFFFF.
        const int plain[3][3] = {{255, 202, 0}, {163, 0, 217}, {255, 255, 255}};
        const int scaled[3][3] = {{127, 229, 0}, {163, 0, 217}, {127, 255, 255}};
        for (size_t e = 0; e < 3; ++e) {
            const float x = p.posX[e], y = p.posY[e], z = p.posZ[e];
            EXPECT_FLOAT_EQ(p.drive[e], k[e] * p.size[e]);
            const float s = p.drive[e];
            const std::vector<float> ends = breaking ? std::vector<float>{x, y, z, -x - s, -y - s, -z - s}
                                                     : std::vector<float>{x, y, z, s - x, s - y, s - z};
            for (size_t j = 0; j < 6; ++j)
                EXPECT_FLOAT_EQ(lines[e].args[j], ends[j]) << e << " " << j;
            const int(*want)[3] = breaking ? scaled : plain;
            EXPECT_EQ(lines[e].color.r, want[e][0]);
            EXPECT_EQ(lines[e].color.g, want[e][1]);
            EXPECT_EQ(lines[e].color.b, want[e][2]);
            EXPECT_EQ(lines[e].lineWidth, 4);
        }
    }
    testing::internal::GetCapturedStdout();
}

TEST_F(ShapeTunnels, RectanglesUseDepthAsWidthOutlinedOrFilled) {
    testing::internal::CaptureStdout();
    g.par1 = -100;
    for (bool filled : {false, true}) {
        tunnels::shapeTunnel& p = filled ? static_cast<tunnels::shapeTunnel&>(make<nuv3DF08>())
                                         : static_cast<tunnels::shapeTunnel&>(make<nuv3DF07>());
        frame(p);
        const std::vector<ofDrawCommand> rects = shapes(ofDrawKind::Rectangle);
        ASSERT_EQ(rects.size(), filled ? 3u : 7u);
        for (size_t e = 0; e < rects.size(); ++e) {
            EXPECT_EQ(rects[e].args, (std::vector<float>{p.posX[e], p.posY[e], 0, p.posZ[e], p.size[e]}));
            EXPECT_EQ(rects[e].fill, filled);
            EXPECT_LT(p.size[e], filled ? 6 : 200);
        }
    }
    testing::internal::GetCapturedStdout();
}

// Element 1 of the circle tunnel held at z = -100 (par1 -50 gives a step of 0), seen in the first
// frame from the origin: its circle's centre lands where the mode's turns put it, worked out as
// Rz(Z) Rx(X) Ry(Y) applied to (0, 0, -100).
TEST_F(ShapeTunnels, DepthRowsTurnTheTunnelAboutTheOrigin) {
    testing::internal::CaptureStdout();
    struct row {
        int mod;
        double t;
        float x, y, z;
    };
    const row rows[] = {
        {6, 0, -70.710678f, 35.355339f, -61.237244f},         // X 30, Y 45
        {7, 7.8539816, -52.724954f, 42.485525f, -73.587087f}, // the sine form: X 30, Y 31.82
        {8, 0, 2.9072414f, 49.915408f, -86.602540f},          // Z -10/3, X 30
        {0, 0, 2.9072414f, 49.915408f, -86.602540f},          // a mod of 0 turns like 8
    };
    g.par1 = -50;
    g.par2 = 0;
    for (const row& r : rows) {
        SCOPED_TRACE(testing::Message() << "mod " << r.mod);
        g.presetMod = r.mod;
        now = r.t;
        nuv3DF03& p = make<nuv3DF03>();
        frame(p);
        const std::vector<ofDrawCommand> circles = shapes(ofDrawKind::Circle);
        ASSERT_EQ(circles.size(), 24u);
        ofVec3f centre;
        for (const ofVec3f& v : circles[1].vertices)
            centre += v / float(circles[1].vertices.size());
        EXPECT_NEAR(centre.x, r.x, 2e-3);
        EXPECT_NEAR(centre.y, r.y, 2e-3);
        EXPECT_NEAR(centre.z, r.z, 2e-3);
    }
    testing::internal::GetCapturedStdout();
}

// The line members' orbit: mode 5 at time 0 turns element a about x by 360 cos(0.4 a) degrees times
// the speed 0.4, so element 0 by 144 and element 1 by 132.64 degrees; par2 adds angle1 / 50 per unit
// before the scaling and angle2 / 100 about z after it.
TEST_F(ShapeTunnels, OrbitRowsTurnEachElementByItsIndexAndSpeed) {
    testing::internal::CaptureStdout();
    auto turnX = [](const ofVec3f& v, double deg) {
        const double a = deg * 3.14159265358979 / 180;
        return ofVec3f(v.x, float(v.y * std::cos(a) - v.z * std::sin(a)),
                       float(v.y * std::sin(a) + v.z * std::cos(a)));
    };
    g.presetMod = 5;
    g.par1 = -100;
    nuv3DF06& p = make<nuv3DF06>();
    frame(p);
    std::vector<ofDrawCommand> lines = shapes(ofDrawKind::Line);
    ASSERT_EQ(lines.size(), 3u);
    const double turns[2] = {144, 0.4 * 360 * std::cos(0.4)};
    for (size_t e = 0; e < 2; ++e) {
        const ofVec3f want = turnX({p.posX[e], p.posY[e], p.posZ[e]}, turns[e]);
        EXPECT_NEAR(lines[e].vertices[0].x, want.x, 2e-3);
        EXPECT_NEAR(lines[e].vertices[0].y, want.y, 2e-3);
        EXPECT_NEAR(lines[e].vertices[0].z, want.z, 2e-3);
    }
    EXPECT_EQ(rec->getMatrixStackDepth(), 0u);
    testing::internal::GetCapturedStdout();
}

// par1 and par2 arrive from OSC unclamped: every member takes any integer, with loud bands and the
// break, and draws only finite shapes within its arrays.
TEST_F(ShapeTunnels, AnyParValueDrawsFiniteShapes) {
    testing::internal::CaptureStdout();
    std::vector<tunnels::shapeTunnel*> all = {&make<nuv3DF01>(), &make<nuv3DF02>(), &make<nuv3DF03>(),
                                              &make<nuv3DF04>(), &make<nuv3DF05>(), &make<nuv3DF06>(),
                                              &make<nuv3DF07>(), &make<nuv3DF08>()};
    g.eq = {40, 40, 40};
    g.beatEnvelope = {3, 3, 3};
    g.banger = 100;
    for (tunnels::shapeTunnel* p : all) {
        for (int par : {INT_MIN, -1000, 1000, INT_MAX}) {
            SCOPED_TRACE(testing::Message() << p->name << " par " << par);
            g.par1 = par;
            g.par2 = par == INT_MIN ? INT_MAX : -par;
            g.breaker = par > 0;
            frame(*p);
            EXPECT_LE(p->count, 125);
            ASSERT_TRUE(presettest::cleanFrame(*rec));
        }
    }
    testing::internal::GetCapturedStdout();
}

// The sphere tunnels at mode 1 without par2 turn only about z, so each wire sphere stays centred on
// (0, 0, posZ): its farthest vertex lies one radius out, size times the element's drive.
TEST_F(ShapeTunnels, WireSpheresTakeTheirDrivenRadiiAndResolution) {
    testing::internal::CaptureStdout();
    g.eq = {1.0f, 0.5f, 0.25f};
    g.par1 = -100;
    struct row {
        int member;      // 1 or 2
        float factor[3]; // drives of e mod 3 = 0, 1, 2
        int resolution;
    };
    const row rows[] = {
        {1, {0.5f, 0.2f, 2.4f}, 6},  // eq[1], 0.8 * eq[2], 0.4 * eq[0] + 2
        {2, {0.7f, 0.35f, 2.4f}, 2}, // 1.4 * eq[1], 1.4 * eq[2], 2.4 * eq[0]
    };
    for (const row& r : rows) {
        SCOPED_TRACE(testing::Message() << "3DF0" << r.member);
        tunnels::shapeTunnel& p = r.member == 1 ? static_cast<tunnels::shapeTunnel&>(make<nuv3DF01>())
                                                : static_cast<tunnels::shapeTunnel&>(make<nuv3DF02>());
        EXPECT_EQ(ofGetSphereResolution(), r.resolution);
        frame(p);
        const std::vector<ofDrawCommand> spheres = shapes(ofDrawKind::Mesh);
        ASSERT_EQ(spheres.size(), r.member == 1 ? 12u : 24u);
        for (size_t e = 0; e < spheres.size(); ++e) {
            float outer = 0;
            for (const ofVec3f& v : spheres[e].vertices)
                outer = std::max(outer, (v - ofVec3f(0, 0, p.posZ[e])).length());
            EXPECT_NEAR(outer, p.size[e] * r.factor[e % 3], 1e-3f * p.size[e]) << e;
            EXPECT_EQ(spheres[e].renderType, OF_MESH_WIREFRAME);
            EXPECT_EQ(spheres[e].lineWidth, 4);
        }
    }
    testing::internal::GetCapturedStdout();
}
