// The offline harness on signals made with sox at test time: every kick of the clean patterns found
// within 50 ms, the tempo after eight bars, silence without detections, precision and recall of each
// kind on each signal, a driver's corrupt buffers in the middle of a kick loop, a minute of faint
// noise, and the WAV reader on the formats the harness accepts.
#include "AudioHarness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iomanip>
#include <iostream>
#include <limits>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Must equal the rate given to sox below, since the hit times are sample counts divided by it.
constexpr double kRate = 44100.0;
constexpr int kQuarter120 = 22050; // samples per beat at 120 bpm
// An exact eighth would be 44100 * 30 / 128 = 10335.94 samples, but a slice holds whole samples.
// The hit times are worked out from the same rounded length, so they do not drift from the signal
// over 64 slices.
constexpr int kEighth128 = 10336;  // samples per eighth at 128 bpm (127.999 bpm)
constexpr double kTolerance = 0.050;

// True only when the command ran and ended with status 0. The text goes to the shell unquoted, so
// paths must hold no spaces or characters the shell treats specially; the names used here have
// none.
bool sh(const std::string& command) {
    return std::system((command + " >/dev/null 2>&1").c_str()) == 0;
}

#ifdef NUVIX_AUDIO_HARNESS // only the program's own tests read its output
// Runs a command with its standard output into a file.
bool shTo(const std::string& command, const std::string& outPath) {
    // Standard error is dropped instead of joined to the file, so that only the program's results
    // are read back.
    return std::system((command + " >" + outPath + " 2>/dev/null").c_str()) == 0;
}
#endif

// The three lists are in the same order as the harness's onsets, so one index serves both. A
// signal without hits of a kind has an empty list.
struct Signal {
    std::string path;
    std::vector<double> truth[3]; // kick, snare, hi-hat hit times in seconds
};

// Builds the test signals once: hits are short sox syntheses padded to exact slice lengths, and the
// patterns are concatenations of slices, so every hit time is known to the sample.
class AudioHarnessTest : public ::testing::Test {
protected:
    // Runs once before the first test of the suite. It makes each shared signal and runs the
    // harness on it, so the tests read finished results and must leave the shared maps unchanged.
    static void SetUpTestSuite() {
        char pattern[] = "/tmp/nuvix-audio-XXXXXX";
        // mkdtemp writes the chosen name over the X's, so this has to be a writable array and not
        // a pointer to a literal.
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
        ASSERT_TRUE(sh("sox --version")) << "sox is needed (scripts/install-deps.sh installs it)";
        // No dither and fixed seeds: the same signals on every run.
        const std::string sox = "sox -V1 -D -R ";
        const std::string mono = " -r 44100 -c 1 -b 16 ";
        auto p = [](const std::string& name) { return (fs::path(dir) / name).string(); };
        // The three hits are kept apart by pitch: the kick sweeps from 150 down to 45 Hz, the
        // snare is noise between 1.5 and 7 kHz, and the hi-hat is noise above 7 kHz. Each fades in
        // within 2 ms, so its onset lies at the very start of its slice.
        ASSERT_TRUE(
            sh(sox + "-n" + mono + p("kick.wav") + " synth 0.12 sine 150:45 fade q 0.002 0.12 0.1 vol 0.6"));
        ASSERT_TRUE(sh(sox + "-n" + mono + p("snare.wav") +
                       " synth 0.15 whitenoise sinc 1500-7000 fade q 0.001 0.15 0.14 vol 0.4"));
        ASSERT_TRUE(sh(sox + "-n" + mono + p("hat.wav") +
                       " synth 0.05 whitenoise highpass 7000 fade q 0.001 0.05 0.045 vol 0.25"));
        // These must equal the synth lengths above, because the silence is inserted at that
        // position. A shorter value would split the hit in two.
        const std::map<std::string, std::string> hitLength = {
            {"kick", "0.12"}, {"snare", "0.15"}, {"hat", "0.05"}};
        for (const auto& [hit, length] : hitLength) {
            // Puts one second of silence after the hit, then cuts the result to the exact number
            // of samples. A kick of 0.12 s becomes 1.12 s and then 22050 samples, or 0.5 s. The
            // padding must come before the cut, as the hit alone is shorter than the slice.
            ASSERT_TRUE(sh(sox + p(hit + ".wav") + " " + p(hit + "_q.wav") + " pad 1@" + length + " trim 0 " +
                           std::to_string(kQuarter120) + "s"));
            ASSERT_TRUE(sh(sox + p(hit + ".wav") + " " + p(hit + "_e.wav") + " pad 1@" + length + " trim 0 " +
                           std::to_string(kEighth128) + "s"));
        }
        // When mixing, sox lowers its inputs unless volumes are given. With -v 1 on both, the kick
        // is as loud under a snare as it is alone.
        ASSERT_TRUE(
            sh(sox + "-m -v 1 " + p("kick_e.wav") + " -v 1 " + p("snare_e.wav") + " " + p("ks_e.wav")));

        // Eight bars of four kicks at 120 bpm.
        Signal& k = signals["kick120"];
        k.path = p("kick120.wav");
        std::string list;
        for (int beat = 0; beat < 32; ++beat) {
            list += p("kick_q.wav") + " ";
            // Counted from the start each time instead of added up, so no rounding error gathers:
            // beat 15 is 15 * 22050 / 44100 = 7.5 s.
            k.truth[0].push_back(beat * kQuarter120 / kRate);
        }
        // Given several inputs, sox joins them end to end, so slice number i starts exactly i
        // slice lengths into the file.
        ASSERT_TRUE(sh(sox + list + k.path));

        // Eight bars at 128 bpm: kick on every beat, snare on beats 2 and 4, hi-hat on the off-beats.
        Signal& s = signals["pattern128"];
        s.path = p("pattern128.wav");
        list.clear();
        for (int eighth = 0; eighth < 64; ++eighth) {
            const double t = eighth * kEighth128 / kRate;
            // A bar is eight eighths. The odd ones are off-beats; 2 and 6 leave a remainder of 2
            // and are beats 2 and 4; 0 and 4 are beats 1 and 3. Over 64 eighths that makes 32
            // kicks, 16 snares and 32 hi-hats.
            if (eighth % 2 == 1) {
                list += p("hat_e.wav") + " ";
                s.truth[2].push_back(t);
            } else if (eighth % 4 == 2) {
                list += p("ks_e.wav") + " ";
                s.truth[0].push_back(t);
                s.truth[1].push_back(t);
            } else {
                list += p("kick_e.wav") + " ";
                s.truth[0].push_back(t);
            }
        }
        ASSERT_TRUE(sh(sox + list + s.path));

        // Adding to a std::map leaves references to its other elements valid, so s can still be
        // read after this insertion.
        Signal& n = signals["pattern128+noise"];
        // Takes over the hit times, which the noise does not move. The path copied along with them
        // has to be replaced before sox writes, or it would name the clean file.
        n = s;
        n.path = p("pattern128noise.wav");
        // The pattern is 64 * 10336 = 661504 samples, or about 15.0001 s, so the noise lasts as
        // long as the beats do.
        ASSERT_TRUE(sh(sox + "-n" + mono + p("bed.wav") + " synth 15.0001 pinknoise vol 0.02"));
        ASSERT_TRUE(sh(sox + "-m -v 1 " + s.path + " -v 1 " + p("bed.wav") + " " + n.path));

        // Its hit lists stay empty, so any detection in it is a false one. The null input has no
        // end of its own; the trim sets the 10 seconds.
        signals["silence"].path = p("silence.wav");
        ASSERT_TRUE(sh(sox + "-n" + mono + signals["silence"].path + " trim 0 10"));

        for (auto& [name, signal] : signals) {
            WavData wav;
            std::string error;
            ASSERT_TRUE(readWav(signal.path, wav, error)) << name << ": " << error;
            results[name] = runHarness(wav);
        }
    }

    static void TearDownTestSuite() {
        std::error_code ec;
        // The directory name is empty if it could not be created, and then there is nothing to
        // remove. The error code keeps a failed removal from throwing.
        if (!dir.empty()) fs::remove_all(dir, ec);
    }

    static std::string dir;
    static std::map<std::string, Signal> signals;
    static std::map<std::string, HarnessResult> results;
};

std::string AudioHarnessTest::dir;
std::map<std::string, Signal> AudioHarnessTest::signals;
std::map<std::string, HarnessResult> AudioHarnessTest::results;

TEST_F(AudioHarnessTest, EveryKickOfTheCleanPatternsIsDetectedWithinFiftyMilliseconds) {
    for (const char* name : {"kick120", "pattern128"}) {
        // Looked up with at, which throws for a missing name. The [] operator would add an empty
        // signal, and a loop over its hits would pass without testing anything.
        const Signal& s = signals.at(name);
        const HarnessResult& r = results.at(name);
        ASSERT_FALSE(s.truth[0].empty());
        for (double hit : s.truth[0]) {
            // Starts far beyond the tolerance, so a kick fails the check when the harness found no
            // onsets at all.
            double nearest = 1e9;
            for (double t : r.onsets[0])
                nearest = std::min(nearest, std::fabs(t - hit));
            EXPECT_LE(nearest, kTolerance) << name << ": kick at " << hit << " s";
        }
        const OnsetScore score = scoreOnsets(r.onsets[0], s.truth[0], kTolerance);
        EXPECT_EQ(score.truePositives, score.references) << name;
        // With all 32 kicks found, 0.9 leaves room for three detections that match no kick: 32 /
        // 35 is 0.914, while 32 / 36 is 0.889.
        EXPECT_GE(score.precision(), 0.9) << name << ": a snare or hi-hat taken for a kick";
    }
}

TEST_F(AudioHarnessTest, TempoAfterEightBarsMatchesThePattern) {
    // A run without kicks also ends at 120, as the silence test shows, so it is the 128 bpm
    // pattern that proves the tempo is measured.
    EXPECT_NEAR(results.at("kick120").finalBpm, 120, 3);
    EXPECT_NEAR(results.at("pattern128").finalBpm, 128, 3);
    EXPECT_EQ(results.at("kick120").countedKicks, 32);
}

TEST_F(AudioHarnessTest, SilenceGivesNoDetections) {
    const HarnessResult& r = results.at("silence");
    for (int k = 0; k < 3; ++k)
        EXPECT_TRUE(r.onsets[k].empty()) << kHarnessKinds[k];
    EXPECT_EQ(r.countedKicks, 0);
    EXPECT_EQ(r.finalBpm, 120);
    for (const HarnessFrame& f : r.frames) {
        // Asserted instead of expected, so that the first wrong frame ends the test rather than
        // each frame adding a message.
        ASSERT_EQ(f.banger, 0);
        ASSERT_EQ(f.eq[0] + f.eq[1] + f.eq[2], 0.0f);
    }
}

TEST_F(AudioHarnessTest, NoiseBedKeepsTheKicks) {
    const OnsetScore score = scoreOnsets(results.at("pattern128+noise").onsets[0],
                                         signals.at("pattern128+noise").truth[0], kTolerance);
    // At least 29 of the 32 kicks, since 28 / 32 is only 0.875. Extra detections caused by the
    // noise are not judged here.
    EXPECT_GE(score.recall(), 0.9);
}

// One buffer of NaN and one of 1e30 in the silent gaps after the kicks at 7.5 s and 8.0 s (buffers
// 333 and 355 span 7.734-7.757 s and 8.244-8.267 s): read as the silence they replace, the run is the
// clean run frame for frame, so all 32 kicks are still found, the 16 after the corrupt buffers too.
TEST_F(AudioHarnessTest, CorruptBuffersInTheMiddleOfAKickLoopChangeNothing) {
    WavData wav;
    std::string error;
    ASSERT_TRUE(readWav(signals.at("kick120").path, wav, error)) << error;
    int tampered = 0;
    // The function is handed each buffer with its number and changes the samples in place. The
    // buffer is interleaved stereo, so it holds two values per frame.
    const HarnessResult r = runHarness(wav, 60.0, [&tampered](size_t buffer, float* stereo, int frames) {
        if (buffer != 333 && buffer != 355) return;
        // The two values need different defences: NaN fails every range comparison, while 1e30 is
        // finite and passes a test for finite numbers.
        const float value = buffer == 333 ? std::numeric_limits<float>::quiet_NaN() : 1e30f;
        std::fill(stereo, stereo + 2 * frames, value);
        ++tampered;
    });
    // Without this, a change of buffer size that left the run with too few buffers would compare
    // two clean runs and pass.
    ASSERT_EQ(tampered, 2);
    const HarnessResult& clean = results.at("kick120");
    for (int k = 0; k < 3; ++k)
        EXPECT_EQ(r.onsets[k], clean.onsets[k]) << kHarnessKinds[k];
    EXPECT_EQ(r.countedKicks, 32);
    EXPECT_EQ(r.finalBpm, clean.finalBpm);
    ASSERT_EQ(r.frames.size(), clean.frames.size());
    for (size_t f = 0; f < r.frames.size(); ++f) {
        ASSERT_EQ(r.frames[f].banger, clean.frames[f].banger) << "frame " << f;
        ASSERT_EQ(r.frames[f].magnitude, clean.frames[f].magnitude) << "frame " << f;
    }
    // Scores against kicks 16 to 31, from 16 * 0.5 = 8.0 s on. Onsets from the first half have no
    // partner in this list, so the matches are checked and not the precision.
    const OnsetScore late = scoreOnsets(r.onsets[0],
                                        std::vector<double>(signals.at("kick120").truth[0].begin() + 16,
                                                            signals.at("kick120").truth[0].end()),
                                        kTolerance);
    EXPECT_EQ(late.truePositives, 16);
}

// A minute of white noise at -60 dBFS peak (an unplugged line input's hiss): no detection of any kind,
// so the kick envelope never moves and no kick is counted.
TEST_F(AudioHarnessTest, AMinuteOfFaintNoiseGivesNoDetection) {
    const std::string path = (fs::path(dir) / "hiss.wav").string();
    // At 16 bits, 0.001 of full scale is about 33 steps, so the noise survives the rounding and
    // the file is not silent.
    ASSERT_TRUE(sh("sox -V1 -D -R -n -r 44100 -c 1 -b 16 " + path + " synth 60 whitenoise vol 0.001"));
    WavData wav;
    std::string error;
    ASSERT_TRUE(readWav(path, wav, error)) << error;
    // A file cut short would prove less than a minute, so the length is checked before the run.
    ASSERT_EQ(wav.frames(), 60u * 44100u);
    const HarnessResult r = runHarness(wav);
    for (int k = 0; k < 3; ++k)
        EXPECT_TRUE(r.onsets[k].empty()) << kHarnessKinds[k] << ": " << r.onsets[k].size();
    EXPECT_EQ(r.countedKicks, 0);
    float loudest = 0.0f;
    for (const HarnessFrame& f : r.frames) {
        ASSERT_EQ(f.banger, 0) << "at " << f.time << " s";
        loudest = std::max(loudest, f.eq[0] + f.eq[1] + f.eq[2]);
    }
    // Guards the checks above against passing for the wrong reason: a silent or unread signal
    // would also give no detections, but its levels would stay at 0.
    EXPECT_GT(loudest, 0.0f) << "the noise is analysed, only not taken for beats";
}

TEST_F(AudioHarnessTest, PrecisionAndRecallTable) {
    std::ostringstream table;
    table << std::fixed << std::setprecision(2);
    table << "signal             kind   hits  found  precision  recall\n";
    for (const auto& [name, signal] : signals) {
        for (int k = 0; k < 3; ++k) {
            const OnsetScore score = scoreOnsets(results.at(name).onsets[k], signal.truth[k], kTolerance);
            table << std::left << std::setw(19) << name << std::setw(7) << kHarnessKinds[k] << std::right
                  << std::setw(4) << score.references << std::setw(7) << score.detections << std::setw(11)
                  << score.precision() << std::setw(8) << score.recall() << "\n";
            // Holds for any signal, however well it is detected: matches beyond either count would
            // mean that a hit or a detection was used twice. The remaining figures are printed for
            // reading and are not judged.
            EXPECT_LE(score.truePositives, std::min(score.references, score.detections));
        }
    }
    std::cout << table.str();
}

#ifdef NUVIX_AUDIO_HARNESS
TEST_F(AudioHarnessTest, ProgramPrintsOneOnsetTimePerLine) {
    const std::string out = (fs::path(dir) / "onsets.txt").string();
    ASSERT_TRUE(
        shTo(std::string(NUVIX_AUDIO_HARNESS) + " " + signals.at("kick120").path + " --onsets kick", out));
    std::ifstream in(out);
    std::vector<double> times;
    // Reading stops at the first text that is not a number, so a stray word in the output shortens
    // the list and the size check below fails.
    for (double t; in >> t;)
        times.push_back(t);
    ASSERT_EQ(times.size(), results.at("kick120").onsets[0].size());
    // The times have been through printed text, which rounds them, so they are compared within a
    // tenth of a millisecond.
    for (size_t i = 0; i < times.size(); ++i)
        EXPECT_NEAR(times[i], results.at("kick120").onsets[0][i], 1e-4);
    // A missing file and a call without arguments must both end with a non-zero status, so that a
    // script can tell failure from a file without onsets.
    EXPECT_FALSE(sh(std::string(NUVIX_AUDIO_HARNESS) + " " + dir + "/missing.wav"));
    EXPECT_FALSE(sh(std::string(NUVIX_AUDIO_HARNESS)));
}
#endif

// The WAV reader on sox-made files of each accepted layout and on broken files.
class WavReaderTest : public ::testing::Test {
protected:
    // Each test gets a directory of its own, so files of the same name in different tests never
    // meet.
    void SetUp() override {
        char pattern[] = "/tmp/nuvix-wav-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    // Makes 441 frames, 0.01 s at 44100 Hz. A 441 Hz sine has 100 samples to a period, so sample
    // 25 falls on its crest and the peak is the full 0.5. The check is an EXPECT because an ASSERT
    // returns without a value and cannot stand in a function that returns one.
    std::string make(const std::string& name, const std::string& format) {
        const std::string path = dir + "/" + name;
        EXPECT_TRUE(sh("sox -V1 -D -R -n -r 44100 " + format + " " + path + " synth 0.01 sine 441 vol 0.5"));
        return path;
    }
    // The stream is a temporary, closed at the end of the statement, so the bytes are on file
    // before the reader opens it. An empty list leaves an empty file.
    void writeBytes(const std::string& path, const std::vector<unsigned char>& bytes) {
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    }
    std::string dir;
};

TEST_F(WavReaderTest, SixteenBitFloatMonoStereoAndExtensibleReadTheSameSignal) {
    WavData reference;
    std::string error;
    ASSERT_TRUE(readWav(make("f1.wav", "-c 1 -e floating-point -b 32"), reference, error)) << error;
    ASSERT_EQ(reference.channels, 1);
    ASSERT_EQ(reference.frames(), 441u);
    // The other layouts are compared only with this reference, so it must first be shown to hold
    // the sine and not zeros.
    EXPECT_NEAR(*std::max_element(reference.samples.begin(), reference.samples.end()), 0.5, 0.01);

    struct Layout {
        const char* format;
        int channels;
        // Two steps of the sample width for 16 and 24 bits: 1/16384 is twice 1/32768, and
        // 1/4194304 is twice 1/8388608. That covers the rounding when sox writes the file.
        double tolerance;
    };
    // sox writes 32-bit files as integer PCM unless told floating-point.
    for (const Layout& l :
         {Layout{"-c 1 -b 16", 1, 1.0 / 16384}, Layout{"-c 2 -b 16", 2, 1.0 / 16384},
          Layout{"-c 2 -e floating-point -b 32", 2, 1e-6}, Layout{"-c 3 -b 16", 3, 1.0 / 16384},
          Layout{"-c 1 -b 24", 1, 1.0 / 4194304}, Layout{"-c 2 -b 32", 2, 1e-6}}) {
        WavData wav;
        ASSERT_TRUE(readWav(make("x.wav", l.format), wav, error)) << l.format << ": " << error;
        EXPECT_EQ(wav.sampleRate, 44100);
        ASSERT_EQ(wav.channels, l.channels) << l.format;
        ASSERT_EQ(wav.frames(), reference.frames()) << l.format;
        // Samples are interleaved and each channel carries the same sine. With three channels,
        // frame 2 of channel 1 is sample 2 * 3 + 1 = 7 and must equal sample 2 of the mono
        // reference.
        for (size_t f = 0; f < wav.frames(); ++f)
            for (int c = 0; c < l.channels; ++c)
                ASSERT_NEAR(wav.samples[f * l.channels + c], reference.samples[f], l.tolerance) << l.format;
    }
}

void append(std::vector<unsigned char>& bytes, std::initializer_list<unsigned char> more) {
    bytes.insert(bytes.end(), more.begin(), more.end());
}

// Builds a file's start up to the end of its 16-byte fmt chunk; the caller adds the chunks that
// follow. The RIFF size stays 0, and files built this way must still be read, so the reader cannot
// depend on that field.
std::vector<unsigned char> header(uint16_t format, uint16_t channels, uint16_t bits) {
    std::vector<unsigned char> b = {'R', 'I', 'F', 'F', 0,   0,   0,  0, 'W', 'A',
                                    'V', 'E', 'f', 'm', 't', ' ', 16, 0, 0,   0};
    // WAV numbers are stored low byte first: 44100 is 0xAC44, so 0x44 comes before 0xAC. The
    // 32-bit form below writes its low half first for the same reason.
    auto put16 = [&b](uint16_t v) {
        b.push_back(v & 0xFF);
        b.push_back(v >> 8);
    };
    auto put32 = [&](uint32_t v) {
        put16(v & 0xFFFF);
        put16(v >> 16);
    };
    put16(format);
    put16(channels);
    put32(44100);
    // Bytes per second, then bytes per frame: 16-bit mono gives 88200 and 2. With no channels both
    // are 0.
    put32(44100u * channels * bits / 8);
    put16(channels * bits / 8);
    put16(bits);
    return b;
}

TEST_F(WavReaderTest, OddSizedChunksArePaddedAndAShortDataChunkReadsWhatIsThere) {
    std::vector<unsigned char> b = header(1, 1, 16);
    // The stored size of 3 leaves out the pad byte. A reader that skipped only 3 bytes would start
    // on the pad and take the next chunk's name one byte too early.
    append(b, {'j', 'u', 'n', 'k', 3, 0, 0, 0, 1, 2, 3, 0}); // 3 bytes + pad
    // data claims 100 bytes, holds 3 samples: 0x4000, 0xC000, 0x7FFF.
    append(b, {'d', 'a', 't', 'a', 100, 0, 0, 0, 0x00, 0x40, 0x00, 0xC0, 0xFF, 0x7F});
    writeBytes(dir + "/odd.wav", b);
    WavData wav;
    std::string error;
    ASSERT_TRUE(readWav(dir + "/odd.wav", wav, error)) << error;
    // Only 6 of the 100 bytes claimed are there, which makes three 16-bit samples. The missing
    // rest is neither an error nor filled with zeros.
    ASSERT_EQ(wav.samples.size(), 3u);
    EXPECT_FLOAT_EQ(wav.samples[0], 0.5f);
    EXPECT_FLOAT_EQ(wav.samples[1], -0.5f);
    // 0x7FFF is 32767 / 32768 = 0.99997, just under 1, because the scale is set by the most
    // negative value.
    EXPECT_NEAR(wav.samples[2], 1.0f, 1e-4);
}

// Integer samples of each width, little-endian, scaled so that the most negative value is -1.
TEST_F(WavReaderTest, IntegerPcmOfEachWidthReadsAgainstItsFullScale) {
    struct Case {
        uint16_t bits;
        std::vector<unsigned char> data; // three samples
        float expected[3];
    };
    // The sign sits in the last byte of each sample. In 24 bits, 00 00 80 is -8388608 and reads as
    // -1, while FF FF 7F is the largest positive value. In 16 bits, 00 E0 is -8192, or -0.25.
    const std::vector<Case> cases = {
        {16, {0x00, 0x40, 0x00, 0x80, 0x00, 0xE0}, {0.5f, -1.0f, -0.25f}},
        {24, {0x00, 0x00, 0x40, 0x00, 0x00, 0x80, 0xFF, 0xFF, 0x7F}, {0.5f, -1.0f, 8388607.0f / 8388608}},
        {32, {0, 0, 0, 0x40, 0, 0, 0, 0x80, 0, 0, 0, 0xC0}, {0.5f, -1.0f, -0.5f}},
    };
    for (const Case& c : cases) {
        std::vector<unsigned char> b = header(1, 1, c.bits);
        // The size is written as one byte followed by three zeros, so the data must stay under 256
        // bytes; the cases hold 6, 9 and 12.
        append(b, {'d', 'a', 't', 'a', static_cast<unsigned char>(c.data.size()), 0, 0, 0});
        b.insert(b.end(), c.data.begin(), c.data.end());
        const std::string path = dir + "/pcm" + std::to_string(c.bits) + ".wav";
        writeBytes(path, b);
        WavData wav;
        std::string error;
        ASSERT_TRUE(readWav(path, wav, error)) << c.bits << ": " << error;
        ASSERT_EQ(wav.samples.size(), 3u) << c.bits;
        for (size_t i = 0; i < 3; ++i)
            EXPECT_FLOAT_EQ(wav.samples[i], c.expected[i]) << c.bits << " bits, sample " << i;
    }
}

TEST_F(WavReaderTest, BrokenOrUnsupportedFilesAreRefusedWithAReason) {
    struct Case {
        const char* name;
        std::vector<unsigned char> bytes;
        const char* reason;
    };
    std::vector<unsigned char> noData = header(1, 1, 16);
    std::vector<unsigned char> eightBit = header(1, 1, 8);
    append(eightBit, {'d', 'a', 't', 'a', 2, 0, 0, 0, 1, 2});
    // Format 3 with 32 bits is floating point, which the reader accepts, so the channel count is
    // the only thing wrong with this file.
    std::vector<unsigned char> noChannels = header(3, 0, 32);
    append(noChannels, {'d', 'a', 't', 'a', 0, 0, 0, 0});
    // The fmt chunk claims 200 bytes and the file ends after 2 of them. Unlike a short data chunk,
    // this is refused.
    std::vector<unsigned char> badFmt = {'R', 'I', 'F', 'F', 0,   0,   0, 0, 'W', 'A', 'V',
                                         'E', 'f', 'm', 't', ' ', 200, 0, 0, 0,   1,   0};
    // Each file is built to fail at a different check. The text is 12 bytes, exactly the length of
    // a RIFF/WAVE start, so it is refused for its content and not for being short.
    const std::vector<Case> cases = {
        {"empty.wav", {}, "not a RIFF/WAVE"},
        {"text.wav", {'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd', '!'}, "not a RIFF/WAVE"},
        {"nodata.wav", noData, "no data chunk"},
        {"8bit.wav", eightBit, "unsupported sample format"},
        {"nochannels.wav", noChannels, "bad channel count"},
        {"badfmt.wav", badFmt, "bad fmt chunk"},
    };
    for (const Case& c : cases) {
        writeBytes(dir + "/" + c.name, c.bytes);
        WavData wav;
        std::string error;
        EXPECT_FALSE(readWav(dir + "/" + c.name, wav, error)) << c.name;
        // Looks for the reason anywhere in the message, so the reader may add details around it.
        // It also shows that the error text is set whenever reading fails.
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.name << ": " << error;
    }
    WavData wav;
    std::string error;
    EXPECT_FALSE(readWav(dir + "/absent.wav", wav, error));
    EXPECT_NE(error.find("cannot open"), std::string::npos);
    // Written by sox and well formed, so only the 64-bit sample width can be the cause of the
    // refusal.
    EXPECT_FALSE(readWav(make("64.wav", "-c 1 -e floating-point -b 64"), wav, error));
    EXPECT_NE(error.find("unsupported"), std::string::npos) << error;
}

} // namespace
