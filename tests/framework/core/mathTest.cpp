/*
 * Checks the random generator, the noise functions and the small numeric helpers. The generator is
 * one shared state that each draw advances, so the tests seed it or save and restore it before
 * they compare sequences. Noise has to be independent of that state. The helpers are checked with
 * fixed inputs, including empty ranges and zero.
 */
#include "ofAppRunner.h"
#include "ofMath.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <cmath>

TEST(Random, StaysInsideHalfOpenRange) {
    // A fixed seed makes a failure repeat on the next run.
    ofSeedRandom(1);
    for (int i = 0; i < 200000; ++i) {
        float v = ofRandom(3.0f);
        ASSERT_GE(v, 0.0f);
        ASSERT_LT(v, 3.0f);
        float w = ofRandom(-2.0f, 5.0f);
        ASSERT_GE(w, -2.0f);
        ASSERT_LT(w, 5.0f);
        float n = ofRandom(-4.0f); // a negative bound gives (max, 0]
        ASSERT_LE(n, 0.0f);
        ASSERT_GT(n, -4.0f);
    }
    // A tiny range still never reaches its upper bound after float rounding.
    for (int i = 0; i < 100000; ++i)
        ASSERT_LT(ofRandom(1e-30f), 1e-30f);
    // With equal bounds the half-open range is empty, and the bound itself comes back.
    EXPECT_EQ(ofRandom(5.0f, 5.0f), 5.0f);
    EXPECT_EQ(ofRandom(0.0f), 0.0f);
}

TEST(Random, SeedMakesSequencesRepeatable) {
    ofSeedRandom(42);
    float a1 = ofRandom(100), a2 = ofRandom(1, 2);
    ofSeedRandom(42);
    // The calls must repeat in the same order and number as after the first seeding, since each
    // draw moves the state on.
    EXPECT_EQ(ofRandom(100), a1);
    EXPECT_EQ(ofRandom(1, 2), a2);
    // Argument order does not matter for the two-bound form.
    ofSeedRandom(7);
    // Reversed bounds are put in order first, so the same draw gives the same value both ways.
    float b = ofRandom(10, 2);
    ofSeedRandom(7);
    EXPECT_EQ(ofRandom(2, 10), b);
}

TEST(Random, SavedStateBringsTheSequenceBack) {
    ofSeedRandom(3);
    ofRandom(1.0f); // mid-sequence, not at a seed
    const std::string saved = ofGetRandomState();
    std::vector<float> want;
    for (int i = 0; i < 700; ++i) // past one twist of the 624-word state
        want.push_back(ofRandom(1000.0f));
    ofSetRandomState(saved);
    for (int i = 0; i < 700; ++i)
        ASSERT_EQ(ofRandom(1000.0f), want[size_t(i)]) << i;
    // Text that is not a state leaves the generator where it is.
    const std::string here = ofGetRandomState();
    // The state is compared as text before and after, so even a partial load of bad input would
    // show.
    ofSetRandomState("not a state");
    EXPECT_EQ(ofGetRandomState(), here);
}

TEST(Random, WidthAndHeightWithoutWindowAreZero) {
    // The window is process-wide, so it is cleared here in case another test left one set.
    ofSetAppWindow(nullptr);
    EXPECT_EQ(ofRandomWidth(), 0.0f);
    EXPECT_EQ(ofRandomHeight(), 0.0f);
}

TEST(Noise, DeterministicBoundedAndIndependentOfSeed) {
    float before = ofNoise(1.3f, 2.7f, 0.4f);
    ofSeedRandom(999);
    EXPECT_EQ(ofNoise(1.3f, 2.7f, 0.4f), before);
    // Each starts at the opposite end of the range, so the first samples replace them.
    float mn = 1, mx = 0;
    for (int i = 0; i < 2000; ++i) {
        // A fractional step keeps most samples off the integer points, where the noise would sit
        // at its middle value.
        float t = i * 0.173f;
        // One to four dimensions are sampled, each held to the same range of 0 to 1.
        for (float v : {ofNoise(t), ofNoise(t, t * 0.5f), ofNoise(t, 1.5f, t * 0.3f),
                        ofNoise(t, 0.2f, 0.7f, t * 0.9f)}) {
            ASSERT_GE(v, 0.0f);
            ASSERT_LE(v, 1.0f);
            mn = std::min(mn, v);
            mx = std::max(mx, v);
        }
        float s = ofSignedNoise(t, 3.1f);
        ASSERT_GE(s, -1.0f);
        ASSERT_LE(s, 1.0f);
    }
    // A constant would pass the range checks above, so the spread is checked too.
    EXPECT_LT(mn, 0.3f); // the noise actually varies
    EXPECT_GT(mx, 0.7f);
    // Integer lattice points are zero crossings of the signed noise, and it is continuous.
    EXPECT_NEAR(ofSignedNoise(3.0f, 4.0f), 0.0f, 1e-6);
    EXPECT_NEAR(ofNoise(0.5f, 0.5f), ofNoise(0.5001f, 0.5f), 1e-3);
}

TEST(MathHelpers, MapClampAndFriends) {
    struct Case {
        float v, inMin, inMax, outMin, outMax;
        bool clamp;
        float expected;
    } cases[] = {
        {5, 0, 10, 0, 100, false, 50},  {15, 0, 10, 0, 100, false, 150}, {15, 0, 10, 0, 100, true, 100},
        {-5, 0, 10, 100, 0, true, 100}, {5, 0, 10, 100, 0, false, 50},   {3, 3, 3, 7, 9, false, 7},
        {0.5f, 0, 1, -1, 1, false, 0},
    };
    // Mapping 15 from 0..10 to 0..100 gives 150, or 100 when clamped. Clamping also works with the
    // output reversed: -5 into 100..0 gives 150, cut to 100. An input range of no width gives
    // outMin, here 7, where the plain formula would divide by zero.
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(ofMap(c.v, c.inMin, c.inMax, c.outMin, c.outMax, c.clamp), c.expected) << c.v;
    EXPECT_EQ(ofClamp(5, 0, 3), 3);
    EXPECT_EQ(ofClamp(-1, 0, 3), 0);
    EXPECT_FLOAT_EQ(ofDist(0, 0, 3, 4), 5);
    // The 3D form takes both points in turn: the differences 3, 4 and 0 give 5.
    EXPECT_FLOAT_EQ(ofDist(1, 1, 1, 4, 5, 1), 5);
    EXPECT_EQ(ofNextPow2(1), 1);
    EXPECT_EQ(ofNextPow2(513), 1024);
    // A power of two is its own answer, and zero is raised to 1.
    EXPECT_EQ(ofNextPow2(1024), 1024);
    EXPECT_EQ(ofNextPow2(0), 1);
    EXPECT_FLOAT_EQ(ofWrap(370, 0, 360), 10);
    // A value below the range comes in from the top: -10 + 360 = 350.
    EXPECT_FLOAT_EQ(ofWrap(-10, 0, 360), 350);
}
