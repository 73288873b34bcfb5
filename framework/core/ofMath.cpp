// Random numbers from one process-wide Mersenne twister, gradient noise from a fixed permutation
// (so noise is the same in every run), and the scalar helpers of the framework.
#include "ofMath.h"

#include "ofAppRunner.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <random>
#include <sstream>

namespace {
// The one engine behind all draws, seeding and state saving here. The seed is constant, so a
// program that never reseeds gets the same sequence in every run. Each draw moves the sequence on
// for all other callers.
std::mt19937& generator() {
    static std::mt19937 gen(5489u);
    return gen;
}

// One 32-bit engine output cannot fill 53 bits, so a draw uses up more than one step of the
// engine.
double unit() {
    // 53-bit uniform in [0, 1)
    return std::generate_canonical<double, 53>(generator());
}

// Scales a unit draw by `span` and keeps the result strictly below it in float.
float scaled(double span, double offset) {
    double v = unit() * span;
    float out = float(offset + v);
    float limit = float(offset + span);
    // Rounding from double to float can land exactly on the excluded end; nextafter then steps one
    // float back towards offset. The next line does the same for a negative span. A zero span
    // passes both tests and returns offset.
    if (span > 0 && out >= limit) out = std::nextafter(limit, float(offset));
    if (span < 0 && out <= limit) out = std::nextafter(limit, float(offset));
    return out;
}
} // namespace

float ofRandom(float max) {
    return scaled(double(max), 0.0);
}

float ofRandom(float a, float b) {
    // The bounds may come in either order; the subtraction is done in double so that the span
    // keeps its precision.
    double lo = std::min(a, b), hi = std::max(a, b);
    // Equal bounds return without a draw, so the sequence does not advance. ofRandom(0), by
    // contrast, still uses one.
    if (lo == hi) return float(lo);
    return scaled(hi - lo, lo);
}

float ofRandomf() {
    return ofRandom(-1.0f, 1.0f);
}
float ofRandomuf() {
    return ofRandom(0.0f, 1.0f);
}
// Reads the width at each call, so the range follows a resize; a width of 0 gives 0.
float ofRandomWidth() {
    return ofRandom(0.0f, float(ofGetWidth()));
}
float ofRandomHeight() {
    return ofRandom(0.0f, float(ofGetHeight()));
}

void ofSeedRandom() {
    auto t = std::chrono::high_resolution_clock::now().time_since_epoch().count();
    // The cast keeps the low bits of the tick count, which are the ones that change between runs.
    generator().seed(static_cast<unsigned>(t));
}
void ofSeedRandom(int seed) {
    // A negative seed wraps to a large unsigned value and is as repeatable as a positive one.
    generator().seed(static_cast<unsigned>(seed));
}

std::string ofGetRandomState() {
    std::ostringstream out;
    out << generator();
    return out.str();
}

// Text that does not hold a whole state leaves the generator as it was.
void ofSetRandomState(const std::string& state) {
    std::istringstream in(state);
    // Parsing goes into a temporary engine, so a failed read cannot leave the shared one half
    // overwritten.
    std::mt19937 gen;
    if (in >> gen) generator() = gen;
}

// ---- gradient noise ----------------------------------------------------------------------------
namespace {
// A shuffled list of 0..255 stored twice. The noise functions index it with a hash plus a cell
// plus 1, at most 255 + 255 + 1 = 511, so the second copy saves a wrap at each lookup.
struct Permutation {
    unsigned char p[512];
    Permutation() {
        unsigned char base[256];
        for (int i = 0; i < 256; ++i)
            base[i] = static_cast<unsigned char>(i);
        // Fixed shuffle: noise must not depend on the random generator's seed.
        unsigned state = 0x9E3779B9u;
        // Fisher-Yates shuffle: j falls in 0..i, so each value stays present exactly once. The
        // shift drops the low bits of the linear congruential state, which repeat with short
        // periods. Changing any constant here changes all noise output.
        for (int i = 255; i > 0; --i) {
            state = state * 1664525u + 1013904223u;
            int j = int((state >> 8) % unsigned(i + 1));
            std::swap(base[i], base[j]);
        }
        for (int i = 0; i < 512; ++i)
            p[i] = base[i & 255];
    }
};
const Permutation& perm() {
    static const Permutation P;
    return P;
}

// Quintic ease curve with zero first and second derivatives at 0 and 1, so neighbouring cells join
// without visible creases.
inline float fade(float t) {
    return t * t * t * (t * (t * 6 - 15) + 10);
}
inline float lerp(float a, float b, float t) {
    return a + t * (b - a);
}

// The low bit of the hash picks the sign and the next three a slope from 1/8 to 8/8. For h = 5 the
// result is -x * 3/8.
inline float grad1(int h, float x) {
    return (h & 1) ? -x * (1 + (h >> 1 & 7)) / 8.0f : x * (1 + (h >> 1 & 7)) / 8.0f;
}
// Dot product of the offset with one of eight directions, four diagonal and four along the axes.
inline float grad2(int h, float x, float y) {
    switch (h & 7) {
    case 0:
        return x + y;
    case 1:
        return -x + y;
    case 2:
        return x - y;
    case 3:
        return -x - y;
    case 4:
        return x;
    case 5:
        return -x;
    case 6:
        return y;
    default:
        return -y;
    }
}
// Sixteen hash values map to the twelve edge directions of a cube; 12 to 15 repeat four of them,
// which avoids a modulo by 12.
inline float grad3(int h, float x, float y, float z) {
    int hh = h & 15;
    float u = hh < 8 ? x : y;
    float v = hh < 4 ? y : (hh == 12 || hh == 14 ? x : z);
    return ((hh & 1) ? -u : u) + ((hh & 2) ? -v : v);
}
// Each group of eight hashes leaves out one axis: w for 0-7, z for 8-15, y for 16-23 and x for
// 24-31. The low three bits give the signs.
inline float grad4(int h, float x, float y, float z, float w) {
    int hh = h & 31;
    float a = hh < 24 ? x : y, b = hh < 16 ? y : z, c = hh < 8 ? z : w;
    return ((hh & 1) ? -a : a) + ((hh & 2) ? -b : b) + ((hh & 4) ? -c : c);
}
// Splits a coordinate into a lattice cell and the offset within it. Floor rather than truncation
// keeps negatives continuous: -0.25 gives cell 255 and frac 0.75. The mask makes the noise repeat
// every 256 units.
inline int cell(float v, float& frac) {
    float f = std::floor(v);
    frac = v - f;
    return int(static_cast<long long>(f) & 255);
}

// At whole-number inputs the offset is 0, so the result is 0. The same holds in the other
// dimensions, and ofNoise then returns 0.5.
float noise1(float x) {
    const auto& p = perm().p;
    float fx;
    int X = cell(x, fx);
    return lerp(grad1(p[X], fx), grad1(p[X + 1], fx - 1), fade(fx)) * 2.0f;
}
float noise2(float x, float y) {
    const auto& p = perm().p;
    float fx, fy;
    int X = cell(x, fx), Y = cell(y, fy);
    float u = fade(fx), v = fade(fy);
    // Hashes of the four cell corners: the first letter stands for the x side, the second for the
    // y side, with a the lower and b the upper.
    int aa = p[p[X] + Y], ab = p[p[X] + Y + 1], ba = p[p[X + 1] + Y], bb = p[p[X + 1] + Y + 1];
    float r = lerp(lerp(grad2(aa, fx, fy), grad2(ba, fx - 1, fy), u),
                   lerp(grad2(ab, fx, fy - 1), grad2(bb, fx - 1, fy - 1), u), v);
    return r * 0.7071f * 1.0f;
}
float noise3(float x, float y, float z) {
    const auto& p = perm().p;
    float fx, fy, fz;
    int X = cell(x, fx), Y = cell(y, fy), Z = cell(z, fz);
    float u = fade(fx), v = fade(fy), w = fade(fz);
    // A and B are the two x sides, and the second letter the y side. Adding 1 to the final index
    // moves to the upper z corner.
    int A = p[X] + Y, AA = p[A] + Z, AB = p[A + 1] + Z, B = p[X + 1] + Y, BA = p[B] + Z, BB = p[B + 1] + Z;
    return lerp(lerp(lerp(grad3(p[AA], fx, fy, fz), grad3(p[BA], fx - 1, fy, fz), u),
                     lerp(grad3(p[AB], fx, fy - 1, fz), grad3(p[BB], fx - 1, fy - 1, fz), u), v),
                lerp(lerp(grad3(p[AA + 1], fx, fy, fz - 1), grad3(p[BA + 1], fx - 1, fy, fz - 1), u),
                     lerp(grad3(p[AB + 1], fx, fy - 1, fz - 1), grad3(p[BB + 1], fx - 1, fy - 1, fz - 1), u),
                     v),
                w);
}
float noise4(float x, float y, float z, float w) {
    const auto& p = perm().p;
    float f[4];
    int X = cell(x, f[0]), Y = cell(y, f[1]), Z = cell(z, f[2]), W = cell(w, f[3]);
    float u[4] = {fade(f[0]), fade(f[1]), fade(f[2]), fade(f[3])};
    float acc[16];
    for (int i = 0; i < 16; ++i) {
        // The bits of i name the corner, with x in bit 0, so corners that differ only in x sit
        // next to each other in acc.
        int dx = i & 1, dy = (i >> 1) & 1, dz = (i >> 2) & 1, dw = (i >> 3) & 1;
        int h = p[p[p[p[X + dx] + Y + dy] + Z + dz] + W + dw];
        acc[i] = grad4(h, f[0] - dx, f[1] - dy, f[2] - dz, f[3] - dw);
    }
    // Halves the values once per axis, 16 to 8 to 4 to 2 to 1. Working in place is possible
    // because slot i is written only after the slots it needs, 2i and 2i + 1, have been read.
    for (int axis = 0, n = 16; axis < 4; ++axis, n /= 2)
        for (int i = 0; i < n / 2; ++i)
            acc[i] = lerp(acc[2 * i], acc[2 * i + 1], u[axis]);
    return acc[0] * 0.6f;
}

float clampSigned(float v) {
    return std::max(-1.0f, std::min(1.0f, v));
}
// Clamps first, then shifts: -1 becomes 0, 0 becomes 0.5 and 1 stays 1.
float toUnit(float v) {
    return (clampSigned(v) + 1.0f) * 0.5f;
}
} // namespace

float ofSignedNoise(float x) {
    return clampSigned(noise1(x));
}
float ofSignedNoise(float x, float y) {
    return clampSigned(noise2(x, y));
}
float ofSignedNoise(float x, float y, float z) {
    return clampSigned(noise3(x, y, z));
}
float ofSignedNoise(float x, float y, float z, float w) {
    return clampSigned(noise4(x, y, z, w));
}
float ofNoise(float x) {
    return toUnit(noise1(x));
}
float ofNoise(float x, float y) {
    return toUnit(noise2(x, y));
}
float ofNoise(float x, float y, float z) {
    return toUnit(noise3(x, y, z));
}
float ofNoise(float x, float y, float z, float w) {
    return toUnit(noise4(x, y, z, w));
}

// ---- scalar helpers ----------------------------------------------------------------------------
float ofMap(float value, float inMin, float inMax, float outMin, float outMax, bool clamp) {
    // An empty input range would divide by zero, so it maps to outMin.
    if (std::fabs(inMin - inMax) < 1e-37f) return outMin;
    float out = (value - inMin) / (inMax - inMin) * (outMax - outMin) + outMin;
    if (clamp) {
        // The output range may run backwards. Mapping 12 from 0..10 to 100..0 gives -20, which
        // clamps to 0; without clamp the -20 is returned.
        if (outMax < outMin)
            out = std::min(std::max(out, outMax), outMin);
        else
            out = std::min(std::max(out, outMin), outMax);
    }
    return out;
}

float ofClamp(float value, float min, float max) {
    return value < min ? min : (value > max ? max : value);
}
float ofNormalize(float value, float min, float max) {
    return ofClamp((value - min) / (max - min), 0, 1);
}
// amt is not clamped: ofLerp(10, 20, 1.5) gives 25.
float ofLerp(float start, float stop, float amt) {
    return start + (stop - start) * amt;
}
float ofDist(float x1, float y1, float x2, float y2) {
    return std::sqrt(ofDistSquared(x1, y1, x2, y2));
}
float ofDist(float x1, float y1, float z1, float x2, float y2, float z2) {
    return std::sqrt(ofDistSquared(x1, y1, z1, x2, y2, z2));
}
// Skips the square root, which is enough for comparing distances if the limit is squared too.
float ofDistSquared(float x1, float y1, float x2, float y2) {
    return (x2 - x1) * (x2 - x1) + (y2 - y1) * (y2 - y1);
}
float ofDistSquared(float x1, float y1, float z1, float x2, float y2, float z2) {
    return (x2 - x1) * (x2 - x1) + (y2 - y1) * (y2 - y1) + (z2 - z1) * (z2 - z1);
}

int ofNextPow2(int a) {
    int r = 1;
    // Stops at 2^30, because another shift would overflow int. 5 gives 8, 8 stays 8, and zero or
    // negative input gives 1.
    while (r < a && r < (1 << 30))
        r <<= 1;
    return r;
}

int ofSign(float n) {
    return n > 0 ? 1 : (n < 0 ? -1 : 0);
}
// Both ends count as inside, unlike ofWrap, where the upper end wraps to the lower.
bool ofInRange(float t, float min, float max) {
    return t >= min && t <= max;
}

float ofWrap(float value, float from, float to) {
    if (from > to) std::swap(from, to);
    float span = to - from;
    // fmod by a zero span would give NaN.
    if (span == 0) return from;
    float r = std::fmod(value - from, span);
    // fmod keeps the sign of its first argument, so values below from need one more span. 190 in
    // -180..180 gives fmod(370, 360) = 10 and so -170.
    if (r < 0) r += span;
    return from + r;
}
float ofWrapRadians(float a, float from, float to) {
    return ofWrap(a, from, to);
}
float ofWrapDegrees(float a, float from, float to) {
    return ofWrap(a, from, to);
}
float ofRadToDeg(float r) {
    return float(r * RAD_TO_DEG);
}
float ofDegToRad(float d) {
    return float(d * DEG_TO_RAD);
}
// Signed shortest turn: from 170 to -170 the raw difference is -340, which wraps to 20.
float ofAngleDifferenceDegrees(float current, float target) {
    return ofWrapDegrees(target - current);
}
// Goes the short way round, and the result is not wrapped: 170 towards -170 gives 180 at 0.5 and
// 190 at 1.
float ofLerpDegrees(float current, float target, float pct) {
    return current + ofAngleDifferenceDegrees(current, target) * pct;
}
