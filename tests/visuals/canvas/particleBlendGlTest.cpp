// The translucent discs of particle system 5 read back from the hidden test window: the band
// level sets how much of the band colour covers the background, a beat interval of 255 ms or more
// on a break draws opaque, overlapping discs add up, and blending is off again after the draw.
#include "Global.h"
#include "driftingParticlePresets.h"

#include "ofAppBaseWindow.h"
#include "ofAppRunner.h"
#include "ofGLRenderer.h"
#include "ofGraphics.h"
#include "ofMath.h"

#include <GL/glew.h>
#include <gtest/gtest.h>

#include <array>
#include <memory>

namespace {
const int kSize = 256;

class squareWindow : public ofAppBaseWindow {
public:
    ofPoint getWindowSize() override { return ofPoint(kSize, kSize); }
};

std::array<int, 3> pixelTopLeft(int x, int y) {
    unsigned char p[4] = {0, 0, 0, 0};
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, kSize - 1 - y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p);
    return {p[0], p[1], p[2]};
}

void expectRgb(const std::array<int, 3>& p, int r, int g, int b, const char* what) {
    EXPECT_NEAR(p[0], r, 3) << what;
    EXPECT_NEAR(p[1], g, 3) << what;
    EXPECT_NEAR(p[2], b, 3) << what;
}

class ParticleBlendGl : public ::testing::Test {
protected:
    void SetUp() override {
        ofSetCurrentRenderer(std::make_shared<ofGLRenderer>(false), true);
        ofSetAppWindow(&window);
        ofSeedRandom(7);
        g.presetMod = 1;
        g.color1 = 0xFF0000;
        g.color2 = 0x00FF00;
        g.color4 = 0x0000FF;
        preset.setGl(&g);
        preset.init();
        preset.update(); // 3 particles at mod 1
        ASSERT_EQ(preset.count, 3u);
    }
    void TearDown() override {
        ofSetAppWindow(nullptr);
        EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    }

    // Places particle i at (x, y) with a radius of 30 pixels (par2 0: 120 * scale).
    void place(int i, float x, float y, int band) {
        Particle05& p = preset.particles[i];
        p.position.set(x, y, 0);
        p.scale = 0.25f;
        p.band = band;
    }

    void drawFrame() {
        ofViewport(0, 0, kSize, kSize);
        ofSetupScreenPerspective(kSize, kSize);
        ofDisableBlendMode();
        ofClear(0, 0, 255, 255);
        preset.draw();
        glFinish();
    }

    squareWindow window;
    Global g;
    nuvPART05 preset;
};
} // namespace

TEST_F(ParticleBlendGl, BandLevelSetsTheCover) {
    place(0, 64, 64, 1);
    place(1, 192, 64, 2);
    place(2, -500, -500, 1);
    g.eq = {0.5f, 1.0f, 0}; // alpha 100 and 200
    drawFrame();
    expectRgb(pixelTopLeft(64, 64), 100, 0, 155, "colour 1 at 100/255");
    expectRgb(pixelTopLeft(192, 64), 0, 200, 55, "colour 2 at 200/255");
    expectRgb(pixelTopLeft(128, 200), 0, 0, 255, "background");
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
}

TEST_F(ParticleBlendGl, OverlapsAddUpAndLongIntervalsDrawOpaque) {
    place(0, 100, 128, 1);
    place(1, 100, 128, 1); // the same place: 100/255 twice
    place(2, 200, 128, 2);
    g.eq = {0.5f, 0, 0};
    drawFrame();
    // 255 * (1 - (155/255)^2) of red over what is left of the blue.
    expectRgb(pixelTopLeft(100, 128), 161, 0, 94, "two discs at 100/255");
    g.breaker = true;
    g.beatInterval = {10, 400, 0};
    preset.lastBreaker = true;
    drawFrame();
    expectRgb(pixelTopLeft(200, 128), 0, 255, 0, "interval 400 draws opaque");
    expectRgb(pixelTopLeft(100, 128), 19, 0, 236, "interval 10: 10/255 twice");
}
