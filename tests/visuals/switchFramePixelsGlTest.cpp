// The frames around a preset switch, for the built-in presets whose switch path keeps work out of
// init: drawn through the output chain at a fixed seed, clock and audio and compared pixel by pixel
// with frames kept under tests/fixtures/switch; and the own chain of the 3D presets, made again only
// when the window's size changes. Each kept image holds three frames side by side:
// the first frame after the first switch to the preset, the third frame after turning the controls
// up (mod 8, par1 and par2 at 100), and the first frame after switching away and back again. Any
// channel of any pixel may move by one 8-bit step at most.
// NUVIX_RECORD_FRAMES=1 writes the kept frames from the current drawing instead of comparing.
#include "keptFrameFixture.h"

#include "builtinPresets.h"
#include "presetChain.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

using namespace presetgltest;

namespace {

constexpr int SHOTS = 3;

struct Controls {
    int mod, par1, par2;
};
constexpr Controls PLAIN{1, 0, 0};
constexpr Controls LOADED{8, 100, 100};

class SwitchFramePixelsGl : public KeptFrameTest {
protected:
    SwitchFramePixelsGl() : KeptFrameTest(7, 0x102030, "switch", 0) {}

    // One output frame at the controls c, with the switch to next first when one is given, as the
    // preset table does it: kill, active, init, mod back to 1.
    void frameAt(const Controls& c, Preset* next = nullptr) {
        g.presetMod = c.mod;
        g.par1 = c.par1;
        g.par2 = c.par2;
        beatAudio(f++);
        // The control window sets the shared circle resolution to 24 in each of its frames.
        ofSetCircleResolution(24);
        if (next) {
            current->kill();
            next->active();
            next->init();
            current = next;
            g.presetMod = 1;
        }
        frame(*current);
    }

    // Copies the back buffer, top row first, into column shot of the kept image.
    void grab(ofPixels& into, int shot) {
        const ofPixels frame = readFrame();
        for (int y = 0; y < H; ++y)
            std::memcpy(into.getPixels() + (size_t(y) * W * SHOTS + size_t(shot) * W) * 3,
                        frame.getPixels() + size_t(y) * W * 3, size_t(W) * 3);
    }

    // The indexer's init, two frames of another preset, the switch, three loaded frames, a switch
    // away and back.
    ofPixels run(Preset& p) {
        ofPixels shots;
        shots.allocate(W * SHOTS, H, 3);
        testing::internal::CaptureStdout();
        g.basePath = std::string(NUVIX_BUNDLE_DIR) + "/"; // the tunnel models
        g.allocateEchoFbo(W, H);
        p.setGl(&g);
        p.init();
        frameAt(PLAIN);
        frameAt(PLAIN);
        frameAt(PLAIN, &p);
        grab(shots, 0);
        for (int i = 0; i < 3; ++i)
            frameAt(LOADED);
        grab(shots, 1);
        frameAt(LOADED, &other);
        frameAt(LOADED);
        frameAt(LOADED, &p);
        grab(shots, 2);
        current->kill();
        testing::internal::GetCapturedStdout();
        EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
        return shots;
    }

    // Compares the frames with the kept ones (or keeps them when recording); reports the first
    // few pixels that differ by more than one step and how many do.
    void expectKeptFrames(const std::string& id) {
        Preset* p = createBuiltinPreset(builtinSlotOf(id.c_str())); // never deleted, as in the program
        ASSERT_NE(p, nullptr) << id;
        const ofPixels got = run(*p);
        expectKeptFrame(id, got, SHOTS);
    }

    Preset other; // draws nothing: the preset switched away to and back from
    Preset* current = &other;
    int f = 0;
};

class SwitchFrames : public SwitchFramePixelsGl, public ::testing::WithParamInterface<const char*> {};

// The presets with an own chain, which a switch no longer makes anew at an unchanged size.
const char* const kIds[] = {
    "3DP01", "3DP02", "3DP04", "3DP05", "3DP06", "3DP07", "3DT01", "3DT02", "3DT03", "3DT04",
    "3DF01", "3DF02", "3DF03", "3DF04", "3DF05", "3DF06", "3DF07", "3DF08", "BOX01", "BOX02",
};

TEST_P(SwitchFrames, KeepTheirPicture) {
    expectKeptFrames(GetParam());
}

INSTANTIATE_TEST_SUITE_P(Presets, SwitchFrames, ::testing::ValuesIn(kIds),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             return std::string(info.param);
                         });

TEST_F(SwitchFramePixelsGl, OwnChainFollowsTheWindowSize) {
    sizedWindow sized;
    ofSetAppWindow(&sized);
    fx::PostProcessing own;
    presets::fitChainToWindow(own);
    EXPECT_EQ(own.width, unsigned(W));
    EXPECT_EQ(own.height, unsigned(H));
    EXPECT_TRUE(own.sceneFbo.isAllocated());
    EXPECT_EQ(int(own.sceneFbo.getWidth()), W);

    sized.size = ofPoint(240, 180);
    presets::fitChainToWindow(own);
    EXPECT_EQ(own.width, 240u);
    EXPECT_EQ(own.height, 180u);
    EXPECT_EQ(int(own.sceneFbo.getWidth()), 240);
    EXPECT_EQ(int(own.sceneFbo.getHeight()), 180);
    EXPECT_FALSE(own.pingPongFbos[1].isAllocated()); // a chain without passes draws into none

    // A window of no pixels gets buffers of one.
    sized.size = ofPoint(0, 0);
    presets::fitChainToWindow(own);
    EXPECT_EQ(own.width, 1u);
    EXPECT_EQ(own.height, 1u);
    EXPECT_EQ(int(own.sceneFbo.getWidth()), 1);
    ofSetAppWindow(&window);
}

} // namespace
