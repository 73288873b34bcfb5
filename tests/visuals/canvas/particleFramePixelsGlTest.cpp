// Whole frames of the eight particle systems, drawn through the output chain at a fixed seed, clock
// and audio, compared pixel by pixel with frames kept under tests/fixtures/particles: the first frame
// after a switch at the controls another preset left, frames later at mod 1 with both parameters up,
// every mod row's extreme with both parameters up, and the break. A drawing rewrite may move any
// channel of any pixel by one 8-bit step at most; the particles' random draws must stay in order.
// NUVIX_RECORD_FRAMES=1 writes the kept frames from the current drawing instead of comparing.
#include "../presetGlFixture.h"

#include "burstParticlePresets.h"
#include "driftingParticlePresets.h"

#include "ofImage.h"
#include "ofPixels.h"

#include <cstdlib>
#include <string>
#include <vector>

using namespace presetgltest;

namespace {

const std::string kFrames = std::string(NUVIX_TEST_DATA) + "/../fixtures/particles/";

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
    // The switch frame, coming from a preset that left par1 and par2 half up.
    {"switch", {3, 30, -40, false}, {1, 50, 50, false}, 1},
    // Mod 1 with both parameters up all the way, a dozen frames after the switch.
    {"mod1full", {1, 0, 0, false}, {1, 100, 100, false}, 12},
    // Mod 8 with both parameters up all the way.
    {"loaded", {3, 20, 30, false}, {8, 100, 100, false}, 6},
    // The break on, par2 down.
    {"break", {1, 0, 0, false}, {5, 60, -70, true}, 5},
};

class ParticleFramePixelsGl : public ChainPresetTest {
protected:
    ParticleFramePixelsGl() : ChainPresetTest(13, 0x000000) {}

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

    ofPixels run(Preset& p, const FrameCase& fc) {
        p.setGl(&g);
        testing::internal::CaptureStdout();
        p.init();
        int f = 0;
        for (; f < 8; ++f)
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

    // Every case on a fresh preset from the same seed: the switch re-draws every particle, so a
    // changed order of random draws shows in the frames after it.
    template <class T> void expectKeptFrames(const char* id) {
        for (const FrameCase& fc : kCases) {
            ofSeedRandom(13);
            auto& p = leak<T>();
            expectKeptFrame(std::string(id) + "-" + fc.name, run(p, fc));
            p.kill();
        }
    }
};

} // namespace

TEST_F(ParticleFramePixelsGl, DriftingCirclesKeepTheirFrames) {
    expectKeptFrames<nuvPART01>("01");
}

TEST_F(ParticleFramePixelsGl, WrappingDiscsKeepTheirFrames) {
    expectKeptFrames<nuvPART02>("02");
}

TEST_F(ParticleFramePixelsGl, TurningPolygonsKeepTheirFrames) {
    g.color4 = 0x203040;
    expectKeptFrames<nuvPART03>("03");
}

TEST_F(ParticleFramePixelsGl, OwnCornerPolygonsKeepTheirFrames) {
    g.color4 = 0x102030;
    expectKeptFrames<nuvPART04>("04");
}

TEST_F(ParticleFramePixelsGl, TranslucentDiscsKeepTheirFrames) {
    g.color4 = 0x304050;
    expectKeptFrames<nuvPART05>("05");
}

TEST_F(ParticleFramePixelsGl, TranslucentTrianglesKeepTheirFrames) {
    g.color4 = 0x302010;
    expectKeptFrames<nuvPART06>("06");
}

TEST_F(ParticleFramePixelsGl, BurstDiscsKeepTheirFrames) {
    g.color4 = 0x101010;
    expectKeptFrames<nuvPART07>("07");
}

TEST_F(ParticleFramePixelsGl, BurstLinesKeepTheirFrames) {
    g.color4 = 0x000020;
    expectKeptFrames<nuvPART08>("08");
}

// The first init of each preset draws its shapes once at zero size for the driver's sake: no pixel
// may change, and the style and GL's colour and blending must be as the caller left them.
TEST_F(ParticleFramePixelsGl, FirstInitDrawsNothingAndKeepsTheStyle) {
    ofViewport(0, 0, W, H);
    ofSetupScreenPerspective(W, H);
    ofClear(40, 80, 120, 255);
    ofNoFill();
    ofEnableBlendMode(OF_BLENDMODE_ADD);
    ofSetCircleResolution(17);
    ofSetColor(10, 20, 30, 300);
    std::vector<Preset*> presets = {&leak<nuvPART01>(), &leak<nuvPART02>(), &leak<nuvPART04>(),
                                    &leak<nuvPART05>(), &leak<nuvPART07>()};
    testing::internal::CaptureStdout();
    for (Preset* p : presets) {
        p->setGl(&g);
        p->init();
    }
    testing::internal::GetCapturedStdout();
    glFinish();
    const ofStyle s = ofGetStyle();
    EXPECT_FALSE(s.bFill);
    EXPECT_EQ(s.blendingMode, OF_BLENDMODE_ADD);
    EXPECT_EQ(s.circleResolution, 17);
    EXPECT_FLOAT_EQ(s.colorRaw.w, 300);
    GLfloat current[4] = {0, 0, 0, 0};
    glGetFloatv(GL_CURRENT_COLOR, current);
    EXPECT_NEAR(current[0], 10 / 255.0f, 1e-6);
    EXPECT_NEAR(current[2], 30 / 255.0f, 1e-6);
    EXPECT_EQ(glIsEnabled(GL_BLEND), GLboolean(GL_TRUE));
    GLint dst = 0;
    glGetIntegerv(GL_BLEND_DST_RGB, &dst);
    EXPECT_EQ(dst, GL_ONE); // additive, as set
    const ofPixels frame = readFrame();
    int changed = 0;
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            const ofColor c = frame.getColor(x, y);
            if (c.r != 40 || c.g != 80 || c.b != 120) ++changed;
        }
    EXPECT_EQ(changed, 0);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}
