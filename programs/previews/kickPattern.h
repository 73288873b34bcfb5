// The fixed drum loop the preview renderer plays into the audio analysis: four kicks to the bar at
// 120 beats per minute, a snare on beats two and four, a closed hi-hat on every off-beat eighth.
// Synthesised sample by sample from the sample index alone, so every run hears the same audio.
#pragma once

#include <cstdint>

namespace kickPattern {

constexpr int SAMPLE_RATE = 44100;
constexpr int BLOCK_FRAMES = 1024; // frames per buffer, as the output's sound stream delivers them
constexpr int CHANNELS = 2;
constexpr int64_t BEAT_SAMPLES = SAMPLE_RATE / 2; // 120 beats per minute

// The mono signal at sample n (n >= 0), within -1..1.
float sample(int64_t n);

// Buffer k (samples k * BLOCK_FRAMES onwards) as interleaved stereo: BLOCK_FRAMES * CHANNELS values.
void block(int64_t k, float* out);

// How many whole buffers the input has delivered by `seconds`.
int64_t blocksDueBy(double seconds);

} // namespace kickPattern
