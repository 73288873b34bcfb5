// Drives one preset of any family on the real GL context of the test window, through an output
// chain with every pass off, the way the output window draws the current preset: a 200 x 150 window
// behind the framework's window queries, a fixed random seed and clock, Global set by hand, and a
// read-back of single pixels of the drawn frame.
#pragma once

#include "Global.h"
#include "PostProcessing.h"
#include "Preset.h"

#include "ofAppBaseWindow.h"
#include "ofAppRunner.h"
#include "ofGLRenderer.h"
#include "ofGraphics.h"
#include "ofMath.h"
#include "ofUtils.h"

#include <GL/glew.h>
#include <gtest/gtest.h>

#include <array>
#include <memory>

namespace presetgltest {

const int W = 200;
const int H = 150;

class fixedWindow : public ofAppBaseWindow {
public:
    ofPoint getWindowSize() override { return ofPoint(W, H); }
};

// A window whose size the test sets.
class sizedWindow : public ofAppBaseWindow {
public:
    ofPoint getWindowSize() override { return size; }
    ofPoint size{float(W), float(H)};
};

// The colour of window pixel (x, y), y counted from the top, in the back buffer.
inline std::array<int, 3> pixelTopLeft(int x, int y) {
    unsigned char p[4] = {0, 0, 0, 0};
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, H - 1 - y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p);
    return {p[0], p[1], p[2]};
}

template <class T> T& leak() {
    return *new T(); // presets are never deleted, as in the program
}

class ChainPresetTest : public ::testing::Test {
protected:
    // The random seed and colour 4 (the background) differ between the families' tests.
    ChainPresetTest(int seed, int color4) : seed(seed), background(color4) {}

    void SetUp() override {
        ofSetCurrentRenderer(std::make_shared<ofGLRenderer>(false), true);
        ofSetAppWindow(&window);
        ofSetTimeSource([this] { return now; });
        ofSeedRandom(seed);
        chain.init(W, H, false);
        g.presetMod = 1;
        g.color1 = 0xFF0000;
        g.color2 = 0x00FF00;
        g.color3 = 0x0000FF;
        g.color4 = background;
    }
    void TearDown() override {
        ofSetAppWindow(nullptr);
        ofResetTimeSource();
    }

    // One output frame: update, then the window cleared to colour 4, the draw inside the chain and
    // a saved enable state.
    void frame(Preset& p) {
        p.update();
        drawFrame(p);
    }
    void drawFrame(Preset& p) {
        ofViewport(0, 0, W, H);
        ofSetupScreenPerspective(W, H);
        ofClear(float((g.color4 >> 16) & 0xff), float((g.color4 >> 8) & 0xff), float(g.color4 & 0xff), 255);
        glPushAttrib(GL_ENABLE_BIT);
        chain.begin();
        p.draw();
        chain.end(true);
        glPopAttrib();
        glFinish();
    }

    fixedWindow window;
    Global g;
    fx::PostProcessing chain;
    double now = 10;

private:
    int seed;
    int background;
};

} // namespace presetgltest
