// The drawing-state scopes under the recording renderer, where no GL context exists (a GL call
// would crash): each sets and puts back the renderer's own record, and the lighting and fog
// switches reach the recording in the order they happen.
#include "ofGLStateScopes.h"
#include "ofGraphics.h"
#include "ofRecordingRenderer.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {
class GlStateScopesRecording : public ::testing::Test {
protected:
    void SetUp() override {
        rec = std::make_shared<ofRecordingRenderer>(640, 480);
        ofSetCurrentRenderer(rec, true);
        rec->setupScreenPerspective(640, 480);
        rec->clearCommands();
    }
    // The recorded state switches of one kind, in order.
    std::vector<bool> switches(const std::string& what) const {
        std::vector<bool> out;
        for (const ofDrawCommand& c : rec->getCommands(ofDrawKind::State))
            if (c.state == what) out.push_back(c.on);
        return out;
    }
    std::shared_ptr<ofRecordingRenderer> rec;
};
} // namespace

TEST_F(GlStateScopesRecording, SwitchesPutBackTheRenderersRecord) {
    rec->setDepthTest(true);
    rec->enableLighting(false);
    rec->enableFog(true);
    {
        ofScopedDepthTest depth(false);
        ofScopedLighting lit(true);
        ofScopedFog fog(false);
        EXPECT_FALSE(rec->getDepthTest());
        EXPECT_TRUE(rec->getLighting());
        EXPECT_FALSE(rec->getFog());
        ofRect(0, 0, 10, 10);
        const ofDrawCommand& drawn = rec->getCommands().back();
        EXPECT_FALSE(drawn.depthTest);
        EXPECT_TRUE(drawn.lighting);
    }
    EXPECT_TRUE(rec->getDepthTest());
    EXPECT_FALSE(rec->getLighting());
    EXPECT_TRUE(rec->getFog());
    // Fog: on before the scope, off by it, back on at its end; lighting on and back off.
    EXPECT_EQ(switches("fog"), (std::vector<bool>{true, false, true}));
    EXPECT_EQ(switches("lighting"), (std::vector<bool>{false, true, false}));
}

TEST_F(GlStateScopesRecording, GivenEndStatesAreLeftWhateverWasFound) {
    rec->enableFog(false);
    rec->setDepthTest(true);
    {
        ofScopedFog fog(true, false);
        ofScopedDepthTest depth(true, false);
    }
    EXPECT_FALSE(rec->getFog());
    EXPECT_FALSE(rec->getDepthTest());
    EXPECT_EQ(switches("fog"), (std::vector<bool>{false, true, false}));
}

TEST_F(GlStateScopesRecording, BlendModeAndLineWidthPutBackTheStyle) {
    ofEnableBlendMode(OF_BLENDMODE_ADD);
    ofSetLineWidth(3);
    {
        ofScopedBlendMode blend(OF_BLENDMODE_ALPHA);
        ofScopedLineWidth width(6);
        ofLine(0, 0, 10, 10);
        const ofDrawCommand& drawn = rec->getCommands().back();
        EXPECT_EQ(drawn.blendMode, OF_BLENDMODE_ALPHA);
        EXPECT_FLOAT_EQ(drawn.lineWidth, 6);
        { ofScopedBlendMode off(OF_BLENDMODE_ALPHA, OF_BLENDMODE_DISABLED); }
        EXPECT_EQ(rec->getBlendMode(), OF_BLENDMODE_DISABLED);
    }
    EXPECT_EQ(rec->getBlendMode(), OF_BLENDMODE_ADD);
    EXPECT_FLOAT_EQ(rec->getLineWidth(), 3);
}

// The GL-only scopes do nothing here: no GL call is made without a GL renderer and context.
TEST_F(GlStateScopesRecording, GlOnlyScopesLeaveTheRecordingRendererAlone) {
    ofEnableAlphaBlending();
    {
        ofScopedGLEnable scissor(GL_SCISSOR_TEST, true);
        ofScopedGLEnable blend(GL_BLEND);
        blend.set(false);
        ofScopedFaceCulling cull(true, GL_FRONT);
        cull.set(false);
        ofScopedGLAttributes saved(GL_ENABLE_BIT);
        ofScopedStyle style;
        ofDisableBlendMode();
    }
    EXPECT_EQ(rec->getBlendMode(), OF_BLENDMODE_ALPHA);
}

// Point smoothing is switched through the renderer, so the recording sees it; without GL the found
// state is off, the default.
TEST_F(GlStateScopesRecording, PointSmoothingReachesTheRecordingAndEndsOff) {
    { ofScopedPointSmoothing round(true); }
    EXPECT_EQ(switches("pointSmooth"), (std::vector<bool>{true, false}));
}
