// Radix-2 decimation-in-time FFT with twiddles by a three-term recurrence, the half-length real
// transform, and the Hann-windowed power spectrum the beat detector reads. Bit-reversal tables for
// sizes up to 65536 are built once, on first use, by a thread-safe static initialiser; the Hann
// window is kept per thread for the last size used, so a steady stream computes it once.
#include "fft.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

constexpr int kMaxTableBits = 16;

unsigned reverseBits(unsigned index, int bits) {
    unsigned rev = 0;
    for (int i = 0; i < bits; ++i) {
        rev = (rev << 1) | (index & 1u);
        index >>= 1;
    }
    return rev;
}

// Tables of reversed indexes for every bit count from 1 to 16; entry 0 stays empty.
const std::array<std::vector<unsigned>, kMaxTableBits + 1>& reversalTables() {
    static const std::array<std::vector<unsigned>, kMaxTableBits + 1> tables = [] {
        std::array<std::vector<unsigned>, kMaxTableBits + 1> t;
        for (int bits = 1; bits <= kMaxTableBits; ++bits) {
            t[bits].resize(1u << bits);
            for (unsigned j = 0; j < (1u << bits); ++j)
                t[bits][j] = reverseBits(j, bits);
        }
        return t;
    }();
    return tables;
}

bool isPowerOfTwo(int n) {
    return n >= 2 && (n & (n - 1)) == 0;
}

int bitsFor(int n) {
    int bits = 0;
    while ((1 << bits) < n)
        ++bits;
    return bits;
}

// The Hann window 0.5 - 0.5 cos(2 pi i / (size - 1)) in double precision, built when the size changes.
// Per thread, so concurrent callers never share a table while it is rebuilt.
const std::vector<double>& hannWindow(int size) {
    thread_local std::vector<double> window;
    if (int(window.size()) != size) {
        window.resize(size);
        for (int i = 0; i < size; ++i)
            window[i] = 0.5 - 0.5 * std::cos(2.0 * M_PI * i / (size - 1));
    }
    return window;
}

} // namespace

void FFT(int n, bool inverse, const float* realIn, const float* imagIn, float* realOut, float* imagOut) {
    if (!isPowerOfTwo(n)) {
        std::fprintf(stderr, "%d is not a power of two\n", n);
        std::exit(1);
    }
    const int bits = bitsFor(n);
    if (bits <= kMaxTableBits) {
        const std::vector<unsigned>& rev = reversalTables()[bits];
        for (int j = 0; j < n; ++j) {
            realOut[rev[j]] = realIn[j];
            imagOut[rev[j]] = imagIn ? imagIn[j] : 0.0f;
        }
    } else {
        for (int j = 0; j < n; ++j) {
            const unsigned r = reverseBits(static_cast<unsigned>(j), bits);
            realOut[r] = realIn[j];
            imagOut[r] = imagIn ? imagIn[j] : 0.0f;
        }
    }

    for (int blockSize = 2; blockSize <= n; blockSize <<= 1) {
        const int h = blockSize / 2;
        const double d = (inverse ? -2.0 : 2.0) * M_PI / blockSize;
        // Start values and recurrence in double: rounded to floats, the recurrence drifts off the
        // unit circle (0.7% wrong at 4096 points, meaningless past 65536).
        const double cm1 = std::cos(-d);
        const double cm2 = std::cos(-2.0 * d);
        const double sm1 = std::sin(-d);
        const double sm2 = std::sin(-2.0 * d);
        const double w = 2.0 * cm1;
        for (int i = 0; i < n; i += blockSize) {
            double ar2 = cm2, ar1 = cm1, ai2 = sm2, ai1 = sm1;
            for (int k = 0; k < h; ++k) {
                const double ar0 = w * ar1 - ar2;
                ar2 = ar1;
                ar1 = ar0;
                const double ai0 = w * ai1 - ai2;
                ai2 = ai1;
                ai1 = ai0;
                const int j = i + k;
                const int m = j + h;
                const float tr = float(ar0 * realOut[m] - ai0 * imagOut[m]);
                const float ti = float(ar0 * imagOut[m] + ai0 * realOut[m]);
                realOut[m] = realOut[j] - tr;
                imagOut[m] = imagOut[j] - ti;
                realOut[j] += tr;
                imagOut[j] += ti;
            }
        }
    }

    if (inverse) {
        for (int j = 0; j < n; ++j) {
            realOut[j] /= n;
            imagOut[j] /= n;
        }
    }
}

void RealFFT(int n, const float* in, float* realOut, float* imagOut) {
    const int half = n / 2;
    std::vector<float> zr(half), zi(half);
    for (int j = 0; j < half; ++j) {
        zr[j] = in[2 * j];
        zi[j] = in[2 * j + 1];
    }
    FFT(half, false, zr.data(), zi.data(), realOut, imagOut);

    const float theta = static_cast<float>(M_PI / half);
    const float s = std::sin(0.5f * theta);
    const float wpr = -2.0f * s * s;
    const float wpi = std::sin(theta);
    float wr = 1.0f + wpr;
    float wi = wpi;
    for (int i = 1; i < half / 2; ++i) {
        const int i3 = half - i;
        const float h1r = 0.5f * (realOut[i] + realOut[i3]);
        const float h1i = 0.5f * (imagOut[i] - imagOut[i3]);
        const float h2r = 0.5f * (imagOut[i] + imagOut[i3]);
        const float h2i = -0.5f * (realOut[i] - realOut[i3]);
        realOut[i] = h1r + wr * h2r - wi * h2i;
        imagOut[i] = h1i + wr * h2i + wi * h2r;
        realOut[i3] = h1r - wr * h2r + wi * h2i;
        imagOut[i3] = -h1i + wr * h2i + wi * h2r;
        const float oldWr = wr;
        wr = wr * wpr - wi * wpi + wr;
        wi = wi * wpr + oldWr * wpi + wi;
    }
    const float r0 = realOut[0];
    realOut[0] = r0 + imagOut[0];
    imagOut[0] = r0 - imagOut[0];
}

void fft::powerSpectrum(int start, int half, const float* data, int windowSize, float* magnitude,
                        float* phase, float* power, float* avgPower) {
    std::vector<float> block(data + start, data + start + windowSize);
    const std::vector<double>& window = hannWindow(windowSize);
    for (int i = 0; i < windowSize; ++i)
        block[i] = static_cast<float>(block[i] * window[i]);
    std::vector<float> re(windowSize / 2), im(windowSize / 2);
    RealFFT(windowSize, block.data(), re.data(), im.data());

    double total = 0.0;
    for (int i = 0; i < half; ++i) {
        power[i] = re[i] * re[i] + im[i] * im[i];
        magnitude[i] = 2.0f * std::sqrt(power[i]);
        if (phase) phase[i] = std::atan2(im[i], re[i]);
        total += power[i];
    }
    *avgPower = static_cast<float>(total / half);
}
