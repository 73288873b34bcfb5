// Pixels where they are the contract, read back from a 256 x 256 frame buffer: the kaleidoscope's
// four mirrored copies of the echo canvas, the solar grid punched out of the frame's alpha, and a
// filled wave band with the unfilled dip above its middle segment. Every preset of the family also
// runs a few frames under GL and must leave no depth test, fog, blending, colour mask or blend
// function behind.
#include "Global.h"
#include "nuvBLOB01.h"
#include "nuvBLOB02.h"
#include "nuvP01.h"
#include "nuvP02.h"
#include "nuvP03.h"
#include "nuvSL01.h"
#include "nuvSL02.h"
#include "nuvSOL01.h"
#include "nuvSOL02.h"
#include "nuvWAV01.h"
#include "nuvWAV02.h"
#include "nuvWAV03.h"
#include "nuvWAV04.h"
#include "nuvWAV05.h"
#include "nuvWAV06.h"

#include "ofAppBaseWindow.h"
#include "ofAppRunner.h"
#include "ofFbo.h"
#include "ofGLRenderer.h"
#include "ofGraphics.h"
#include "ofMath.h"
#include "ofPixels.h"

#include <GL/glew.h>
#include <gtest/gtest.h>

#include <memory>
#include <type_traits>

namespace {
const int kSize = 256;

class squareWindow : public ofAppBaseWindow {
public:
    ofPoint getWindowSize() override { return ofPoint(kSize, kSize); }
};

class WavePixelsGl : public ::testing::Test {
protected:
    void SetUp() override {
        ofSetCurrentRenderer(std::make_shared<ofGLRenderer>(false), true);
        ofSetAppWindow(&window);
        ofSeedRandom(3);
        g.presetMod = 1;
        g.color1 = 0xFF0000;
        g.color2 = 0x00FF00;
        g.color3 = 0x000000;
        g.color4 = 0x0000FF;
        target.allocate(kSize, kSize, GL_RGBA);
    }
    void TearDown() override {
        ofSetAppWindow(nullptr);
        EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    }

    // One draw of the preset into the target, cleared to the given colour first; then read back.
    void drawInto(Preset& p, const ofColor& clear) {
        ofDisableBlendMode();
        target.begin(true);
        ofClear(clear.r, clear.g, clear.b, clear.a);
        p.draw();
        target.end();
        glFinish();
        ASSERT_TRUE(target.readToPixels(pixels));
    }
    // Red, green, blue of the pixel at (x, y), top-left origin.
    void expectRgb(int x, int y, int r, int gr, int b, int tolerance = 4) {
        const ofColor c = pixels.getColor(x, y);
        EXPECT_NEAR(c.r, r, tolerance) << x << "," << y;
        EXPECT_NEAR(c.g, gr, tolerance) << x << "," << y;
        EXPECT_NEAR(c.b, b, tolerance) << x << "," << y;
    }

    squareWindow window;
    Global g;
    ofFbo target;
    ofPixels pixels;
};

} // namespace

TEST_F(WavePixelsGl, KaleidoscopeMirrorsTheCanvasIntoFourQuarters) {
    g.allocateEchoFbo(kSize, kSize); // a 128 x 128 canvas
    nuvP03 p;
    p.setGl(&g);
    p.init();
    for (KaleidoTriangle& t : p.triangles)
        t = KaleidoTriangle{};
    // A green triangle at (30, 20) and a red one at (90, 40) of the canvas, the third of radius 0.
    p.triangles[0].x = 30, p.triangles[0].y = 20, p.triangles[0].size = 100;
    p.triangles[2].x = 90, p.triangles[2].y = 40, p.triangles[2].size = 100;
    g.eq = {0.1f, 0.1f, 0};
    g.par1 = 175; // an opaque cover of colour 4
    drawInto(p, ofColor(0, 0, 0, 255));
    for (auto [x, y] : {std::pair{30, 20}, {225, 20}, {30, 235}, {225, 235}})
        expectRgb(x, y, 0, 255, 0);
    for (auto [x, y] : {std::pair{90, 40}, {165, 40}, {90, 215}, {165, 215}})
        expectRgb(x, y, 255, 0, 0);
    for (auto [x, y] : {std::pair{60, 100}, {200, 100}, {60, 160}, {128, 128}})
        expectRgb(x, y, 0, 0, 255);
}

TEST_F(WavePixelsGl, SolarBreakPunchesTheGridOutOfTheFramesAlpha) {
    nuvSOL02 p;
    p.setGl(&g);
    p.init();
    p.update();
    p.cellSize = 20, p.angle = 0, p.speed = 0, p.lineScale = 0, p.circleResolution = 32;
    g.eq = {0, 0, 0};
    g.par1 = 100; // grid cells of 44 and a step of 101: the outer circles lie beyond the punch
    g.beatInterval = {0, 0, 0};
    // Without break the centre circle of the grid shows in colour 1.
    p.lastBreaker = false;
    drawInto(p, ofColor(0, 0, 0, 0));
    expectRgb(128, 128, 255, 0, 0);
    // On a break the circles of radius 20 at the centre take alpha 1, and what is drawn later there
    // is weighted by one minus that: the grid circle at the centre vanishes, the one beside stays.
    p.lastBreaker = true;
    drawInto(p, ofColor(0, 0, 0, 0));
    expectRgb(128, 128, 0, 0, 0);
    EXPECT_EQ(pixels.getColor(128, 128).a, 255);
    EXPECT_GT(pixels.getColor(229, 128).r, 60);
}

TEST_F(WavePixelsGl, FilledBandLeavesTheDipAboveItsMiddleUnfilled) {
    nuvWAV02 p;
    p.setGl(&g);
    p.init();
    p.update();
    // The first band sits 8 below the centre, unswayed (phase equals its offset), with its wave
    // 60 high: the middle segment dips about 22 pixels down, the side segments rise as far.
    p.spacing = 8, p.angle = 0, p.phase = 8;
    p.bandLevel[0] = p.bandLevel[1] = 0, p.bandLevel[2] = 60;
    g.color3 = 0xFF0000;
    g.eq = {0, 0, 1}; // only the first band is opaque
    p.lastBreaker = false;
    drawInto(p, ofColor(0, 0, 255, 255));
    expectRgb(102, 144, 0, 0, 255); // in the dip, between the base of the wave and the curve
    expectRgb(128, 130, 0, 0, 255); // over the wave's axis at the middle
    expectRgb(102, 176, 255, 0, 0); // below the dipping curve
    expectRgb(243, 130, 255, 0, 0); // under the rising side, above the axis
    expectRgb(243, 100, 0, 0, 255); // above the rising side
    expectRgb(128, 250, 255, 0, 0); // the body of the band down to its base
}

TEST_F(WavePixelsGl, NoPresetLeavesStateBehind) {
    g.allocateEchoFbo(kSize, kSize);
    auto run = [&](auto* tag) {
        using T = std::remove_pointer_t<decltype(tag)>;
        T p;
        p.setGl(&g);
        p.init();
        for (int f = 0; f < 4; ++f) {
            g.breaker = f >= 2;
            g.presetMod = 1 + f * 2;
            g.eq = {0.5f, 0.5f, 0.5f};
            g.beatInterval = {100, 200, 300};
            p.update();
            drawInto(p, ofColor(0, 0, 0, 0));
            EXPECT_FALSE(glIsEnabled(GL_DEPTH_TEST)) << p.name;
            EXPECT_FALSE(glIsEnabled(GL_FOG)) << p.name;
            EXPECT_FALSE(glIsEnabled(GL_BLEND)) << p.name;
            GLboolean mask[4];
            glGetBooleanv(GL_COLOR_WRITEMASK, mask);
            EXPECT_TRUE(mask[0] && mask[1] && mask[2] && mask[3]) << p.name;
            GLint src = 0, dst = 0;
            glGetIntegerv(GL_BLEND_SRC_RGB, &src);
            glGetIntegerv(GL_BLEND_DST_RGB, &dst);
            EXPECT_EQ(src, GL_SRC_ALPHA) << p.name;
            EXPECT_EQ(dst, GL_ONE_MINUS_SRC_ALPHA) << p.name;
            EXPECT_EQ(ofFboGetBindingDepth(), 0) << p.name;
        }
    };
    run((nuvP01*)nullptr), run((nuvP02*)nullptr), run((nuvP03*)nullptr), run((nuvSL01*)nullptr);
    run((nuvSL02*)nullptr), run((nuvBLOB01*)nullptr), run((nuvBLOB02*)nullptr), run((nuvWAV01*)nullptr);
    run((nuvWAV02*)nullptr), run((nuvWAV03*)nullptr), run((nuvWAV04*)nullptr), run((nuvWAV05*)nullptr);
    run((nuvWAV06*)nullptr), run((nuvSOL01*)nullptr), run((nuvSOL02*)nullptr);
}
