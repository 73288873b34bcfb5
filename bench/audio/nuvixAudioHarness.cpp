// Command-line harness: runs the audio analysis offline on a WAV file and prints its detections
// (onset times in seconds, one per line), intervals, tempo and band levels. Leans on AudioHarness.
#include "AudioHarness.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

// Checks the arguments, reads the WAV, runs the analysis once and prints the result in the form
// the options ask for. The onset lines, frame lines and summary come from the same HarnessResult,
// so their times agree. Wrong usage exits with 2, a file that can't be read with 1 and a finished
// run with 0. Errors and the sample rate warning go to stderr, which keeps stdout fit for scripts.
void usage() {
    std::fprintf(stderr, "usage: nuvixAudioHarness FILE.wav [--frames] [--onsets kick|snare|hihat]\n"
                         "  FILE.wav: 16, 24 or 32-bit integer PCM or 32-bit float, any channel count\n"
                         "  default: onset lines \"<kind> <seconds>\" and a summary\n"
                         "  --frames: one line per output frame as well\n"
                         "  --onsets KIND: only the onset times of KIND, one per line\n");
}

// Matches the whole name, case included. The index also selects the kind's lists in HarnessResult.
int kindIndex(const char* name) {
    for (int k = 0; k < 3; ++k)
        if (std::strcmp(name, kHarnessKinds[k]) == 0) return k;
    return -1;
}

} // namespace

int main(int argc, char** argv) {
    std::string path;
    bool perFrame = false;
    int onlyKind = -1;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--frames") == 0) {
            perFrame = true;
        } else if (std::strcmp(argv[i], "--onsets") == 0 && i + 1 < argc) {
            onlyKind = kindIndex(argv[++i]);
            if (onlyKind < 0) {
                usage();
                return 2;
            }
        } else if (argv[i][0] != '-' && path.empty()) {
            path = argv[i];
        } else {
            usage();
            return 2;
        }
    }
    if (path.empty()) {
        usage();
        return 2;
    }

    WavData wav;
    std::string error;
    if (!readWav(path, wav, error)) {
        std::fprintf(stderr, "nuvixAudioHarness: %s: %s\n", path.c_str(), error.c_str());
        return 1;
    }
    // A 22050 Hz file prints a factor of 2.0000: an onset reported at 0.5 s lies 1.0 s into the
    // recording.
    if (wav.sampleRate != 44100)
        std::fprintf(stderr, "nuvixAudioHarness: %d Hz file fed at 44100 Hz pace (times scale by %.4f)\n",
                     wav.sampleRate, 44100.0 / wav.sampleRate);

    const HarnessResult r = runHarness(wav);

    // Returns before the other output, so --frames has no effect together with --onsets.
    if (onlyKind >= 0) {
        for (double t : r.onsets[onlyKind])
            std::printf("%.4f\n", t);
        return 0;
    }

    if (perFrame) {
        std::printf("# time block K S H kickMs snareMs hihatMs envK envS envH eqLow eqMid eqHigh magnitude "
                    "banger bpm\n");
        for (const HarnessFrame& f : r.frames)
            std::printf("frame %.4f %.4f %d %d %d %d %d %d %.3f %.3f %.3f %.3f %.3f %.3f %.3f %d %d\n",
                        f.time, f.blockTime, f.onset[0], f.onset[1], f.onset[2], f.interval[0], f.interval[1],
                        f.interval[2], f.envelope[0], f.envelope[1], f.envelope[2], f.eq[0], f.eq[1], f.eq[2],
                        f.magnitude, f.banger, f.bpm);
    }
    for (int k = 0; k < 3; ++k)
        for (double t : r.onsets[k])
            std::printf("%s %.4f\n", kHarnessKinds[k], t);

    // The length is worked out at the 44100 Hz pace, not the file's rate, so it is on the same
    // time scale as the onsets.
    std::printf("# file %s: %zu frames, %d channel(s), %d Hz, %.3f s\n", path.c_str(), wav.frames(),
                wav.channels, wav.sampleRate, wav.frames() / 44100.0);
    for (int k = 0; k < 3; ++k) {
        const auto& on = r.onsets[k];
        double meanInterval = 0.0, meanLatency = 0.0, maxLatency = 0.0;
        // Starts at the second onset, so none or one leaves the mean at 0. Onsets at 0.5, 1.0 and
        // 1.6 s give 1.1 / 2, printed as 550.0 ms.
        for (size_t i = 1; i < on.size(); ++i)
            meanInterval += on[i] - on[i - 1];
        if (on.size() > 1) meanInterval /= double(on.size() - 1);
        for (size_t i = 0; i < on.size(); ++i) {
            // Both lists grow together, so index i is the same hit in each. A buffer is handed
            // over only once it is whole, so the latency includes at least its 23.2 ms.
            const double latency = r.detectionTimes[k][i] - on[i];
            meanLatency += latency;
            maxLatency = std::max(maxLatency, latency);
        }
        if (!on.empty()) meanLatency /= double(on.size());
        std::printf(
            "# %-5s detections %4zu  mean interval %7.1f ms  detection after block start: mean %5.1f ms, "
            "max %5.1f ms\n",
            kHarnessKinds[k], on.size(), meanInterval * 1000.0, meanLatency * 1000.0, maxLatency * 1000.0);
    }
    // The means also take in the silent tail and the frames before the first buffer.
    double eqSum[3] = {}, eqMax[3] = {};
    for (const HarnessFrame& f : r.frames)
        for (int k = 0; k < 3; ++k) {
            eqSum[k] += f.eq[k];
            eqMax[k] = std::max(eqMax[k], double(f.eq[k]));
        }
    const double n = r.frames.empty() ? 1.0 : double(r.frames.size());
    std::printf("# band levels (mean / max): low %.3f / %.3f  mid %.3f / %.3f  high %.3f / %.3f\n",
                eqSum[0] / n, eqMax[0], eqSum[1] / n, eqMax[1], eqSum[2] / n, eqMax[2]);
    std::printf("# counted kicks %d  tempo estimate %d bpm\n", r.countedKicks, r.finalBpm);
    return 0;
}
