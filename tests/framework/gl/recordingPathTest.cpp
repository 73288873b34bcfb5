// ofFbo, ofTexture and ofShader under the recording renderer: no GL context exists in this
// executable, so any GL call would crash; sizes, views and textured quads go through the renderer.
#include "LogCapture.h"
#include "ofFbo.h"
#include "ofGraphics.h"
#include "ofImage.h"
#include "ofRecordingRenderer.h"
#include "ofShader.h"
#include "ofTexture.h"

#include <gtest/gtest.h>

#include <memory>

namespace {
// Each test gets a fresh renderer installed as the current one, so what the fbo, texture, image
// and free drawing functions do can be read back through rec.
class RecordingPath : public ::testing::Test {
protected:
    void SetUp() override {
        rec = std::make_shared<ofRecordingRenderer>(640, 480);
        ofSetCurrentRenderer(rec, true);
        // Gives the 640x480 viewport that the tests expect to find again once the outermost fbo
        // has ended.
        rec->setupScreenPerspective(640, 480);
    }
    std::shared_ptr<ofRecordingRenderer> rec;
};

// The window pixel of a recorded world point.
ofVec3f pixel(const ofRecordingRenderer& r, const ofVec3f& p) {
    return r.project(p);
}
} // namespace

TEST_F(RecordingPath, FboKeepsSizesAndBeginEndSwapTheView) {
    ofFbo fbo;
    EXPECT_FALSE(fbo.isAllocated());
    fbo.allocate(200, 100, GL_RGBA);
    EXPECT_TRUE(fbo.isAllocated());
    EXPECT_EQ(fbo.getWidth(), 200);
    EXPECT_EQ(fbo.getHeight(), 100);
    EXPECT_EQ(fbo.getTextureReference().getWidth(), 200);
    EXPECT_EQ(fbo.getDepthTexture().getHeight(), 100);
    // The sizes are kept although no GL texture stands behind them: 0 is never the name of a
    // generated GL texture.
    EXPECT_EQ(fbo.getTextureReference().getTextureData().textureID, 0u);

    // The depth is compared with this starting value, so the test does not rely on how many views
    // the set-up left on the stack.
    const size_t depth = rec->getViewStackDepth();
    fbo.begin();
    EXPECT_EQ(rec->getViewStackDepth(), depth + 1);
    EXPECT_TRUE(rec->isVFlipped());
    EXPECT_EQ(rec->getCurrentViewport(), ofRectangle(0, 0, 200, 100));
    fbo.end();
    EXPECT_EQ(rec->getViewStackDepth(), depth);
    EXPECT_FALSE(rec->isVFlipped());
    EXPECT_EQ(rec->getCurrentViewport(), ofRectangle(0, 0, 640, 480));
    EXPECT_EQ(ofFboGetBindingDepth(), 0);
}

TEST_F(RecordingPath, FboBeginWithoutScreenSetUpKeepsTheCallersMatrices) {
    ofFbo fbo;
    fbo.allocate(64, 32);
    // Moves the modelview matrix away from what SetUp left, so a begin(false) that reset it to the
    // screen's would be noticed.
    ofTranslate(5, 6);
    const ofMatrix4x4 mv = rec->getCurrentMatrix(OF_MATRIX_MODELVIEW);
    fbo.begin(false);
    EXPECT_EQ(rec->getCurrentMatrix(OF_MATRIX_MODELVIEW), mv);
    // The flip belongs to drawing into an fbo, not to the screen set-up, so it holds even when
    // that set-up is declined.
    EXPECT_TRUE(rec->isVFlipped());
    fbo.end();
    EXPECT_EQ(rec->getCurrentMatrix(OF_MATRIX_MODELVIEW), mv);
}

TEST_F(RecordingPath, NestedFbosRestoreTheOuterView) {
    ofFbo outer, inner;
    outer.allocate(100, 50);
    inner.allocate(30, 20);
    outer.begin();
    inner.begin();
    EXPECT_EQ(ofFboGetBindingDepth(), 2);
    EXPECT_EQ(rec->getCurrentViewport(), ofRectangle(0, 0, 30, 20));
    inner.end();
    EXPECT_EQ(rec->getCurrentViewport(), ofRectangle(0, 0, 100, 50));
    // Still flipped, because the outer fbo is bound until its own end(); only the inner view has
    // been taken off.
    EXPECT_TRUE(rec->isVFlipped());
    outer.end();
    EXPECT_EQ(rec->getCurrentViewport(), ofRectangle(0, 0, 640, 480));
}

TEST_F(RecordingPath, EndOfAnotherFboIsRefusedWithALogLine) {
    LogCapture log;
    ofFbo a, b;
    a.allocate(10, 10);
    b.allocate(10, 10);
    a.begin();
    // The refused end() must leave the binding count at 1, so that a.end() below still finds its
    // own binding and brings it to 0.
    b.end();
    EXPECT_EQ(log.errorsContaining("end()"), 1);
    EXPECT_EQ(ofFboGetBindingDepth(), 1);
    a.end();
    EXPECT_EQ(ofFboGetBindingDepth(), 0);
}

TEST_F(RecordingPath, UnallocatedFboBeginEndDoNothing) {
    ofFbo fbo;
    const size_t depth = rec->getViewStackDepth();
    fbo.begin();
    EXPECT_EQ(rec->getViewStackDepth(), depth);
    // Since begin() pushed nothing, this end() must not take the count below 0.
    fbo.end();
    EXPECT_EQ(ofFboGetBindingDepth(), 0);
    fbo.draw(0, 0, 10, 10);
    EXPECT_EQ(rec->count(ofDrawKind::Texture), 0u);
}

// Texture rows are image-like: t = 0 belongs at the top of the quad; a negative height mirrors.
TEST_F(RecordingPath, DrawRecordsAnUprightTexturedQuad) {
    struct Case {
        float x, y, w, h;
        float topT; // t at the quad's upper window edge
    };
    // Both cases cover window rows 20 to 120: the second starts at 120 and goes up by 100. Only
    // the t found at the upper edge tells them apart, 0 against 1.
    const Case cases[] = {{10, 20, 200, 100, 0}, {10, 120, 200, -100, 1}};
    for (const Case& c : cases) {
        // Drops what the previous case recorded, so that the count of one below holds for each
        // case.
        rec->clearCommands();
        ofFbo fbo;
        fbo.allocate(200, 100);
        fbo.draw(c.x, c.y, c.w, c.h);
        ASSERT_EQ(rec->count(ofDrawKind::Texture), 1u);
        const ofDrawCommand cmd = rec->getCommands(ofDrawKind::Texture)[0];
        // The bounds start beyond any expected row, so the first vertex replaces both; topT starts
        // at a value neither case expects.
        float minY = 1e9f, maxY = -1e9f, topT = -1;
        for (size_t i = 0; i < cmd.vertices.size(); ++i) {
            float py = pixel(*rec, cmd.vertices[i]).y;
            // The texture coordinate is taken along with each new smallest y, so topT ends as the
            // t of a vertex on the upper edge, whatever order the quad's vertices come in.
            if (py < minY) {
                minY = py;
                topT = cmd.texCoords[i].y;
            }
            maxY = std::max(maxY, py);
        }
        EXPECT_NEAR(minY, 20, 1e-3);
        EXPECT_NEAR(maxY, 120, 1e-3);
        EXPECT_FLOAT_EQ(topT, c.topT) << "height " << c.h;
    }
}

TEST_F(RecordingPath, TextureKeepsSizesAndRecordsItsDraws) {
    ofTexture tex;
    tex.allocate(33, 17, GL_RGB);
    EXPECT_TRUE(tex.isAllocated());
    EXPECT_EQ(tex.getWidth(), 33);
    EXPECT_EQ(tex.getHeight(), 17);
    // Must add no texture command, as the count after the following draw is exactly one.
    tex.loadScreenData(0, 0, 33, 17);
    tex.draw(1, 2);
    ASSERT_EQ(rec->count(ofDrawKind::Texture), 1u);
    const auto args = rec->getCommands(ofDrawKind::Texture)[0].args;
    // draw(1, 2) names no size, so the recorded width and height are the texture's own, 33 and 17.
    EXPECT_EQ(args[3], 33);
    EXPECT_EQ(args[4], 17);
    tex.clear();
    EXPECT_FALSE(tex.isAllocated());
    tex.draw(0, 0);
    // Commands are not cleared in between, so a count still at one shows that the draw after
    // clear() recorded nothing.
    EXPECT_EQ(rec->count(ofDrawKind::Texture), 1u);
}

TEST_F(RecordingPath, ImageWithTextureRecordsItsDraw) {
    ofImage img;
    img.allocate(8, 4, OF_IMAGE_COLOR_ALPHA);
    img.draw(3, 4);
    ASSERT_EQ(rec->count(ofDrawKind::Texture), 1u);
    EXPECT_EQ(rec->getCommands(ofDrawKind::Texture)[0].args[3], 8);
    img.setUseTexture(false);
    img.draw(3, 4);
    EXPECT_EQ(rec->count(ofDrawKind::Texture), 1u);
}

TEST_F(RecordingPath, ShaderWithoutGlIsHarmless) {
    ofShader shader;
    EXPECT_FALSE(shader.isLoaded());
    // No program was ever loaded, so begin, the uniform and end must all pass without reaching GL.
    shader.begin();
    shader.setUniform1f("time", 1.f);
    shader.end();
    EXPECT_EQ(shader.getProgram(), 0u);
}
