// Every blob, wave, solar, kaleidoscope and line preset runs init and 300 frames over a sweep of
// preset mods, parameters, break toggles and audio levels: no recorded coordinate may be NaN or
// infinite, the matrix, view and frame-buffer stacks come back level, and no depth test, fog or
// blending is left switched on. Runs in the AddressSanitizer/UBSan build too, which turns any
// out-of-range index or undefined conversion into a failure.
#include "waveFixture.h"

#include "ofFbo.h"
#include "nuvBLOB01.h"
#include "nuvBLOB02.h"
#include "nuvP01.h"
#include "nuvP02.h"
#include "nuvP03.h"
#include "nuvSL01.h"
#include "nuvSL02.h"
#include "nuvSOL01.h"
#include "nuvSOL02.h"
#include "nuvWAV01.h"
#include "nuvWAV02.h"
#include "nuvWAV03.h"
#include "nuvWAV04.h"
#include "nuvWAV05.h"
#include "nuvWAV06.h"

#include <string>
#include <type_traits>

using namespace canvastest;
using wavetest::WaveFixture;

namespace {

class WaveSweep : public WaveFixture {
protected:
    // Inputs of frame f: a deterministic walk through the edges and the middle of every range.
    void setInputs(int f) {
        static const int pars[] = {-100, -99, -37, -30, -1, 0, 1, 49, 50, 99, 100};
        static const float levels[] = {0, 0.05f, 0.3f, 1, 2.5f, 8};
        static const int intervals[] = {0, 1, 120, 255, 256, 900, 3000};
        g.presetMod = 1 + (f / 17) % 8;
        g.par1 = pars[f % 11];
        g.par2 = pars[(f / 3 + 5) % 11];
        g.breaker = (f / 23) % 3 == 1;
        g.magnitude = levels[(f / 2) % 6];
        for (int k = 0; k < 3; ++k) {
            g.eq[k] = levels[(f + 2 * k) % 6];
            g.beatInterval[k] = intervals[(f / 5 + k) % 7];
            g.beatEnvelope[k] = (f + k) % 9 == 0 ? 1.0f : float((f * 7 + k) % 10) / 10.0f;
        }
        g.banger = f % 13 == 0 ? 100 : (f * 11) % 100;
    }

    void sweep(Preset& p, const std::string& who) {
        size_t drawn = 0;
        for (int f = 0; f < 300; ++f) {
            setInputs(f);
            // A resize now and then, as the output window may be resized while the preset is current.
            if (f == 150) {
                setSize(801, 599);
                g.allocateEchoFbo(801, 599);
                p.resize();
            }
            const size_t depth = rec->getMatrixStackDepth(), views = rec->getViewStackDepth();
            const std::vector<ofDrawCommand>& cmds = frame(p);
            ASSERT_TRUE(presettest::cleanFrame(*rec, depth, views)) << who << " frame " << f;
            drawn += cmds.size();
            ASSERT_EQ(ofFboGetBindingDepth(), 0) << who << " frame " << f;
            // Fog switched on inside a draw is switched off again before the draw ends.
            bool fogOn = false;
            for (const ofDrawCommand& c : cmds)
                if (c.kind == ofDrawKind::State && c.state == "fog") fogOn = c.on;
            ASSERT_FALSE(fogOn) << who << " frame " << f;
        }
        EXPECT_GT(drawn, 300u) << who;
    }
};

// Calls fn with a null pointer of every preset class of the family, in table order.
template <class F> void forEachPreset(F&& fn) {
    fn((nuvP01*)nullptr), fn((nuvP02*)nullptr), fn((nuvP03*)nullptr), fn((nuvSL01*)nullptr);
    fn((nuvSL02*)nullptr), fn((nuvBLOB01*)nullptr), fn((nuvBLOB02*)nullptr), fn((nuvWAV01*)nullptr);
    fn((nuvWAV02*)nullptr), fn((nuvWAV03*)nullptr), fn((nuvWAV04*)nullptr), fn((nuvWAV05*)nullptr);
    fn((nuvWAV06*)nullptr), fn((nuvSOL01*)nullptr), fn((nuvSOL02*)nullptr);
}

} // namespace

TEST_F(WaveSweep, EveryPresetRunsThreeHundredFramesCleanly) {
    forEachPreset([&](auto* tag) {
        using T = std::remove_pointer_t<decltype(tag)>;
        ofSeedRandom(99);
        setSize(1024, 768);
        g.allocateEchoFbo(1024, 768);
        T& p = make<T>();
        p.active();
        p.init();
        sweep(p, p.name);
    });
}

// Before the output application has set it, the preset mod is 0 and nothing has been scattered yet;
// the echo canvas may be unallocated as well. Nothing may divide by zero or index out of range.
TEST_F(WaveSweep, PresetsDrawSafelyBeforeTheModIsSetAndWithoutACanvas) {
    g.presetMod = 0;
    forEachPreset([&](auto* tag) {
        using T = std::remove_pointer_t<decltype(tag)>;
        T& p = make<T>();
        for (int f = 0; f < 5; ++f) {
            frame(p);
            ASSERT_TRUE(presettest::cleanFrame(*rec)) << p.name << " frame " << f;
        }
    });
}
