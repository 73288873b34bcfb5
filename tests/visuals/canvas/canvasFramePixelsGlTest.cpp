// Whole frames of the random square and circle fields, the blob system and the wave system, drawn
// through the output chain at a fixed seed, clock and audio, compared pixel by pixel with frames
// kept under tests/fixtures/canvas: the first frames after a switch at the controls another preset
// left, and frames with every group shown and both parameters up (or down, with the break on). A
// drawing rewrite may move any channel of any pixel by one 8-bit step at most.
// NUVIX_RECORD_FRAMES=1 writes the kept frames from the current drawing instead of comparing.
#include "../presetGlFixture.h"

#include "nuv03.h"
#include "nuv04.h"
#include "nuvBLOB01.h"
#include "nuvWAV04.h"

#include "ofImage.h"
#include "ofPixels.h"

#include <cstdlib>
#include <string>
#include <vector>

using namespace presetgltest;

namespace {

const std::string kFrames = std::string(NUVIX_TEST_DATA) + "/../fixtures/canvas/";

struct Controls {
    int mod, par1, par2;
    bool breaker;
};

// One way through a preset: frames at the controls another preset left, a switch to it (kill,
// active, init, mod back to 1), then frames at the case's controls; the last frame is compared.
struct FrameCase {
    const char* name;
    Controls before;
    Controls after;
    int framesAfter;
};

const FrameCase kCases[] = {
    // The first frame after a switch from a preset that left par1 and par2 down.
    {"switch", {1, -40, -60, false}, {1, -40, -60, false}, 1},
    // Three frames after a switch, the controls then turned up all the way.
    {"loaded", {3, 20, 30, false}, {8, 100, 100, false}, 3},
    // Half the groups, par1 up and par2 down, the break on.
    {"break", {1, 0, 0, false}, {5, 60, -70, true}, 4},
    // Every group shown with both parameters a little up, then a little down: the shapes stay
    // apart enough for most of them to show.
    {"up", {2, 0, 0, false}, {8, 10, 5, false}, 2},
    {"down", {2, 0, 0, false}, {6, -10, -8, false}, 3},
};

class CanvasFramePixelsGl : public ChainPresetTest {
protected:
    CanvasFramePixelsGl() : ChainPresetTest(11, 0x000000) {}

    // The audio results of frame f: kick, snare and hi-hat envelopes falling over 30, 60 and 15
    // frames, band levels following them; the clock at 60 frames a second.
    void audio(int f) {
        const int period[3] = {30, 60, 15};
        const int offset[3] = {0, 15, 7};
        for (int b = 0; b < 3; ++b) {
            const int phase = ((f - offset[b]) % period[b] + period[b]) % period[b];
            g.beatEnvelope[b] = 1.0f - float(phase) / float(period[b]);
            g.beatInterval[b] = period[b] * 1000 / 60;
            g.eq[b] = 0.15f + 0.9f * g.beatEnvelope[b];
        }
        g.banger = f % 30 == 0 ? 100 : int(g.banger * 0.8f);
        g.magnitude = g.eq[0] * 2;
        now = 10 + f / 60.0;
    }

    void frameAt(Preset& p, const Controls& c, int f) {
        g.presetMod = c.mod;
        g.par1 = c.par1;
        g.par2 = c.par2;
        g.breaker = c.breaker;
        audio(f);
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
        for (; f < 6; ++f)
            frameAt(p, fc.before, f);
        p.kill();
        p.active();
        p.init();
        g.presetMod = 1;
        for (int k = 0; k < fc.framesAfter; ++k, ++f)
            frameAt(p, k == 0 ? Controls{1, fc.after.par1, fc.after.par2, fc.after.breaker} : fc.after, f);
        testing::internal::GetCapturedStdout();
        EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
        return readFrame();
    }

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

    // Compares the frame with the kept one (or keeps it when recording); reports the first few
    // pixels that differ by more than one step and how many do.
    void expectKeptFrame(const std::string& name, const ofPixels& got) {
        const std::string file = kFrames + name + ".png";
        if (std::getenv("NUVIX_RECORD_FRAMES")) {
            ASSERT_TRUE(ofSaveImage(got, file)) << file;
            return;
        }
        ofPixels kept;
        ASSERT_TRUE(ofLoadImage(kept, file)) << file;
        ASSERT_EQ(kept.getWidth(), W);
        ASSERT_EQ(kept.getHeight(), H);
        int differing = 0;
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x) {
                const ofColor a = kept.getColor(x, y), b = got.getColor(x, y);
                const int d[3] = {std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)};
                if (d[0] <= 1 && d[1] <= 1 && d[2] <= 1) continue;
                if (++differing <= 5)
                    ADD_FAILURE() << name << " pixel " << x << "," << y << ": kept " << int(a.r) << " "
                                  << int(a.g) << " " << int(a.b) << ", drawn " << int(b.r) << " " << int(b.g)
                                  << " " << int(b.b);
            }
        EXPECT_EQ(differing, 0) << name;
    }

    template <class T> void expectKeptFrames(const char* id) {
        for (const FrameCase& fc : kCases) {
            ofSeedRandom(11);
            auto& p = leak<T>();
            expectKeptFrame(std::string(id) + "-" + fc.name, run(p, fc));
            p.kill();
        }
    }
};

} // namespace

TEST_F(CanvasFramePixelsGl, RandomSquareToCrossKeepsItsFrames) {
    g.color1 = 0xFF8040;
    expectKeptFrames<nuv03>("03");
}

TEST_F(CanvasFramePixelsGl, RandomCircleToCrossKeepsItsFrames) {
    g.color4 = 0x203040;
    expectKeptFrames<nuv04>("04");
}

TEST_F(CanvasFramePixelsGl, BlobSystemKeepsItsFrames) {
    g.color4 = 0x406080;
    expectKeptFrames<nuvBLOB01>("BLOB01");
}

TEST_F(CanvasFramePixelsGl, WaveSystemKeepsItsFrames) {
    g.color4 = 0x304050;
    expectKeptFrames<nuvWAV04>("WAV04");
}
