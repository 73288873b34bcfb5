// The preview renderer's drum loop: a pitch-swept sine kick, a noise-and-tone snare and a
// high-passed noise hi-hat, each with an exponential decay, mixed and clipped to -1..1. The levels are
// those of a quiet line input: the analysis then gives band levels of about 1.5 to 2 on a kick (low)
// and up to 1 on a snare (middle, high), the range the presets scale their shapes for. The noise is
// a hash of the sample index, so the signal depends on nothing but n.
#include "kickPattern.h"

#include <algorithm>
#include <cmath>

namespace kickPattern {
namespace {

constexpr double TWO_PI = 6.283185307179586;

// White noise in -1..1 from the sample index (a 64-bit integer hash).
double noise(int64_t n) {
    uint64_t x = uint64_t(n) * 0x9E3779B97F4A7C15ull;
    x ^= x >> 31;
    x *= 0xBF58476D1CE4E5B9ull;
    x ^= x >> 27;
    return double(x >> 11) / double(1ull << 52) - 1.0;
}

// Kick: 150 Hz falling to 50 Hz within a few tens of milliseconds (the phase is the integral of
// that frequency), decaying over 0.18 s.
double kick(double t) {
    if (t >= 0.45) return 0.0;
    const double phase = TWO_PI * (50.0 * t + 100.0 * 0.03 * (1.0 - std::exp(-t / 0.03)));
    return 0.025 * std::exp(-t / 0.18) * std::sin(phase);
}

double snare(int64_t n, double t) {
    if (t >= 0.3) return 0.0;
    return 0.12 * std::exp(-t / 0.08) * noise(n) + 0.08 * std::exp(-t / 0.05) * std::sin(TWO_PI * 190.0 * t);
}

double hihat(int64_t n, double t) {
    if (t >= 0.1) return 0.0;
    return 0.12 * std::exp(-t / 0.02) * (noise(n) - noise(n - 1)) * 0.5;
}

} // namespace

float sample(int64_t n) {
    if (n < 0) return 0.0f;
    const int64_t beat = n / BEAT_SAMPLES;
    const int64_t inBeat = n % BEAT_SAMPLES;
    const double t = double(inBeat) / SAMPLE_RATE;
    double v = kick(t);
    if (beat % 2 == 1) v += snare(n, t);
    const int64_t half = BEAT_SAMPLES / 2;
    if (inBeat >= half) v += hihat(n, double(inBeat - half) / SAMPLE_RATE);
    return float(std::clamp(v, -1.0, 1.0));
}

void block(int64_t k, float* out) {
    const int64_t first = k * BLOCK_FRAMES;
    for (int i = 0; i < BLOCK_FRAMES; ++i) {
        const float v = sample(first + i);
        for (int c = 0; c < CHANNELS; ++c)
            out[i * CHANNELS + c] = v;
    }
}

int64_t blocksDueBy(double seconds) {
    if (seconds <= 0) return 0;
    return int64_t(std::floor(seconds * SAMPLE_RATE)) / BLOCK_FRAMES;
}

} // namespace kickPattern
