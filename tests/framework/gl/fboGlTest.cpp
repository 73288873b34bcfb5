// ofFbo on a real context: the drawing's top lands in texture row 0 and draws back upright, begin/end
// nest and restore the outer binding and viewport, and a second context sharing objects binds the
// same buffer through a framebuffer object of its own.
#include "GlFixture.h"
#include "ofFbo.h"
#include "ofImage.h"

namespace {
const ofColor kRed(255, 0, 0), kBlue(0, 0, 255), kGreen(0, 255, 0), kBlack(0, 0, 0);

// Blue buffer with a red band over its top `band` rows, drawn with or without the screen set-up.
void paintTopBand(ofFbo& fbo, int band, bool setupScreen) {
    fbo.begin(setupScreen);
    ofClear(0, 0, 255, 255);
    ofSetColor(255, 0, 0);
    ofRect(0, 0, fbo.getWidth(), float(band));
    ofSetColor(255);
    fbo.end();
}

GLint boundFramebuffer() {
    GLint id = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &id);
    return id;
}

ofRectangle glViewport() {
    GLint v[4];
    glGetIntegerv(GL_VIEWPORT, v);
    return ofRectangle(float(v[0]), float(v[1]), float(v[2]), float(v[3]));
}
} // namespace

using FboGl = GlFixture;

TEST_F(FboGl, DrawingTopIsTextureRowZeroAndDrawsUpright) {
    for (bool setupScreen : {true, false}) {
        SCOPED_TRACE(setupScreen ? "with screen set-up" : "caller's matrices");
        setupWindow(kWin, kWin);
        // Without the screen set-up the window's (same-sized) projection draws into the buffer.
        ofFbo fbo;
        fbo.allocate(kWin, kWin, GL_RGBA);
        paintTopBand(fbo, 16, setupScreen);

        ofPixels pix;
        ASSERT_TRUE(fbo.readToPixels(pix));
        EXPECT_COLOR(pix.getColor(10, 0), kRed);
        EXPECT_COLOR(pix.getColor(10, 15), kRed);
        EXPECT_COLOR(pix.getColor(10, 16), kBlue);
        EXPECT_COLOR(pix.getColor(10, kWin - 1), kBlue);

        fbo.draw(0, 0);
        EXPECT_COLOR(windowPixel(10, 2), kRed);
        EXPECT_COLOR(windowPixel(10, 100), kBlue);
        // A negative height mirrors: drawn from the bottom edge upwards the band lands at the bottom.
        ofClear(0, 0, 0, 255);
        fbo.draw(0, kWin, kWin, -kWin);
        EXPECT_COLOR(windowPixel(10, kWin - 3), kRed);
        EXPECT_COLOR(windowPixel(10, 2), kBlue);
    }
}

TEST_F(FboGl, ScaledDrawKeepsTheOrientation) {
    ofFbo fbo;
    fbo.allocate(64, 32);
    paintTopBand(fbo, 8, true);
    fbo.draw(0, 0, 128, 128); // 4x vertically: the band covers rows 0..31
    EXPECT_COLOR(windowPixel(64, 10), kRed);
    EXPECT_COLOR(windowPixel(64, 60), kBlue);
    EXPECT_COLOR(windowPixel(64, 200), kBlack);
}

TEST_F(FboGl, NestedFbosRestoreTheOuterBindingAndViewport) {
    ofFbo outer, inner;
    outer.allocate(128, 64);
    inner.allocate(32, 16);
    const ofRectangle windowView = glViewport();

    outer.begin();
    const GLint outerId = boundFramebuffer();
    EXPECT_NE(outerId, 0);
    EXPECT_EQ(glViewport(), ofRectangle(0, 0, 128, 64));
    ofClear(0, 255, 0, 255);

    inner.begin();
    EXPECT_NE(boundFramebuffer(), outerId);
    EXPECT_EQ(glViewport(), ofRectangle(0, 0, 32, 16));
    EXPECT_EQ(ofFboGetBindingDepth(), 2);
    ofClear(255, 0, 0, 255);
    inner.end();

    EXPECT_EQ(boundFramebuffer(), outerId);
    EXPECT_EQ(glViewport(), ofRectangle(0, 0, 128, 64));
    // Drawing after the inner pair still goes to the outer buffer, with its top at row 0.
    inner.draw(0, 0);
    outer.end();

    EXPECT_EQ(boundFramebuffer(), 0);
    EXPECT_EQ(glViewport(), windowView);
    EXPECT_EQ(ofFboGetBindingDepth(), 0);

    ofPixels pix;
    ASSERT_TRUE(outer.readToPixels(pix));
    EXPECT_COLOR(pix.getColor(5, 5), kRed);
    EXPECT_COLOR(pix.getColor(40, 5), kGreen);
    EXPECT_COLOR(pix.getColor(5, 40), kGreen);
}

TEST_F(FboGl, DepthTextureIsAttachedAndTested) {
    ofFbo fbo;
    fbo.allocate(32, 32);
    ASSERT_TRUE(fbo.getDepthTexture().isAllocated());
    EXPECT_EQ(fbo.getDepthTexture().getTextureData().glTypeInternal, GL_DEPTH_COMPONENT24);
    fbo.begin();
    ofClear(0, 0, 0, 255);
    ofEnableDepthTest();
    ofSetColor(255, 0, 0);
    ofRect(0, 0, 1, 32, 32); // nearer the eye
    ofSetColor(0, 0, 255);
    ofRect(0, 0, -1, 32, 32); // behind: hidden by the depth test
    ofDisableDepthTest();
    ofSetColor(255);
    fbo.end();
    ofPixels pix;
    ASSERT_TRUE(fbo.readToPixels(pix));
    EXPECT_COLOR(pix.getColor(16, 16), kRed);

    ofFbo::Settings s;
    s.width = 16;
    s.height = 8;
    s.useDepth = false;
    ofFbo flat;
    flat.allocate(s);
    EXPECT_FALSE(flat.getDepthTexture().isAllocated());
    paintTopBand(flat, 2, true);
    ASSERT_TRUE(flat.readToPixels(pix));
    EXPECT_COLOR(pix.getColor(3, 0), kRed);
    EXPECT_COLOR(pix.getColor(3, 7), kBlue);
}

TEST_F(FboGl, UnallocatedFboWritesNothing) {
    ofClear(0, 255, 0, 255);
    ofFbo fbo;
    const ofMatrix4x4 modelview = ofGetCurrentMatrix(OF_MATRIX_MODELVIEW);
    fbo.begin();
    ofClear(255, 0, 0, 255);
    ofSetColor(0, 0, 255);
    ofRect(0, 0, kWin, kWin);
    ofSetColor(255);
    ofTranslate(10, 10); // undone by end()
    fbo.end();
    EXPECT_COLOR(windowPixel(20, 20), kGreen);
    EXPECT_EQ(ofGetCurrentMatrix(OF_MATRIX_MODELVIEW), modelview);
    GLboolean mask[4];
    glGetBooleanv(GL_COLOR_WRITEMASK, mask);
    EXPECT_TRUE(mask[0] && mask[1] && mask[2] && mask[3]);
}

TEST_F(FboGl, ReallocationKeepsWorkingAndChangesTheSize) {
    ofFbo fbo;
    fbo.allocate(16, 16);
    paintTopBand(fbo, 4, true);
    fbo.allocate(40, 20);
    EXPECT_EQ(fbo.getWidth(), 40);
    paintTopBand(fbo, 5, true);
    ofPixels pix;
    ASSERT_TRUE(fbo.readToPixels(pix));
    EXPECT_EQ(pix.getWidth(), 40);
    EXPECT_EQ(pix.getHeight(), 20);
    EXPECT_COLOR(pix.getColor(39, 4), kRed);
    EXPECT_COLOR(pix.getColor(39, 5), kBlue);
}

// The output window binds a buffer that the control window's context allocated: the textures are
// shared, the framebuffer object is made in the binding context, and re-allocation reaches it.
TEST_F(FboGl, SecondContextBindsTheSharedBuffer) {
    ofFbo fbo;
    fbo.allocate(32, 32);
    paintTopBand(fbo, 8, true); // a framebuffer object in the main context

    GLFWwindow* second = testgl::makeSharedWindow(64, 64);
    ASSERT_NE(second, nullptr);
    glfwMakeContextCurrent(second);
    setupWindow(64, 64);
    paintTopBand(fbo, 20, true); // another object, in this context
    ofPixels pix;
    ASSERT_TRUE(fbo.readToPixels(pix));
    EXPECT_COLOR(pix.getColor(5, 19), kRed);
    EXPECT_COLOR(pix.getColor(5, 20), kBlue);
    fbo.draw(0, 0);
    EXPECT_COLOR(windowPixel(5, 2, 64), kRed);
    EXPECT_COLOR(windowPixel(5, 25, 64), kBlue);

    // Re-allocated from the main context, drawn into from the second one again.
    testgl::makeMainCurrent();
    fbo.allocate(48, 24);
    glfwMakeContextCurrent(second);
    paintTopBand(fbo, 6, true);
    ASSERT_TRUE(fbo.readToPixels(pix));
    EXPECT_EQ(pix.getWidth(), 48);
    EXPECT_COLOR(pix.getColor(47, 5), kRed);
    EXPECT_COLOR(pix.getColor(47, 6), kBlue);
    EXPECT_EQ(ofGLErrorName(ofGLClearErrors()), "GL_NO_ERROR");

    ofFboReleaseContext(second);
    testgl::makeMainCurrent();
    glfwDestroyWindow(second);
    // The main context's object still works.
    paintTopBand(fbo, 3, true);
    ASSERT_TRUE(fbo.readToPixels(pix));
    EXPECT_COLOR(pix.getColor(0, 2), kRed);
    EXPECT_COLOR(pix.getColor(0, 3), kBlue);
}

TEST_F(FboGl, DestroyedWithoutAContextMakesNoGlCall) {
    auto fbo = std::make_unique<ofFbo>();
    fbo->allocate(8, 8);
    paintTopBand(*fbo, 2, true);
    glfwMakeContextCurrent(nullptr);
    fbo.reset(); // would crash on a GL call without a context
    testgl::makeMainCurrent();
    ofFbo again;
    again.allocate(8, 8);
    paintTopBand(again, 2, true); // the lost object's pending delete runs here, harmlessly
    ofPixels pix;
    ASSERT_TRUE(again.readToPixels(pix));
    EXPECT_COLOR(pix.getColor(0, 0), kRed);
}

TEST_F(FboGl, GrabScreenInsideAnFboReadsTopFirst) {
    ofFbo fbo;
    fbo.allocate(32, 32);
    paintTopBand(fbo, 4, true);
    fbo.begin();
    ofImage grab;
    grab.setUseTexture(false);
    grab.grabScreen(0, 0, 32, 32);
    fbo.end();
    EXPECT_COLOR(grab.getColor(3, 1), kRed);
    EXPECT_COLOR(grab.getColor(3, 30), kBlue);
}

// Copied into a texture as loadScreenData copies a bound buffer: the band stays in the top rows, the
// texture draws upright, and the read binding is the one before.
TEST_F(FboGl, CopiedIntoATextureTheTopStaysAtTheTop) {
    ofFbo fbo;
    fbo.allocate(64, 32);
    paintTopBand(fbo, 8, true);
    ofTexture tex; // made by the copy, RGB as loadScreenData makes it
    fbo.copyTo(tex);
    ASSERT_TRUE(tex.isAllocated());
    EXPECT_EQ(tex.getWidth(), 64);
    EXPECT_EQ(tex.getHeight(), 32);
    EXPECT_EQ(tex.getTextureData().glTypeInternal, GL_RGB);
    ofPixels pix;
    ASSERT_TRUE(tex.readToPixels(pix));
    EXPECT_COLOR(pix.getColor(3, 7), kRed);
    EXPECT_COLOR(pix.getColor(3, 8), kBlue);
    GLint read = -1;
    glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &read);
    EXPECT_EQ(read, 0);
    tex.setTextureMinMagFilter(GL_NEAREST, GL_NEAREST);
    tex.draw(0, 0);
    EXPECT_COLOR(windowPixel(3, 7), kRed);
    EXPECT_COLOR(windowPixel(3, 8), kBlue);
    EXPECT_COLOR(windowPixel(3, 31), kBlue);
}

// Buffers and images set up before any context is current get their GL objects on first use.
TEST_F(FboGl, AllocatedWithoutAContextWorksOnceOneIsCurrent) {
    glfwMakeContextCurrent(nullptr);
    ofFbo fbo;
    fbo.allocate(32, 32);
    ofPixels band;
    band.allocate(4, 4, 3);
    band.setColor(0, 0, kRed);
    ofImage img;
    img.setFromPixels(band);
    EXPECT_EQ(fbo.getTextureReference().getTextureData().textureID, 0u);
    testgl::makeMainCurrent();

    paintTopBand(fbo, 8, true);
    ofPixels pix;
    ASSERT_TRUE(fbo.readToPixels(pix));
    EXPECT_COLOR(pix.getColor(3, 7), kRed);
    EXPECT_COLOR(pix.getColor(3, 8), kBlue);
    EXPECT_TRUE(fbo.getDepthTexture().getTextureData().textureID != 0);

    img.getTextureReference().setTextureMinMagFilter(GL_NEAREST, GL_NEAREST);
    img.draw(0, 0, 64, 64);
    EXPECT_COLOR(windowPixel(5, 5), kRed);
    EXPECT_COLOR(windowPixel(40, 40), kBlack);
}
