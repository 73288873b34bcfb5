// Audio results and automatic modes: what is published into Global, the kick envelope and its hold,
// the tempo estimate from start-up, and each automatic mode's effect on Global in both schemes, all
// on the framework's injectable clock.
#include "Global.h"
#include "SoundFull.h"
#include "ofUtils.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

// Both blocks that frame() feeds, kick and silence, have this length, so one sine block is one
// complete buffer.
constexpr int kBlock = 1024;

std::vector<float> kickBlock() {
    std::vector<float> x(kBlock);
    for (int i = 0; i < kBlock; ++i)
        x[i] = float(0.5 * std::sin(2.0 * M_PI * 3 * i / kBlock));
    return x;
}

class SoundFullTest : public ::testing::Test {
protected:
    // The clock goes in before the objects are made, so a time read during their construction
    // already comes from the test. The lambda reads the member now at each call, so assigning now
    // is all it takes to move time.
    void SetUp() override {
        ofSetTimeSource([this] { return now; });
        gl = std::make_unique<Global>();
        sound = std::make_unique<SoundFull>();
        // A plain pointer to a Global the fixture owns. gl is declared before sound, so sound is
        // destroyed first and its pointer never outlives the target.
        sound->gl = gl.get();
    }
    // The installed lambda holds this fixture's address, so it has to go before the fixture does;
    // a later time query would otherwise read a destroyed object.
    void TearDown() override { ofResetTimeSource(); }

    // One output frame at `ms` with one buffer: a kick or silence.
    void frame(int ms, bool kick) {
        // The clock counts in seconds, so frame 17 becomes 0.017. It is set before audio() and
        // update() so that both see the same time.
        now = ms / 1000.0;
        std::vector<float> block = kick ? kickBlock() : std::vector<float>(kBlock, 0.0f);
        sound->audio(block.data(), kBlock, 2);
        sound->update();
        // Checks the premise of every test built on frame(): the detector really took this buffer
        // for what it was meant to be. A failed ASSERT here leaves only this helper, and the
        // calling test goes on.
        ASSERT_EQ(sound->beatDetector.isKick(), kick) << "at " << ms;
    }

    // One automatic-mode step at time t (seconds) with the given magnitude and kick envelope.
    void autoStep(double t, float magnitude, int banger) {
        // Goes past the detector: magnitude and envelope are written straight into Global and only
        // updateAuto() runs. The tests pass 100 for a kick frame and 0 for a kick-free one, and
        // may repeat the same t to keep the timers still.
        now = t;
        gl->magnitude = magnitude;
        gl->banger = banger;
        sound->updateAuto();
    }

    double now = 0.0;
    std::unique_ptr<Global> gl;
    std::unique_ptr<SoundFull> sound;
};

TEST_F(SoundFullTest, PublishesTheDetectorResultsScaledByTheBandGains) {
    // Three different gains, none of them 1, so a missing or swapped gain shows in the results.
    gl->eqGain = {2.0f, 0.5f, 1.5f};
    frame(0, false);
    frame(1000, true);
    const BeatDetector& d = sound->beatDetector;
    EXPECT_EQ(gl->magnitude, d.smoothedMagnitudes[0]);
    EXPECT_GT(gl->magnitude, 0.0f);
    // With a gain of 2 this stands for an interval of 1000 ms, the distance between the two
    // frames. The other two bands are compared after truncation to int, as the products need not
    // be whole.
    EXPECT_EQ(gl->beatInterval[0], 2000);
    EXPECT_EQ(gl->beatInterval[1], int(d.snareInterval * 0.5f));
    EXPECT_EQ(gl->beatInterval[2], int(d.hihatInterval * 1.5f));
    // The envelopes are expected without the gain: band 0 has a gain of 2 and still reads 1.0.
    EXPECT_EQ(gl->beatEnvelope[0], 1.0f);
    EXPECT_EQ(gl->beatEnvelope[1], d.snare);
    EXPECT_EQ(gl->beatEnvelope[2], d.hihat);
    BeatDetector& md = sound->beatDetector;
    EXPECT_FLOAT_EQ(gl->eq[0], md.getEq(0) * 2.0f);
    EXPECT_FLOAT_EQ(gl->eq[1], md.getEq(1) * 0.5f);
    EXPECT_FLOAT_EQ(gl->eq[2], md.getEq(2) * 1.5f);
    EXPECT_GT(gl->eq[0], 0.0f);
    EXPECT_EQ(gl->banger, 100);
}

TEST_F(SoundFullTest, WithAllModesOffTheAutomationStateIsResetEveryFrame) {
    // A count that is not zero beforehand, so that the reset can be seen even though the frame
    // carries a kick.
    sound->kickCount = 9;
    frame(500, true);
    EXPECT_EQ(sound->kickCount, 0);
    // Both timers are parked 4 s ahead of the clock: 0.5 s gives 4.5, and the next frame at 0.517
    // s gives 4.517. While all modes are off they move along with time and so cannot run out.
    EXPECT_FLOAT_EQ(sound->shiftTime, 4.5f);
    EXPECT_FLOAT_EQ(sound->slowTime, 4.5f);
    EXPECT_FLOAT_EQ(sound->averageLevel, gl->magnitude * 1.8f);
    frame(517, false);
    EXPECT_FLOAT_EQ(sound->shiftTime, 4.517f);
    EXPECT_FLOAT_EQ(sound->averageLevel, gl->magnitude * 1.8f);
    EXPECT_EQ(gl->presetMod, 0);
    EXPECT_FALSE(gl->breaker);
}

// kicks and banger run in parallel: entry i is the input of frame i and the envelope expected
// after it.
struct EnvelopeCase {
    const char* name;
    std::vector<bool> kicks;
    std::vector<int> banger;
};

class KickEnvelopeTest : public SoundFullTest, public ::testing::WithParamInterface<EnvelopeCase> {};

TEST_P(KickEnvelopeTest, FollowsTheKickWithHoldAndTruncatedFall) {
    const EnvelopeCase& c = GetParam();
    // The loop is driven by kicks alone, so a case with lists of unequal length is stopped here as
    // a mistake in the table.
    ASSERT_EQ(c.kicks.size(), c.banger.size());
    // A silent frame at time 0 comes first and is left out of seen; the listed frames follow at
    // 17, 34, 51 ms and so on.
    frame(0, false);
    std::vector<int> seen;
    for (size_t i = 0; i < c.kicks.size(); ++i) {
        frame(int(17 * (i + 1)), c.kicks[i]);
        seen.push_back(gl->banger);
    }
    EXPECT_EQ(seen, c.banger);
}

// Each kick-free frame multiplies by 0.8 and drops the fraction: 64 gives 51.2, so 51, then 40.8,
// so 40. The truncation is what brings the envelope to 0, as 1 becomes 0.8 and then 0. In the last
// case the kick inside the hold leaves 64 standing for one frame before the fall goes on to 51.
INSTANTIATE_TEST_SUITE_P(
    Envelopes, KickEnvelopeTest,
    ::testing::Values(
        EnvelopeCase{"single",
                     {true, false, false, false, false, false, false, false, false, false, false, false,
                      false, false, false, false, false, false, false},
                     {100, 80, 64, 51, 40, 32, 25, 20, 16, 12, 9, 7, 5, 4, 3, 2, 1, 0, 0}},
        // A single-frame kick ends the hold at once: the kick two frames later counts again.
        EnvelopeCase{"singleThenNew", {true, false, true, false}, {100, 80, 100, 80}},
        // A kick held over three frames keeps 100; one during the 11-frame hold does not raise it.
        EnvelopeCase{"heldThenDuringHold",
                     {true, true, true, false, false, true, false, false},
                     {100, 100, 100, 80, 64, 64, 51, 40}}),
    [](const auto& info) { return std::string(info.param.name); });

// Ten silent frames take the hold from 11 to 1, so it is still on; the eleventh ends it. The kick
// after that is the second one stored, since the held frame at 34 ms added none.
TEST_F(SoundFullTest, KickDuringTheHoldIsNotCountedAndTheHoldEndsAfterElevenKickFreeFrames) {
    int ms = 0;
    frame(ms += 17, true);
    frame(ms += 17, true); // held: counter 11
    for (int i = 0; i < 10; ++i)
        frame(ms += 17, false);
    EXPECT_TRUE(sound->refractory);
    frame(ms += 17, false);
    EXPECT_FALSE(sound->refractory);
    frame(ms += 17, true);
    EXPECT_EQ(gl->banger, 100);
    EXPECT_EQ(sound->kickTimesStored, 2);
}

struct TempoCase {
    int periodMs;
    std::vector<int> firstBpm; // after each of the first counted kicks
    int settledBpm;            // after 40 kicks
};

class TempoTest : public SoundFullTest, public ::testing::WithParamInterface<TempoCase> {};

// Frames come every 20 ms, so a period has to be a multiple of 20 for kicks to fall on it: 500 ms
// puts one on every 25th frame. The run ends after 40 kicks, not after a set time.
TEST_P(TempoTest, EstimateFromStartUpIgnoresEmptyHistoryAndConverges) {
    const TempoCase& c = GetParam();
    std::vector<int> seen;
    int kicks = 0;
    for (int ms = 20; kicks < 40; ms += 20) {
        const bool kick = ms % c.periodMs == 0;
        frame(ms, kick);
        if (kick) {
            ++kicks;
            if (seen.size() < c.firstBpm.size()) seen.push_back(sound->bpm);
            // The slowest tempo in the table is 600 ms, which is 100 bpm, so no case may dip below
            // that at any kick, not only at the listed ones.
            ASSERT_GE(sound->bpm, 100) << "no collapse at kick " << kicks;
        }
    }
    EXPECT_EQ(seen, c.firstBpm);
    EXPECT_EQ(sound->bpm, c.settledBpm);
}

// Each case starts at 120 and moves towards 60000 divided by its period. 400 ms would be 150 and
// settles at 149, 600 ms settles at 100, and 500 ms stays at 120 throughout.
INSTANTIATE_TEST_SUITE_P(Tempos, TempoTest,
                         ::testing::Values(TempoCase{500, {120, 120, 120, 120, 120, 120, 120, 120}, 120},
                                           TempoCase{400, {120, 120, 127, 132, 136, 139, 142, 144}, 149},
                                           TempoCase{600, {120, 120, 115, 111, 108, 106, 104, 103}, 100}));

// Sets an automatic mode on from a reset state at time t with a steady magnitude (no quiet frame, no big
// hit).
void settle(SoundFull& s, Global& g, double& now, double t) {
    // now is the fixture's own variable, passed by reference because the installed clock reads it.
    now = t;
    g.magnitude = 1.0f;
    g.banger = 0;
    // The modes the test has chosen are put aside, one step runs with all of them off to trigger
    // the reset, and then they are put back without a further step. The test thus starts with
    // timers parked at t + 4 and averageLevel at 1.8, which a magnitude of 1 neither exceeds nor
    // falls far below.
    const bool modes[5] = {g.shiftAuto, g.breakAuto, g.paramAuto, g.presetAuto, g.colorAuto};
    g.shiftAuto = g.breakAuto = g.paramAuto = g.presetAuto = g.colorAuto = false;
    s.updateAuto();
    g.shiftAuto = modes[0];
    g.breakAuto = modes[1];
    g.paramAuto = modes[2];
    g.presetAuto = modes[3];
    g.colorAuto = modes[4];
}

struct BreakCase {
    bool slow;
    bool breakAuto;
    bool breakerBefore;
    std::vector<int> onAtKicks; // kick frames (1-based, of 40) after which the break flag is on
};

class BreakTest : public SoundFullTest, public ::testing::WithParamInterface<BreakCase> {};

// Time stands still at 10 s while the timers are parked at 14 s, and the magnitude is steady, so
// the kick count is the only thing that can move the flag.
TEST_P(BreakTest, BreakFlagFollowsTheKickCount) {
    const BreakCase& c = GetParam();
    gl->autoSlow = c.slow;
    gl->breakAuto = c.breakAuto;
    // With every mode off each step would reset the count, and the cases without automatic break
    // would test nothing.
    gl->shiftAuto = !c.breakAuto; // some mode is on either way
    settle(*sound, *gl, now, 10.0);
    // Set after settle(), so that the reset step cannot touch the value the case begins with.
    gl->breaker = c.breakerBefore;
    std::vector<int> on;
    for (int k = 1; k <= 40; ++k) {
        autoStep(10.0, 1.0f, 100);
        if (gl->breaker) on.push_back(k);
    }
    EXPECT_EQ(on, c.onAtKicks);
}

// Both ends are included, and from greater than to gives an empty list.
std::vector<int> range(int from, int to) {
    std::vector<int> r;
    for (int i = from; i <= to; ++i)
        r.push_back(i);
    return r;
}

std::vector<int> join(std::vector<int> a, const std::vector<int>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The fast scheme repeats after 16 kicks: on at 13 to 15, off at 16, on again at 29 to 31. The
// slow scheme is on for the eight kicks 25 to 32.
INSTANTIATE_TEST_SUITE_P(
    Breaks, BreakTest,
    ::testing::Values(BreakCase{false, true, false, join(join(range(13, 15), range(29, 31)), {})},
                      BreakCase{false, false, true, range(1, 40)},
                      BreakCase{true, true, false, range(25, 32)},
                      // The slow scheme leaves a hand-set break alone while automatic break is off.
                      BreakCase{true, false, true, range(1, 40)}));

TEST_F(SoundFullTest, FastCountCarriedFromTheSlowSchemeRestartsInsteadOfHoldingTheBreak) {
    gl->breakAuto = true;
    gl->autoSlow = true;
    settle(*sound, *gl, now, 10.0);
    // Twenty kicks lie beyond the fast scheme's 16-kick cycle but are an ordinary count in the
    // slow one, which the assertion after the loop confirms.
    for (int k = 0; k < 20; ++k)
        autoStep(10.0, 1.0f, 100);
    ASSERT_EQ(sound->kickCount, 20);
    gl->autoSlow = false;
    autoStep(10.0, 1.0f, 100);
    EXPECT_EQ(sound->kickCount, 0);
    EXPECT_FALSE(gl->breaker);
}

struct QuietCase {
    bool slow;
    bool breakAuto;
    int phaseAfterOne;
    int phaseAfterTwo;
};

class QuietTest : public SoundFullTest, public ::testing::WithParamInterface<QuietCase> {};

TEST_P(QuietTest, QuietFrameSetsTheBreakRestartsTheCountAndAdvancesThePhase) {
    const QuietCase& c = GetParam();
    gl->autoSlow = c.slow;
    gl->breakAuto = c.breakAuto;
    // Keeps one mode on in the cases where automatic break is off, so that the steps are not plain
    // resets.
    gl->colorAuto = true;
    settle(*sound, *gl, now, 10.0);
    for (int k = 0; k < 5; ++k)
        autoStep(10.0, 1.0f, 100);
    ASSERT_EQ(sound->kickCount, 5);
    // A drop from 1.0 to 0.1 makes the quiet frame, and an envelope of 0 keeps it from counting as
    // a kick. The phase stays within 1 to 3, and 3 is followed by 1.
    autoStep(10.0, 0.1f, 0);
    EXPECT_EQ(gl->breaker, c.breakAuto);
    EXPECT_EQ(sound->kickCount, 0);
    EXPECT_EQ(sound->phase, c.phaseAfterOne);
    autoStep(10.0, 0.1f, 0);
    EXPECT_EQ(sound->phase, c.phaseAfterTwo);
}

INSTANTIATE_TEST_SUITE_P(Quiet, QuietTest,
                         ::testing::Values(QuietCase{true, true, 2, 3}, QuietCase{true, false, 2, 3},
                                           QuietCase{false, true, 3, 1}, QuietCase{false, false, 3, 1}));

struct BigHitCase {
    bool slow;
    bool presetAuto;
    int hitsForNewBank;
};

class BigHitTest : public SoundFullTest, public ::testing::WithParamInterface<BigHitCase> {};

// A hit must exceed the level left by the one before: 10 leaves 22, which 100 exceeds, and 100
// leaves 220, which 1000 exceeds. The fast cases change the colour bank at the second hit, the
// slow ones at the fourth.
TEST_P(BigHitTest, BigHitStepsThePresetOnlyWithPresetAutoAndAddsColourPoints) {
    const BigHitCase& c = GetParam();
    gl->autoSlow = c.slow;
    gl->presetAuto = c.presetAuto;
    gl->colorAuto = true;
    settle(*sound, *gl, now, 10.0);
    for (int hit = 1; hit <= c.hitsForNewBank; ++hit) {
        // Cleared before each hit so that the check sees this hit's step alone and not a sum.
        gl->presetStep = 0;
        // Each hit leaves averageLevel at 2.2 x its magnitude, so the next must be bigger still.
        autoStep(10.0 + hit, float(std::pow(10.0, hit)), 0);
        EXPECT_EQ(gl->presetStep, c.presetAuto ? 1 : 0) << "hit " << hit;
        // A big hit moves both timers to 2 s ahead of itself, so the hit at 11 s leaves them at 13
        // s.
        EXPECT_FLOAT_EQ(sound->shiftTime, float(10.0 + hit + 2.0));
        EXPECT_FLOAT_EQ(sound->slowTime, float(10.0 + hit + 2.0));
        EXPECT_EQ(gl->colorBank, hit == c.hitsForNewBank ? 1 : 0) << "hit " << hit;
    }
    EXPECT_EQ(gl->color1, Global::defaultBanks[1][0]);
    EXPECT_EQ(gl->color2, Global::defaultBanks[1][1]);
    EXPECT_EQ(gl->color3, Global::defaultBanks[1][2]);
    EXPECT_EQ(gl->color4, Global::defaultBanks[1][3]);
    EXPECT_EQ(sound->colorCount, 0);
}

INSTANTIATE_TEST_SUITE_P(BigHits, BigHitTest,
                         ::testing::Values(BigHitCase{false, true, 2}, BigHitCase{false, false, 2},
                                           BigHitCase{true, true, 4}, BigHitCase{true, false, 4}));

// The first two hits would be enough for a new bank in the fast scheme, yet they leave neither
// points nor a change. Once colour is on, two fresh hits take bank 7 to 0.
TEST_F(SoundFullTest, ColourPointsWithoutColourAutoAreDroppedAndBankSevenWrapsToZero) {
    gl->presetAuto = true;
    settle(*sound, *gl, now, 10.0);
    autoStep(11.0, 10.0f, 0);
    autoStep(12.0, 100.0f, 0);
    EXPECT_EQ(sound->colorCount, 0);
    EXPECT_EQ(gl->colorBank, 0);
    gl->colorAuto = true;
    gl->colorBank = 7;
    autoStep(13.0, 1000.0f, 0);
    autoStep(14.0, 10000.0f, 0);
    EXPECT_EQ(gl->colorBank, 0);
    EXPECT_EQ(gl->color3, Global::defaultBanks[0][2]);
}

struct TimerCase {
    bool slow;
    int bpm;
    double periodSeconds; // shift timer period
};

class ShiftTimerTest : public SoundFullTest, public ::testing::WithParamInterface<TimerCase> {};

// The period grows with the tempo: bpm / 15 seconds in the fast scheme, so 120 gives 8 s and 60
// gives 4 s, and twice that in the slow one. Below 30 bpm the value for 30 holds, so 0 gives 2 s
// and not a firing on every frame.
TEST_P(ShiftTimerTest, ShiftTimerStepsThePresetModAtTheTempoPeriodFlooredAtThirtyBpm) {
    const TimerCase& c = GetParam();
    gl->autoSlow = c.slow;
    gl->shiftAuto = true;
    gl->presetMod = 1;
    settle(*sound, *gl, now, 100.0);
    sound->bpm = c.bpm;
    std::vector<double> fired;
    int mod = gl->presetMod;
    for (int f = 1; f <= 60 * 40; ++f) {
        const double t = 100.0 + f / 60.0;
        autoStep(t, 1.0f, 0);
        // A firing is recognised by the value changing, whichever way it goes, so a wrap of
        // presetMod counts as well.
        if (gl->presetMod != mod) fired.push_back(t);
        mod = gl->presetMod;
    }
    // Parked 4 s ahead when switched on, then one step per period.
    ASSERT_GE(fired.size(), 2u);
    // The tolerance of 0.02 s is a little more than one frame of 1/60 s, because a timer can only
    // fire on a frame.
    EXPECT_NEAR(fired[0], 104.0 + c.periodSeconds, 0.02);
    for (size_t i = 1; i < fired.size(); ++i)
        EXPECT_NEAR(fired[i] - fired[i - 1], c.periodSeconds, 0.02);
    // Each firing lands on the first frame past the period, so a run of 36 s holds one fewer at most.
    const int full = int((40.0 - 4.0) / c.periodSeconds);
    EXPECT_GE(int(fired.size()), full - 1);
    EXPECT_LE(int(fired.size()), full);
}

INSTANTIATE_TEST_SUITE_P(Timers, ShiftTimerTest,
                         ::testing::Values(TimerCase{false, 120, 8.0}, TimerCase{true, 120, 16.0},
                                           TimerCase{false, 0, 2.0}, TimerCase{true, 0, 4.0},
                                           TimerCase{false, 30, 2.0}, TimerCase{false, 60, 4.0}));

TEST_F(SoundFullTest, LongTimerFastSchemeStepsThePresetOnAKickFrameAndAddsAColourPoint) {
    gl->presetAuto = true;
    settle(*sound, *gl, now, 100.0);
    sound->bpm = 30; // long timer 32 s after it was parked at 104
    // A kick, but only 26 s after 104, so the timer has not run out. At 136.5 the time is up and
    // the kick is missing; at 136.6 both hold and the step happens.
    autoStep(130.0, 1.0f, 100);
    EXPECT_EQ(gl->presetStep, 0);
    autoStep(136.5, 1.0f, 0);
    EXPECT_EQ(gl->presetStep, 0); // not on a kick-free frame
    const int phaseBefore = sound->phase;
    autoStep(136.6, 1.0f, 100);
    EXPECT_EQ(gl->presetStep, 1);
    EXPECT_EQ(sound->colorCount, 1);
    // Steps 1 to 2, 2 to 3 and 3 back to 1.
    EXPECT_EQ(sound->phase, phaseBefore % 3 + 1);
    EXPECT_FLOAT_EQ(sound->slowTime, 136.6f);
}

TEST_F(SoundFullTest, LongTimerSlowSchemeStepsThePresetModOnAKickFrameWithoutColourPoints) {
    gl->autoSlow = true;
    gl->shiftAuto = true;
    gl->presetAuto = true;
    gl->presetMod = 3;
    settle(*sound, *gl, now, 100.0);
    sound->bpm = 30;            // long timer 32 s after it was parked at 104; shift timer every 4 s
    sound->shiftTime = 1000.0f; // keep the shift timer out of the way
    autoStep(136.6, 1.0f, 100);
    EXPECT_EQ(gl->presetMod, 4);
    EXPECT_EQ(gl->presetStep, 0); // the slow long timer does not move to the next preset
    EXPECT_EQ(sound->colorCount, 0);
    EXPECT_EQ(sound->phase, 2);
    EXPECT_FLOAT_EQ(sound->slowTime, 136.6f);
    // Another kick only 0.4 s after slowTime was restarted at 136.6: the timer has to run its
    // whole period again, so the value stays at 4.
    autoStep(137.0, 1.0f, 100);
    EXPECT_EQ(gl->presetMod, 4);
}

struct DriveCase {
    bool slow;
    int phase;
    bool kickFrame;
    double amplitude;
    double a, b; // par1 = sin(a t) x amplitude, par2 = cos(b t) x amplitude
};

class ParamDriveTest : public SoundFullTest, public ::testing::WithParamInterface<DriveCase> {};

// Traced for the first case at t = 7: sin(3.5) x 100 is -35.08, so par1 is -35, and cos(1.4) x 100
// is 16.99, so par2 is 16. The conversion drops the fraction towards zero.
TEST_P(ParamDriveTest, ParametersFollowThePhaseCurve) {
    const DriveCase& c = GetParam();
    gl->autoSlow = c.slow;
    gl->paramAuto = true;
    settle(*sound, *gl, now, 7.0);
    sound->phase = c.phase;
    // 555 is outside what an amplitude of 100 can reach, so a parameter that was never written
    // cannot pass for a result.
    gl->par1 = gl->par2 = 555;
    const double t = 7.0;
    autoStep(t, 1.0f, c.kickFrame ? 100 : 0);
    // The expected values are worked out in float, since a double could land on the other side of
    // a whole number and truncate differently.
    const float tf = float(t);
    EXPECT_EQ(gl->par1, int(std::sin(tf * float(c.a)) * float(c.amplitude)));
    EXPECT_EQ(gl->par2, int(std::cos(tf * float(c.b)) * float(c.amplitude)));
    EXPECT_NE(gl->par1, 555);
}

INSTANTIATE_TEST_SUITE_P(Drives, ParamDriveTest,
                         ::testing::Values(DriveCase{false, 1, true, 100, 0.5, 0.2},
                                           DriveCase{false, 2, false, 100, 0.1, 0.04},
                                           DriveCase{true, 1, true, 50, 0.25, 0.1},
                                           DriveCase{true, 2, false, 50, 0.1, 0.04}));

// Two separate reasons for no change: phase 1 writes only on a kick frame, and with paramAuto off
// not even phase 2 on a kick writes. shiftAuto takes over as the mode that is on.
TEST_F(SoundFullTest, PhaseOneOffAKickFrameAndParamAutoOffLeaveTheParametersAlone) {
    gl->paramAuto = true;
    settle(*sound, *gl, now, 7.0);
    gl->par1 = gl->par2 = 42;
    autoStep(7.0, 1.0f, 0);
    EXPECT_EQ(gl->par1, 42);
    gl->paramAuto = false;
    gl->shiftAuto = true;
    sound->phase = 2;
    autoStep(7.0, 1.0f, 100);
    EXPECT_EQ(gl->par1, 42);
    EXPECT_EQ(gl->par2, 42);
}

TEST_F(SoundFullTest, PhaseThreeDrivesTheParametersWhenTheShiftTimerFires) {
    gl->paramAuto = true;
    settle(*sound, *gl, now, 50.0);
    sound->phase = 3;
    gl->par1 = gl->par2 = 42;
    // The timer is due at 50 + 4 + 8 = 62 s, so 61 s changes nothing and 62.5 s fires. The values
    // then follow phase 2's rates of 0.1 and 0.04: sin(6.25) x 100 gives -3 and cos(2.5) x 100
    // gives -80.
    autoStep(61.0, 1.0f, 0); // 4 s parked + 8 s at 120 bpm in the fast scheme
    EXPECT_EQ(gl->par1, 42);
    autoStep(62.5, 1.0f, 0);
    EXPECT_EQ(gl->par1, int(std::sin(62.5f * 0.1f) * 100.0f));
    EXPECT_EQ(gl->par2, int(std::cos(62.5f * 0.04f) * 100.0f));
    EXPECT_EQ(gl->presetMod, 0); // shift mode off: no preset-mod step
}

} // namespace
