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

#include <cmath>
#include <string>

using namespace canvastest;

namespace {

class PresetSweep : public CanvasPresetTest {
protected:
    void checkFrame(const std::string& name, int f) {
        ASSERT_TRUE(presettest::cleanFrame(*rec)) << name << " frame " << f;
        for (const ofDrawCommand& c : rec->getCommands()) {
            ASSERT_GT(c.lineWidth, 0) << name << " frame " << f;
            ASSERT_NE(c.kind, ofDrawKind::State) << name << " switched " << c.state;
        }
    }
};

} // namespace

TEST_F(PresetSweep, ThreeHundredFramesOfEveryPreset) {
    const presettest::sweepEntry entries[] = {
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
    for (const presettest::sweepEntry& e : entries) {
        ofDisableBlendMode();
        setSweepFrame(0);
        Preset& p = e.make();
        for (int f = 0; f < 300; ++f) {
            setSweepFrame(f);
            if (f == 150) p.init(); // a second activation mid-run
            frame(p);
            checkFrame(e.name, f);
            if (HasFatalFailure()) return;
        }
    }
}
