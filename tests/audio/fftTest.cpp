// Spectrum routines against closed forms: sines and impulses through FFT and RealFFT, the Hann-windowed
// power spectrum against a direct transform, the round trip through the inverse, and the size check.
#include "fft.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <vector>

namespace {

// Sums every input against every output bin in double precision, so its cost grows with n squared:
// 1024 points take about a million terms. It shares no code with the routines under test, which is
// what makes it usable as their reference. The negative exponent is the forward direction, without
// any scaling.
std::vector<std::complex<double>> directDft(const std::vector<double>& x) {
    const int n = static_cast<int>(x.size());
    std::vector<std::complex<double>> out(n);
    for (int k = 0; k < n; ++k) {
        std::complex<double> sum = 0.0;
        for (int j = 0; j < n; ++j)
            sum += x[j] * std::polar(1.0, -2.0 * M_PI * double(j) * k / n);
        out[k] = sum;
    }
    return out;
}

// A whole number of cycles closes on itself at the block's end, so without a window all its energy
// falls in bin cycles and its mirror n - cycles. A fractional count would leak into the other bins
// and break the closed forms checked below.
std::vector<float> sine(int n, double cycles, double amplitude, double phase) {
    std::vector<float> x(n);
    for (int j = 0; j < n; ++j)
        x[j] = float(amplitude * std::sin(2.0 * M_PI * cycles * j / n + phase));
    return x;
}

// The closed forms need cycles strictly between 0 and n / 2. At either limit the bin and its
// mirror coincide, and the level would depend on the phase.
struct SineCase {
    int n;
    int cycles;
    double amplitude;
    double phase;
};

class FftSineTest : public ::testing::TestWithParam<SineCase> {};

TEST_P(FftSineTest, ComplexTransformPutsHalfTheAmplitudeTimesNInBothMirrorBins) {
    const SineCase c = GetParam();
    const std::vector<float> x = sine(c.n, c.cycles, c.amplitude, c.phase);
    std::vector<float> re(c.n), im(c.n);
    FFT(c.n, false, x.data(), nullptr, re.data(), im.data());
    // A sine is two opposite rotations of half its amplitude, each adding up over n samples. For n
    // 64, 5 cycles and amplitude 2.0 that is 64, expected in bins 5 and 59. The tolerance scales
    // with this peak, because rounding error in the empty bins grows with the signal too.
    const double peak = c.n * c.amplitude / 2.0;
    for (int k = 0; k < c.n; ++k) {
        const double mag = std::hypot(re[k], im[k]);
        const double expected = (k == c.cycles || k == c.n - c.cycles) ? peak : 0.0;
        EXPECT_NEAR(mag, expected, 1e-4 * peak) << "bin " << k;
    }
}

TEST_P(FftSineTest, RealTransformMatchesTheClosedFormInEveryBin) {
    const SineCase c = GetParam();
    const std::vector<float> x = sine(c.n, c.cycles, c.amplitude, c.phase);
    std::vector<float> re(c.n / 2), im(c.n / 2);
    RealFFT(c.n, x.data(), re.data(), im.data());
    const double peak = c.n * c.amplitude / 2.0;
    // Starts at 1 because entry 0 does not hold one complex bin, so its hypot would mix two
    // unrelated values. The mirror bins are not returned, which leaves a single peak to expect.
    for (int k = 1; k < c.n / 2; ++k) {
        const double expected = k == c.cycles ? peak : 0.0;
        EXPECT_NEAR(std::hypot(re[k], im[k]), expected, 1e-4 * peak) << "bin " << k;
    }
    // Bin 0 packs the sum (0 for whole cycles) and the bin at half the sampling rate (0 as well).
    EXPECT_NEAR(re[0], 0.0, 1e-4 * peak);
    EXPECT_NEAR(im[0], 0.0, 1e-4 * peak);
}

// In the cases 8 with 2 cycles and 512 with 128 the tone sits at n / 4, the bin that is its own
// mirror within the half spectrum; 1024 with 255 lies far up, and the rest are spread over sizes
// and phases.
INSTANTIATE_TEST_SUITE_P(Sines, FftSineTest,
                         ::testing::Values(SineCase{8, 1, 1.0, 0.0}, SineCase{8, 2, 0.5, 1.0},
                                           SineCase{64, 5, 2.0, 0.3}, SineCase{512, 128, 1.0, 0.7},
                                           SineCase{1024, 37, 0.25, 2.0}, SineCase{1024, 255, 1.0, 0.1},
                                           SineCase{4096, 1000, 1.0, 1.3}));

TEST(FftTest, ImpulseHasUnitMagnitudeInEveryBinAtEverySize) {
    // 131072 is past the reversal tables and takes the bit-by-bit path.
    for (int n : {2, 4, 16, 1024, 131072}) {
        // An impulse at pos transforms to a pure rotation by pos * k / n turns, so its magnitude
        // is 1 wherever it stands. For n 2 the four positions reduce to 0 and 1, each run twice.
        for (int pos : {0, 1, n / 2 - 1, n - 1}) {
            std::vector<float> x(n, 0.0f), re(n), im(n);
            x[pos] = 1.0f;
            FFT(n, false, x.data(), nullptr, re.data(), im.data());
            // Bins out of tolerance are counted, so a failure gives one message per impulse
            // instead of up to 131072.
            int bad = 0;
            for (int k = 0; k < n; ++k)
                bad += std::fabs(std::hypot(re[k], im[k]) - 1.0) > 1e-4 ? 1 : 0;
            EXPECT_EQ(bad, 0) << "n " << n << " impulse at " << pos;
        }
    }
}

TEST(FftTest, InverseOfForwardGivesTheInputBack) {
    const int n = 512;
    std::vector<float> xr(n), xi(n), fr(n), fi(n), br(n), bi(n);
    for (int j = 0; j < n; ++j) {
        xr[j] = float(std::sin(0.37 * j) + 0.2 * std::cos(1.9 * j));
        xi[j] = float(0.5 * std::cos(0.11 * j * j));
    }
    FFT(n, false, xr.data(), xi.data(), fr.data(), fi.data());
    // The inverse has to divide by n for this to pass; without that the values would come back 512
    // times too large. The imaginary input is filled as well, so a mix-up of the two parts would
    // show.
    FFT(n, true, fr.data(), fi.data(), br.data(), bi.data());
    for (int j = 0; j < n; ++j) {
        EXPECT_NEAR(br[j], xr[j], 1e-4);
        EXPECT_NEAR(bi[j], xi[j], 1e-4);
    }
}

TEST(FftTest, RealTransformMatchesADirectTransformOfAnArbitrarySignal) {
    const int n = 256;
    std::vector<float> x(n);
    std::vector<double> xd(n);
    unsigned state = 12345;
    for (int j = 0; j < n; ++j) {
        state = state * 1103515245u + 12345u;
        // The remainder is 0 to 2000, giving values from -1.0 to 1.0. The unsigned state wraps by
        // definition, so the signal is the same on every run.
        x[j] = float((state >> 8) % 2001) / 1000.0f - 1.0f;
        // Copies the value already rounded to float, so both transforms see identical input.
        xd[j] = x[j];
    }
    std::vector<float> re(n / 2), im(n / 2);
    RealFFT(n, x.data(), re.data(), im.data());
    const auto ref = directDft(xd);
    for (int k = 1; k < n / 2; ++k)
        EXPECT_NEAR(std::hypot(re[k], im[k]), std::abs(ref[k]), 1e-3) << "bin " << k;
    EXPECT_NEAR(re[0], ref[0].real(), 1e-3);
    // For real input the bin at n / 2 is the alternating sum of the samples and has no imaginary
    // part, which is why it fits in the unused imaginary slot of bin 0.
    EXPECT_NEAR(im[0], ref[n / 2].real(), 1e-3);
}

TEST(FftTest, RealTransformOfAnImpulsePacksSumAndAlternatingSumInBinZero) {
    for (int pos : {0, 3}) {
        std::vector<float> x(16, 0.0f), re(8), im(8);
        x[pos] = 1.0f;
        RealFFT(16, x.data(), re.data(), im.data());
        EXPECT_NEAR(re[0], 1.0, 1e-6);
        // The alternating sum of a lone 1 is its sign at that index: +1 at position 0, -1 at
        // position 3.
        EXPECT_NEAR(im[0], pos % 2 ? -1.0 : 1.0, 1e-6);
        for (int k = 1; k < 8; ++k)
            EXPECT_NEAR(std::hypot(re[k], im[k]), 1.0, 1e-5) << "bin " << k;
    }
}

// Dividing by n - 1 makes the first and last weights both 0, and the weights add up to (n - 1) /
// 2. A block needs at least two values, since one would divide by zero.
std::vector<double> hannWindowed(const std::vector<float>& x) {
    const int n = static_cast<int>(x.size());
    std::vector<double> w(n);
    for (int i = 0; i < n; ++i)
        w[i] = x[i] * (0.5 - 0.5 * std::cos(2.0 * M_PI * i / (n - 1)));
    return w;
}

TEST(PowerSpectrumTest, MatchesTheWindowedDirectTransformAndPeaksAtTheSineBin) {
    const int n = 1024, half = 512;
    for (int cycles : {5, 40, 100, 300, 500}) {
        const std::vector<float> x = sine(n, cycles, 0.8, 0.4);
        std::vector<float> mag(half), phase(half), power(half);
        // Starts negative so that an average left unwritten fails: the tolerance below, a fraction
        // of avg, would then be negative too.
        float avg = -1.0f;
        fft::powerSpectrum(0, half, x.data(), n, mag.data(), phase.data(), power.data(), &avg);
        const auto ref = directDft(hannWindowed(x));
        double total = 0.0;
        int peak = 0;
        for (int k = 1; k < half; ++k) {
            EXPECT_NEAR(mag[k], 2.0 * std::abs(ref[k]), 1e-3 * 512) << "cycles " << cycles << " bin " << k;
            EXPECT_NEAR(mag[k], 2.0 * std::sqrt(power[k]), 1e-3 * mag[k] + 1e-6);
            if (mag[k] > mag[peak]) peak = k;
        }
        // Runs from 0, unlike the loop above, because the average includes the packed bin 0.
        for (int k = 0; k < half; ++k)
            total += power[k];
        EXPECT_EQ(peak, cycles);
        EXPECT_NEAR(avg, total / half, 1e-3 * avg);
    }
}

TEST(PowerSpectrumTest, ConstantBlockPutsItsPowerInTheLowestBinsWithThePackedSumInBinZero) {
    const int n = 1024, half = 512;
    // The window covers indexes 2 to 1025, so the block needs at least 1026 values.
    std::vector<float> x(n + 7, 0.25f);
    x[0] = x[1] = 99.0f; // outside the window: start skips them
    std::vector<float> mag(half), phase(half), power(half);
    float avg = 0.0f;
    fft::powerSpectrum(2, half, x.data(), n, mag.data(), phase.data(), power.data(), &avg);
    const auto w = hannWindowed(std::vector<float>(n, 0.25f));
    double sum = 0.0, alternating = 0.0;
    for (int i = 0; i < n; ++i) {
        sum += w[i];
        alternating += (i % 2 ? -1.0 : 1.0) * w[i];
    }
    EXPECT_NEAR(sum, 0.25 * 511.5, 1e-9);
    // Bin 0's power is the square of the packed sum plus that of the packed alternating sum. Here
    // the sum is 127.875, and the alternating sum cancels to about 0 because equal weights at i
    // and n - 1 - i carry opposite signs.
    EXPECT_NEAR(power[0], sum * sum + alternating * alternating, 1e-3 * power[0]);
    EXPECT_NEAR(mag[0], 2.0 * std::sqrt(power[0]), 1e-3);
    double low = power[0] + power[1] + power[2], rest = 0.0;
    for (int k = 3; k < half; ++k)
        rest += power[k];
    EXPECT_LT(rest, 1e-6 * low);
}

// Four ones under the window (0, 0.75, 0.75, 0) by hand: the half-length transform of 0 + 0.75i and
// 0.75 gives 0.75 + 0.75i and -0.75 + 0.75i; bin 0 packs 1.5 and 0, bin 1 keeps -0.75 + 0.75i. The
// same values come back after a call at another size (the kept window follows the size), and a null
// phase array leaves the other outputs as they were.
TEST(PowerSpectrumTest, FourPointWindowByHandAcrossSizeChangesAndWithoutPhases) {
    const std::vector<float> ones(8, 1.0f);
    for (int round = 0; round < 2; ++round) {
        float mag[2] = {}, phase[2] = {}, power[2] = {}, avg = 0.0f;
        fft::powerSpectrum(0, 2, ones.data(), 4, mag, round == 0 ? phase : nullptr, power, &avg);
        EXPECT_FLOAT_EQ(power[0], 2.25f) << "round " << round;
        // 0.75 squared twice is 1.125, and the average of 2.25 and 1.125 is the 1.6875 below. The
        // phase of -0.75 + 0.75i is three quarters of pi.
        EXPECT_FLOAT_EQ(power[1], 1.125f) << "round " << round;
        EXPECT_FLOAT_EQ(mag[0], 3.0f) << "round " << round;
        EXPECT_FLOAT_EQ(mag[1], 2.0f * std::sqrt(1.125f)) << "round " << round;
        EXPECT_FLOAT_EQ(avg, 1.6875f) << "round " << round;
        if (round == 0) {
            EXPECT_FLOAT_EQ(phase[0], 0.0f);
            EXPECT_FLOAT_EQ(phase[1], float(0.75 * M_PI));
        }
        // Eight ones: window 0.5 - 0.5 cos(2 pi i / 7); the packed bin 0 holds the window's sum, 3.5.
        float mag8[4] = {}, power8[4] = {}, avg8 = 0.0f;
        // Besides its own check, this call changes the window size between the two rounds, so
        // round 1 repeats the four-point result after a switch.
        fft::powerSpectrum(0, 4, ones.data(), 8, mag8, nullptr, power8, &avg8);
        EXPECT_NEAR(power8[0], 3.5 * 3.5, 1e-5);
    }
}

// The kept window gives bit for bit what weighting each value afresh gives, before and after calls at
// other sizes: the spectrum is the real transform of the Hann-weighted block, squared and doubled.
TEST(PowerSpectrumTest, KeptWindowMatchesAFreshWeightingBitForBit) {
    const int n = 1024, half = 512;
    const std::vector<float> x = sine(n, 37, 0.6, 0.3);
    std::vector<float> block(n), re(half), im(half);
    // The weighting is done in double and rounded to float once. Rounding the weight first could
    // change the last bit, and the exact comparisons below would fail.
    for (int i = 0; i < n; ++i)
        block[i] = static_cast<float>(x[i] * (0.5 - 0.5 * std::cos(2.0 * M_PI * i / (n - 1))));
    RealFFT(n, block.data(), re.data(), im.data());
    std::vector<float> small(64, 0.5f), smallMag(32), smallPower(32);
    for (int round = 0; round < 3; ++round) {
        std::vector<float> mag(half), power(half);
        float avg = 0.0f;
        fft::powerSpectrum(0, half, x.data(), n, mag.data(), nullptr, power.data(), &avg);
        for (int k = 0; k < half; ++k) {
            ASSERT_EQ(power[k], re[k] * re[k] + im[k] * im[k]) << "round " << round << " bin " << k;
            ASSERT_EQ(mag[k], 2.0f * std::sqrt(power[k])) << "round " << round << " bin " << k;
        }
        // Asks for a 64-point window between the rounds; only the change of size matters, and its
        // outputs are not checked.
        fft::powerSpectrum(0, 32, small.data(), 64, smallMag.data(), nullptr, smallPower.data(), &avg);
    }
}

TEST(FftDeathTest, SizeThatIsNotAPowerOfTwoEndsTheProgram) {
    std::vector<float> x(3, 0.0f), re(3), im(3);
    // The exit happens in a child process, so the test itself goes on. The anchors require this
    // line to be all that is written to standard error.
    EXPECT_EXIT(FFT(3, false, x.data(), nullptr, re.data(), im.data()), ::testing::ExitedWithCode(1),
                "^3 is not a power of two\n$");
    // 1 is refused although it is two to the power zero: the smallest size that passes is 2, as in
    // the impulse test.
    EXPECT_EXIT(FFT(1, false, x.data(), nullptr, re.data(), im.data()), ::testing::ExitedWithCode(1),
                "1 is not a power of two");
}

} // namespace
