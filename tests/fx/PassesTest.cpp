// Each pass on tiny inputs (flat colours, step edges, a bright block, coordinate ramps) against
// values worked out by hand, plus the guards for parameter values that would divide by zero.
#include <gtest/gtest.h>

#include "FxTestSupport.h"

#include "BleachBypassPass.h"
#include "BloomPass.h"
#include "ConvolutionPass.h"
#include "EchoPass.h"
#include "EdgePass.h"
#include "GodRaysPass.h"
#include "KaleidoSimplePass.h"
#include "KaleidoscopePass.h"
#include "LimbDarkeningPass.h"
#include "PixelatePass.h"
#include "PostProcessing.h"
#include "SplitPass.h"
#include "ToonPass.h"
#include "ZoomBlurPass.h"

#include "ofAppRunner.h"
#include "ofGraphics.h"
#include "ofLog.h"
#include "ofUtils.h"

#include <cmath>
#include <string>
#include <vector>

using namespace fxtest;

namespace {

// Red = 16x + 8 and green = 16y + 8: every pixel of a 16 by 16 (or smaller) picture tells where it came from.
ofPixels ramp(int w, int h) {
    ofPixels pix;
    pix.allocate(w, h, 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            pix.setColor(x, y, ofColor(16 * x + 8, 16 * y + 8, 0, 255));
    return pix;
}

// `left` on columns below `edge`, `right` from it on.
ofPixels step(int w, int h, int edge, const ofColor& left, const ofColor& right) {
    ofPixels pix = flat(w, h, left);
    for (int y = 0; y < h; ++y)
        for (int x = edge; x < w; ++x)
            pix.setColor(x, y, right);
    return pix;
}

const ofVec2f kAspect(16, 16);

TEST(BleachBypassPass, FlatColoursAgainstHandValues) {
    struct Case {
        ofColor in;
        float opacity;
        int r, g, b;
    };
    // Input (204, 102, 51) = (0.8, 0.4, 0.2): lum 0.48, L 0.3, bleached (0.7752, 0.3816, 0.1848).
    // Grey 204 = 0.8: lum 0.8, L 10 x 0.35 held to 1, so the screen term alone: 1 - 2 x 0.2 x 0.2
    // = 0.92; at opacity -1 that is 2 x 0.8 - 0.92 = 0.68, 173.
    const ofColor warm(204, 102, 51), grey(204, 204, 204);
    const Case cases[] = {{warm, 0.0f, 204, 102, 51},
                          {warm, 1.0f, 198, 97, 47},
                          {warm, -1.0f, 210, 107, 55},
                          {warm, 0.5f, 201, 100, 49},
                          {grey, -1.0f, 173, 173, 173}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.in.g) << " at " << c.opacity);
        fx::BleachBypassPass pass(kAspect, false, c.opacity);
        const ofPixels out = runPass(pass, flat(8, 8, c.in));
        EXPECT_TRUE(near(out, 3, 3, c.r, c.g, c.b));
        EXPECT_EQ(channel(out, 3, 3, 3), 255);
    }
}

TEST(ToonPass, FlatColoursQuantiseToThirdsAndEdgesDrawBlackLines) {
    fx::ToonPass pass(kAspect, false);
    // 0.1 ambient + 0.9 x colour x lighting (0.8..1 over the buffer) rounds to thirds.
    const ofPixels flatOut = runPass(pass, flat(16, 16, ofColor(77, 0, 179)));
    for (int p : {0, 7, 15}) {
        EXPECT_TRUE(near(flatOut, p, p, 85, 0, 170));
        EXPECT_TRUE(near(flatOut, 15 - p, p, 85, 0, 170));
    }
    // With the specular term the highlight faces the viewer: green rises to a step of 2/3 or more in the
    // middle, and stays off at the corners.
    fx::ToonPass shiny(kAspect, false);
    shiny.isSpecular = true;
    const ofPixels shinyOut = runPass(shiny, flat(16, 16, ofColor(77, 0, 179)));
    EXPECT_GE(channel(shinyOut, 8, 8, 1), 168);
    EXPECT_TRUE(near(shinyOut, 0, 0, 85, 0, 170));
    const ofPixels stepOut = runPass(pass, step(16, 16, 8, ofColor(77, 0, 179), ofColor(179, 179, 77)));
    EXPECT_TRUE(near(stepOut, 3, 5, 85, 0, 170));
    EXPECT_TRUE(near(stepOut, 12, 5, 170, 170, 85));
    EXPECT_TRUE(near(stepOut, 7, 5, 0, 0, 0));
    EXPECT_TRUE(near(stepOut, 8, 5, 0, 0, 0));
}

TEST(EdgePass, StepEdgeLightsColumnsWithinTheLineWidth) {
    // Right half (128, 64, 0): across the edge v = -4 x colour, e = 0.09 x 16 x (0.502^2 + 0.251^2)
    // = 0.4535, and the colour times e^0.7 = 0.575 is (74, 37, 0). Line width -1 puts every sample on
    // the pixel itself; -3 gives a distance of -2, the mirrored pattern of 2.
    struct Case {
        int lineWidth;
        std::vector<int> lit;
    };
    const Case cases[] = {{0, {8}}, {2, {8, 9, 10}}, {-1, {}}, {-3, {8, 9}}};
    const ofPixels input = step(16, 8, 8, ofColor(0, 0, 0), ofColor(128, 64, 0));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lineWidth);
        fx::EdgePass pass(kAspect, false);
        pass.lineWidth = c.lineWidth;
        const ofPixels out = runPass(pass, input);
        for (int x = 0; x < 16; ++x) {
            const bool lit = std::find(c.lit.begin(), c.lit.end(), x) != c.lit.end();
            EXPECT_TRUE(lit ? near(out, x, 4, 74, 37, 0) : near(out, x, 4, 0, 0, 0)) << "column " << x;
            EXPECT_EQ(channel(out, x, 4, 3), 255);
        }
    }
}

// A white column one pixel wide has no edge across it: on it the samples above and below are the
// column too (h = 2 top - 2 bottom = 0) and those left and right of it match (v = 0), so e = 0;
// beside it the pixel itself is black. The whole picture comes out black.
TEST(EdgePass, AOnePixelLineStaysBlack) {
    ofPixels input = flat(16, 8, ofColor(0, 0, 0));
    for (int y = 0; y < 8; ++y)
        input.setColor(8, y, ofColor(255, 255, 255));
    fx::EdgePass pass(kAspect, false);
    pass.lineWidth = 0;
    const ofPixels out = runPass(pass, input);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 16; ++x)
            EXPECT_TRUE(near(out, x, y, 0, 0, 0)) << x << "," << y;
}

TEST(PixelatePass, CellsTakeTheirTopLeftCornerColour) {
    // On the ramp, the corner between texels 4i - 1 and 4i interpolates to 64i (cell 0: the edge texel, 8).
    struct Case {
        float xPixels, yPixels;
        int x, y, r, g;
    };
    const Case
        cases[] =
            {
                {4, 4, 0, 0, 8, 8},    {4, 4, 5, 6, 64, 64},     {4, 4, 15, 9, 192, 128},
                {2, 4, 7, 13, 8, 192}, {2, 2, 12, 12, 128, 128}, {2, 2, 3, 12, 8, 128},
                {0, 0, 15, 15, 8, 8}, // no cells: one cell, the whole picture takes the first texel
                {-3, 4, 15, 5, 8, 64},
            };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.xPixels << " x " << c.yPixels << " at " << c.x << "," << c.y);
        fx::PixelatePass pass(kAspect, false, ofVec2f(c.xPixels, c.yPixels));
        EXPECT_TRUE(near(runPass(pass, ramp(16, 16)), c.x, c.y, c.r, c.g, 0));
    }
}

TEST(KaleidoscopePass, OneSegmentMirrorsTheRightHalfOntoTheLeft) {
    fx::KaleidoscopePass pass(ofVec2f(15, 15), false, 1.0f);
    const ofPixels in = ramp(15, 15);
    const ofPixels out = runPass(pass, in);
    for (int y : {0, 4, 7, 11, 14}) {
        for (int x : {7, 9, 14}) {
            EXPECT_TRUE(near(out, x, y, 16 * x + 8, 16 * y + 8, 0)) << x << "," << y;
            EXPECT_TRUE(near(out, 14 - x, y, 16 * x + 8, 16 * y + 8, 0)) << 14 - x << "," << y;
        }
    }
}

TEST(KaleidoscopePass, LargeNegativeCountShrinksTowardsTheTextureOrigin) {
    // The centre of an odd-sized buffer has radius 0: it shows the point (1/3, 1/3), texel 5.0 of 15.
    fx::KaleidoscopePass pass(ofVec2f(15, 15), false, -30.0f);
    EXPECT_TRUE(near(runPass(pass, ramp(15, 15)), 7, 7, 80, 80, 0));
}

TEST(KaleidoSimplePass, FoldsAnglesIntoOneSector) {
    const ofPixels in = ramp(16, 16);
    fx::KaleidoSimplePass one(kAspect, false, 1.0f);
    const ofPixels out = runPass(one, in);
    for (int y = 0; y < 16; y += 3) {
        for (int x = 0; x < 16; x += 2) {
            EXPECT_TRUE(near(out, x, y, channel(out, 15 - x, y, 0), channel(out, 15 - x, y, 1), 0, 3));
            EXPECT_TRUE(near(out, x, y, channel(out, x, 15 - y, 0), channel(out, x, 15 - y, 1), 0, 3));
        }
    }
    // In the lower-right quarter the angle a becomes pi/2 - a: a reflection about the diagonal.
    EXPECT_TRUE(near(out, 12, 9, 16 * 9 + 8, 16 * 12 + 8, 0, 3));

    // 51 segments: one side, whole-sector fold: the lower half mirrors left-right, the upper half top-bottom.
    fx::KaleidoSimplePass fiftyOne(kAspect, false, 51.0f);
    const ofPixels out51 = runPass(fiftyOne, in);
    EXPECT_TRUE(near(out51, 3, 12, 16 * 12 + 8, 16 * 12 + 8, 0, 3));
    EXPECT_TRUE(near(out51, 3, 2, 16 * 3 + 8, 16 * 13 + 8, 0, 3));

    // 0 segments (no sides) folds like 1 segment instead of dividing by zero.
    fx::KaleidoSimplePass zero(kAspect, false, 0.0f);
    const ofPixels out0 = runPass(zero, in);
    for (int p : {1, 6, 13})
        EXPECT_TRUE(near(out0, p, 15 - p, channel(out, p, 15 - p, 0), channel(out, p, 15 - p, 1), 0));
}

TEST(SplitPass, ModesMirrorTileAndScroll) {
    const ofPixels in = ramp(16, 16);
    ofSetTimeSource([] { return 0.0; });
    fx::SplitPass pass(kAspect, false, 1.0f);
    ofPixels out = runPass(pass, in);
    // Tile size 1 without scrolling: the top-left quarter is kept and mirrored onto the others.
    for (int y : {1, 5}) {
        for (int x : {0, 6}) {
            EXPECT_TRUE(near(out, x, y, 16 * x + 8, 16 * y + 8, 0));
            EXPECT_TRUE(near(out, 15 - x, y, 16 * x + 8, 16 * y + 8, 0));
            EXPECT_TRUE(near(out, x, 15 - y, 16 * x + 8, 16 * y + 8, 0));
        }
    }
    // Tile size 0 (segments 0.5: x only; 1.5: both axes): the folded axis takes wrap(time / 6).
    struct Case {
        float segments;
        double time;
        int r, g; // at pixel (3, 12)
    };
    const Case cases[] = {
        {0.5f, 0.0, 248, 200}, // wrap(0) = 1: the last column
        {0.5f, 3.0, 128, 200}, // wrap(0.5) = 0.5
        {1.5f, 3.0, 128, 128},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.segments << " at " << c.time << " s");
        ofSetTimeSource([t = c.time] { return t; });
        pass.segments = c.segments;
        out = runPass(pass, in);
        EXPECT_TRUE(near(out, 3, 12, c.r, c.g, 0));
        EXPECT_TRUE(near(out, 14, 12, c.r, c.g, 0));
    }
    ofResetTimeSource();
}

// A bright 2 by 2 block right of the centre of a black 16 by 16 picture.
ofPixels brightBlock() {
    ofPixels pix = flat(16, 16, ofColor(0, 0, 0));
    for (int y = 7; y <= 8; ++y)
        for (int x = 11; x <= 12; ++x)
            pix.setColor(x, y, ofColor(255, 255, 255));
    return pix;
}

TEST(RayPasses, LightMovesOutwardFromTheCentre) {
    struct Case {
        const char* name;
        std::shared_ptr<fx::RenderPass> pass;
        int litX, darkX;
    };
    const Case cases[] = {
        {"zoom blur", std::make_shared<fx::ZoomBlurPass>(kAspect, false, 0.5f, 0.5f, 0.48f, 0.9f, 1.0f), 14,
         9},
        {"zoom blur inward",
         std::make_shared<fx::ZoomBlurPass>(kAspect, false, 0.5f, 0.5f, 0.48f, 0.9f, -1.0f), 10, 14},
        {"god rays", std::make_shared<fx::GodRaysPass>(kAspect, false, ofVec3f(0.5f, 0.5f, 0.5f), 2.0f), 14,
         9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ofPixels out = runPass(*c.pass, brightBlock());
        EXPECT_GT(channel(out, c.litX, 7, 0), 20);
        EXPECT_LT(channel(out, c.darkX, 7, 0), 3);
        EXPECT_LT(channel(out, 14, 1, 0), 3); // off the block's ray
    }
}

TEST(RayPasses, LightAlongTheRayAgainstHandValues) {
    // Row 7 of the bright 2 by 2 block at columns 11 and 12, rows 7 and 8, read with linear filtering.
    // Zoom blur, density 1, at column 14: 20 samples 0.325 pixels apart towards the centre, of which
    // those at 13.2 to 10.6 cover (0.3, 0.625, 0.95, 1, 1, 1, 0.75, 0.425, 0.1) of the block, weighted
    // 0.9^3 to 0.9^11; times 0.25 x 0.48: 0.372 (95). Column 13 gives 142. Density -1 at column 10
    // samples outwards and across the row below: 135. God rays at strength 2, column 14: 20 samples
    // 0.26 pixels apart, covering 7.68 in all, times 6 x 0.005 x 2: 0.461 (118); column 13: 139.
    struct Case {
        const char* name;
        std::shared_ptr<fx::RenderPass> pass;
        int x, expected;
    };
    const auto zoom = [](float density) {
        return std::make_shared<fx::ZoomBlurPass>(kAspect, false, 0.5f, 0.5f, 0.48f, 0.9f, density);
    };
    const auto rays = [] {
        return std::make_shared<fx::GodRaysPass>(kAspect, false, ofVec3f(0.5f, 0.5f, 0.5f), 2.0f);
    };
    const Case cases[] = {
        {"zoom 14", zoom(1.0f), 14, 95},
        {"zoom 13", zoom(1.0f), 13, 142},
        {"zoom outwards 10", zoom(-1.0f), 10, 135},
        {"rays 14", rays(), 14, 118},
        {"rays 13", rays(), 13, 139},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ofPixels out = runPass(*c.pass, brightBlock());
        EXPECT_TRUE(near(out, c.x, 7, c.expected, c.expected, c.expected, 3));
    }
}

TEST(RayPasses, FlatGreyAgainstHandValues) {
    // Zoom blur at density 0: 0.25 x 0.48 x (1 - 0.9^20) / 0.1 = 1.0541 times the picture.
    // God rays: 121 samples x 0.005 x strength of luminance added.
    struct Case {
        const char* name;
        std::shared_ptr<fx::RenderPass> pass;
        int expected;
    };
    const Case cases[] = {
        {"zoom density 0", std::make_shared<fx::ZoomBlurPass>(kAspect, false, 0.5f, 0.5f, 0.48f, 0.9f, 0.0f),
         105},
        {"god rays 1", std::make_shared<fx::GodRaysPass>(kAspect, false, ofVec3f(0.5f, 0.5f, 0.5f), 1.0f),
         160},
        {"god rays 0", std::make_shared<fx::GodRaysPass>(kAspect, false, ofVec3f(0.5f, 0.5f, 0.5f), 0.0f),
         100},
        {"god rays -2", std::make_shared<fx::GodRaysPass>(kAspect, false, ofVec3f(0.5f, 0.5f, 0.5f), -2.0f),
         100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ofPixels out = runPass(*c.pass, flat(16, 16, ofColor(100, 100, 100)));
        EXPECT_TRUE(near(out, 5, 9, c.expected, c.expected, c.expected));
    }
}

TEST(RayPasses, FlatColoursWeighTheChannelsAndTheBlurConstants) {
    // God rays at strength 1 add 121 x 0.005 = 0.605 times 0.59 red + 0.3 green + 0.11 blue to every
    // channel. Zoom blur at density 0 scales by weight x exposure x (1 - decay^20) / (1 - decay) and
    // clamps each channel at the clamp value.
    struct Case {
        const char* name;
        std::shared_ptr<fx::RenderPass> pass;
        ofColor in;
        int r, g, b;
    };
    const auto rays = [] {
        return std::make_shared<fx::GodRaysPass>(kAspect, false, ofVec3f(0.5f, 0.5f, 0.5f), 1.0f);
    };
    const Case cases[] = {
        {"rays on red", rays(), ofColor(100, 0, 0), 136, 36, 36},   // 0.605 x 0.59 x 100 = 35.7
        {"rays on green", rays(), ofColor(0, 100, 0), 18, 118, 18}, // 0.605 x 0.3 x 100 = 18.2
        {"rays on blue", rays(), ofColor(0, 0, 100), 7, 7, 107},    // 0.605 x 0.11 x 100 = 6.7
        {"zoom clamped",
         std::make_shared<fx::ZoomBlurPass>(kAspect, false, 0.5f, 0.5f, 0.48f, 0.9f, 0.0f, 0.25f, 0.2f),
         ofColor(200, 100, 20), 51, 51, 21}, // 1.0541 x (200, 100, 20) held at 0.2 x 255
        {"zoom weights",
         std::make_shared<fx::ZoomBlurPass>(kAspect, false, 0.5f, 0.5f, 0.3f, 0.5f, 0.0f, 0.5f, 1.0f),
         ofColor(200, 100, 20), 60, 30, 6}, // 0.5 x 0.3 x (1 - 0.5^20) / 0.5 = 0.3
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ofPixels out = runPass(*c.pass, flat(16, 16, c.in));
        EXPECT_TRUE(near(out, 5, 9, c.r, c.g, c.b));
        EXPECT_TRUE(near(out, 12, 3, c.r, c.g, c.b));
    }
}

TEST(LimbDarkeningPass, FalloffTowardsTheCorners) {
    // Corner pixel of 32: distance 0.685 from the centre; 2.5 (1 - 0.685 / 1.2)^3 = 0.198.
    struct Case {
        float radialScale;
        int centre, corner;
    };
    const Case cases[] = {{1.2f, 255, 50}, {0.5f, 255, 0}, {0.0f, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.radialScale);
        fx::LimbDarkeningPass pass(ofVec2f(32, 32), false, c.radialScale);
        const ofPixels out = runPass(pass, flat(32, 32, ofColor(255, 255, 255)));
        EXPECT_TRUE(near(out, 16, 16, c.centre, c.centre, c.centre));
        EXPECT_TRUE(near(out, 0, 0, c.corner, c.corner, c.corner));
        EXPECT_TRUE(near(out, 31, 31, c.corner, c.corner, c.corner));
    }
}

TEST(ConvolutionPass, KernelIsANormalisedGaussianOfAtMost25Taps) {
    fx::ConvolutionPass pass(kAspect, false, ofVec2f(0.001f, 0), 5.0f, 25);
    struct Case {
        float sigma;
        size_t taps;
    };
    for (const Case& c : {Case{5.0f, 25}, Case{1.0f, 7}, Case{0.0f, 1}}) {
        SCOPED_TRACE(c.sigma);
        pass.buildKernel(c.sigma);
        ASSERT_EQ(pass.kernel.size(), c.taps);
        double sum = 0;
        for (float k : pass.kernel)
            sum += k;
        EXPECT_NEAR(sum, 1.0, 1e-5);
        for (size_t i = 0; i < c.taps; ++i)
            EXPECT_FLOAT_EQ(pass.kernel[i], pass.kernel[c.taps - 1 - i]);
    }
    pass.buildKernel(5.0f);
    EXPECT_NEAR(pass.kernel[0] / pass.kernel[12], std::exp(-144.0 / 50.0), 1e-5);
}

TEST(BloomPass, BlursALineOnBlackAndPutsOutOnlyTheBlur) {
    const ofPixels line = [] {
        ofPixels pix = flat(64, 64, ofColor(0, 0, 0));
        for (int y = 0; y < 64; ++y)
            pix.setColor(20, y, ofColor(255, 255, 255));
        return pix;
    }();
    fx::BloomPass bloom(ofVec2f(64, 64), false);
    // The blur keeps the line's light: a row of the output still sums to about one white pixel.
    const auto rowSum = [](const ofPixels& pix) {
        int sum = 0;
        for (int x = 0; x < pix.getWidth(); ++x)
            sum += channel(pix, x, 30, 0);
        return sum;
    };
    ofPixels out = runPass(bloom, line);
    EXPECT_NEAR(rowSum(out), 255, 30);
    EXPECT_LT(channel(out, 20, 30, 0), 200);
    EXPECT_GT(channel(out, 20, 30, 0), 100);
    EXPECT_GT(channel(out, 19, 30, 0), 25);
    EXPECT_GT(channel(out, 21, 30, 0), 25);
    EXPECT_LT(channel(out, 16, 30, 0), 4);
    EXPECT_LT(channel(out, 24, 30, 0), 4);

    // No blur step: the picture comes back resampled through the 512 by 512 buffers, unblurred.
    bloom.setBlur(0);
    out = runPass(bloom, line);
    EXPECT_NEAR(rowSum(out), 255, 30);
    EXPECT_GT(channel(out, 20, 30, 0), 230);
    EXPECT_LT(channel(out, 18, 30, 0), 4);
    EXPECT_LT(channel(out, 22, 30, 0), 4);
}

TEST(BloomPass, TranslucentBlurIsDrawnTwiceOverBlack) {
    // (200, 0, 0) at alpha 0.502 over opaque black: 100 after one drawing, 150 after the second.
    fx::BloomPass bloom(ofVec2f(16, 16), false);
    const ofPixels out = runPass(bloom, flat(16, 16, ofColor(200, 0, 0, 128)));
    EXPECT_TRUE(near(out, 8, 8, 150, 0, 0));
}

TEST(BloomPass, DoubleBlendOverBlackSetsColourAndAlpha) {
    // Two drawings with (source alpha, one minus source alpha) over opaque black: colour c a (2 - a),
    // alpha a^2 + (a^2 + 1 - a)(1 - a). A flat picture blurs to itself.
    struct Case {
        int red, alpha;
        int outRed, outAlpha;
    };
    const Case cases[] = {
        {200, 255, 200, 255}, // opaque: as it came in
        {200, 128, 150, 160}, // 150.4 and 159.5
        {200, 64, 88, 171},   // 87.8 and 171.2
        {240, 192, 225, 196}, // 225.4 and 195.9
        {120, 0, 0, 255},     // a transparent blur leaves opaque black
    };
    fx::BloomPass bloom(ofVec2f(16, 16), false);
    for (const Case& c : cases) {
        const ofPixels out = runPass(bloom, flat(16, 16, ofColor(c.red, 0, 0, c.alpha)));
        EXPECT_NEAR(channel(out, 8, 8, 0), c.outRed, 2) << c.red << "/" << c.alpha;
        EXPECT_NEAR(channel(out, 8, 8, 3), c.outAlpha, 2) << c.red << "/" << c.alpha;
        EXPECT_NEAR(channel(out, 1, 14, 0), c.outRed, 2) << c.red << "/" << c.alpha;
    }
}

TEST(BloomPass, ResolutionThatIsNotAPowerOfTwoWarnsAndRoundsUp) {
    std::vector<std::string> warnings;
    ofSetLogSink([&](ofLogLevel level, const std::string&, const std::string& message) {
        if (level == OF_LOG_WARNING) warnings.push_back(message);
    });
    fx::BloomPass bloom(ofVec2f(320, 240), false, ofVec2f(0.001953125f, 0), ofVec2f(0, 0.001953125f), 500,
                        true);
    ofSetLogSink(nullptr);
    EXPECT_EQ(warnings, std::vector<std::string>{"Resolution 500 is not a power of two, using 512"});
    EXPECT_EQ(bloom.blurFbos[1].getWidth(), 512);
    EXPECT_EQ(bloom.blurFbos[1].getHeight(), 512);
    EXPECT_FLOAT_EQ(bloom.yConvolution->imageIncrement.y, 0.001953125f * 4 / 3);
    bloom.setBlur(-0.1f);
    EXPECT_FLOAT_EQ(bloom.xConvolution->imageIncrement.x, -0.005f);
    EXPECT_FLOAT_EQ(bloom.yConvolution->imageIncrement.y, -0.005f);
}

TEST(EchoPass, OpacitySequencesOfBothModes) {
    struct Case {
        int amount;
        std::vector<int> alphas; // frames after a restart
    };
    std::vector<int> faint505(13, -75);
    faint505.push_back(505);
    faint505.push_back(-75);
    const Case cases[] = {
        {255, {255, 255, 255}},           {200, {255, 200, 200}},           {256, {174, 256, 256}},
        {276, {154, 154, 276, 154, 276}}, {305, {125, 125, 125, 305, 125}}, {505, faint505},
    };
    ofFbo read, write;
    allocateColor(read, 2, 2);
    allocateColor(write, 2, 2);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.amount);
        fx::EchoPass echo(kAspect, false);
        echo.amount = c.amount;
        echo.setStart();
        std::vector<int> got;
        for (size_t i = 0; i < c.alphas.size(); ++i) {
            echo.render(read, write);
            got.push_back(echo.alpha);
        }
        EXPECT_EQ(got, c.alphas);
    }
}

class EchoChainTest : public ::testing::Test {
protected:
    void SetUp() override {
        ofSetAppWindow(&window);
        chain.init(8, 8, false);
        echo = chain.createPass<fx::EchoPass>();
    }
    void TearDown() override { ofSetAppWindow(nullptr); }

    // One frame of a flat scene through the chain; the red channel of the output.
    int frame(const ofColor& scene) {
        ofFbo screen;
        allocateColor(screen, 8, 8);
        drawInto(screen, ofColor(0, 255, 0), [&] {
            chain.begin();
            ofSetColor(scene);
            ofRect(0, 0, 8, 8);
            chain.end(true);
        });
        return channel(readBack(screen), 4, 4, 0);
    }
    void clearTrails(const ofColor& c) {
        drawInto(chain.pingPongFbos[0], c);
        drawInto(chain.pingPongFbos[1], c);
    }

    FakeWindow window{8, 8};
    fx::PostProcessing chain;
    std::shared_ptr<fx::EchoPass> echo;
};

TEST_F(EchoChainTest, TrailsDecayInEachBufferOfThePair) {
    clearTrails(ofColor(0, 0, 0));
    echo->amount = 128;
    std::vector<int> got{frame(ofColor(255, 0, 0))};
    for (int i = 0; i < 6; ++i)
        got.push_back(frame(ofColor(0, 0, 0)));
    // Each buffer keeps 1 - 128/255 of its content every second frame.
    const int want[] = {255, 0, 127, 0, 63, 0, 31};
    for (int i = 0; i < 7; ++i)
        EXPECT_NEAR(got[i], want[i], 2) << "frame " << i;
}

TEST_F(EchoChainTest, AlphaBeyondTheByteRangeDrawsOpaqueOrNothing) {
    clearTrails(ofColor(0, 0, 255));
    echo->amount = 505;
    for (int i = 0; i < 13; ++i)
        EXPECT_EQ(frame(ofColor(255, 0, 0)), 0) << "frame " << i;
    EXPECT_EQ(frame(ofColor(255, 0, 0)), 255);
}

} // namespace
