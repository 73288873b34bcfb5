// The GL backend read back from the hidden test window's default framebuffer: screen set-up
// orientation, the vertical flip, tessellated holes, blend modes, unclamped alpha, and the
// background gradient leaving depth alone.
#include "ofGLRenderer.h"
#include "ofGraphics.h"
#include "ofMesh.h"
#include "ofShapeGeometry.h"

#include <GL/glew.h>
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {
const int kSize = 256;

// RGBA of the pixel at (x, y) counted from the top-left corner of the window.
std::array<int, 4> pixelTopLeft(int x, int y) {
    unsigned char p[4] = {0, 0, 0, 0};
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, kSize - 1 - y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p);
    return {p[0], p[1], p[2], p[3]};
}

float depthTopLeft(int x, int y) {
    float d = -1;
    glReadPixels(x, kSize - 1 - y, 1, 1, GL_DEPTH_COMPONENT, GL_FLOAT, &d);
    return d;
}

void expectRgb(const std::array<int, 4>& p, int r, int g, int b, int tol = 2) {
    EXPECT_NEAR(p[0], r, tol);
    EXPECT_NEAR(p[1], g, tol);
    EXPECT_NEAR(p[2], b, tol);
}

class GlRendererTest : public ::testing::Test {
protected:
    void SetUp() override {
        renderer = std::make_shared<ofGLRenderer>(false);
        ofSetCurrentRenderer(renderer, true);
        ofViewport(0, 0, kSize, kSize);
        ofSetupScreenPerspective(kSize, kSize);
        ofDisableBlendMode();
        ofClear(0, 0, 0, 255);
    }
    void TearDown() override { EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR)); }
    std::shared_ptr<ofGLRenderer> renderer;
};
} // namespace

TEST_F(GlRendererTest, ScreenPerspectiveHasTheOriginTopLeft) {
    ofSetColor(255, 0, 0);
    ofRect(10, 20, 30, 40); // x 10..40, y 20..60
    ofSetColor(0, 255, 0);
    ofRect(200, 250, 40, -50); // negative height: y 200..250
    glFinish();
    expectRgb(pixelTopLeft(12, 22), 255, 0, 0);
    expectRgb(pixelTopLeft(38, 58), 255, 0, 0);
    expectRgb(pixelTopLeft(12, 62), 0, 0, 0);
    expectRgb(pixelTopLeft(42, 22), 0, 0, 0);
    expectRgb(pixelTopLeft(12, kSize - 1 - 22), 0, 0, 0); // not mirrored to the bottom
    expectRgb(pixelTopLeft(220, 202), 0, 255, 0);
    expectRgb(pixelTopLeft(220, 198), 0, 0, 0);
    // Matching projection figures: eye distance (h/2)/tan(30 degrees), clip planes d/10 and d*10.
    const ofMatrix4x4 p = ofGetCurrentMatrix(OF_MATRIX_PROJECTION);
    const float d = 128.0f / std::tan(float(PI / 6));
    const float n = d / 10, f = d * 10;
    EXPECT_NEAR(p.getPtr()[10], -(f + n) / (f - n), 1e-4f);
    EXPECT_NEAR(p.getPtr()[14], -2 * f * n / (f - n), 1e-2f);
}

TEST_F(GlRendererTest, VerticalFlipPutsTheTopOfTheDrawingInRowZero) {
    ofPushView();
    renderer->setVFlip(true);
    ofSetupScreenPerspective(kSize, kSize);
    ofSetColor(255, 255, 0);
    ofRect(0, 0, 50, 10); // the top band of the drawing
    ofPopView();
    glFinish();
    // Row 0 of the framebuffer is the bottom of the window.
    expectRgb(pixelTopLeft(25, kSize - 1 - 5), 255, 255, 0);
    expectRgb(pixelTopLeft(25, 5), 0, 0, 0);
    EXPECT_FALSE(renderer->isVFlipped());
    GLint front = 0;
    glGetIntegerv(GL_FRONT_FACE, &front);
    EXPECT_EQ(front, GL_CCW);
}

TEST_F(GlRendererTest, PushViewRestoresViewportAndMatrices) {
    const ofMatrix4x4 projection = ofGetCurrentMatrix(OF_MATRIX_PROJECTION);
    const ofMatrix4x4 modelview = ofGetCurrentMatrix(OF_MATRIX_MODELVIEW);
    ofPushView();
    ofViewport(8, 8, 32, 32);
    ofSetupScreenOrtho(32, 32);
    ofTranslate(1, 2);
    ofSetMatrixMode(OF_MATRIX_PROJECTION);
    ofPopView();
    EXPECT_EQ(renderer->getMatrixMode(), OF_MATRIX_MODELVIEW);
    const ofRectangle vp = ofGetCurrentViewport();
    EXPECT_EQ(vp.x, 0);
    EXPECT_EQ(vp.width, kSize);
    EXPECT_TRUE(ofGetCurrentMatrix(OF_MATRIX_PROJECTION) == projection);
    EXPECT_TRUE(ofGetCurrentMatrix(OF_MATRIX_MODELVIEW) == modelview);
}

TEST_F(GlRendererTest, ShapeWithContourLeavesAHole) {
    ofSetColor(255, 255, 255);
    ofBeginShape();
    ofVertex(28, 28);
    ofVertex(228, 28);
    ofVertex(228, 228);
    ofVertex(28, 228);
    ofNextContour(true);
    ofVertex(78, 78);
    ofVertex(178, 78);
    ofVertex(178, 178);
    ofVertex(78, 178);
    ofEndShape(true);
    glFinish();
    expectRgb(pixelTopLeft(50, 128), 255, 255, 255);
    expectRgb(pixelTopLeft(128, 50), 255, 255, 255);
    expectRgb(pixelTopLeft(128, 128), 0, 0, 0);
    expectRgb(pixelTopLeft(10, 10), 0, 0, 0);
}

TEST_F(GlRendererTest, BlendModesMixAsExpected) {
    struct Case {
        const char* name;
        ofBlendMode mode;
        int dst[3];
        int src[4];
        int expect[3];
    };
    const Case cases[] = {
        {"alpha", OF_BLENDMODE_ALPHA, {0, 0, 255}, {255, 0, 0, 128}, {128, 0, 127}},
        {"add", OF_BLENDMODE_ADD, {100, 0, 0}, {100, 50, 0, 255}, {200, 50, 0}},
        {"subtract", OF_BLENDMODE_SUBTRACT, {200, 200, 200}, {50, 100, 0, 255}, {150, 100, 200}},
        {"multiply", OF_BLENDMODE_MULTIPLY, {200, 100, 50}, {128, 255, 0, 255}, {100, 100, 0}},
        {"screen", OF_BLENDMODE_SCREEN, {100, 0, 255}, {100, 255, 0, 255}, {161, 255, 255}},
        {"disabled", OF_BLENDMODE_DISABLED, {0, 0, 255}, {255, 0, 0, 10}, {255, 0, 0}},
        // The alpha is handed on unclamped; GL saturates it: 257 is opaque, -75 transparent.
        {"alpha 257", OF_BLENDMODE_ALPHA, {0, 0, 255}, {255, 0, 0, 257}, {255, 0, 0}},
        {"alpha -75", OF_BLENDMODE_ALPHA, {0, 0, 255}, {255, 0, 0, -75}, {0, 0, 255}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ofDisableBlendMode();
        ofClear(c.dst[0], c.dst[1], c.dst[2], 255);
        ofEnableBlendMode(c.mode);
        ofSetColor(c.src[0], c.src[1], c.src[2], c.src[3]);
        ofRect(0, 0, 64, 64);
        glFinish();
        expectRgb(pixelTopLeft(32, 32), c.expect[0], c.expect[1], c.expect[2], 3);
    }
    ofDisableBlendMode();
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
}

TEST_F(GlRendererTest, PopStyleReappliesBlendAndLineWidthToGl) {
    ofEnableAlphaBlending();
    ofSetLineWidth(2);
    ofPushStyle();
    ofDisableAlphaBlending();
    ofSetLineWidth(5);
    ofPopStyle();
    EXPECT_TRUE(glIsEnabled(GL_BLEND));
    GLfloat width = 0;
    glGetFloatv(GL_LINE_WIDTH, &width);
    EXPECT_FLOAT_EQ(width, 2);
}

TEST_F(GlRendererTest, BackgroundGradientWritesNoDepth) {
    glClearDepth(0.25);
    glClear(GL_DEPTH_BUFFER_BIT);
    glClearDepth(1.0);
    ofEnableDepthTest();
    ofBackgroundGradient(ofColor(255, 0, 0), ofColor(0, 0, 255), OF_GRADIENT_LINEAR);
    glFinish();
    for (auto xy : {std::array<int, 2>{2, 2}, {128, 128}, {250, 250}})
        EXPECT_NEAR(depthTopLeft(xy[0], xy[1]), 0.25f, 1e-3f);
    // Linear: start colour at the top, end colour at the bottom.
    const auto top = pixelTopLeft(128, 0), bottom = pixelTopLeft(128, kSize - 1),
               mid = pixelTopLeft(128, 128);
    EXPECT_GE(top[0], 250);
    EXPECT_GE(bottom[2], 250);
    EXPECT_NEAR(mid[0], 128, 4);
    EXPECT_NEAR(mid[2], 128, 4);
    EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST)); // state as before
    GLboolean mask = GL_FALSE;
    glGetBooleanv(GL_DEPTH_WRITEMASK, &mask);
    EXPECT_EQ(mask, GL_TRUE);

    ofBackgroundGradient(ofColor(0, 255, 0), ofColor(0, 0, 0), OF_GRADIENT_CIRCULAR);
    glFinish();
    EXPECT_GE(pixelTopLeft(128, 128)[1], 250);
    EXPECT_LE(pixelTopLeft(0, 0)[1], 3);
    EXPECT_NEAR(depthTopLeft(128, 128), 0.25f, 1e-3f);
    ofDisableDepthTest();
}

TEST_F(GlRendererTest, MeshWithColoursAndIndicesLeavesTheCurrentColour) {
    ofMesh mesh;
    mesh.setMode(OF_PRIMITIVE_TRIANGLES);
    mesh.addVertices({ofVec3f(0, 0, 0), ofVec3f(128, 0, 0), ofVec3f(128, 128, 0), ofVec3f(0, 128, 0)});
    for (int i = 0; i < 4; ++i)
        mesh.addColor(ofFloatColor(0, 1, 0));
    mesh.addTriangle(0, 1, 2);
    mesh.addTriangle(0, 2, 3);
    ofSetColor(0, 0, 255);
    mesh.draw();
    ofRect(200, 200, 20, 20);
    mesh.addIndex(99); // names no vertex: refused without reading out of bounds
    mesh.draw();
    glFinish();
    expectRgb(pixelTopLeft(64, 64), 0, 255, 0);
    expectRgb(pixelTopLeft(210, 210), 0, 0, 255);
    expectRgb(pixelTopLeft(150, 150), 0, 0, 0);
}

TEST_F(GlRendererTest, PointSizeAndRoundPointsReachGl) {
    ofSetPointSize(7);
    GLfloat size = 0;
    glGetFloatv(GL_POINT_SIZE, &size);
    EXPECT_FLOAT_EQ(size, 7);
    ofSetPointSize(-3); // never handed to GL as such (an invalid value there)
    glGetFloatv(GL_POINT_SIZE, &size);
    EXPECT_FLOAT_EQ(size, 1);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    ofEnablePointSmoothing();
    EXPECT_TRUE(glIsEnabled(GL_POINT_SMOOTH));
    ofDisablePointSmoothing();
    EXPECT_FALSE(glIsEnabled(GL_POINT_SMOOTH));
}

namespace {
// The whole window, bottom row first.
std::vector<unsigned char> windowPixels() {
    std::vector<unsigned char> p(size_t(kSize) * kSize * 4);
    glFinish();
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, kSize, kSize, GL_RGBA, GL_UNSIGNED_BYTE, p.data());
    return p;
}
} // namespace

// Large filled circles are drawn from their part in the view with flat shading: every pixel must be
// the one a plain fan of the same corners gives, inside the view, across its edges, covering it and
// under a turn and a scale, translucent over a background and each other; GL's shading model is
// left as it was.
TEST_F(GlRendererTest, LargeCirclesFillTheSamePixelsAsTheirFan) {
    struct Circle {
        float x, y, r;
        int resolution;
        float turn, scale;
        int alpha;
    };
    const std::vector<std::vector<Circle>> cases = {
        {{128, 128, 90, 128, 0, 1, 160}, {150, 100, 60, 40, 0, 1, 90}},     // in the view
        {{240, 20, 120, 128, 0, 1, 200}, {-30, 200, 150, 64, 0, 1, 120}},   // across two edges
        {{100, 140, 900, 128, 0, 1, 100}, {128, 128, 400, 3, 0, 1, 140}},   // covering it
        {{60, 200, 80, 128, 33, 2.5f, 170}, {300, -40, 70, 11, -70, 3, 90}}, // turned and scaled
        {{700, 128, 300, 128, 0, 1, 255}},                                     // outside: nothing
    };
    ofEnableAlphaBlending();
    for (size_t k = 0; k < cases.size(); ++k) {
        std::vector<unsigned char> pixels[2];
        for (int way = 0; way < 2; ++way) {
            ofClear(0, 0, 0, 255);
            ofSetColor(40, 90, 200);
            ofRect(0, 0, 128, 256); // the left half lighter, so the blend shows
            int hue = 0;
            for (const Circle& c : cases[k]) {
                ofPushMatrix();
                ofTranslate(c.x, c.y, 0);
                ofRotate(c.turn);
                ofScale(c.scale, c.scale, 1);
                hue += 97;
                ofSetColor(255 - hue, hue, 180, c.alpha);
                ofSetCircleResolution(c.resolution);
                if (way == 0) {
                    ofCircle(0, 0, c.r);
                } else {
                    glBegin(GL_TRIANGLE_FAN);
                    glColor4f((255 - hue) / 255.0f, hue / 255.0f, 180 / 255.0f, c.alpha / 255.0f);
                    for (const ofVec3f& p : ofEllipsePoints(0, 0, 0, c.r * 2, c.r * 2, c.resolution))
                        glVertex3f(p.x, p.y, p.z);
                    glEnd();
                }
                ofPopMatrix();
            }
            pixels[way] = windowPixels();
        }
        size_t differing = 0;
        for (size_t i = 0; i < pixels[0].size(); ++i)
            differing += pixels[0][i] != pixels[1][i];
        EXPECT_EQ(differing, 0u) << "case " << k;
    }
    GLint shading = 0;
    glGetIntegerv(GL_SHADE_MODEL, &shading);
    EXPECT_EQ(shading, GL_SMOOTH);
    glShadeModel(GL_FLAT);
    ofCircle(128, 128, 200);
    glGetIntegerv(GL_SHADE_MODEL, &shading);
    EXPECT_EQ(shading, GL_FLAT);
    glShadeModel(GL_SMOOTH);
    ofSetCircleResolution(20);
    ofDisableBlendMode();
}
