// The cost probe of user presets without GL: the parts each step draws for a few output sizes, and
// the estimate a timer gives with a preset of a known cost per pixel, a fixed cost per step and
// moments when the machine was busy elsewhere.
#include "presetCost.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {
using Parts = presetCost::Parts;

// Four bands of the same width and place across at the given rows, each 4 high.
Parts bands(int x, int w, std::vector<int> ys) {
    Parts parts;
    for (int y : ys)
        parts.push_back({x, y, w, 4});
    return parts;
}
} // namespace

TEST(PresetCost, EachStepCoversMoreOfTheOutputInWholeBlocks) {
    struct Case {
        int w, h;
        std::vector<Parts> steps;
    };
    const std::vector<int> rows768 = {96, 288, 480, 672};   // (2i + 1) * 768 / 8
    const std::vector<int> rows1080 = {132, 404, 672, 944}; // 135, 405, 675, 945 down to blocks of 4
    const Case cases[] = {
        {1024, 768, {bands(508, 4, rows768), bands(480, 64, rows768), bands(0, 1024, rows768)}},
        {1920, 1080, {bands(956, 4, rows1080), bands(928, 64, rows1080), bands(0, 1920, rows1080)}},
        // Too low for four bands: one at the bottom; 64 wide is the whole width already.
        {48, 10, {{{20, 0, 4, 4}}, {{0, 0, 48, 4}}}},
        {3, 2, {{{0, 0, 3, 2}}}},
        {0, 768, {}},
    };
    for (const Case& c : cases) {
        const std::vector<Parts> steps = presetCost::steps(c.w, c.h);
        EXPECT_EQ(steps, c.steps) << c.w << "x" << c.h;
    }
}

// The larger steps that bear out a time: wider bands up to the output's width, then taller ones
// about the same middles, within their quarters of the height.
TEST(PresetCost, ALargerStepGrowsTheBandsInWholeBlocks) {
    const std::vector<int> rows768 = {96, 288, 480, 672};
    struct Case {
        int w, h;
        double pixels;
        Parts parts;
    };
    const Case cases[] = {
        {1024, 768, 10, bands(508, 4, rows768)},     // never below the first step
        {1024, 768, 208, bands(504, 12, rows768)},   // 13 wide per band, down to 12
        {1024, 768, 2500, bands(432, 156, rows768)}, // 156.25 wide
        {1024, 768, 16384, bands(0, 1024, rows768)}, // the whole width
        {1024, 768, 125000, {{0, 84, 1024, 28}, {0, 276, 1024, 28}, {0, 468, 1024, 28}, {0, 660, 1024, 28}}},
        {1024, 768, 1e9, {{0, 0, 1024, 192}, {0, 192, 1024, 192}, {0, 384, 1024, 192}, {0, 576, 1024, 192}}},
        {48, 10, 1e9, {{0, 0, 48, 4}}}, // one band keeps its rows
    };
    for (const Case& c : cases)
        EXPECT_EQ(presetCost::partsOf(c.w, c.h, c.pixels), c.parts) << c.w << "x" << c.h << " " << c.pixels;
}

// Timed with a preset whose pixels cost perPixel seconds each, 3 ms for every draw of a step
// whatever it covers, and 50 ms more at one call or at every draw of one step (moments the machine
// was busy elsewhere). The steps of 1024 x 768 cover 64, 1024 and 16384 pixels; the draws cut to
// nothing come first.
TEST(PresetCost, TheFrameIsScaledFromTheLastStepReached) {
    struct Case {
        int w, h;
        double perPixel;
        int busyCall;      // -1: none
        double busyPixels; // every draw of this many pixels is busy; -1: none
        double estimate;
        std::vector<double> calls; // the pixels of each timed draw, in order
    };
    const Case cases[] = {
        {1024, 768, 1e-7, -1, -1, 0.0786432, {0, 0, 64, 1024, 16384}}, // cheap: every step
        {1024, 768, 1e-6, -1, -1, 0.786432, {0, 0, 64, 1024, 16384}},  // just under the limit
        // Just over: borne out on bands 28 rows high (31250 pixels a band, down to blocks).
        {1024, 768, 2e-6, -1, -1, 1.572864, {0, 0, 64, 1024, 16384, 114688}},
        // A minute: 16384 px would take 1.6 s, so 2500 px (down to 2496) bear it out.
        {1024, 768, 1e-4, -1, -1, 78.6432, {0, 0, 64, 1024, 2496}},
        // A quarter of an hour: 1024 px would take 1.2 s; 208 px (192) bear it out.
        {1024, 768, 1.2e-3, -1, -1, 943.7184, {0, 0, 64, 192}},
        {1024, 768, 1e-7, 0, -1, 0.0786432, {0, 0, 64, 1024, 16384}}, // busy at a draw cut to nothing
        // Busy at the first step: 1024 px would take 0.8 s; 320 px is just under 20 wide a band, so
        // 16 wide, 256 px.
        {1024, 768, 1e-7, 2, -1, 0.0786432, {0, 0, 64, 256, 1024, 16384}},
        // Busy at the last step: 2.5 s a frame by it; the bands 16 rows high (79320 pixels, down to
        // 65536) take a fraction of what that foretold.
        {1024, 768, 1e-7, 4, -1, 0.0786432, {0, 0, 64, 1024, 16384, 65536}},
        {64, 48, 1e-4, -1, -1, 0.3072, {0, 0, 64, 1024}}, // 1024 px: a third of it
        // A frame of 4 ms, busy at every draw of one step whatever was asked of it: by 1024 px
        // 38 s a frame, by 16384 px 2.4 s. The larger step (just under 5120 px: 316 wide a band, 5056
        // px; 65536 px, 16 rows) takes what the preset costs, and the steps go on.
        {1024, 768, 5e-9, -1, 1024, 0.00393216, {0, 0, 64, 1024, 5056, 16384}},
        {1024, 768, 5e-9, -1, 16384, 0.00393216, {0, 0, 64, 1024, 16384, 65536}},
        // A minute, busy at 1024 px: 1.5e-4 s a pixel by it, 1680 px (down to 1664) take 1e-4 s
        // each, more than half, and bear out the larger step's time.
        {1024, 768, 1e-4, 3, -1, 78.6432, {0, 0, 64, 1024, 1664}},
    };
    for (const Case& c : cases) {
        std::vector<double> calls;
        const double estimate = presetCost::estimate(c.w, c.h, 1.0, [&](const Parts& parts) {
            const double pixels = presetCost::pixels(parts);
            const bool busy = int(calls.size()) == c.busyCall || pixels == c.busyPixels;
            calls.push_back(pixels);
            return 0.003 + c.perPixel * pixels + (busy ? 0.05 : 0.0);
        });
        const std::string what = std::to_string(c.w) + "x" + std::to_string(c.h) + " at " +
                                 std::to_string(c.perPixel) + " s a pixel, busy at " +
                                 std::to_string(c.busyCall) + " or " + std::to_string(c.busyPixels) + " px";
        EXPECT_NEAR(estimate, c.estimate, c.estimate * 1e-9) << what;
        EXPECT_EQ(calls, c.calls) << what;
    }
}
