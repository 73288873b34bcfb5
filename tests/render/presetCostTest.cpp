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

// Timed with a preset whose pixels cost perPixel seconds each, 3 ms for every draw of a step
// whatever it covers, and 50 ms more at one call (a moment the machine was busy elsewhere). The
// steps of 1024 x 768 cover 64, 1024 and 16384 pixels; the draws cut to nothing come first.
TEST(PresetCost, TheFrameIsScaledFromTheLastStepReached) {
    struct Case {
        int w, h;
        double perPixel;
        int busyCall; // -1: none
        double estimate;
        std::vector<double> calls; // the pixels of each timed draw, in order
    };
    const Case cases[] = {
        {1024, 768, 1e-7, -1, 0.0786432, {0, 0, 64, 1024, 16384}},       // cheap: every step
        {1024, 768, 1e-6, -1, 0.786432, {0, 0, 64, 1024, 16384}},        // just under the limit
        {1024, 768, 2e-6, -1, 1.572864, {0, 0, 64, 1024, 16384, 16384}}, // just over: last step again
        {1024, 768, 1e-4, -1, 78.6432, {0, 0, 64, 1024, 1024}},          // a minute: 16384 px = 1.6 s
        {1024, 768, 1.2e-3, -1, 943.7184, {0, 0, 64, 64}},               // 1/4 hour: 1024 px = 1.2 s
        {1024, 768, 1e-7, 0, 0.0786432, {0, 0, 64, 1024, 16384}},        // busy at a draw cut to nothing
        {1024, 768, 1e-7, 2, 0.0786432, {0, 0, 64, 64, 1024, 16384}},    // busy at the first step
        {1024, 768, 1e-7, 4, 0.0786432, {0, 0, 64, 1024, 16384, 16384}}, // busy at the last step
        {64, 48, 1e-4, -1, 0.3072, {0, 0, 64, 1024}},                    // 1024 px: a third of it
    };
    for (const Case& c : cases) {
        std::vector<double> calls;
        const double estimate = presetCost::estimate(c.w, c.h, 1.0, [&](const Parts& parts) {
            const double pixels = presetCost::pixels(parts);
            const bool busy = int(calls.size()) == c.busyCall;
            calls.push_back(pixels);
            return 0.003 + c.perPixel * pixels + (busy ? 0.05 : 0.0);
        });
        const std::string what = std::to_string(c.w) + "x" + std::to_string(c.h) + " at " +
                                 std::to_string(c.perPixel) + " s a pixel, busy at " +
                                 std::to_string(c.busyCall);
        EXPECT_NEAR(estimate, c.estimate, c.estimate * 1e-9) << what;
        EXPECT_EQ(calls, c.calls) << what;
    }
}
