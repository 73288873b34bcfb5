// ofTexture and ofImage on a real context: uploaded rows draw top first, window copies draw
// upright, a texture made in one context draws in a second context sharing objects with it.
#include "GlFixture.h"
#include "ofFbo.h"
#include "ofImage.h"
#include "ofTexture.h"

#include <functional>
#include <vector>

namespace {
const ofColor kRed(255, 0, 0), kBlue(0, 0, 255), kBlack(0, 0, 0), kWhite(255, 255, 255);

// 8 by 8 pixels: a red top row band (rows 0..1), blue elsewhere.
ofPixels topBandPixels(int channels) {
    ofPixels p;
    p.allocate(8, 8, channels);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            p.setColor(x, y, y < 2 ? kRed : kBlue);
    return p;
}
} // namespace

using TextureGl = GlFixture;

TEST_F(TextureGl, LoadedRowsDrawTopFirst) {
    for (int channels : {3, 4}) {
        SCOPED_TRACE(channels);
        ofClear(0, 0, 0, 255);
        ofTexture tex;
        tex.loadData(topBandPixels(channels));
        ASSERT_TRUE(tex.isAllocated());
        ASSERT_NE(tex.getTextureData().textureID, 0u);
        tex.setTextureMinMagFilter(GL_NEAREST, GL_NEAREST);
        tex.draw(0, 0, 64, 64);
        EXPECT_COLOR(windowPixel(30, 4), kRed);
        EXPECT_COLOR(windowPixel(30, 40), kBlue);
        EXPECT_COLOR(windowPixel(100, 100), kBlack);
        ofPixels back;
        ASSERT_TRUE(tex.readToPixels(back));
        EXPECT_COLOR(back.getColor(3, 0), kRed);
        EXPECT_COLOR(back.getColor(3, 7), kBlue);
    }
}

TEST_F(TextureGl, LoadScreenDataDrawsUpright) {
    ofSetColor(255, 0, 0);
    ofRect(0, 0, kWin, 20); // red band over the top of the window
    ofSetColor(255);
    ofTexture tex;
    tex.allocate(kWin, kWin, GL_RGB);
    tex.loadScreenData(0, 0, kWin, kWin);
    EXPECT_TRUE(tex.getTextureData().bFlipTexture);

    ofClear(0, 0, 0, 255);
    tex.draw(0, 0);
    EXPECT_COLOR(windowPixel(50, 5), kRed);
    EXPECT_COLOR(windowPixel(50, 30), kBlack);
    EXPECT_COLOR(windowPixel(50, kWin - 5), kBlack);
    ofPixels back;
    ASSERT_TRUE(tex.readToPixels(back));
    EXPECT_COLOR(back.getColor(50, 0), kRed);
    EXPECT_COLOR(back.getColor(50, kWin - 1), kBlack);
}

// A region given with the drawing's top-left origin is the same region in the window and in an FBO.
TEST_F(TextureGl, LoadScreenDataRegionUsesTheTopLeftOrigin) {
    ofFbo fbo;
    fbo.allocate(kWin, kWin);
    for (bool inFbo : {false, true}) {
        SCOPED_TRACE(inFbo ? "fbo" : "window");
        if (inFbo) fbo.begin();
        ofClear(0, 0, 255, 255);
        ofSetColor(255, 0, 0);
        ofRect(40, 30, 10, 10);
        ofSetColor(255);
        ofTexture tex;
        tex.allocate(20, 20, GL_RGBA);
        tex.loadScreenData(40, 30, 20, 20); // the red square fills the region's top-left quarter
        EXPECT_EQ(tex.getTextureData().bFlipTexture, !inFbo);
        if (inFbo) fbo.end();
        ofPixels back;
        ASSERT_TRUE(tex.readToPixels(back));
        EXPECT_COLOR(back.getColor(2, 2), kRed);
        EXPECT_COLOR(back.getColor(15, 15), kBlue);
        ofClear(0, 0, 0, 255);
        tex.draw(100, 100);
        EXPECT_COLOR(windowPixel(103, 103), kRed);
        EXPECT_COLOR(windowPixel(116, 116), kBlue);
    }
}

// The window's rows count from the top of the context's framebuffer (the window layer reports its
// size), not of the viewport: with the view on the bottom-left 64 by 64 of the 256 by 256 window, the
// region at the window's top-left is still the window's top-left (GL rows 240..255, not 48..63).
TEST_F(TextureGl, LoadScreenDataCountsRowsFromTheWindowNotTheViewport) {
    ofSetColor(255, 0, 0);
    ofRect(0, 0, 16, 16);
    ofSetColor(255);
    glViewport(0, 0, 64, 64);
    ofTexture tex;
    tex.allocate(16, 16, GL_RGB);
    tex.loadScreenData(0, 0, 16, 16);
    ofPixels back;
    ASSERT_TRUE(tex.readToPixels(back));
    for (int y : {0, 15})
        for (int x : {0, 15})
            EXPECT_COLOR(back.getColor(x, y), kRed) << x << "," << y;
}

TEST_F(TextureGl, TextureDrawsInASecondContextSharingObjects) {
    ofTexture tex;
    tex.loadData(topBandPixels(4));
    tex.setTextureMinMagFilter(GL_NEAREST, GL_NEAREST);

    GLFWwindow* second = testgl::makeSharedWindow(64, 64);
    ASSERT_NE(second, nullptr);
    glfwMakeContextCurrent(second);
    setupWindow(64, 64);
    tex.draw(0, 0, 64, 64);
    EXPECT_COLOR(windowPixel(10, 3, 64), kRed);
    EXPECT_COLOR(windowPixel(10, 50, 64), kBlue);
    // A window copy made here draws back in the main context.
    ofTexture copy;
    copy.loadScreenData(0, 0, 64, 64);
    testgl::makeMainCurrent();
    glfwDestroyWindow(second);
    setupWindow(kWin, kWin);
    copy.draw(0, 0);
    EXPECT_COLOR(windowPixel(10, 3), kRed);
    EXPECT_COLOR(windowPixel(10, 50), kBlue);
    EXPECT_COLOR(windowPixel(100, 100), kBlack);
}

TEST_F(TextureGl, CopiesShareTheTextureUntilTheLastGoes) {
    auto a = std::make_unique<ofTexture>();
    a->allocate(4, 4, GL_RGBA);
    GLuint id = a->getTextureData().textureID;
    ofTexture b = *a;
    EXPECT_EQ(b.getTextureData().textureID, id);
    a.reset();
    EXPECT_TRUE(glIsTexture(id));
    b.clear();
    EXPECT_FALSE(glIsTexture(id));

    // Without a current context nothing is deleted and nothing crashes.
    auto c = std::make_unique<ofTexture>();
    c->allocate(4, 4, GL_RGB);
    id = c->getTextureData().textureID;
    glfwMakeContextCurrent(nullptr);
    c.reset();
    testgl::makeMainCurrent();
    EXPECT_TRUE(glIsTexture(id));
    glDeleteTextures(1, &id);
}

TEST_F(TextureGl, ImageDrawsAndGrabsTheWindowTopFirst) {
    ofImage img;
    img.setFromPixels(topBandPixels(3));
    ASSERT_TRUE(img.getTextureReference().isAllocated());
    img.getTextureReference().setTextureMinMagFilter(GL_NEAREST, GL_NEAREST);
    img.draw(0, 0, 80, 80);
    EXPECT_COLOR(windowPixel(40, 5), kRed);
    EXPECT_COLOR(windowPixel(40, 60), kBlue);

    ofImage grab;
    grab.grabScreen(0, 0, 80, 80);
    EXPECT_EQ(grab.width, 80);
    EXPECT_COLOR(grab.getColor(40, 5), kRed);
    EXPECT_COLOR(grab.getColor(40, 60), kBlue);
    // Changed pixels reach the texture with update().
    grab.getPixelsRef().setColor(0, 79, kWhite);
    grab.update();
    ofClear(0, 0, 0, 255);
    grab.draw(0, 0);
    EXPECT_COLOR(windowPixel(0, 79), kWhite);
}

// A textured quad writes its texels unchanged only while nothing in the GL state blends, tests,
// clips, tints or moves what it writes; each such state on its own says no, and off again yes.
TEST_F(TextureGl, ADrawCopiesTexelsOnlyWhileNoStateChangesWhatItWrites) {
    struct Case {
        const char* name;
        std::function<void()> set, unset;
        bool copies;
    };
    auto enable = [](GLenum e) { return [e] { glEnable(e); }; };
    auto disable = [](GLenum e) { return [e] { glDisable(e); }; };
    auto toggled = [&](const char* name, GLenum e) { return Case{name, enable(e), disable(e), false}; };
    GLuint program = 0;
    ofSetColor(255, 255, 255, 255);
    const std::vector<Case> cases = {
        toggled("blending", GL_BLEND),
        toggled("alpha test", GL_ALPHA_TEST),
        toggled("depth test", GL_DEPTH_TEST),
        toggled("stencil test", GL_STENCIL_TEST),
        toggled("scissor test", GL_SCISSOR_TEST),
        toggled("fog", GL_FOG),
        toggled("logic op", GL_COLOR_LOGIC_OP),
        toggled("polygon stipple", GL_POLYGON_STIPPLE),
        toggled("face culling", GL_CULL_FACE),
        toggled("lighting", GL_LIGHTING),
        toggled("texture coordinate generation", GL_TEXTURE_GEN_S),
        toggled("clip plane", GL_CLIP_PLANE3),
        {"alpha not writable", [] { glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_FALSE); },
         [] { glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE); }, false},
        {"program in use",
         [&] {
             program = glCreateProgram();
             const GLuint fs = glCreateShader(GL_FRAGMENT_SHADER);
             const char* src = "void main() { gl_FragColor = vec4(1.0); }";
             glShaderSource(fs, 1, &src, nullptr);
             glCompileShader(fs);
             glAttachShader(program, fs);
             glLinkProgram(program);
             glDeleteShader(fs);
             glUseProgram(program);
         },
         [&] {
             glUseProgram(0);
             glDeleteProgram(program);
         },
         false},
        {"outlined polygons", [] { glPolygonMode(GL_FRONT_AND_BACK, GL_LINE); },
         [] { glPolygonMode(GL_FRONT_AND_BACK, GL_FILL); }, false},
        {"texture matrix",
         [] {
             glMatrixMode(GL_TEXTURE);
             glTranslatef(0.5f, 0, 0);
             glMatrixMode(GL_MODELVIEW);
         },
         [] {
             glMatrixMode(GL_TEXTURE);
             glLoadIdentity();
             glMatrixMode(GL_MODELVIEW);
         },
         false},
        {"added colour", [] { glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_ADD); },
         [] { glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE); }, false},
        {"modulated by grey", [] { ofSetColor(128, 128, 128, 255); }, [] { ofSetColor(255, 255, 255, 255); },
         false},
        {"modulated by translucent white", [] { ofSetColor(255, 255, 255, 254); },
         [] { ofSetColor(255, 255, 255, 255); }, false},
        // Replacing, the colour plays no part.
        {"replacing a red colour",
         [] {
             glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
             ofSetColor(255, 0, 0, 100);
         },
         [] {
             glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
             ofSetColor(255, 255, 255, 255);
         },
         true},
    };
    ASSERT_TRUE(ofGLDrawCopiesTexels());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.set();
        EXPECT_EQ(ofGLDrawCopiesTexels(), c.copies);
        c.unset();
        EXPECT_TRUE(ofGLDrawCopiesTexels());
    }
}
