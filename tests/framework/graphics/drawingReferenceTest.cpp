// The GL backend's drawing calls rendered into the test window and compared, pixel by pixel within
// one 8-bit step, with reference images kept under tests/fixtures/framework/graphics: circles and
// ellipses at several resolutions, rectangles, lines and triangles in both fill modes, shapes with
// curves and holes, polylines and meshes, under transforms, colours and blend modes that change
// between calls. Shapes keep drawing in the colour GL holds in the current context when the style's
// colour went to another one. NUVIX_WRITE_FIXTURES=1 rewrites the reference images instead of
// comparing.
#include "ofGLRenderer.h"
#include "ofGraphics.h"
#include "ofImage.h"
#include "ofMesh.h"
#include "ofPolyline.h"

#include "GlTestContext.h"

#include <GL/glew.h>
#include <GLFW/glfw3.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {
const int kSize = 256;

std::vector<unsigned char> readWindow() {
    std::vector<unsigned char> px(kSize * kSize * 4);
    glFinish();
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, kSize, kSize, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
    return px;
}

struct Difference {
    int worst = 0;
    int count = 0; // channels off by more than one step
    int firstX = -1, firstY = -1;
};

Difference compare(const std::vector<unsigned char>& a, const std::vector<unsigned char>& b) {
    Difference d;
    for (size_t i = 0; i < a.size(); ++i) {
        const int e = std::abs(int(a[i]) - int(b[i]));
        if (e > d.worst) d.worst = e;
        if (e > 1 && d.count++ == 0) {
            d.firstX = int(i / 4) % kSize;
            d.firstY = int(i / 4) / kSize;
        }
    }
    return d;
}

class DrawingReferenceTest : public ::testing::Test {
protected:
    void SetUp() override {
        renderer = std::make_shared<ofGLRenderer>(false);
        ofSetCurrentRenderer(renderer, true);
        ofViewport(0, 0, kSize, kSize);
        ofSetupScreenPerspective(kSize, kSize);
        ofClear(0, 0, 0, 255);
    }
    void TearDown() override {
        ofSetCurrentRenderer(renderer, true);
        EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    }

    // The window as drawn by `scene`, against (or written to) the named reference image.
    void checkAgainstFixture(const std::string& name) {
        const std::vector<unsigned char> got = readWindow();
        const std::string path = std::string(NUVIX_TEST_FIXTURES) + "/framework/graphics/" + name + ".png";
        const char* write = std::getenv("NUVIX_WRITE_FIXTURES");
        if (write && std::string(write) == "1") {
            ofImage img;
            img.setUseTexture(false);
            img.setFromPixels(got.data(), kSize, kSize, OF_IMAGE_COLOR_ALPHA);
            img.mirror(true, false); // stored upright, to look at
            ASSERT_TRUE(img.save(path));
            GTEST_SKIP() << "wrote " << path;
        }
        ofImage ref;
        ref.setUseTexture(false);
        ASSERT_TRUE(ref.load(path)) << path;
        ASSERT_EQ(ref.getWidth(), kSize);
        ASSERT_EQ(ref.getHeight(), kSize);
        ref.setImageType(OF_IMAGE_COLOR_ALPHA);
        ref.mirror(true, false);
        const unsigned char* p = ref.getPixelsRef().getPixels();
        const std::vector<unsigned char> want(p, p + kSize * kSize * 4);
        const Difference d = compare(got, want);
        EXPECT_LE(d.worst, 1) << name << ": " << d.count
                              << " channels differ by more than one step, first at (" << d.firstX << ", "
                              << d.firstY << ") from the bottom-left";
    }

    std::shared_ptr<ofGLRenderer> renderer;
};

// Circles and ellipses at the resolutions presets use, filled and outlined, under transforms.
void drawCircleScene() {
    const int resolutions[] = {3, 7, 20, 24, 32, 60, 100};
    ofEnableAlphaBlending();
    for (int i = 0; i < 7; ++i) {
        ofSetCircleResolution(resolutions[i]);
        ofFill();
        ofSetColor(40 + 30 * i, 255 - 30 * i, 90, 200);
        ofCircle(20 + 34 * i, 20, 15.3f + i);
        ofEllipse(20 + 34 * i, 60, 30.0f, 14.5f + 2 * i);
        ofNoFill();
        ofSetLineWidth(1 + i % 3);
        ofSetColor(255, 128 + 15 * i, 30 * i);
        ofCircle(20 + 34 * i, 100, 0, 14.7f);
        ofEllipse(ofPoint(20 + 34 * i, 130), 28.0f, 12.0f);
    }
    ofSetLineWidth(1);
    ofFill();
    ofPushMatrix();
    ofTranslate(128, 200);
    ofRotate(23);
    ofScale(1.5f, 0.8f, 1);
    ofSetCircleResolution(24);
    for (int i = 0; i < 12; ++i) {
        ofSetHexColor(0x102030 * (i + 1) & 0xffffff);
        ofCircle(float(i * 9 - 54), float((i * 5) % 17 - 8), 6.5f);
    }
    ofEnableBlendMode(OF_BLENDMODE_ADD);
    ofSetColor(90, 60, 200, 160);
    ofCircle(0, 0, 40);
    ofPopMatrix();
    ofDisableBlendMode();
    ofSetCircleResolution(20);
}

// Rectangles, lines and triangles in both fill modes and both rect modes.
void drawPrimitiveScene() {
    ofEnableAlphaBlending();
    ofFill();
    ofSetColor(200, 40, 40, 180);
    ofRect(10, 10, 60, 40);
    ofRect(140, 70, -50, -30);
    ofSetRectMode(OF_RECTMODE_CENTER);
    ofSetColor(40, 200, 90, 220);
    ofRect(200, 40, 50, 30);
    ofRect(ofPoint(100, 120, 0), 20, 60);
    ofSetRectMode(OF_RECTMODE_CORNER);
    ofRect(ofRectangle(160, 100, 30, 20));
    ofNoFill();
    ofSetColor(250, 250, 80);
    ofRect(20.5f, 150.5f, 80, 40);
    ofSetLineWidth(3);
    ofRect(130, 150, 90, 50);
    ofSetLineWidth(1);
    for (int i = 0; i < 16; ++i) {
        ofSetColor(16 * i, 255 - 16 * i, 128);
        ofLine(5, 210 + i * 2.5f, 250, 215 + i * 2.0f);
    }
    ofLine(ofPoint(128, 0), ofPoint(10, 250));
    ofLine(30, 40, 0, 230, 60, 0);
    ofFill();
    ofSetColor(80, 120, 255, 200);
    ofTriangle(60, 60, 120, 80, 70, 110);
    ofTriangle(ofPoint(200, 120), ofPoint(250, 200), ofPoint(170, 190));
    ofNoFill();
    ofSetColor(255, 255, 255);
    ofTriangle(10, 200, 0, 60, 140, 0, 90, 190, 0);
    ofPushMatrix();
    ofTranslate(128, 128);
    ofRotate(40, 0.3f, 0.2f, 1);
    ofFill();
    ofSetColor(255, 0, 255, 120);
    ofRect(-30, -30, 60, 60);
    ofPopMatrix();
    ofDisableBlendMode();
}

// Shapes: straight and curved outlines, a hole, a self-crossing outline, polylines.
void drawShapeScene() {
    ofEnableAlphaBlending();
    ofFill();
    ofSetColor(255, 140, 0, 230);
    ofBeginShape();
    for (int i = 0; i < 10; ++i) {
        const float r = i % 2 ? 20.0f : 45.0f;
        ofVertex(70 + r * std::cos(float(i) * 0.6283f), 60 + r * std::sin(float(i) * 0.6283f));
    }
    ofEndShape(true);
    ofSetColor(0, 200, 255, 200);
    ofBeginShape();
    ofVertex(140, 10);
    ofVertex(240, 10);
    ofVertex(240, 110);
    ofVertex(140, 110);
    ofNextContour(true);
    ofVertex(165, 35);
    ofVertex(215, 35);
    ofVertex(215, 85);
    ofVertex(165, 85);
    ofEndShape(true);
    ofSetColor(120, 255, 120, 200);
    ofBeginShape(); // a bow tie: crossing edges
    ofVertex(20, 130);
    ofVertex(110, 200);
    ofVertex(110, 130);
    ofVertex(20, 200);
    ofEndShape(true);
    ofSetCurveResolution(20);
    ofSetColor(255, 60, 160, 220);
    ofBeginShape();
    for (int i = 0; i < 9; ++i)
        ofCurveVertex(140 + 12.0f * i, 150 + ((i * 37) % 50));
    ofEndShape(false);
    ofNoFill();
    ofSetColor(255, 255, 255);
    ofBeginShape();
    for (int i = 0; i < 20; ++i)
        ofCurveVertex(10 + 12.5f * i, 230 + 15 * std::sin(i * 0.9f));
    ofEndShape(false);
    ofBeginShape();
    ofVertex(130, 240);
    ofBezierVertex(150, 200, 200, 280, 250, 220);
    ofEndShape(false);
    ofPolyline loop;
    for (int i = 0; i < 30; ++i)
        loop.addVertex(200 + 40 * std::cos(i * 0.21f), 180 + 20 * std::sin(i * 0.21f));
    loop.close();
    ofSetColor(255, 255, 0);
    loop.draw();
    ofPolyline open;
    open.addVertex(5, 5);
    open.addVertex(60, 120);
    open.addVertex(130, 115);
    ofSetColor(0, 255, 255);
    open.draw();
    ofDisableBlendMode();
}

// Meshes: coloured triangles, indexed triangles, a line strip, points and a wireframe.
void drawMeshScene() {
    ofMesh tri;
    tri.setMode(OF_PRIMITIVE_TRIANGLES);
    tri.addVertex(ofVec3f(10, 10, 0));
    tri.addColor(ofFloatColor(1, 0, 0, 1));
    tri.addVertex(ofVec3f(120, 20, 0));
    tri.addColor(ofFloatColor(0, 1, 0, 1));
    tri.addVertex(ofVec3f(40, 110, 0));
    tri.addColor(ofFloatColor(0, 0, 1, 1));
    tri.draw();
    ofMesh grid;
    grid.setMode(OF_PRIMITIVE_TRIANGLES);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            grid.addVertex(ofVec3f(140 + 35.0f * x, 10 + 30.0f * y + 4 * x, 0));
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 3; ++x)
            if ((x + y) % 2 == 0) {
                grid.addTriangle(y * 4 + x, y * 4 + x + 1, y * 4 + x + 5);
                grid.addTriangle(y * 4 + x, y * 4 + x + 5, y * 4 + x + 4);
            }
    ofSetColor(200, 160, 60);
    grid.draw();
    ofSetColor(100, 255, 255);
    grid.drawWireframe();
    ofMesh strip;
    strip.setMode(OF_PRIMITIVE_LINE_STRIP);
    for (int i = 0; i < 40; ++i)
        strip.addVertex(ofVec3f(8 + 6.0f * i, 180 + 30 * std::sin(i * 0.4f), 0));
    ofSetLineWidth(2);
    ofSetColor(255, 80, 80);
    strip.draw();
    ofSetLineWidth(1);
    ofMesh dots;
    dots.setMode(OF_PRIMITIVE_POINTS);
    for (int i = 0; i < 30; ++i)
        dots.addVertex(ofVec3f(10 + 8.0f * i, 240, 0));
    ofSetPointSize(3);
    ofSetColor(255, 255, 255);
    dots.draw();
    ofSetPointSize(1);
    // The colour after a coloured mesh is the style's again.
    ofSetColor(90, 90, 255);
    tri.draw();
    ofRect(60, 120, 30, 30);
}
} // namespace

TEST_F(DrawingReferenceTest, CirclesAndEllipsesMatchTheReference) {
    drawCircleScene();
    checkAgainstFixture("circles");
}

TEST_F(DrawingReferenceTest, RectanglesLinesAndTrianglesMatchTheReference) {
    drawPrimitiveScene();
    checkAgainstFixture("primitives");
}

TEST_F(DrawingReferenceTest, ShapesAndPolylinesMatchTheReference) {
    drawShapeScene();
    checkAgainstFixture("shapes");
}

TEST_F(DrawingReferenceTest, MeshesMatchTheReference) {
    drawMeshScene();
    checkAgainstFixture("meshes");
}

// GL keeps one current colour per context while the style is one for the process: a colour set
// with another context current does not reach this one, and shapes here keep the colour this
// context was last given, as with plain glColor.
TEST_F(DrawingReferenceTest, ShapesUseTheColourOfTheirOwnContext) {
    GLFWwindow* second = testgl::makeSharedWindow(64, 64);
    ASSERT_NE(second, nullptr);
    glfwMakeContextCurrent(second);
    glViewport(0, 0, 64, 64);
    ofSetupScreenOrtho(64, 64);
    ofDisableBlendMode();
    ofSetColor(0, 0, 255);
    testgl::makeMainCurrent();
    ofSetColor(255, 0, 0);
    ofRect(0, 0, 10, 10);
    glfwMakeContextCurrent(second);
    ofClear(0, 0, 0, 255);
    ofRect(0, 0, 32, 32); // window rows 32..63 from the bottom
    ofSetColor(0, 255, 0);
    ofRect(32, 32, 32, 32); // then the colour just set here
    glFinish();
    unsigned char p[8] = {0};
    glReadBuffer(GL_BACK);
    glReadPixels(10, 50, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p);
    glReadPixels(50, 10, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p + 4);
    EXPECT_EQ(int(p[0]), 0);
    EXPECT_EQ(int(p[1]), 0);
    EXPECT_EQ(int(p[2]), 255);
    EXPECT_EQ(int(p[4]), 0);
    EXPECT_EQ(int(p[5]), 255);
    EXPECT_EQ(int(p[6]), 0);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    testgl::makeMainCurrent();
    glfwDestroyWindow(second);
    glFinish();
    const std::vector<unsigned char> main = readWindow();
    const size_t topLeft = size_t((kSize - 5) * kSize + 5) * 4;
    EXPECT_EQ(int(main[topLeft]), 255);
    EXPECT_EQ(int(main[topLeft + 2]), 0);
}
