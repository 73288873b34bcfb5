// A GL renderer on the hidden 256 by 256 test window, set up like an application's window, with
// helpers to read back pixels in drawing order (top row first).
#pragma once

#include "GlTestContext.h"
#include "ofGLRenderer.h"
#include "ofGLUtils.h"
#include "ofGraphics.h"
#include "ofPixels.h"

#include <GLFW/glfw3.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

constexpr int kWin = 256;

class GlFixture : public ::testing::Test {
protected:
    void SetUp() override {
        testgl::makeMainCurrent();
        renderer = std::make_shared<ofGLRenderer>();
        ofSetCurrentRenderer(renderer, true);
        setupWindow(kWin, kWin);
        ofGLClearErrors();
    }
    void TearDown() override {
        testgl::makeMainCurrent();
        EXPECT_EQ(ofGLErrorName(ofGLClearErrors()), "GL_NO_ERROR");
        EXPECT_EQ(renderer->isVFlipped(), false);
    }
    // The window's view: viewport, screen set-up, black background, no blending.
    void setupWindow(int w, int h) {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        renderer->viewport(0, 0, float(w), float(h));
        renderer->setupScreenPerspective(float(w), float(h));
        ofDisableAlphaBlending();
        ofClear(0, 0, 0, 255);
        ofSetColor(255);
    }
    // The window's pixel at (x, y), y from the top.
    static ofColor windowPixel(int x, int y, int windowHeight = kWin) {
        unsigned char p[4] = {0, 0, 0, 0};
        glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
        glReadPixels(x, windowHeight - 1 - y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p);
        return ofColor(p[0], p[1], p[2], p[3]);
    }
    static bool near(const ofColor& a, const ofColor& b, int tol = 3) {
        return std::abs(a.r - b.r) <= tol && std::abs(a.g - b.g) <= tol && std::abs(a.b - b.b) <= tol;
    }
    std::shared_ptr<ofGLRenderer> renderer;
};

#define EXPECT_COLOR(actual, expected)                                                                       \
    EXPECT_TRUE(GlFixture::near((actual), (expected))) << "got " << (actual) << " expected " << (expected)
