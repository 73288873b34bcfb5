// Cost of the audio analysis: the audio-thread half per 1024-frame buffer (spectrum, smoothing and
// hand-over) and the main-thread update per output frame (detector step, results, automatic modes).
// Both together should stay under 1% of the 23.2 ms one buffer lasts.
#include "Global.h"
#include "SoundFull.h"
#include "ofUtils.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

// One interleaved stereo buffer of music-like content: a low tone, a mid tone and noise.
std::vector<float> musicBuffer(unsigned seed) {
    std::vector<float> x(1024 * 2);
    unsigned state = seed;
    for (size_t i = 0; i < x.size() / 2; ++i) {
        state = state * 1664525u + 1013904223u;
        const float noise = (float((state >> 9) & 0xFFFF) / 65535.0f - 0.5f) * 0.1f;
        const float v = 0.5f * std::sin(0.02f * i + seed) + 0.2f * std::sin(0.7f * i) + noise;
        x[2 * i] = x[2 * i + 1] = v;
    }
    return x;
}

void BM_AudioThreadPerBuffer(benchmark::State& state) {
    auto sound = std::make_unique<SoundFull>();
    std::vector<float> buffers[4] = {musicBuffer(1), musicBuffer(2), musicBuffer(3), musicBuffer(4)};
    int i = 0;
    for (auto _ : state) {
        sound->audio(buffers[i++ & 3].data(), 1024, 2);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_AudioThreadPerBuffer);

void BM_MainThreadUpdatePerFrame(benchmark::State& state) {
    double now = 0.0;
    ofSetTimeSource([&now] { return now; });
    auto gl = std::make_unique<Global>();
    gl->breakAuto = gl->paramAuto = gl->colorAuto = state.range(0) != 0;
    auto sound = std::make_unique<SoundFull>();
    sound->gl = gl.get();
    std::vector<float> buffers[4] = {musicBuffer(1), musicBuffer(2), musicBuffer(3), musicBuffer(4)};
    int frame = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // About 43 buffers for every 60 frames, as at 44.1 kHz and 60 fps.
        if (frame * 43 / 60 != (frame + 1) * 43 / 60) sound->audio(buffers[frame & 3].data(), 1024, 2);
        now = ++frame / 60.0;
        state.ResumeTiming();
        sound->update();
        benchmark::DoNotOptimize(gl->banger);
    }
    ofResetTimeSource();
}
BENCHMARK(BM_MainThreadUpdatePerFrame)->Arg(0)->Arg(1)->ArgName("autoModes");

} // namespace

BENCHMARK_MAIN();
