// The ribbon, noise-mesh, point-cloud and sphere-vertex presets on a real GL context: every preset
// through 80 frames of the output chain (the recording sweep runs 300) inside a saved enable state,
// as the output window draws it, leaves no fog, depth test, lighting or round points switched on and
// raises no GL error; and a point cloud read back from the window, where the look depends on GL's
// points and fog.
#include "../presetGlFixture.h"

#include "noiseGridPresets.h"
#include "noiseRibbonPresets.h"
#include "nuvFUZZ01.h"
#include "nuvFUZZ02.h"
#include "sphereVertexPresets.h"

#include "ofCamera.h"
#include "ofFog.h"

#include <array>
#include <functional>
#include <string>
#include <utility>
#include <vector>

using namespace presetgltest;

namespace {

class RibbonCloudGl : public ChainPresetTest {
protected:
    RibbonCloudGl() : ChainPresetTest(5, 0x000000) {}
};

} // namespace

TEST_F(RibbonCloudGl, EveryPresetLeavesNoFogDepthLightingOrRoundPointsOn) {
    const std::pair<const char*, std::function<Preset&()>> entries[] = {
        {"FUZZ01", leak<nuvFUZZ01>},   {"FUZZ02", leak<nuvFUZZ02>},   {"RIB01", leak<nuvRIB01>},
        {"RIB02", leak<nuvRIB02>},     {"RIB03", leak<nuvRIB03>},     {"RIB04", leak<nuvRIB04>},
        {"RIBPT01", leak<nuvRIBPT01>}, {"RIBPT02", leak<nuvRIBPT02>}, {"SPHE01", leak<nuvSPHE01>},
        {"SPHE02", leak<nuvSPHE02>},
    };
    for (const auto& e : entries) {
        Preset& p = e.second();
        p.setGl(&g);
        p.init();
        for (int f = 0; f < 80; ++f) {
            g.presetMod = 1 + (f / 5) % 8;
            g.par1 = -100 + (f * 37) % 201;
            g.par2 = 100 - (f * 53) % 201;
            g.breaker = (f / 7) % 2 == 1;
            const float level = f % 40 == 0 ? -0.8f : (f % 50) / 10.0f;
            g.eq = {level, level * 0.5f, (f % 7) * 0.3f};
            g.beatEnvelope = {(f % 5) / 5.0f, 0, (f % 3) / 3.0f};
            g.magnitude = level;
            now = 10 + f / 60.0;
            if (f == 40) p.resize();
            frame(p);
            ASSERT_FALSE(glIsEnabled(GL_FOG)) << e.first << " frame " << f;
            ASSERT_FALSE(glIsEnabled(GL_DEPTH_TEST)) << e.first << " frame " << f;
            ASSERT_FALSE(glIsEnabled(GL_LIGHTING)) << e.first << " frame " << f;
            ASSERT_FALSE(glIsEnabled(GL_POINT_SMOOTH)) << e.first << " frame " << f;
            ASSERT_FALSE(ofGetCurrentRenderer()->getDepthTest()) << e.first << " frame " << f;
            ASSERT_EQ(glGetError(), GLenum(GL_NO_ERROR)) << e.first << " frame " << f;
        }
        p.kill();
    }
}

// RIBPT01 flat (par1 -80 in silence), untilted, 180 units away at mod 1: the first copy covers the
// upper half of the view in colour 2 (its colour-1 pass at the same depth loses the depth test),
// the copy turned half a circle the lower half in colour 3. Points of par2/3 + 36 = 36 pixels close
// the gaps of the grid (14 by 7 pixels here). Linear fog from 60 to 300 at distance 180 leaves half
// of the colour over the black background: 128.
TEST_F(RibbonCloudGl, PointCloudInHalfFog) {
    g.par1 = -80;
    g.par2 = 0;
    g.eq = {0, 0, 0};
    nuvRIBPT01& p = static_cast<nuvRIBPT01&>(leak<nuvRIBPT01>());
    p.setGl(&g);
    p.init();
    p.update();
    p.tilt = 0;
    p.depth = 180;
    frame(p);
    EXPECT_EQ(ofGetCurrentRenderer()->getPointSize(), 36.0f);
    const std::array<int, 3> top = pixelTopLeft(100, 30), bottom = pixelTopLeft(100, 120);
    EXPECT_NEAR(top[0], 0, 3);
    EXPECT_NEAR(top[1], 128, 3);
    EXPECT_NEAR(top[2], 0, 3);
    EXPECT_NEAR(bottom[0], 0, 3);
    EXPECT_NEAR(bottom[1], 0, 3);
    EXPECT_NEAR(bottom[2], 128, 3);
    // Nearer, at 120 units: (300 - 120) / 240 = 0.75 of the colour.
    p.depth = 120;
    p.update();
    p.tilt = 0;
    frame(p);
    EXPECT_NEAR(pixelTopLeft(100, 30)[1], 191, 3);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

// The square points of a cloud drawn once per vertex leave the same pixels as drawn once per index
// (each vertex up to six times): the repeats lie at the same depth in the same colour and lose the
// depth test. Large points, fog, blending and depth as in RIBPT01's passes.
TEST_F(RibbonCloudGl, SquarePointsOncePerVertexMatchOncePerIndex) {
    g.par1 = 40;
    g.eq = {0.7f, 0, 0};
    nuvRIBPT01& p = static_cast<nuvRIBPT01&>(leak<nuvRIBPT01>());
    p.setGl(&g);
    p.init();
    p.update();
    ofMesh mesh = p.mesh;
    mesh.setMode(OF_PRIMITIVE_POINTS);
    mesh.getColors().assign(mesh.getNumVertices(), ofFloatColor(0, 1, 0, 1));
    auto drawOnce = [&](bool indexed) {
        ofViewport(0, 0, W, H);
        ofSetupScreenPerspective(W, H);
        ofClear(0, 0, 0, 255);
        glPushAttrib(GL_ENABLE_BIT);
        ofEnableAlphaBlending();
        ofEnableDepthTest();
        ofCamera cam;
        cam.begin(ofGetCurrentViewport());
        ofSetFogMode(OF_FOG_LINEAR);
        ofSetFogStart(60);
        ofSetFogEnd(300);
        ofEnableFog();
        ofTranslate(0, 0, -260);
        ofTranslate(-500, 0, 0);
        ofRotateX(80);
        ofSetPointSize(69);
        if (indexed)
            mesh.enableIndices();
        else
            mesh.disableIndices();
        mesh.draw();
        cam.end();
        ofDisableDepthTest();
        ofDisableAlphaBlending();
        glPopAttrib();
        glFinish();
        std::vector<unsigned char> px(size_t(W) * H * 4);
        glReadBuffer(GL_BACK);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, W, H, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
        return px;
    };
    const std::vector<unsigned char> perIndex = drawOnce(true), perVertex = drawOnce(false);
    size_t lit = 0, differing = 0;
    for (size_t i = 1; i < perIndex.size(); i += 4) {
        lit += perIndex[i] > 0;
        differing += perIndex[i] != perVertex[i];
    }
    EXPECT_GT(lit, size_t(W * H / 10)); // the cloud covers a good part of the view
    EXPECT_EQ(differing, 0u);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}
