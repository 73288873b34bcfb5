// Beat detector: tones lighting their subband and band, silence, the threshold under high spread,
// the snare and hi-hat counts, rising-edge intervals and envelopes that fall in floating point,
// corrupt input values read as silence, and the -60 dBFS level below which nothing is detected.
#include "BeatDetector.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <limits>
#include <cmath>
#include <memory>
#include <vector>

namespace {

constexpr int kBlock = 1024;

// A fixed low noise bed: a steady history against which single tones stand out.
std::vector<float> bed() {
    std::vector<float> x(kBlock);
    unsigned state = 2024;
    for (float& v : x) {
        state = state * 1664525u + 1013904223u;
        v = (float((state >> 9) & 0xFFFF) / 65535.0f - 0.5f) * 0.02f;
    }
    return x;
}

// The bed with a sine of `amplitude` added at each of the given bins.
std::vector<float> tones(const std::vector<int>& bins, double amplitude = 0.5) {
    std::vector<float> x = bed();
    for (int bin : bins)
        for (int i = 0; i < kBlock; ++i)
            x[i] += float(amplitude * std::sin(2.0 * M_PI * bin * i / kBlock + bin));
    return x;
}

std::vector<float> silence() {
    return std::vector<float>(kBlock, 0.0f);
}

// Feeds one block and runs one update at `ms`.
void step(BeatDetector& d, std::vector<float> block, int ms) {
    d.audioReceived(block.data(), kBlock, 2);
    d.update(ms);
}

// A detector whose history holds 50 frames of the bed.
std::unique_ptr<BeatDetector> settledOnBed() {
    auto d = std::make_unique<BeatDetector>();
    for (int f = 0; f < 50; ++f)
        step(*d, bed(), 17 * f);
    return d;
}

struct ToneCase {
    int bin;
    int subband;
    int band; // -1: none of the three bands
};

class DetectorToneTest : public ::testing::TestWithParam<ToneCase> {};

TEST_P(DetectorToneTest, ToneLightsItsSubbandAndBandAndOnlyALowToneIsAKick) {
    const ToneCase c = GetParam();
    auto withTone = settledOnBed();
    auto without = settledOnBed();
    step(*withTone, tones({c.bin}), 1000);
    step(*without, bed(), 1000);
    float rise[BeatDetector::kSubbands];
    for (int j = 0; j < BeatDetector::kSubbands; ++j)
        rise[j] = withTone->energy[j] - without->energy[j];
    EXPECT_EQ(std::max_element(rise, rise + BeatDetector::kSubbands) - rise, c.subband);
    float lift[3];
    for (int band = 0; band < 3; ++band)
        lift[band] = withTone->getEq(band) - without->getEq(band);
    for (int band = 0; band < 3; ++band) {
        if (band == c.band)
            EXPECT_GT(lift[band], 0.2f) << "band " << band;
        else if (c.band >= 0)
            EXPECT_LT(std::fabs(lift[band]), 0.1f * lift[c.band]) << "band " << band;
        else
            EXPECT_LT(std::fabs(lift[band]), 0.02f) << "band " << band;
    }
    EXPECT_EQ(withTone->isKick(), c.subband == 0);
    EXPECT_EQ(withTone->kick, c.subband == 0 ? 1.0f : 0.0f);
    EXPECT_EQ(withTone->snare, 0.0f); // one subband is short of the four a snare needs
    EXPECT_EQ(withTone->hihat, 0.0f);
    EXPECT_FALSE(without->isKick());
}

INSTANTIATE_TEST_SUITE_P(Tones, DetectorToneTest,
                         ::testing::Values(ToneCase{1, 0, 0}, ToneCase{2, 0, 0}, ToneCase{8, 0, -1},
                                           ToneCase{30, 1, 1}, ToneCase{45, 2, 1}, ToneCase{70, 4, 2},
                                           ToneCase{130, 8, 2}, ToneCase{300, 18, -1},
                                           ToneCase{500, 31, -1}));

struct CountCase {
    std::vector<int> subbands;
    bool snare;
    bool hihat;
};

class DetectorCountTest : public ::testing::TestWithParam<CountCase> {};

TEST_P(DetectorCountTest, SnareNeedsFourOfSubbandsOneToTenAndHihatSixOfSixteenToThirtyOne) {
    const CountCase c = GetParam();
    std::vector<int> bins;
    for (int s : c.subbands)
        bins.push_back(16 * s + 8);
    auto d = settledOnBed();
    step(*d, tones(bins, 0.2), 1000);
    EXPECT_EQ(d->snare == 1.0f, c.snare);
    EXPECT_EQ(d->hihat == 1.0f, c.hihat);
    EXPECT_EQ(d->snareInterval, c.snare ? 1000 : 0);
    EXPECT_EQ(d->hihatInterval, c.hihat ? 1000 : 0);
}

INSTANTIATE_TEST_SUITE_P(Counts, DetectorCountTest,
                         ::testing::Values(CountCase{{1, 2, 3}, false, false},
                                           CountCase{{1, 2, 3, 4}, true, false},
                                           CountCase{{7, 8, 9, 10}, true, false},
                                           CountCase{{8, 9, 10, 11}, false, false},
                                           CountCase{{0, 11, 12, 13, 14, 15}, false, false},
                                           CountCase{{16, 17, 18, 19, 20}, false, false},
                                           CountCase{{26, 27, 28, 29, 30, 31}, false, true},
                                           CountCase{{1, 2, 3, 4, 16, 18, 20, 22, 24, 26}, true, true}));

TEST(BeatDetectorTest, SilenceNeverDetectsAndEnvelopesFallToZeroAfterTheLastInterval) {
    auto d = std::make_unique<BeatDetector>();
    for (int f = 0; f < 100; ++f) {
        step(*d, silence(), 17 * f);
        ASSERT_FALSE(d->isKick());
        ASSERT_EQ(d->kick + d->snare + d->hihat, 0.0f);
    }
    for (float e : d->energy)
        EXPECT_EQ(e, 0.0f);
    EXPECT_EQ(d->kickInterval + d->snareInterval + d->hihatInterval, 0);
    EXPECT_EQ(d->getMagnitude(), 0.0f);

    step(*d, tones({3}), 2000);
    EXPECT_EQ(d->kick, 1.0f);
    EXPECT_EQ(d->kickInterval, 2000); // the first hit measures from time 0
    step(*d, silence(), 2017);
    step(*d, silence(), 4100);
    EXPECT_EQ(d->kick, 0.0f);
    EXPECT_EQ(d->getEq(3), 0.0f);
    EXPECT_EQ(d->getEq(-1), 0.0f);
}

TEST(BeatDetectorTest, EnvelopeFallsLinearlyInFloatingPointOverTheLastInterval) {
    auto d = std::make_unique<BeatDetector>();
    step(*d, silence(), 0);
    step(*d, tones({4}), 1000);
    ASSERT_EQ(d->kickInterval, 1000);
    const std::vector<std::pair<int, float>> expected = {
        {1250, 0.75f}, {1500, 0.5f}, {1900, 0.1f}, {2000, 0.0f}};
    for (const auto& [ms, env] : expected) {
        step(*d, silence(), ms);
        EXPECT_FLOAT_EQ(d->kick, env) << "at " << ms;
    }
}

TEST(BeatDetectorTest, HeldDetectionIsNotANewHitSoTheIntervalRunsBetweenRisingEdges) {
    auto d = std::make_unique<BeatDetector>();
    step(*d, silence(), 0);
    step(*d, tones({4}), 500);
    ASSERT_EQ(d->kickInterval, 500);
    // The same buffer analysed on the next frame, 17 ms later: the condition holds.
    d->update(517);
    ASSERT_TRUE(d->isKick());
    EXPECT_EQ(d->kick, 1.0f);
    EXPECT_EQ(d->kickInterval, 500);
    EXPECT_EQ(d->lastKickTime, 500);
    for (int ms = 534; ms < 1000; ms += 17)
        step(*d, silence(), ms);
    EXPECT_GT(d->kick, 0.0f);
    step(*d, tones({4}), 1000);
    EXPECT_EQ(d->kickInterval, 500);
    EXPECT_EQ(d->kick, 1.0f);
}

struct SpreadCase {
    double amplitude;
    bool overAfterHistoryFills;
};

class DetectorSpreadTest : public ::testing::TestWithParam<SpreadCase> {};

TEST_P(DetectorSpreadTest, SteadyToneStaysOverThresholdOnlyWhenItsSpreadPullsTheFactorBelowOne) {
    const SpreadCase c = GetParam();
    auto d = std::make_unique<BeatDetector>();
    for (int f = 0; f < 60; ++f)
        step(*d, tones({8}, c.amplitude), 17 * f);
    EXPECT_EQ(d->threshold[0]<1.0f, d->variance[0]> 136.0f);
    EXPECT_FLOAT_EQ(d->threshold[0], float(d->variance[0] * -0.0025714 + 1.35));
    EXPECT_EQ(d->isKick(), c.overAfterHistoryFills) << "variance " << d->variance[0];
}

INSTANTIATE_TEST_SUITE_P(Spreads, DetectorSpreadTest,
                         ::testing::Values(SpreadCase{0.5, false}, SpreadCase{1.0, false},
                                           SpreadCase{4.0, true}, SpreadCase{8.0, true}));

TEST(BeatDetectorTest, ShortBufferKeepsTheTailAndOversizedBufferIsCutToTheBlock) {
    auto d = std::make_unique<BeatDetector>();
    std::vector<float> big = tones({8});
    big.resize(4096, 0.7f);
    d->audioReceived(big.data(), 4096, 2);
    d->update(17);
    const float full = d->energy[0];
    EXPECT_GT(full, 0.0f);
    std::vector<float> head(100, 0.0f);
    d->audioReceived(head.data(), 100, 2);
    d->update(34);
    EXPECT_GT(d->energy[0], 0.0f);
    EXPECT_LT(d->energy[0], full * 1.5f);
    d->audioReceived(nullptr, 1024, 2);
    d->update(51);
}

// Values that no working driver delivers are analysed as silence at their positions: the state after
// such a block is bit for bit the state after the same block with zeros there, and a kick that
// follows is still detected. 8 itself is a legal (if loud) value and is kept.
struct CorruptCase {
    const char* name;
    float value;
    bool keptAsIs;
};

class DetectorCorruptInputTest : public ::testing::TestWithParam<CorruptCase> {};

TEST_P(DetectorCorruptInputTest, CorruptValuesReadAsSilenceAndTheDetectorStaysAwake) {
    const CorruptCase c = GetParam();
    auto corrupt = settledOnBed();
    auto zeroed = settledOnBed();
    std::vector<float> bad = tones({3}), clean = bad;
    for (int i = 100; i < kBlock; i += 3) {
        bad[i] = c.value;
        clean[i] = c.keptAsIs ? c.value : 0.0f;
    }
    step(*corrupt, bad, 1000);
    step(*zeroed, clean, 1000);
    EXPECT_EQ(std::memcmp(corrupt->magnitudes, zeroed->magnitudes, sizeof zeroed->magnitudes), 0);
    EXPECT_EQ(std::memcmp(corrupt->smoothedMagnitudes, zeroed->smoothedMagnitudes,
                          sizeof zeroed->smoothedMagnitudes),
              0);
    EXPECT_EQ(std::memcmp(corrupt->variance, zeroed->variance, sizeof zeroed->variance), 0);
    EXPECT_EQ(std::memcmp(corrupt->threshold, zeroed->threshold, sizeof zeroed->threshold), 0);
    EXPECT_EQ(corrupt->inputLevel, zeroed->inputLevel);

    // A whole buffer of the value, then 40 frames of the bed and one kick tone.
    std::vector<float> allBad(kBlock, c.value);
    step(*corrupt, allBad, 1017);
    if (!c.keptAsIs) {
        for (float m : corrupt->magnitudes)
            ASSERT_EQ(m, 0.0f);
        EXPECT_EQ(corrupt->inputLevel, 0.0f);
    }
    for (int f = 0; f < 40; ++f)
        step(*corrupt, bed(), 1034 + 17 * f);
    for (float t : corrupt->threshold)
        ASSERT_TRUE(std::isfinite(t));
    step(*corrupt, tones({3}), 2000);
    EXPECT_TRUE(corrupt->isKick());
    EXPECT_EQ(corrupt->kick, 1.0f);
    EXPECT_EQ(corrupt->lastKickTime, 2000);
}

INSTANTIATE_TEST_SUITE_P(
    Values, DetectorCorruptInputTest,
    ::testing::Values(CorruptCase{"nan", std::numeric_limits<float>::quiet_NaN(), false},
                      CorruptCase{"plusInfinity", std::numeric_limits<float>::infinity(), false},
                      CorruptCase{"minusInfinity", -std::numeric_limits<float>::infinity(), false},
                      CorruptCase{"hugePositive", 1e30f, false}, CorruptCase{"justOverEight", 8.001f, false},
                      CorruptCase{"minusNine", -9.0f, false}, CorruptCase{"eightExactly", 8.0f, true},
                      CorruptCase{"minusEight", -8.0f, true}),
    [](const auto& info) { return std::string(info.param.name); });

// Detections need a block RMS level of -60 dBFS (0.001). Sines at whole bins over the block have an
// RMS of amplitude x sqrt(count / 2): 0.0014 x 0.7071 = 0.00099 stays silent, 0.00144 x 0.7071 =
// 0.00102 is heard; four snare sines (x 1.4142) and six hi-hat sines (x 1.7321) likewise. A fresh
// detector has an empty history, so anything heard is over threshold.
struct LevelCase {
    const char* name;
    std::vector<int> bins;
    double amplitude;
    int kind; // 0 kick, 1 snare, 2 hi-hat
    bool detected;
};

class DetectorLevelTest : public ::testing::TestWithParam<LevelCase> {};

TEST_P(DetectorLevelTest, NothingIsDetectedBelowMinusSixtyDbfs) {
    const LevelCase& c = GetParam();
    auto d = std::make_unique<BeatDetector>();
    std::vector<float> x(kBlock, 0.0f);
    for (int bin : c.bins)
        for (int i = 0; i < kBlock; ++i)
            x[i] += float(c.amplitude * std::sin(2.0 * M_PI * bin * i / kBlock + bin));
    step(*d, x, 500);
    const float envelopes[3] = {d->kick, d->snare, d->hihat};
    const int intervals[3] = {d->kickInterval, d->snareInterval, d->hihatInterval};
    EXPECT_EQ(envelopes[c.kind], c.detected ? 1.0f : 0.0f);
    EXPECT_EQ(intervals[c.kind], c.detected ? 500 : 0);
    if (c.kind == 0) { EXPECT_EQ(d->isKick(), c.detected); }
    if (!c.detected) {
        EXPECT_FALSE(d->isKick());
        EXPECT_EQ(d->kick + d->snare + d->hihat, 0.0f);
        EXPECT_GT(d->energy[c.bins[0] / 16], 0.0f) << "the spectrum is analysed all the same";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Levels, DetectorLevelTest,
    ::testing::Values(LevelCase{"kickBelow", {3}, 0.0014, 0, false},
                      LevelCase{"kickAbove", {3}, 0.00144, 0, true},
                      LevelCase{"snareBelow", {24, 40, 56, 72}, 0.0007, 1, false},
                      LevelCase{"snareAbove", {24, 40, 56, 72}, 0.00072, 1, true},
                      LevelCase{"hihatBelow", {264, 280, 296, 312, 328, 344}, 0.000571, 2, false},
                      LevelCase{"hihatAbove", {264, 280, 296, 312, 328, 344}, 0.000588, 2, true}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
