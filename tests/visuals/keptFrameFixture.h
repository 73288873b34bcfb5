// Whole frames of presets drawn through the output chain at a fixed seed, clock and audio, compared
// pixel by pixel with frames kept as PNG files under tests/fixtures: a drawing rewrite may move any
// channel of any pixel by one 8-bit step at most. NUVIX_RECORD_FRAMES=1 writes the kept frames from
// the current drawing instead of comparing.
#pragma once

#include "presetGlFixture.h"
#include "syntheticBeats.h"

#include "ofImage.h"
#include "ofPixels.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

namespace presetgltest {

struct FrameControls {
    int mod, par1, par2;
    bool breaker;
};

// One way through a preset: frames at the controls another preset left, a switch to it (kill,
// active, init, mod back to 1), then frames at the case's controls; the last frame is compared.
struct FrameCase {
    const char* name;
    FrameControls before;
    FrameControls after;
    int framesAfter;
};

class KeptFrameTest : public ChainPresetTest {
protected:
    // `folder` under tests/fixtures holds the kept frames; `beforeFrames` frames run ahead of a
    // case's switch.
    KeptFrameTest(int seed, int color4, const std::string& folder, int beforeFrames)
        : ChainPresetTest(seed, color4),
          folder(std::string(NUVIX_TEST_DATA) + "/../fixtures/" + folder + "/"), beforeFrames(beforeFrames) {}

    // The audio results of frame f from the synthetic beat schedule the preset benchmark also
    // draws to; the clock at 60 frames a second.
    void beatAudio(int f) {
        testbed::syntheticBeats(g, f);
        now = 10 + f / 60.0;
    }

    void frameAt(Preset& p, const FrameControls& c, int f) {
        g.presetMod = c.mod;
        g.par1 = c.par1;
        g.par2 = c.par2;
        g.breaker = c.breaker;
        beatAudio(f);
        // The control window sets the shared circle resolution to 24 in each of its frames.
        ofSetCircleResolution(24);
        frame(p);
    }

    // Runs one case on a preset made for it and returns the last frame, top row first.
    ofPixels run(Preset& p, const FrameCase& fc) {
        p.setGl(&g);
        testing::internal::CaptureStdout();
        p.init();
        int f = 0;
        for (; f < beforeFrames; ++f)
            frameAt(p, fc.before, f);
        p.kill();
        p.active();
        p.init();
        g.presetMod = 1;
        for (int k = 0; k < fc.framesAfter; ++k, ++f)
            frameAt(p, k == 0 ? FrameControls{1, fc.after.par1, fc.after.par2, fc.after.breaker} : fc.after,
                    f);
        testing::internal::GetCapturedStdout();
        EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
        return readFrame();
    }

    // The back buffer, top row first.
    static ofPixels readFrame() {
        std::vector<unsigned char> rows(size_t(W) * H * 3);
        glReadBuffer(GL_BACK);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, W, H, GL_RGB, GL_UNSIGNED_BYTE, rows.data());
        ofPixels out;
        out.allocate(W, H, 3);
        for (int y = 0; y < H; ++y)
            std::copy_n(&rows[size_t(H - 1 - y) * W * 3], W * 3, out.getPixels() + size_t(y) * W * 3);
        return out;
    }

    // Compares `got` (`frames` frames side by side) with the kept image `name` (or keeps it when
    // recording); reports the first few pixels that differ by more than one step and how many do.
    void expectKeptFrame(const std::string& name, const ofPixels& got, int frames = 1) {
        const std::string file = folder + name + ".png";
        if (std::getenv("NUVIX_RECORD_FRAMES")) {
            ASSERT_TRUE(ofSaveImage(got, file)) << file;
            return;
        }
        ofPixels kept;
        ASSERT_TRUE(ofLoadImage(kept, file)) << file;
        ASSERT_EQ(kept.getWidth(), W * frames);
        ASSERT_EQ(kept.getHeight(), H);
        int differing = 0;
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W * frames; ++x) {
                const ofColor a = kept.getColor(x, y), b = got.getColor(x, y);
                const int d[3] = {std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)};
                if (d[0] <= 1 && d[1] <= 1 && d[2] <= 1) continue;
                if (++differing <= 5)
                    ADD_FAILURE() << name << " frame " << x / W << " pixel " << x % W << "," << y << ": kept "
                                  << int(a.r) << " " << int(a.g) << " " << int(a.b) << ", drawn " << int(b.r)
                                  << " " << int(b.g) << " " << int(b.b);
            }
        EXPECT_EQ(differing, 0) << name;
    }

    // Every case on a fresh preset from the same seed: a switch re-draws what the preset places at
    // random, so a changed order of random draws shows in the frames after it.
    template <class T> void expectKeptFrames(const char* id, const FrameCase* cases, size_t count, int seed) {
        for (size_t i = 0; i < count; ++i) {
            ofSeedRandom(seed);
            auto& p = leak<T>();
            expectKeptFrame(std::string(id) + "-" + cases[i].name, run(p, cases[i]));
            p.kill();
        }
    }

private:
    std::string folder;
    int beforeFrames;
};

} // namespace presetgltest
