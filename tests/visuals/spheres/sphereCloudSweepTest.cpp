// The triangle sphere, circle sphere and lattice presets through 300 frames each of a sweep of
// window sizes, mods, par values, breaks and audio levels (silent, loud, huge intervals): every
// coordinate a number, no alpha below 0, the matrix and view stacks back where they started after
// every draw, no depth test, lighting, blending or light switched on or off by a frame. Built with
// AddressSanitizer and UBSan as well, where an index past a store shows up.
#include "ribbonCloudFixture.h"

#include "circleSpherePresets.h"
#include "latticePresets.h"
#include "triangleSpherePresets.h"

#include <cmath>
#include <string>

using namespace spherestest;

namespace {

class SphereCloudSweep : public RibbonCloudTest {
public:
    using RibbonCloudTest::make;

protected:
    // The sweep of every preset family, with the banger count running through its range too.
    void setFrame(int f) {
        setSweepFrame(f);
        g.banger = f % 13 == 0 ? 2000000000 : f % 9;
    }

    void checkFrame(const std::string& name, int f) {
        ASSERT_TRUE(presettest::cleanFrame(*rec)) << name << " frame " << f;
        for (const ofDrawCommand& c : rec->getCommands()) {
            ASSERT_GE(c.color.a, 0) << name << " frame " << f;
            ASSERT_FALSE(c.kind == ofDrawKind::State && c.state.rfind("light", 0) == 0 &&
                         c.state != "lighting")
                << name << " frame " << f << " switched " << c.state;
        }
        ASSERT_EQ(rec->getMatrixMode(), OF_MATRIX_MODELVIEW) << name << " frame " << f;
    }
};

} // namespace

TEST_F(SphereCloudSweep, ThreeHundredFramesOfEveryPreset) {
    const presettest::sweepEntry entries[] = {
        {"MAS01", [this]() -> Preset& { return make<nuvMAS01>(); }},
        {"MAS02", [this]() -> Preset& { return make<nuvMAS02>(); }},
        {"MAS04", [this]() -> Preset& { return make<nuvMAS03>(); }},
        {"MAS03", [this]() -> Preset& { return make<nuvMAS04>(); }},
        {"CIRC01", [this]() -> Preset& { return make<nuvCIRC01>(); }},
        {"CIRC02", [this]() -> Preset& { return make<nuvCIRC02>(); }},
        {"BOX01", [this]() -> Preset& { return make<nuvBOX01>(); }},
        {"BOX02", [this]() -> Preset& { return make<nuvBOX02>(); }},
    };
    for (const presettest::sweepEntry& e : entries) {
        ofDisableBlendMode();
        setFrame(0);
        Preset& p = e.make();
        for (int f = 0; f < 300; ++f) {
            setFrame(f);
            if (f == 150) p.init(); // a second activation mid-run
            if (f % 60 == 0) p.resize();
            rec->clearCommands();
            p.update();
            p.draw();
            checkFrame(e.name, f);
            if (HasFatalFailure()) return;
        }
        p.kill();
    }
}
