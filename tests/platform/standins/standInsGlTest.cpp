// The composition renderer and the frame server on a real context: a composition drawn over the
// viewport with its inputs, time and size, GL state restored; the window's frame published
// upright into shared memory.
#include "GlTestContext.h"
#include "QCRenderer.h"
#include "ofxSyphonServer.h"

#include <GL/glew.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <fstream>
#include <string>

namespace {
// Draws with real GL calls and judges the results by reading pixels and state back. The
// composition tests load a fixture into a renderer, set its inputs, render at a given time and
// release it, so pixels, GL state and the live count can each be checked at their own stage. The
// frame server test paints the window in two colours, publishes it under a name and reads it back
// by that name. All of them draw into the current context's framebuffer, so each sets the viewport
// it relies on before drawing.
constexpr int SIZE = 256; // the test window's size

struct rgb {
    int r, g, b;
};

// Rows count from the bottom, as glReadPixels does, unlike the published frame's rows further
// down; alpha is read but dropped.
rgb readPixel(int x, int yFromBottom) {
    unsigned char p[4] = {};
    glReadPixels(x, yFromBottom, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p);
    return {p[0], p[1], p[2]};
}

std::string fixture(const char* name) {
    return std::string(NUVIX_TEST_DATA) + "/visuals/" + name;
}

TEST(CompositionRenderer, DrawsOverTheViewportWithItsInputsAndRestoresState) {
    glViewport(0, 0, SIZE, SIZE);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    // Counts are compared with this starting value, so renderers already alive elsewhere do not
    // upset the test.
    const int before = QCRenderer::liveCount();
    QCRenderer* r = QCRenderer::initWithOpenGLContext(fixture("timed.qtz"));
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(QCRenderer::liveCount(), before + 1);
    EXPECT_EQ(r->inputKeys(), (std::vector<std::string>{"color2", "par1"}));
    EXPECT_TRUE(r->containsInputKey("par1"));
    EXPECT_FALSE(r->containsInputKey("time")); // given by the render call, not an input

    EXPECT_TRUE(r->setValueForInputKey(QCValue::colorWithCalibratedRed(0.2f, 0.4f, 0.8f, 1), "color2"));
    EXPECT_TRUE(r->setValueForInputKey(QCValue::numberWithFloat(0.5f), "par1"));
    // Both refused calls must leave the accepted values alone: the pixels checked below still
    // depend on color2 and par1.
    EXPECT_FALSE(r->setValueForInputKey(QCValue::numberWithFloat(1), "color2")); // wrong kind
    EXPECT_FALSE(r->setValueForInputKey(QCValue::numberWithInt(3), "mod"));      // not published

    // Sets up recognisable state for the checks after the render: a translation of 5, 6, 7,
    // projection as the matrix mode and no program bound.
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glTranslatef(5, 6, 7);
    glMatrixMode(GL_PROJECTION);
    glUseProgram(0);
    ASSERT_TRUE(r->renderAtTime(5.0));

    rgb left = readPixel(SIZE / 4, SIZE / 2), right = readPixel(3 * SIZE / 4, SIZE / 2);
    // The expected left half is color2 times par1: 0.2 x 0.5 x 255 = 25.5, 0.4 gives 51 and 0.8
    // gives 102.
    EXPECT_NEAR(left.r, 26, 2);
    EXPECT_NEAR(left.g, 51, 2);
    EXPECT_NEAR(left.b, 102, 2);
    EXPECT_NEAR(right.r, 128, 2); // time 5 / 10
    EXPECT_NEAR(right.g, 0, 2);
    rgb corner = readPixel(0, 0), far = readPixel(SIZE - 1, SIZE - 1);
    EXPECT_NEAR(corner.b, 102, 2); // the whole viewport is covered
    EXPECT_NEAR(far.r, 128, 2);

    GLint program = -1, mode = 0;
    glGetIntegerv(GL_CURRENT_PROGRAM, &program);
    glGetIntegerv(GL_MATRIX_MODE, &mode);
    EXPECT_EQ(program, 0);
    EXPECT_EQ(mode, GL_PROJECTION);
    GLfloat mv[16];
    glGetFloatv(GL_MODELVIEW_MATRIX, mv);
    // GL matrices are stored by column, so elements 12 to 14 hold the translation.
    EXPECT_FLOAT_EQ(mv[12], 5);
    EXPECT_FLOAT_EQ(mv[14], 7);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();

    r->release();
    EXPECT_EQ(QCRenderer::liveCount(), before);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST(CompositionRenderer, ProgramThatDoesNotCompileGivesNoRenderer) {
    ::testing::internal::CaptureStdout();
    QCRenderer* r = QCRenderer::initWithOpenGLContext(fixture("broken.qtz"));
    // Capture ends before the first expectation, so failure messages are not swallowed by it.
    const std::string out = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(r, nullptr);
    EXPECT_NE(out.find("broken.qtz does not compile"), std::string::npos) << out;
    EXPECT_NE(out.find("nothingHere"), std::string::npos) << "the compiler's log: " << out;
}

TEST(CompositionRenderer, DocumentedExampleCompilesAndPublishesItsInputs) {
    QCRenderer* r = QCRenderer::initWithOpenGLContext(fixture("pulse.qtz"));
    ASSERT_NE(r, nullptr);
    // Comparing vectors checks the order of the keys as well as their names.
    EXPECT_EQ(r->inputKeys(),
              (std::vector<std::string>{"color1", "color4", "eq1", "par1", "mod", "breaker"}));
    glViewport(0, 0, SIZE, SIZE);
    EXPECT_TRUE(r->renderAtTime(1.5));
    r->release();
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST(FrameServer, PublishScreenSharesTheWindowFrameUpright) {
    glViewport(0, 0, SIZE, SIZE);
    glDisable(GL_SCISSOR_TEST);
    glClearColor(0.2f, 0.4f, 0.6f, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    // glClear honours the scissor box, so the second clear reddens only the lower half and the top
    // keeps 51, 102, 153.
    glEnable(GL_SCISSOR_TEST);
    glScissor(0, 0, SIZE, SIZE / 2); // the lower half of the window
    glClearColor(1, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);

    // The process id keeps test processes running at the same time from sharing a name.
    const std::string name = "nuvix gl test " + std::to_string(getpid());
    ofxSyphonServer server;
    server.publishScreen(); // unnamed: nothing
    ofxSyphonFrame f;
    EXPECT_FALSE(ofxSyphonReadFrame(name, f));
    server.setName(name);
    server.publishScreen();
    server.publishScreen();
    ASSERT_TRUE(ofxSyphonReadFrame(name, f));
    EXPECT_EQ(f.width, static_cast<uint32_t>(SIZE));
    EXPECT_EQ(f.height, static_cast<uint32_t>(SIZE));
    // Two named publishes give 2; the unnamed call before them is not counted.
    EXPECT_EQ(f.frame, 2u);
    // Four bytes a pixel, rows from the top: (10, 246) starts at byte (246 x 256 + 10) x 4 =
    // 251944, in the red half.
    auto at = [&](int x, int yFromTop) { return &f.pixels[(static_cast<size_t>(yFromTop) * SIZE + x) * 4]; };
    EXPECT_NEAR(at(10, 10)[0], 51, 2); // row 0 is the top of the window
    EXPECT_NEAR(at(10, 10)[2], 153, 2);
    EXPECT_EQ(at(10, SIZE - 10)[0], 255);
    EXPECT_EQ(at(10, SIZE - 10)[1], 0);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}
} // namespace
