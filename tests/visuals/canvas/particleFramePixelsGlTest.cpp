// Whole frames of the eight particle systems, drawn through the output chain at a fixed seed, clock
// and audio, compared pixel by pixel with frames kept under tests/fixtures/particles: the first frame
// after a switch at the controls another preset left, frames later at mod 1 with both parameters up,
// every mod row's extreme with both parameters up, and the break. A drawing rewrite may move any
// channel of any pixel by one 8-bit step at most; the particles' random draws must stay in order.
// NUVIX_RECORD_FRAMES=1 writes the kept frames from the current drawing instead of comparing.
#include "../keptFrameFixture.h"

#include "burstParticlePresets.h"
#include "driftingParticlePresets.h"

#include <iterator>
#include <vector>

using namespace presetgltest;

namespace {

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

class ParticleFramePixelsGl : public KeptFrameTest {
protected:
    ParticleFramePixelsGl() : KeptFrameTest(13, 0x000000, "particles", 8) {}

    template <class T> void expectKeptFrames(const char* id) {
        KeptFrameTest::expectKeptFrames<T>(id, kCases, std::size(kCases), 13);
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

// The first init of each preset (the start-up indexing) draws nothing: no pixel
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
