// Every shape and particle preset through 300 frames of a sweep of window sizes, mods, par values,
// breaks and audio levels (silent, loud, huge intervals): no coordinate or size that is not a number,
// balanced matrices, and no blending, depth test, lighting or fog left on after a draw. Built with
// AddressSanitizer and UBSan as well, where an index past a store or field shows up.
#include "canvasPresetFixture.h"

#include "nuv01.h"
#include "nuv02.h"
#include "nuv03.h"
#include "nuv04.h"
#include "nuvBS01.h"
#include "nuvBS02.h"
#include "nuvBS03.h"
#include "nuvBS04.h"
#include "driftingParticlePresets.h"
#include "burstParticlePresets.h"
#include "nuvSHAP01.h"

#include <functional>
#include <string>

using namespace canvastest;

namespace {

class PresetSweep : public CanvasPresetTest {
protected:
    // Global for frame f of the sweep: every control and audio result runs through its range.
    void setFrame(int f) {
        const int sizes[][2] = {{1024, 768}, {3840, 960}, {7, 1}, {1, 0}, {1025, 767}};
        setSize(sizes[(f / 60) % 5][0], sizes[(f / 60) % 5][1]);
        g.presetMod = 1 + (f / 11) % 8;
        g.par1 = -100 + (f * 37) % 201;
        g.par2 = 100 - (f * 53) % 201;
        g.breaker = (f / 23) % 2 == 1;
        const float loud = (f % 50) / 10.0f; // 0 to 4.9
        g.eq = {loud, f % 3 == 0 ? 0.0f : loud * 0.5f, (f % 7) * 0.3f};
        g.beatEnvelope = {f % 17 == 0 ? 1.0f : (f % 17) / 17.0f, (f % 5) / 5.0f, 0};
        const int huge = f % 40 == 0 ? 2000000000 : 0;
        g.beatInterval = {huge + (f * 13) % 900, (f * 7) % 300, f % 11 == 0 ? 0 : 255};
        g.magnitude = loud;
        now = 10 + f / 60.0;
    }

    void checkFrame(const std::string& name, int f) {
        for (const ofDrawCommand& c : rec->getCommands()) {
            for (const ofVec3f& v : c.vertices)
                ASSERT_TRUE(std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z))
                    << name << " frame " << f << " kind " << int(c.kind);
            for (float a : c.args)
                ASSERT_TRUE(std::isfinite(a)) << name << " frame " << f;
            ASSERT_GT(c.lineWidth, 0) << name << " frame " << f;
            ASSERT_NE(c.kind, ofDrawKind::State) << name << " switched " << c.state;
        }
        ASSERT_EQ(rec->getMatrixStackDepth(), 0u) << name << " frame " << f;
        ASSERT_EQ(ofGetStyle().blendingMode, OF_BLENDMODE_DISABLED) << name << " frame " << f;
        ASSERT_FALSE(rec->getDepthTest()) << name << " frame " << f;
        ASSERT_FALSE(rec->getLighting()) << name << " frame " << f;
    }
};

} // namespace

TEST_F(PresetSweep, ThreeHundredFramesOfEveryPreset) {
    struct Entry {
        const char* name;
        std::function<Preset&()> make;
    };
    const Entry entries[] = {
        {"01", [this]() -> Preset& { return make<nuv01>(); }},
        {"02", [this]() -> Preset& { return make<nuv02>(); }},
        {"03", [this]() -> Preset& { return make<nuv03>(); }},
        {"04", [this]() -> Preset& { return make<nuv04>(); }},
        {"SHAP01", [this]() -> Preset& { return make<nuvSHAP01>(); }},
        {"BS01", [this]() -> Preset& { return make<nuvBS01>(); }},
        {"BS02", [this]() -> Preset& { return make<nuvBS02>(); }},
        {"BS03", [this]() -> Preset& { return make<nuvBS03>(); }},
        {"BS04", [this]() -> Preset& { return make<nuvBS04>(); }},
        {"PART01", [this]() -> Preset& { return make<nuvPART01>(); }},
        {"PART02", [this]() -> Preset& { return make<nuvPART02>(); }},
        {"PART03", [this]() -> Preset& { return make<nuvPART03>(); }},
        {"PART04", [this]() -> Preset& { return make<nuvPART04>(); }},
        {"PART05", [this]() -> Preset& { return make<nuvPART05>(); }},
        {"PART06", [this]() -> Preset& { return make<nuvPART06>(); }},
        {"PART07", [this]() -> Preset& { return make<nuvPART07>(); }},
        {"PART08", [this]() -> Preset& { return make<nuvPART08>(); }},
    };
    for (const Entry& e : entries) {
        ofDisableBlendMode();
        setFrame(0);
        Preset& p = e.make();
        for (int f = 0; f < 300; ++f) {
            setFrame(f);
            if (f == 150) p.init(); // a second activation mid-run
            frame(p);
            checkFrame(e.name, f);
            if (HasFatalFailure()) return;
        }
    }
}
