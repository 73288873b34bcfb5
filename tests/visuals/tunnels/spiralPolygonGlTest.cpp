// A filled spiral polygon on a real GL context, drawn inside the output chain: its outline winds
// nearly twice round the centre and its closing edge cuts back across the arms, so odd winding
// leaves the inner turn hollow between two arms and fills the band outside it; nothing vanishes.
#include "../presetGlFixture.h"

#include "spiralPresets.h"

using namespace presetgltest;

namespace {

void expectRgb(int x, int y, int r, int g, int b) {
    const auto p = pixelTopLeft(x, y);
    EXPECT_NEAR(p[0], r, 3) << x << "," << y;
    EXPECT_NEAR(p[1], g, 3) << x << "," << y;
    EXPECT_NEAR(p[2], b, 3) << x << "," << y;
}

class SpiralPolygonGl : public ChainPresetTest {
protected:
    SpiralPolygonGl() : ChainPresetTest(5, 0x0000FF) {}
};

} // namespace

// Only layer 3 shows: the break takes the opacity from the envelopes, and only the kick's is up.
// Mode 1 at time 0 gives it spacing 2 and divisor 42 (a step of 360/42 degrees); par1 -100 gives 80
// vertices, 677 degrees of spiral reaching 158 pixels out, unturned at time 0. Below the centre the
// arms cross at 21 and 105 pixels, left of it at 42 and 126. Lit by the ambient grey 60 alone (the
// low band is silent), colour 1 red shows as 60.
TEST_F(SpiralPolygonGl, OddWindingHollowsTheInnerTurnAndFillsTheBand) {
    auto& p = leak<nuvSPI01>();
    p.setGl(&g);
    testing::internal::CaptureStdout();
    p.init();
    testing::internal::GetCapturedStdout();
    now = 0;
    g.par1 = -100;
    g.par2 = 0;
    g.breaker = true;
    g.beatEnvelope = {1, 0, 0};
    g.eq = {0, 0, 0};
    frame(p);
    expectRgb(100, 125, 60, 0, 0); // 50 below the centre: one arm further out
    expectRgb(40, 75, 60, 0, 0);   // 60 left of it
    expectRgb(100, 85, 0, 0, 255); // 10 below: two arms further out, a hole
    expectRgb(80, 75, 0, 0, 255);  // 20 left: the same
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    EXPECT_FALSE(glIsEnabled(GL_DEPTH_TEST));
    p.kill();
}
