// The triangle sphere, circle sphere and lattice presets on a real GL context, drawn inside the
// output chain as the output window draws them: the veil of colour 4 covers the gradient and the far
// half of a triangle cloud but not its near half, the lattice's lit cells keep their colour, light 0
// follows the sphere lattice's init and kill, and every preset runs 60 frames without a GL error or
// a depth test, lighting or fog left on.
#include "../presetGlFixture.h"

#include "circleSpherePresets.h"
#include "latticePresets.h"
#include "triangleSpherePresets.h"

#include <array>
#include <functional>
#include <string>
#include <utility>

using namespace presetgltest;

namespace {

void expectRgb(int x, int y, int r, int g, int b) {
    const auto p = pixelTopLeft(x, y);
    EXPECT_NEAR(p[0], r, 2) << x << "," << y;
    EXPECT_NEAR(p[1], g, 2) << x << "," << y;
    EXPECT_NEAR(p[2], b, 2) << x << "," << y;
}

class SphereCloudGl : public ChainPresetTest {
protected:
    SphereCloudGl() : ChainPresetTest(9, 0x285078) {}
};

} // namespace

// Silence in the high band makes the veil opaque. One big triangle 50 behind the window plane left
// of the centre and one small one 50 in front of it right of the centre (eye 129.9 away): the far one
// and the gradient vanish under colour 4, the near one stays red.
TEST_F(SphereCloudGl, VeilCoversTheGradientAndTheFarHalfOnly) {
    auto& p = leak<nuvMAS01>();
    p.setGl(&g);
    p.init();
    g.par1 = -100; // 25 triangles
    g.par2 = -20;  // no spin
    g.eq = {0, 0, 0};
    p.update();
    p.zAngle = 0;
    std::fill(p.triangles1.begin(), p.triangles1.end(), ofVec3f());
    std::fill(p.triangles2.begin(), p.triangles2.end(), ofVec3f());
    p.triangles1[0] = {-80, -40, -50}, p.triangles1[1] = {-10, -40, -50}, p.triangles1[2] = {-45, 40, -50};
    p.triangles1[3] = {10, -20, 50}, p.triangles1[4] = {40, -20, 50}, p.triangles1[5] = {25, 20, 50};
    p.brightness[1] = 1;
    drawFrame(p);
    expectRgb(141, 75, 255, 0, 0);        // the near triangle, 25 x 1.63 right of the centre
    expectRgb(67, 75, 0x28, 0x50, 0x78);  // the far one, 45 x 0.72 left of it
    expectRgb(100, 20, 0x28, 0x50, 0x78); // gradient only, near its blue middle
    expectRgb(100, 130, 0x28, 0x50, 0x78);
    expectRgb(2, 2, 0x28, 0x50, 0x78);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

// Camera move 2 at angle 0: the nearest cell on the line of sight is the front layer's middle, an
// outer cell of colour 1, 60 in front of the window plane. Lit with colour material it is red; the
// default grey material would show equal channels.
TEST_F(SphereCloudGl, LatticeCellsShowTheirColourUnderTheLight) {
    g.presetMod = 2;
    for (bool box02 : {true, false}) {
        // The boxes (80 wide, 30 apart here) overlap and blend at alpha 180: all three colours red.
        if (!box02) g.color2 = g.color3 = 0xFF0000;
        // Light 0 is on after the sphere lattice's init, as its resize switched it on, and off after
        // its kill; the box lattice touches it in neither.
        latticePreset& p = box02 ? static_cast<latticePreset&>(leak<nuvBOX02>())
                                 : static_cast<latticePreset&>(leak<nuvBOX01>());
        p.setGl(&g);
        testing::internal::CaptureStdout();
        p.init();
        testing::internal::GetCapturedStdout();
        EXPECT_EQ(bool(glIsEnabled(GL_LIGHT0)), box02);
        frame(p);
        // BOX02: the sphere's front faces the viewer, so 255 x (0.8 x 0.5 / |(0, -0.2, 0.5)| + 30 / 255)
        // = 219 of red. BOX01, light 0 off again: 180 of red at alpha 180 / 255 over the cleared
        // colour 4 (40, 80, 120), which keeps 75 / 255 of it: 127 + 12, 24 and 35. A buffer cleared to
        // anything else, or drawn back blended by its own alpha (0.79 here), would miss these.
        const std::array<int, 3> want =
            box02 ? std::array<int, 3>{219, 0, 0} : std::array<int, 3>{139, 24, 35};
        const auto c = pixelTopLeft(W / 2, H / 2);
        for (int k = 0; k < 3; ++k)
            EXPECT_NEAR(c[size_t(k)], want[size_t(k)], 3) << p.name << " channel " << k;
        testing::internal::CaptureStdout();
        p.kill();
        testing::internal::GetCapturedStdout();
        EXPECT_FALSE(glIsEnabled(GL_LIGHT0));
        EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    }
}

TEST_F(SphereCloudGl, EveryPresetLeavesNoDepthLightingOrFogOn) {
    const std::pair<const char*, std::function<Preset&()>> entries[] = {
        {"MAS01", leak<nuvMAS01>}, {"MAS02", leak<nuvMAS02>},   {"MAS04", leak<nuvMAS03>},
        {"MAS03", leak<nuvMAS04>}, {"CIRC01", leak<nuvCIRC01>}, {"CIRC02", leak<nuvCIRC02>},
        {"BOX01", leak<nuvBOX01>}, {"BOX02", leak<nuvBOX02>},
    };
    testing::internal::CaptureStdout();
    for (const auto& e : entries) {
        Preset& p = e.second();
        p.setGl(&g);
        p.init();
        for (int f = 0; f < 60; ++f) {
            g.presetMod = 1 + (f / 5) % 8;
            g.par1 = -100 + (f * 37) % 201;
            g.par2 = 100 - (f * 53) % 201;
            g.breaker = (f / 7) % 2 == 1;
            const float level = (f % 50) / 10.0f;
            g.eq = {level, level * 0.5f, (f % 7) * 0.3f};
            g.beatEnvelope = {(f % 5) / 5.0f, 0, (f % 3) / 3.0f};
            g.beatInterval = {(f * 13) % 900, (f * 7) % 300, 255};
            g.magnitude = level;
            now = 10 + f / 60.0;
            if (f == 30) p.resize();
            frame(p);
            ASSERT_FALSE(glIsEnabled(GL_FOG)) << e.first << " frame " << f;
            ASSERT_FALSE(glIsEnabled(GL_DEPTH_TEST)) << e.first << " frame " << f;
            ASSERT_FALSE(glIsEnabled(GL_LIGHTING)) << e.first << " frame " << f;
            ASSERT_FALSE(ofGetCurrentRenderer()->getDepthTest()) << e.first << " frame " << f;
            ASSERT_EQ(glGetError(), GLenum(GL_NO_ERROR)) << e.first << " frame " << f;
        }
        p.kill();
    }
    testing::internal::GetCapturedStdout();
}

// The sphere lattice's light 0 is directional, (0, -0.2, 0.5), set through the model-view in force
// when its resize runs: under a quarter turn about x, GL keeps it as (0, -0.5, -0.2) in eye space.
TEST_F(SphereCloudGl, LightZeroDirectionGoesThroughTheCurrentMatrix) {
    auto& p = leak<nuvBOX02>();
    p.setGl(&g);
    testing::internal::CaptureStdout();
    p.init();
    ofPushMatrix();
    ofLoadIdentityMatrix();
    ofRotateX(90);
    p.resize();
    ofPopMatrix();
    p.kill();
    testing::internal::GetCapturedStdout();
    GLfloat position[4] = {9, 9, 9, 9};
    glGetLightfv(GL_LIGHT0, GL_POSITION, position);
    EXPECT_NEAR(position[0], 0, 1e-5);
    EXPECT_NEAR(position[1], -0.5, 1e-5);
    EXPECT_NEAR(position[2], -0.2, 1e-5);
    EXPECT_EQ(position[3], 0);
    GLfloat diffuse[4] = {};
    glGetLightfv(GL_LIGHT0, GL_DIFFUSE, diffuse);
    EXPECT_FLOAT_EQ(diffuse[0], 0.8f);
    EXPECT_FLOAT_EQ(diffuse[3], 1);
}
