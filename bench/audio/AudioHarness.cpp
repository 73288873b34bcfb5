// WAV reading and the offline simulation of the audio path: buffers are handed to SoundFull as the
// sound stream would (interleaved stereo, mono duplicated), the output updates run at their own rate,
// and all time comes from a simulated clock installed with ofSetTimeSource.
#include "AudioHarness.h"

#include "Global.h"
#include "SoundFull.h"
#include "ofUtils.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <memory>

// Turns the bytes of a WAV file into float samples, plays them through the beat analysis in
// simulated time, and counts how many of the onsets found match a reference list. readWav fills a
// WavData, runHarness feeds it to SoundFull buffer by buffer and records the state after each
// update, and scoreOnsets compares plain lists of times. The names below share their order with
// the per-kind arrays of the results, so the two must change together.
const char* const kHarnessKinds[3] = {"kick", "snare", "hihat"};

namespace {

// The top byte is cast before the shift because a promoted int would overflow into its sign bit.
// Hex bytes 44 AC 00 00 give 44100.
uint32_t le32(const unsigned char* p) {
    return p[0] | (p[1] << 8) | (p[2] << 16) | (uint32_t(p[3]) << 24);
}
uint16_t le16(const unsigned char* p) {
    return uint16_t(p[0] | (p[1] << 8));
}

constexpr int kFramesPerBuffer = 1024;
constexpr double kStreamRate = 44100.0;

} // namespace

// Walks the chunks up to the first data chunk, skipping kinds it doesn't know. out is written only
// after the format checks pass, so a false return leaves the caller's struct as it was.
bool readWav(const std::string& path, WavData& out, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot open " + path;
        return false;
    }
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 ||
        std::memcmp(bytes.data() + 8, "WAVE", 4) != 0) {
        error = "not a RIFF/WAVE file";
        return false;
    }
    int format = 0, channels = 0, bits = 0;
    uint32_t rate = 0;
    bool haveFmt = false;
    size_t pos = 12;
    while (pos + 8 <= bytes.size()) {
        const unsigned char* chunk = bytes.data() + pos;
        const uint32_t size = le32(chunk + 4);
        const size_t body = pos + 8;
        const size_t available = bytes.size() - body;
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            if (size < 16 || size > available) {
                error = "bad fmt chunk";
                return false;
            }
            format = le16(chunk + 8);
            channels = le16(chunk + 10);
            rate = le32(chunk + 12);
            bits = le16(chunk + 22);
            if (format == 0xFFFE) {
                // The sub-format fills bytes 24 to 39 of the chunk body, so a body of 40 bytes
                // holds all of it.
                if (size < 40) {
                    error = "bad extensible fmt chunk";
                    return false;
                }
                format = le16(chunk + 8 + 24); // first two bytes of the sub-format GUID
            }
            haveFmt = true;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            if (!haveFmt) {
                error = "data chunk before fmt chunk";
                return false;
            }
            const bool pcm = format == 1 && (bits == 16 || bits == 24 || bits == 32);
            const bool float32 = format == 3 && bits == 32;
            if (!pcm && !float32) {
                error = "unsupported sample format " + std::to_string(format) + "/" + std::to_string(bits) +
                        " bits (16, 24 or 32-bit PCM, or 32-bit float)";
                return false;
            }
            if (channels < 1 || rate == 0) {
                error = "bad channel count or sample rate";
                return false;
            }
            // A data size past the end of the file (a stream still being written) reads what is there.
            const size_t length = std::min<size_t>(size, available);
            const size_t width = bits / 8;
            // Integer division drops a partial last sample and then a partial last frame: 11 bytes
            // of 16-bit stereo give 5 samples, cut to 4.
            const size_t count = length / width / channels * channels;
            out.sampleRate = int(rate);
            out.channels = channels;
            out.samples.resize(count);
            const unsigned char* p = bytes.data() + body;
            for (size_t i = 0; i < count; ++i, p += width) {
                if (pcm) {
                    // The sample's bytes, little-endian, at the top of a 32-bit word: full scale is 2^31.
                    uint32_t word = 0;
                    // A 16-bit sample gets shifts of 16 and 24, so its sign bit lands in bit 31
                    // and one divisor serves every width: 0x4000 becomes 0x40000000, which is 0.5.
                    for (size_t k = 0; k < width; ++k)
                        word |= uint32_t(p[k]) << (8 * (4 - width + k));
                    out.samples[i] = float(double(int32_t(word)) / 2147483648.0);
                } else {
                    float v;
                    std::memcpy(&v, p, 4);
                    out.samples[i] = std::isfinite(v) ? v : 0.0f;
                }
            }
            return true;
        }
        pos = body + size + (size & 1u); // chunks are padded to even sizes
        if (size > available) break;
    }
    error = haveFmt ? "no data chunk" : "no fmt chunk";
    return false;
}

// Gives each output frame the buffers due by then and one update, until the file and its silent
// tail are used up. fps must be positive, since a negative one runs the clock backwards and the
// loop would not end. The file's own sample rate is not consulted.
HarnessResult runHarness(const WavData& wav, double fps, const HarnessTamper& tamper) {
    HarnessResult result;
    double now = 0.0;
    // Installed before the objects are built, so any time they read through it is already
    // simulated. The lambda refers to the local now, so it has to be removed before this function
    // returns.
    ofSetTimeSource([&now] { return now; });

    auto gl = std::make_unique<Global>();
    auto sound = std::make_unique<SoundFull>();
    sound->gl = gl.get();

    const size_t frames = wav.frames();
    const size_t tail = size_t(kStreamRate / 2);
    // Rounds up so that a partial last buffer is still played: 44100 frames plus a tail of 22050
    // need 65 buffers.
    const size_t buffers = (frames + tail + kFramesPerBuffer - 1) / kFramesPerBuffer;
    std::vector<float> stereo(kFramesPerBuffer * 2);
    size_t delivered = 0;
    double latestBlock = 0.0;
    bool held[3] = {};

    for (long frame = 1;; ++frame) {
        now = frame / fps;
        // Deliver every buffer complete by now: buffer b is whole at (b + 1) x 1024 / 44100 s.
        while (delivered < buffers && (delivered + 1) * kFramesPerBuffer / kStreamRate <= now) {
            for (int i = 0; i < kFramesPerBuffer; ++i) {
                const size_t f = delivered * kFramesPerBuffer + i;
                float left = 0.0f, right = 0.0f;
                if (f < frames) {
                    left = wav.samples[f * wav.channels];
                    right = wav.channels > 1 ? wav.samples[f * wav.channels + 1] : left;
                }
                stereo[2 * i] = left;
                stereo[2 * i + 1] = right;
            }
            if (tamper) tamper(delivered, stereo.data(), kFramesPerBuffer);
            sound->audio(stereo.data(), kFramesPerBuffer, 2);
            latestBlock = delivered * kFramesPerBuffer / kStreamRate;
            ++delivered;
        }
        const bool refractoryBefore = sound->refractory;
        sound->update();

        const BeatDetector& d = sound->beatDetector;
        HarnessFrame rec;
        rec.time = now;
        rec.blockTime = latestBlock;
        const bool nowHeld[3] = {d.kickHeld, d.snareHeld, d.hihatHeld};
        for (int k = 0; k < 3; ++k) {
            // A hit held over several frames is one onset, on the first of them. If it is first
            // seen at 0.05 s, after buffer 1, the onset is 0.0232 s and the detection time 0.05 s.
            rec.onset[k] = nowHeld[k] && !held[k];
            held[k] = nowHeld[k];
            if (rec.onset[k]) {
                result.onsets[k].push_back(latestBlock);
                result.detectionTimes[k].push_back(now);
            }
            rec.interval[k] = gl->beatInterval[k];
            rec.envelope[k] = gl->beatEnvelope[k];
            rec.eq[k] = gl->eq[k];
        }
        rec.countedKick = !refractoryBefore && sound->refractory;
        if (rec.countedKick) ++result.countedKicks;
        rec.magnitude = gl->magnitude;
        rec.banger = gl->banger;
        rec.bpm = sound->bpm;
        result.frames.push_back(rec);
        // Tested after the update and the record, so the last buffer is analysed and logged before
        // the loop ends.
        if (delivered >= buffers) break;
    }
    result.finalBpm = sound->bpm;
    ofResetTimeSource();
    return result;
}

// References choose in list order, each keeping the nearest free detection within tolerance. With
// a tolerance of 0.05, references 1.00 and 1.04 and one detection at 1.03 give one true positive,
// claimed by the first.
OnsetScore scoreOnsets(const std::vector<double>& detected, const std::vector<double>& reference,
                       double tolerance) {
    OnsetScore score;
    score.detections = int(detected.size());
    score.references = int(reference.size());
    std::vector<bool> used(detected.size(), false);
    for (double ref : reference) {
        int best = -1;
        for (size_t i = 0; i < detected.size(); ++i) {
            if (used[i] || std::fabs(detected[i] - ref) > tolerance) continue;
            if (best < 0 || std::fabs(detected[i] - ref) < std::fabs(detected[best] - ref)) best = int(i);
        }
        if (best >= 0) {
            used[best] = true;
            ++score.truePositives;
        }
    }
    return score;
}
