// The start-up warm-up of the presets: drawing every slot's stand-in leaves no trace a later frame
// could show (the random sequence, the circle resolution, the style, the printed log, the frames of
// a preset switched in afterwards), and the presets' own chains follow the window together.
#include "keptFrameFixture.h"

#include "builtinPresets.h"
#include "presetChain.h"
#include "presetWarmUp.h"

#include "BloomPass.h"
#include "EchoPass.h"
#include "EdgePass.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

using namespace presetgltest;

namespace {

size_t slotOf(const char* id) {
    const size_t slot = builtinSlotOf(id);
    EXPECT_LT(slot, BUILTIN_PRESET_COUNT) << "no slot " << id;
    return slot;
}

class PresetWarmUp : public KeptFrameTest {
protected:
    PresetWarmUp() : KeptFrameTest(77, 0x101010, "", 0) {}

    void SetUp() override {
        KeptFrameTest::SetUp();
        g.basePath = std::string(NUVIX_BUNDLE_DIR) + "/"; // the tunnel models
        g.allocateEchoFbo(W, H);
    }

    // The preset of `slot` made anew, switched in and drawn for four frames through the chain, with
    // audio and controls moving; the window's pixels of every frame, one after the other.
    std::vector<unsigned char> frames(size_t slot, const std::function<void()>& between = {}) {
        Preset* p = createBuiltinPreset(slot);
        p->setGl(&g);
        p->init();
        p->kill();
        p->active();
        p->init();
        std::vector<unsigned char> all;
        for (int f = 0; f < 4; ++f) {
            if (f > 0 && between) between();
            now = 10.0 + f / 60.0;
            g.presetMod = f < 2 ? 1 : 8;
            g.par1 = g.par2 = f < 2 ? 30 : 100;
            for (int b = 0; b < 3; ++b)
                g.eq[b] = 0.2f + 0.25f * float((f + b) % 4);
            ofSetCircleResolution(24);
            frame(*p);
            const ofPixels px = readFrame();
            all.insert(all.end(), px.getPixels(), px.getPixels() + px.size());
        }
        destroyBuiltinPreset(slot, p);
        return all;
    }
};

// Presets that draw random numbers at init and in every frame, keep state across frames, set the
// circle resolution, light the scene or draw through a chain of their own.
const char* const kWatched[] = {"03", "PART01", "PART07", "WAV04", "3DF01", "3DT02", "BOX01", "SPI02"};

TEST_F(PresetWarmUp, EverySlotsStandInLeavesNoTraceInLaterFrames) {
    std::vector<std::vector<unsigned char>> plain;
    for (const char* id : kWatched) {
        ofSeedRandom(77);
        plain.push_back(frames(slotOf(id)));
    }

    ofSeedRandom(77);
    ofSetCircleResolution(7);
    const std::string random = ofGetRandomState();
    // Standard output goes to a file meanwhile: the stand-ins print with std::cout and printf.
    std::cout.flush();
    std::fflush(stdout);
    FILE* log = std::tmpfile();
    ASSERT_NE(log, nullptr);
    const int saved = dup(STDOUT_FILENO);
    dup2(fileno(log), STDOUT_FILENO);
    {
        // An output chain's passes after the slots, one a step.
        fx::PostProcessing output;
        output.init(W, H, false);
        output.createPass<fx::EdgePass>();
        output.createPass<fx::BloomPass>();
        output.createPass<fx::EchoPass>();
        presetWarmUp warmUp(g, W, H, &output);
        int steps = 0;
        while (warmUp.step(2))
            ++steps;
        // 2 slots a step: 45 steps for 90, then 3 for the passes, the last one reporting none left.
        EXPECT_EQ(steps, 47);
        EXPECT_EQ(warmUp.warmed(), BUILTIN_PRESET_COUNT);
        EXPECT_EQ(warmUp.passesWarmed(), 3u);
    }
    std::cout << "after" << std::endl;
    std::fflush(stdout);
    dup2(saved, STDOUT_FILENO);
    close(saved);
    std::string printed(4096, '\0');
    std::rewind(log);
    printed.resize(std::fread(&printed[0], 1, printed.size(), log));
    std::fclose(log);
    EXPECT_EQ(printed, "after\n") << "the stand-ins' lines are held back, later ones are not";
    EXPECT_EQ(ofGetRandomState(), random);
    EXPECT_EQ(ofGetCurrentRenderer()->getCircleResolution(), 7);

    for (size_t i = 0; i < std::size(kWatched); ++i) {
        ofSeedRandom(77);
        const std::vector<unsigned char> warmed = frames(slotOf(kWatched[i]));
        ASSERT_EQ(warmed.size(), plain[i].size());
        int worst = 0;
        for (size_t b = 0; b < warmed.size(); ++b)
            worst = std::max(worst, std::abs(int(warmed[b]) - int(plain[i][b])));
        EXPECT_EQ(worst, 0) << kWatched[i];
        // The frames show something: not all of one colour.
        EXPECT_NE(std::count(plain[i].begin(), plain[i].end(), plain[i][0]), long(plain[i].size()))
            << kWatched[i];
    }
}

// The program warms the slots up over its first frames: stand-ins drawn between the frames of the
// current preset (its own slot's among them) leave those frames as they would have been.
TEST_F(PresetWarmUp, StandInsBetweenFramesLeaveNoTrace) {
    for (size_t i = 0; i < std::size(kWatched); ++i) {
        const size_t slot = slotOf(kWatched[i]);
        ofSeedRandom(77);
        const std::vector<unsigned char> plain = frames(slot);
        testing::internal::CaptureStdout();
        presetWarmUp warmUp(g, W, H);
        const size_t other = slotOf(kWatched[(i + 1) % std::size(kWatched)]);
        ofSeedRandom(77);
        const std::vector<unsigned char> between = frames(slot, [&] {
            warmUp.warmSlot(slot);
            warmUp.warmSlot(other);
        });
        testing::internal::GetCapturedStdout();
        ASSERT_EQ(between.size(), plain.size());
        int worst = 0;
        for (size_t b = 0; b < plain.size(); ++b)
            worst = std::max(worst, std::abs(int(between[b]) - int(plain[b])));
        EXPECT_EQ(worst, 0) << kWatched[i];
    }
}

TEST_F(PresetWarmUp, PresetsOwnChainsFollowTheWindowTogether) {
    presets::chainRegistry ownChains; // handed to the presets, as the preset table hands its own
    const size_t slots[] = {slotOf("3DF01"), slotOf("3DT01"), slotOf("BOX02"), slotOf("3DP04")};
    std::vector<Preset*> made;
    for (size_t s : slots) {
        made.push_back(createBuiltinPreset(s));
        made.back()->setGl(&g);
        made.back()->setChains(ownChains);
    }
    ASSERT_EQ(ownChains.chains().size(), 4u);
    sizedWindow sized;
    sized.size = ofPoint(120, 90);
    ofSetAppWindow(&sized);
    ownChains.fitToWindow();
    // One scene buffer at the window's size behind them all.
    const ofFbo& scene = ownChains.chains().front()->getOutputFbo();
    for (fx::PostProcessing* c : ownChains.chains()) {
        EXPECT_EQ(c->width, 120u);
        EXPECT_EQ(c->height, 90u);
        EXPECT_EQ(c->getOutputFbo().getWidth(), 120);
        EXPECT_EQ(c->getOutputFbo().getHeight(), 90);
        EXPECT_EQ(c->getOutputFbo().getTextureReference().getTextureData().textureID,
                  scene.getTextureReference().getTextureData().textureID);
        EXPECT_FALSE(c->pingPongFbos[0].isAllocated());
    }
    ofSetAppWindow(&window);
    for (size_t i = 0; i < made.size(); ++i)
        destroyBuiltinPreset(slots[i], made[i]);
    EXPECT_TRUE(ownChains.chains().empty());
}

// Handed the table's registry, the warm-up's stand-ins draw into its one scene buffer and leave it
// when they go: a preset that joined and never drew finds that buffer made at the output's size.
TEST_F(PresetWarmUp, StandInsHandedTheTablesChainsDrawIntoItsSceneBuffer) {
    presets::chainRegistry ownChains;
    Preset* member = createBuiltinPreset(slotOf("3DT01"));
    member->setGl(&g);
    member->setChains(ownChains);
    ASSERT_EQ(ownChains.chains().size(), 1u);
    fx::PostProcessing* chain = ownChains.chains().front();
    EXPECT_FALSE(chain->getOutputFbo().isAllocated());
    testing::internal::CaptureStdout();
    {
        presetWarmUp warmUp(g, W, H, nullptr, &ownChains);
        warmUp.warmSlot(slotOf("3DF01"));
    }
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(ownChains.chains(), std::vector<fx::PostProcessing*>{chain});
    ASSERT_TRUE(chain->getOutputFbo().isAllocated());
    EXPECT_EQ(chain->getOutputFbo().getWidth(), int(W));
    EXPECT_EQ(chain->getOutputFbo().getHeight(), int(H));
    destroyBuiltinPreset(slotOf("3DT01"), member);
    EXPECT_TRUE(ownChains.chains().empty());
}

} // namespace
