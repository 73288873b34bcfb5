// Offline run of the audio analysis on a WAV file: a small WAV reader and a simulation that feeds
// 1024-frame buffers at the pace of 44.1 kHz against a 60 fps output clock through the framework's
// injectable clock, recording every frame's detections and levels.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

struct WavData {
    int sampleRate = 0;
    int channels = 0;
    std::vector<float> samples; // interleaved, -1..1
    size_t frames() const { return channels > 0 ? samples.size() / channels : 0; }
};

// Reads 16, 24 or 32-bit integer PCM or 32-bit float WAV (plain or extensible format), any channel count. On
// failure returns false with a one-line reason in error.
bool readWav(const std::string& path, WavData& out, std::string& error);

struct HarnessFrame {
    double time = 0;      // output frame time, seconds
    double blockTime = 0; // start of the latest analysed block, seconds
    bool onset[3] = {};   // rising edge of kick, snare, hi-hat on this frame
    bool countedKick = false;
    int interval[3] = {};
    float envelope[3] = {};
    float eq[3] = {};
    float magnitude = 0;
    int banger = 0;
    int bpm = 0;
};

struct HarnessResult {
    std::vector<HarnessFrame> frames;
    // Onset estimates per kind (0 kick, 1 snare, 2 hi-hat): the start of the analysed block that raised
    // the detection, in seconds of the file.
    std::vector<double> onsets[3];
    // Frame times of the same detections: what the output side sees, pipeline latency included.
    std::vector<double> detectionTimes[3];
    int countedKicks = 0;
    int finalBpm = 0;
};

// Lets a caller change buffer number `buffer` (1024 interleaved stereo frames) before the analysis
// sees it, as a faulty driver would.
using HarnessTamper = std::function<void(size_t buffer, float* stereo, int frames)>;

// Runs the analysis over the whole file (plus half a second of silence) and restores the real clock.
HarnessResult runHarness(const WavData& wav, double fps = 60.0, const HarnessTamper& tamper = {});

// Precision and recall of detections against reference onsets, matched one-to-one within tolerance.
struct OnsetScore {
    int truePositives = 0;
    int detections = 0;
    int references = 0;
    double precision() const { return detections ? double(truePositives) / detections : 1.0; }
    double recall() const { return references ? double(truePositives) / references : 1.0; }
};
OnsetScore scoreOnsets(const std::vector<double>& detected, const std::vector<double>& reference,
                       double tolerance);

extern const char* const kHarnessKinds[3];
