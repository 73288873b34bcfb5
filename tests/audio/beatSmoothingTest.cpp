// The analysis constants between the spectrum and the audio results: the square root of the spectrum,
// its running average and peak hold, the subband energies with their leaky spread and threshold
// factor, the band levels, and the tempo step from the median kick interval.
#include "BeatDetector.h"
#include "Global.h"
#include "SoundFull.h"
#include "fft.h"
#include "ofUtils.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

constexpr int kBlock = 1024;

// A block with energy across the whole spectrum: a low tone, a middle tone and a little noise.
std::vector<float> richBlock() {
    std::vector<float> x(kBlock);
    unsigned state = 77;
    for (int i = 0; i < kBlock; ++i) {
        state = state * 1664525u + 1013904223u;
        const double noise = (double((state >> 9) & 0xFFFF) / 65535.0 - 0.5) * 0.2;
        x[i] = float(0.5 * std::sin(2.0 * M_PI * 3 * i / kBlock) +
                     0.3 * std::sin(2.0 * M_PI * 37 * i / kBlock) + noise);
    }
    return x;
}

void expectRelative(float actual, double expected, const char* what, int bin) {
    EXPECT_NEAR(actual, expected, 1e-5 * std::fabs(expected) + 1e-9) << what << " at " << bin;
}

} // namespace

TEST(BeatSmoothingTest, SpectrumIsTheRootOfThePowerSpectrumAveragedAndPeakHeld) {
    std::vector<float> block = richBlock();
    float power[512], magnitude[512], mean = 0;
    fft::powerSpectrum(0, 512, block.data(), kBlock, magnitude, nullptr, power, &mean);

    auto d = std::make_unique<BeatDetector>();
    d->audioReceived(block.data(), kBlock, 2);
    d->update(0);
    const int bins[] = {0, 1, 3, 37, 100, 311, 511};
    std::vector<double> m(512);
    for (int i = 0; i < 512; ++i)
        m[i] = std::sqrt(double(magnitude[i]));
    for (int i : bins) {
        expectRelative(d->magnitudes[i], m[i], "root", i);
        expectRelative(d->smoothedMagnitudes[i], 0.085 * m[i], "average after one block", i);
        expectRelative(d->peakSpectrum[i], 0.9 * m[i], "peak after one block", i);
    }
    // The same block again: the average moves 8.5% of the way, the peak holds at 0.9 of it.
    d->audioReceived(block.data(), kBlock, 2);
    d->update(17);
    for (int i : bins) {
        expectRelative(d->smoothedMagnitudes[i], (0.085 * 0.915 + 0.085) * m[i], "average after two", i);
        expectRelative(d->peakSpectrum[i], 0.9 * m[i], "peak after two", i);
    }
    // Silence: the average keeps 0.915 of itself, the peak 0.9.
    std::vector<float> quiet(kBlock, 0.0f);
    d->audioReceived(quiet.data(), kBlock, 2);
    d->update(34);
    for (int i : bins) {
        expectRelative(d->smoothedMagnitudes[i], 0.915 * 0.162775 * m[i], "average after silence", i);
        expectRelative(d->peakSpectrum[i], 0.81 * m[i], "peak after silence", i);
    }
    EXPECT_EQ(d->getMagnitude(), d->smoothedMagnitudes[0]);
    // Band levels from the peaks: 3 bins over 5, 30 over 40, 80 over 100.
    double low = 0, middle = 0, high = 0;
    for (int i = 0; i < 3; ++i)
        low += 0.81 * m[i];
    for (int i = 20; i < 50; ++i)
        middle += 0.81 * m[i];
    for (int i = 60; i < 140; ++i)
        high += 0.81 * m[i];
    expectRelative(d->getEq(0), low / 5, "low band", 0);
    expectRelative(d->getEq(1), middle / 40, "middle band", 1);
    expectRelative(d->getEq(2), high / 100, "high band", 2);
}

TEST(BeatSmoothingTest, SubbandEnergySpreadAndThresholdFactor) {
    std::vector<float> block = richBlock();
    auto d = std::make_unique<BeatDetector>();
    std::vector<double> spread(32, 0.0), firstEnergy(32, 0.0);
    for (int frame = 0; frame < 2; ++frame) {
        d->audioReceived(block.data(), kBlock, 2);
        d->update(17 * frame);
        for (int j : {0, 2, 5, 31}) {
            double sum = 0;
            for (int b = 16 * j; b < 16 * j + 16; ++b)
                sum += d->magnitudes[b];
            const double energy = sum / 16;
            double deviation = 0;
            for (int b = 16 * j; b < 16 * j + 16; ++b)
                deviation += (d->magnitudes[b] - energy) * (d->magnitudes[b] - energy);
            // The spread carries the previous value into the sum before dividing by 16.
            spread[j] = (spread[j] + deviation) / 16;
            expectRelative(d->energy[j], energy, "energy", j);
            expectRelative(d->variance[j], spread[j], "spread", j);
            expectRelative(d->threshold[j], spread[j] * -0.0025714 + 1.35, "threshold", j);
            // The mean of the 43 stored energies, before this one is stored.
            expectRelative(d->averageEnergy[j], frame == 0 ? 0.0 : firstEnergy[j] / 43, "average", j);
            if (frame == 0) firstEnergy[j] = energy;
        }
    }
}

namespace {

class TempoStepTest : public ::testing::Test {
protected:
    void SetUp() override {
        ofSetTimeSource([this] { return now; });
        gl = std::make_unique<Global>();
        sound = std::make_unique<SoundFull>();
        sound->gl = gl.get();
    }
    void TearDown() override { ofResetTimeSource(); }

    // A full kick history whose 16 intervals alternate between two lengths, then one kick frame.
    void kickAfter(int shortMs, int longMs, float smooth) {
        sound = std::make_unique<SoundFull>();
        sound->gl = gl.get();
        int t = 1000;
        for (int i = 0; i < SoundFull::kKickTimes; ++i) {
            sound->kickTimes[i] = t;
            t += i % 2 == 0 ? longMs : shortMs;
        }
        sound->kickTimesStored = SoundFull::kKickTimes;
        sound->bpmSmooth = smooth;
        now = 7.0;
        std::vector<float> block(kBlock);
        for (int i = 0; i < kBlock; ++i)
            block[i] = float(0.5 * std::sin(2.0 * M_PI * 3 * i / kBlock));
        sound->audio(block.data(), kBlock, 2);
        sound->update();
        ASSERT_TRUE(sound->beatDetector.isKick());
    }

    double now = 0.0;
    std::unique_ptr<Global> gl;
    std::unique_ptr<SoundFull> sound;
};

} // namespace

TEST_F(TempoStepTest, HalfwayTowardTheWholeMeanOfEstimateAndTheUpperMedianTempo) {
    struct Case {
        int shortMs, longMs;
        float smooth;
        float next;
        int bpm;
    };
    // Eight intervals of 300 and eight of 333: the upper median (index 8 of 16) is 333, whose tempo
    // is 60000 / 332.5 = 180.451. The whole part of (180.451 + smooth) / 2 is averaged with smooth.
    const Case cases[] = {
        {300, 333, 121.6f, (121.6f + 151) * 0.5f, 136}, // (180.451 + 121.6) / 2 = 151.026
        {300, 333, 121.5f, (121.5f + 150) * 0.5f, 135}, // (180.451 + 121.5) / 2 = 150.976
        // A median of 500: 60000 / 499.5 = 120.120; (120.120 + 119.9) / 2 = 120.010.
        {500, 500, 119.9f, (119.9f + 120) * 0.5f, 119},
    };
    for (const Case& c : cases) {
        kickAfter(c.shortMs, c.longMs, c.smooth);
        EXPECT_FLOAT_EQ(sound->bpmSmooth, c.next) << c.smooth;
        EXPECT_EQ(sound->bpm, c.bpm) << c.smooth;
        // The kick time entered the history at its end; the oldest dropped out.
        EXPECT_EQ(sound->kickTimes[SoundFull::kKickTimes - 1], 7000);
    }
}
