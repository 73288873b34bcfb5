// Every ribbon, noise-mesh, point-cloud and sphere-vertex preset of this family runs init and 300
// frames over a sweep of preset mods, parameters, break toggles, audio levels (negative ones too)
// and window sizes (0 wide among them), with a resize halfway: no recorded coordinate or argument may
// be NaN or infinite, every size handed on stays positive, the matrix and view stacks come back level,
// and blending and lighting are off after each draw. Runs in the AddressSanitizer/UBSan build too.
#include "ribbonCloudFixture.h"

#include "noiseGridPresets.h"
#include "noiseRibbonPresets.h"
#include "nuvFUZZ01.h"
#include "nuvFUZZ02.h"
#include "sphereVertexPresets.h"

#include <cmath>
#include <string>

using namespace spherestest;

namespace {

class RibbonCloudSweep : public RibbonCloudTest {
protected:
    void setInputs(int f) {
        static const int pars[] = {-100, -99, -80, -64, -40, -20, -10, -6, 0, 1, 50, 99, 100};
        static const float levels[] = {0, 0.05f, 0.3f, 1, 2.5f, 8, -0.6f};
        static const int sizes[][2] = {{1024, 768}, {0, 0}, {3, 1}, {1920, 1080}};
        g.presetMod = 1 + (f / 13) % 8;
        g.par1 = pars[f % 13];
        g.par2 = pars[(f / 3 + 5) % 13];
        g.breaker = (f / 23) % 3 == 1;
        g.magnitude = levels[(f / 2) % 7];
        for (int k = 0; k < 3; ++k) {
            g.eq[k] = levels[(f + 2 * k) % 7];
            g.beatEnvelope[k] = (f + k) % 9 == 0 ? 0.0f : float((f * 7 + k) % 10) / 10.0f;
            g.beatInterval[k] = (f * 37 + k) % 900;
        }
        const int s = (f / 40) % 4;
        setSize(sizes[s][0], sizes[s][1]);
        now = 10 + f / 60.0;
    }

    void checkFrame(const std::string& who, int f) {
        ASSERT_TRUE(presettest::cleanFrame(*rec, 0, 0, /*depthTestOff=*/false)) << who << " frame " << f;
        for (const ofDrawCommand& c : rec->getCommands()) {
            ASSERT_GT(c.pointSize, 0) << who << " frame " << f;
            ASSERT_GT(c.lineWidth, 0) << who << " frame " << f;
            if (c.kind == ofDrawKind::State) {
                ASSERT_TRUE(c.state == "fog" || c.state == "fogParams" || c.state == "pointSmooth" ||
                            (c.state == "lighting" && !c.on))
                    << who << " switched " << c.state;
            }
            ASSERT_FALSE(c.lighting) << who << " frame " << f;
        }
    }
};

} // namespace

TEST_F(RibbonCloudSweep, ThreeHundredFramesOfEveryPreset) {
    const presettest::sweepEntry entries[] = {
        {"FUZZ01", [this]() -> Preset& { return make<nuvFUZZ01>(); }},
        {"FUZZ02", [this]() -> Preset& { return make<nuvFUZZ02>(); }},
        {"RIB01", [this]() -> Preset& { return make<nuvRIB01>(); }},
        {"RIB02", [this]() -> Preset& { return make<nuvRIB02>(); }},
        {"RIB03", [this]() -> Preset& { return make<nuvRIB03>(); }},
        {"RIB04", [this]() -> Preset& { return make<nuvRIB04>(); }},
        {"RIBPT01", [this]() -> Preset& { return make<nuvRIBPT01>(); }},
        {"RIBPT02", [this]() -> Preset& { return make<nuvRIBPT02>(); }},
        {"SPHE01", [this]() -> Preset& { return make<nuvSPHE01>(); }},
        {"SPHE02", [this]() -> Preset& { return make<nuvSPHE02>(); }},
    };
    for (const presettest::sweepEntry& e : entries) {
        setInputs(0);
        Preset& p = e.make();
        for (int f = 0; f < 300; ++f) {
            setInputs(f);
            if (f == 150) {
                setSize(640, 480);
                p.resize();
            }
            if (f == 200) { // a switch away and back
                p.kill();
                p.active();
                p.init();
                g.presetMod = 1;
            }
            frame(p);
            checkFrame(e.name, f);
            // The output chain restores the enable state after every preset draw.
            rec->setDepthTest(false);
            if (HasFatalFailure()) return;
        }
    }
}
