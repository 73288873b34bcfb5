// Lit drawing on the GL renderer: a light's colour on the side of a sphere that faces it, its position
// taken through the matrix current when it is enabled, and scaled models lit at full strength.
#include "model3dsFixture.h"
#include "of3dPrimitives.h"
#include "ofEasyCam.h"
#include "ofFog.h"
#include "ofGLRenderer.h"
#include "ofGraphics.h"
#include "ofLight.h"
#include "ofx3DModelLoader.h"
#include "offscreenTarget.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <memory>

namespace {

class LitScene : public ::testing::Test {
protected:
    void SetUp() override {
        ofSetCurrentRenderer(std::make_shared<ofGLRenderer>(), true);
        target = std::make_unique<offscreenTarget>(64, 64);
        ASSERT_TRUE(target->complete);
        ofViewport(0, 0, 64, 64);
        ofSetGlobalAmbientColor(ofColor(0, 0, 0));
    }
    void TearDown() override {
        ofDisableLighting();
        ofDisableDepthTest();
        target.reset();
        EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    }
    std::unique_ptr<offscreenTarget> target;
};

// The camera looks from +x at the origin, so screen right is world -z; the light is on that side.
TEST_F(LitScene, SphereShowsTheLightsColourOnTheSideFacingIt) {
    struct Case {
        const char* what;
        bool directional;
    };
    for (Case c : {Case{"point light", false}, Case{"directional light", true}}) {
        SCOPED_TRACE(c.what);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        ofEasyCam cam;
        cam.setPosition(300, 0, 0);
        cam.lookAt(ofVec3f(0, 0, 0));
        ofLight light;
        light.setDiffuseColor(ofFloatColor(1, 0, 0, 1));
        light.setSpecularColor(ofFloatColor(0, 0, 0, 1));
        if (c.directional) {
            light.setDirectional();
            light.lookAt(ofVec3f(0, 0, 1)); // shining towards +z, so lighting faces that look to -z
        } else {
            light.setPosition(0, 0, -300); // set under the identity matrix: enable re-applies it
        }
        cam.begin(ofRectangle(0, 0, 64, 64));
        light.enable();
        EXPECT_EQ(light.getLightID(), 0);
        ofEnableDepthTest();
        ofSetColor(255, 255, 255);
        ofSetSphereResolution(20);
        ofDrawSphere(0, 0, 0, 60);
        cam.end();
        light.disable();
        ofDisableLighting();

        auto lit = target->pixel(40, 32);
        auto dark = target->pixel(24, 32);
        EXPECT_GT(lit[0], 120);
        EXPECT_LT(lit[1], 10);
        EXPECT_LT(lit[2], 10);
        EXPECT_LT(dark[0], 10);
        EXPECT_LT(dark[1], 10);
        EXPECT_LT(dark[2], 10);
        // Outside the sphere the background stays.
        EXPECT_EQ(target->pixel(2, 2)[0], 0);
    }
}

TEST_F(LitScene, UnlitSphereIsFlatInTheCurrentColour) {
    ofEasyCam cam;
    cam.setPosition(0, 0, 300);
    cam.begin(ofRectangle(0, 0, 64, 64));
    ofDisableLighting();
    ofSetColor(0, 200, 0);
    ofDrawSphere(0, 0, 0, 60);
    cam.end();
    for (int x : {24, 32, 40}) {
        auto p = target->pixel(x, 32);
        EXPECT_EQ(p[0], 0);
        EXPECT_NEAR(p[1], 200, 2);
    }
}

TEST_F(LitScene, ScaledModelIsLitAtFullStrengthAndLeavesNormalisationAlone) {
    auto dir = std::filesystem::temp_directory_path() / ("nuvix3dsGl-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    ASSERT_TRUE(writeSquareModel(dir / "square.3ds"));
    ofx3DModelLoader loader;
    loader.loadModel((dir / "square.3ds").string());
    std::filesystem::remove_all(dir);
    ASSERT_TRUE(loader.getModel() && loader.getModel()->isLoaded());

    ofEasyCam cam; // at the origin looking down -z
    ofLight light;
    light.setDirectional();
    light.lookAt(ofVec3f(0, 0, -1)); // shining away from the camera onto the square
    light.setSpecularColor(ofFloatColor(0, 0, 0, 1));
    cam.begin(ofRectangle(0, 0, 64, 64));
    light.enable();
    glDisable(GL_NORMALIZE); // as a caller might leave it
    ofSetColor(255, 255, 255);
    loader.setPosition(0, 0, -100);
    loader.setScale(20, 20, 20);
    loader.draw();
    EXPECT_FALSE(glIsEnabled(GL_NORMALIZE));
    cam.end();
    light.disable();
    // The square spans x, y = 0..20 at z = -100: about 0..11 pixels right of and above the centre.
    auto p = target->pixel(37, 37);
    EXPECT_GT(p[0], 240);
    EXPECT_GT(p[1], 240);
    EXPECT_GT(p[2], 240);
    EXPECT_EQ(target->pixel(26, 26)[0], 0);
}

} // namespace

namespace {

TEST_F(LitScene, LinearFogBlendsTowardsItsColourWithDistance) {
    ofEasyCam cam; // at the origin looking down -z
    cam.begin(ofRectangle(0, 0, 64, 64));
    ofSetFogMode(OF_FOG_LINEAR);
    ofSetFogStart(50);
    ofSetFogEnd(150);
    ofSetFogColor(1, 0, 0);
    ofEnableFog();
    ofSetColor(255, 255, 255);
    // Half-way between start and end: half white, half fog colour.
    ofRect(-50, -50, -100, 100, 100);
    ofDisableFog();
    cam.end();
    auto p = target->pixel(32, 32);
    EXPECT_NEAR(p[0], 255, 2);
    EXPECT_NEAR(p[1], 128, 4);
    EXPECT_NEAR(p[2], 128, 4);
}

} // namespace
