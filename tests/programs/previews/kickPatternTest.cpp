// The preview renderer's drum loop through the real audio analysis at the renderer's pace (1024-frame
// buffers as 44.1 kHz delivers them, one analysis step per 60 fps frame): one counted kick per beat.
#include "Global.h"
#include "SoundFull.h"
#include "kickPattern.h"
#include "ofUtils.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// The first frame by which buffer k has been delivered: 735 samples arrive per frame.
int deliveryFrame(int64_t k) {
    return int(((k + 1) * kickPattern::BLOCK_FRAMES + 734) / 735);
}

} // namespace

TEST(PreviewDrumLoopTest, BuffersArriveAtTheInputsPace) {
    EXPECT_EQ(kickPattern::blocksDueBy(0.0), 0);
    EXPECT_EQ(kickPattern::blocksDueBy(1024.0 / 44100 - 1e-9), 0);
    EXPECT_EQ(kickPattern::blocksDueBy(0.5), 21);  // 22050 samples
    EXPECT_EQ(kickPattern::blocksDueBy(3.0), 129); // 132300 samples
    float stereo[kickPattern::BLOCK_FRAMES * kickPattern::CHANNELS];
    kickPattern::block(21, stereo);
    EXPECT_FLOAT_EQ(stereo[0], kickPattern::sample(21 * 1024));
    EXPECT_FLOAT_EQ(stereo[1], stereo[0]);
    EXPECT_FLOAT_EQ(stereo[2 * 1023 + 1], kickPattern::sample(22 * 1024 - 1));
}

TEST(PreviewDrumLoopTest, TheAnalysisCountsOneKickPerBeat) {
    double now = 0;
    ofSetTimeSource([&] { return now; });
    Global gl;
    SoundFull sound;
    sound.gl = &gl;
    std::vector<float> buffer(kickPattern::BLOCK_FRAMES * kickPattern::CHANNELS);
    std::vector<int> counted; // frames on which a new kick was counted
    int64_t fed = 0;
    for (int f = 0; f < 185; ++f) {
        now = f / 60.0;
        for (; fed < kickPattern::blocksDueBy(now); ++fed) {
            kickPattern::block(fed, buffer.data());
            sound.audio(buffer.data(), kickPattern::BLOCK_FRAMES, kickPattern::CHANNELS);
        }
        const int before = sound.kickTimesStored;
        sound.update();
        if (sound.kickTimesStored != before) counted.push_back(f);
    }
    ofResetTimeSource();

    // Beat b starts at sample 22050 b, inside buffer k = 22050 b / 1024; the kick is counted once that
    // buffer or the next one has arrived.
    ASSERT_EQ(counted.size(), 7u);
    for (int b = 0; b < 7; ++b) {
        const int64_t k = 22050 * b / 1024;
        EXPECT_GE(counted[b], deliveryFrame(k)) << "beat " << b;
        EXPECT_LE(counted[b], deliveryFrame(k + 1)) << "beat " << b;
    }
    // The last of them is the one the renderer's final frame (184) follows.
    EXPECT_EQ(deliveryFrame(22050 * 6 / 1024), 182);
}
