// The colour override in pixels: the two-material cross drawn by the GL renderer in its materials'
// greys until a colour is set, then wholly in that colour (low 24 bits), unlit and lit.
#include "colorModelLoader.h"
#include "tunnelModels.h"

#include "../../framework/3d/offscreenTarget.h"
#include "ofEasyCam.h"
#include "ofGLRenderer.h"
#include "ofGraphics.h"
#include "ofLight.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <memory>

namespace {

class ColorOverride : public ::testing::Test {
protected:
    void SetUp() override {
        ofSetCurrentRenderer(std::make_shared<ofGLRenderer>(), true);
        target = std::make_unique<offscreenTarget>(64, 64);
        ASSERT_TRUE(target->complete);
        ofViewport(0, 0, 64, 64);
        dir = std::filesystem::temp_directory_path() / ("nuvix-override-" + std::to_string(getpid()));
        std::filesystem::create_directories(dir);
        ASSERT_TRUE(writeTunnelModels(dir.string()));
        loader.loadModel((dir / "cross.3ds").string());
        ASSERT_TRUE(loader.getModel() && loader.getModel()->isLoaded());
        // 60 units wide at z = -100: each arm reaches about 18 pixels from the centre.
        loader.setPosition(0, 0, -100);
        loader.setScale(60, 60, 60);
    }
    void TearDown() override {
        ofDisableLighting();
        ofDisableDepthTest();
        target.reset();
        std::filesystem::remove_all(dir);
        EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    }

    // Draws the cross on blue and returns the pixels of the x bar and of the y bar.
    std::array<std::array<int, 4>, 2> drawCross() {
        glClearColor(0, 0, 1, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        ofEasyCam cam;
        cam.begin(ofRectangle(0, 0, 64, 64));
        ofEnableDepthTest();
        loader.draw();
        cam.end();
        ofDisableDepthTest();
        return {target->pixel(44, 32), target->pixel(32, 44)};
    }

    std::unique_ptr<offscreenTarget> target;
    std::filesystem::path dir;
    colorModelLoader loader;
};

void expectColour(const std::array<int, 4>& p, int r, int g, int b) {
    EXPECT_NEAR(p[0], r, 2);
    EXPECT_NEAR(p[1], g, 2);
    EXPECT_NEAR(p[2], b, 2);
}

} // namespace

TEST_F(ColorOverride, UnlitCrossShowsItsMaterialsUntilAColourIsSet) {
    ofDisableLighting();
    auto bars = drawCross();
    expectColour(bars[0], 230, 230, 230); // material crossA, diffuse 0.9
    expectColour(bars[1], 153, 153, 153); // material crossB, diffuse 0.6

    struct Case {
        int hex;
        int r, g, b;
    };
    for (Case c : {Case{0xFF0000, 255, 0, 0}, Case{0x1200FF34, 0, 255, 52}, Case{0, 0, 0, 0}}) {
        SCOPED_TRACE(c.hex);
        loader.setColor(c.hex);
        bars = drawCross();
        expectColour(bars[0], c.r, c.g, c.b);
        expectColour(bars[1], c.r, c.g, c.b);
    }
}

// Lit from the camera's side with no ambient light, the override is the lit surface colour of both
// meshes: the bars' front faces look straight at the light.
TEST_F(ColorOverride, LitCrossTakesTheOverrideAsItsSurfaceColour) {
    ofSetGlobalAmbientColor(ofColor(0, 0, 0));
    ofLight light;
    light.setDirectional();
    light.lookAt(ofVec3f(0, 0, -1));
    light.setSpecularColor(ofFloatColor(0, 0, 0, 1));
    ofEnableLighting();
    light.enable();
    loader.setColor(0x00FF00);
    const auto bars = drawCross();
    light.disable();
    ofDisableLighting();
    for (const auto& p : bars) {
        EXPECT_LT(p[0], 10);
        EXPECT_GT(p[1], 240);
        EXPECT_LT(p[2], 10);
    }
}
