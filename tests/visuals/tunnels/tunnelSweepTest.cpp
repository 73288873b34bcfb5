// Every tunnel preset through 300 frames of a sweep of window sizes, mods (some outside 1..8), par
// values, breaks and audio levels: no coordinate or size that is not a number, balanced matrices,
// and no blending, depth test or lighting left on after a draw. Built with AddressSanitizer and
// UBSan as well, where an index past an element array shows up.
#include "tunnelPresetFixture.h"

#include "modelTunnel.h"
#include "patternPresets.h"
#include "shapeTunnels.h"
#include "spiralPresets.h"
#include "sphereTunnels.h"

#include <cmath>
#include <string>

using namespace tunneltest;

namespace {

// Runs each listed preset for 300 frames with inputs computed from the frame number alone, so the
// frame number in a failure message is enough to tell which inputs were set. For each frame,
// setFrame writes the window size, the shared values in g and the clock, the preset is drawn
// through the recording renderer, and checkFrame inspects what rec holds. The inputs cycle with
// different lengths, so sizes, mods, breaks and levels meet in changing combinations. setFrame has
// to come before the resize and the draw, or these would still work with the previous frame's
// values.
class TunnelSweep : public TunnelPresetTest {
protected:
    void setFrame(int f) {
        // Each size lasts 60 frames, so 300 frames pass once through all five: frame 130 gives 130
        // / 60 = 2, the 7x1 window. The height of 0 in frames 180 to 239 brings out any division
        // by the height.
        const int sizes[][2] = {{1024, 768}, {3840, 960}, {7, 1}, {1, 0}, {1025, 767}};
        window.width = sizes[(f / 60) % 5][0];
        window.height = sizes[(f / 60) % 5][1];
        g.presetMod = (f / 11) % 10; // 0 and 9 as well: a preset copies whatever it is given
        // 37 shares no factor with 201, so 201 successive frames reach each whole value from -100
        // to 100 once; frame 6 gives -100 + 222 % 201 = -79. par2 does the same downwards from 100
        // with 53, which keeps the two from moving in step.
        g.par1 = -100 + (f * 37) % 201;
        g.par2 = 100 - (f * 53) % 201;
        g.breaker = (f / 23) % 2 == 1;
        g.banger = (f * 29) % 101;
        const float loud = (f % 50) / 10.0f;
        g.eq = {loud, f % 3 == 0 ? 0.0f : loud * 0.5f, (f % 7) * 0.3f};
        // The first envelope is 1 on frames divisible by 17, falls to 1/17 on the next and climbs
        // to 16/17 before the next peak.
        g.beatEnvelope = {f % 17 == 0 ? 1.0f : (f % 17) / 17.0f, (f % 5) / 5.0f, 0};
        now = f / 30.0;
    }

    void checkFrame(const std::string& name, int f) {
        // A failed ASSERT returns from this helper only, so the caller has to ask HasFatalFailure
        // before going on.
        ASSERT_TRUE(presettest::cleanFrame(*rec)) << name << " frame " << f;
    }
};

} // namespace

TEST_F(TunnelSweep, ThreeHundredFramesOfEveryTunnel) {
    // Factories rather than presets, so that each one is constructed only when its turn comes. The
    // stated Preset& return type matters: without it a lambda would return a copy.
    const presettest::sweepEntry entries[] = {
        {"3DP01", [this]() -> Preset& { return make<nuv3DM02>(); }},
        {"3DP02", [this]() -> Preset& { return make<nuv3DM04>(); }},
        {"3DP03", [this]() -> Preset& { return make<nuv3DM06>(); }},
        {"3DP04", [this]() -> Preset& { return make<nuv3DM07>(); }},
        {"3DP05", [this]() -> Preset& { return make<nuv3DM09>(); }},
        {"3DP06", [this]() -> Preset& { return make<nuv3DM10>(); }},
        {"3DP07", [this]() -> Preset& { return make<nuv3DM05>(); }},
        {"3DP08", [this]() -> Preset& { return make<nuv3DM08>(); }},
        {"3DT01", [this]() -> Preset& { return make<nuv3DM01>(); }},
        {"3DT02", [this]() -> Preset& { return make<nuv3DM03>(); }},
        {"3DT03", [this]() -> Preset& { return make<nuv3DM11>(); }},
        {"3DT04", [this]() -> Preset& { return make<nuv3DM12>(); }},
        {"PAT01", [this]() -> Preset& { return make<nuvPAT01>(); }},
        {"PAT02", [this]() -> Preset& { return make<nuvPAT02>(); }},
        {"PAT03", [this]() -> Preset& { return make<nuvPAT03>(); }},
        {"PAT04", [this]() -> Preset& { return make<nuvPAT04>(); }},
        {"PAT05", [this]() -> Preset& { return make<nuvPAT05>(); }},
        {"PAT06", [this]() -> Preset& { return make<nuvPAT06>(); }},
        {"PAT07", [this]() -> Preset& { return make<nuvPAT07>(); }},
        {"PAT08", [this]() -> Preset& { return make<nuvPAT08>(); }},
        {"PATT01", [this]() -> Preset& { return make<nuvPATT01>(); }},
        {"PATT02", [this]() -> Preset& { return make<nuvPATT02>(); }},
        {"PATT03", [this]() -> Preset& { return make<nuvPATT03>(); }},
        {"PATT04", [this]() -> Preset& { return make<nuvPATT04>(); }},
        {"3DF01", [this]() -> Preset& { return make<nuv3DF01>(); }},
        {"3DF02", [this]() -> Preset& { return make<nuv3DF02>(); }},
        {"3DF03", [this]() -> Preset& { return make<nuv3DF03>(); }},
        {"3DF04", [this]() -> Preset& { return make<nuv3DF04>(); }},
        {"3DF05", [this]() -> Preset& { return make<nuv3DF05>(); }},
        {"3DF06", [this]() -> Preset& { return make<nuv3DF06>(); }},
        {"3DF07", [this]() -> Preset& { return make<nuv3DF07>(); }},
        {"3DF08", [this]() -> Preset& { return make<nuv3DF08>(); }},
        {"SPI01", [this]() -> Preset& { return make<nuvSPI01>(); }},
        {"SPI02", [this]() -> Preset& { return make<nuvSPI02>(); }},
        {"SPI03", [this]() -> Preset& { return make<nuvSPI03>(); }},
        {"SPI04", [this]() -> Preset& { return make<nuvSPI04>(); }},
        {"SPI05", [this]() -> Preset& { return make<nuvSPI05>(); }},
        {"SPI06", [this]() -> Preset& { return make<nuvSPI06>(); }},
        {"SPI07", [this]() -> Preset& { return make<nuvSPI07>(); }},
        {"SPI08", [this]() -> Preset& { return make<nuvSPI08>(); }},
    };
    g.allocateEchoFbo(1024, 768);
    testing::internal::CaptureStdout(); // the resize and kill lines
    for (const presettest::sweepEntry& e : entries) {
        // Puts size, clock and levels back to frame 0 before the constructor runs; otherwise it
        // would see frame 299 of the preset before, a 1025x767 window at almost 10 seconds.
        setFrame(0);
        Preset& p = e.make();
        for (int f = 0; f < 300; ++f) {
            setFrame(f);
            // Frame 150 falls inside the 7x1 stretch, and the next resize comes only at frame 180,
            // so the preset has to draw after init without one.
            if (f == 150) {
                p.kill();
                p.init(); // a second activation mid-run
            }
            // The same step of 60 as the size table in setFrame, so resize is called on the frames
            // where the size changes, and on frame 0 before the first draw.
            if (f % 60 == 0) p.resize();
            frame(p);
            checkFrame(e.name, f);
            if (HasFatalFailure()) break;
        }
        // Leaves by break, not return, so that the capture below is still ended; googletest allows
        // only one stdout capture at a time.
        if (HasFatalFailure()) break;
    }
    testing::internal::GetCapturedStdout();
}
