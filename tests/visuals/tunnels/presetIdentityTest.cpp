// What the tunnel, pattern and spiral presets show of themselves, one row per class: the id after
// init (its texts come from the identity table, which the preset table's tests check), the resize
// line init prints, the kill line, light 0 switched on by init (through resize) with its direction
// and diffuse level, the level update gives it from the low band, the linear fog a frame draws in,
// light 0 switched off by kill, and isActive left set by kill.
#include "tunnelPresetFixture.h"

#include "modelTunnel.h"
#include "patternPresets.h"
#include "shapeTunnels.h"
#include "spiralPresets.h"
#include "sphereTunnels.h"

#include <array>
#include <functional>
#include <string>
#include <vector>

using namespace tunneltest;

namespace {

struct identityRow {
    std::function<Preset*()> create;
    const char* id;
    const char* resizeLine;
    const char* killLine;
    struct {
        std::array<float, 4> light; // light 0's direction and diffuse level after init
        float level;                // its diffuse level per unit of the low band in update, -1: not set
        float fogStart, fogEnd;     // the linear fog a frame draws in colour 4; 0, 0: no fog
    } lit;
};

template <class T> Preset* create() {
    return new T();
}

// clang-format off
const identityRow kRows[] = {
    {create<nuv3DM02>, "3DP01", "resize 3DM02", "kill 3DM02", {{40, 40, 100, 0.99f}, -1, 900, 1280}},
    {create<nuv3DM04>, "3DP02", "resize3DP02", "kill3DP02", {{-10, 60, 20, 0.69f}, 0.6f, 900, 1200}},
    {create<nuv3DM06>, "3DP03", "resize 3DM06", "kill 3DM06", {{-40, -40, 30, 0.7f}, 0.6f, 900, 960}},
    {create<nuv3DM07>, "3DP04", "resize3DP04", "kill3DP04", {{0, 0, 20, 0.49f}, 1, 300, 2400}},
    {create<nuv3DM09>, "3DP05", "resize3DP05", "kill3DP05", {{-40, -40, 20, 0.7f}, -1, 900, 6000}},
    {create<nuv3DM10>, "3DP06", "resize3DP06", "kill3DP06", {{-40, -40, 20, 0.7f}, -1, 900, 1600}},
    {create<nuv3DM05>, "3DP07", "resize3DP07", "kill3DP07", {{0, 0, 200, 0.49f}, -1, 10, 500}},
    {create<nuv3DM08>, "3DP08", "resize3DP08", "kill3DP08", {{0, 0, 20, 0.2f}, -1, 300, 3200}},
    {create<nuv3DM01>, "3DT01", "resize 3DM01", "kill 3DM01", {{-10, 60, 20, 0.69f}, 0.6f, 900, 1200}},
    {create<nuv3DM03>, "3DT02", "resize 3DM03", "kill 3DM03", {{-40, 60, 20, 0.49f}, 0.5f, 300, 600}},
    {create<nuv3DM11>, "3DT03", "resize3DT03", "kill3DT03", {{-1, 0, 10, 0.5f}, 0.8f, 300, 600}},
    {create<nuv3DM12>, "3DT04", "resize3DT04", "kill3DT04", {{-1, 0, 10, 0.5f}, 0.8f, 300, 600}},
    // The pattern squares print their init line before the resize line.
    {create<nuvPAT01>, "PAT01", "init\nresizePAT01", "killPAT01", {{0.5f, 0.5f, 0.5f, 0.2f}, 1, 0, 0}},
    {create<nuvPAT02>, "PAT02", "init\nresizePAT02", "killPAT02", {{0.5f, 0.5f, 0.5f, 0.2f}, 1, 0, 0}},
    {create<nuvPAT03>, "PAT03", "init\nresizePAT03", "killPAT03", {{0.5f, 0.5f, 0.5f, 0.2f}, 1, 0, 0}},
    {create<nuvPAT04>, "PAT04", "init\nresizePAT04", "killPAT04", {{0.5f, 0.5f, 0.5f, 0.2f}, 1, 0, 0}},
    {create<nuvPAT05>, "PAT05", "init\nresizePAT05", "killPAT05", {{0.5f, 0.5f, 0.5f, 0.2f}, 1, 0, 0}},
    {create<nuvPAT06>, "PAT06", "init\nresizePAT06", "killPAT06", {{0.5f, 0.5f, 0.5f, 0.2f}, 1, 0, 0}},
    {create<nuvPAT07>, "PAT07", "init\nresizePAT07", "killPAT07", {{0.5f, 0.5f, 0.5f, 0.2f}, 1, 0, 0}},
    {create<nuvPAT08>, "PAT08", "init\nresizePAT08", "killPAT08", {{0.5f, 0.5f, 0.5f, 0.2f}, 1, 0, 0}},
    {create<nuvPATT01>, "PATT01", "init\nresizePATT01", "killPATT01", {{0.5f, 0.5f, 0.5f, 0.2f}, 0.5f, 0, 0}},
    {create<nuvPATT02>, "PATT02", "init\nresizePATT02", "killPATT02", {{0.5f, 0.5f, 0.5f, 0.2f}, 0.5f, 0, 0}},
    {create<nuvPATT03>, "PATT03", "init\nresizePATT03", "killPATT03", {{0.5f, 0.5f, 0.5f, 0.2f}, 0.5f, 0, 0}},
    {create<nuvPATT04>, "PATT04", "init\nresizePATT04", "killPATT04", {{0.5f, 0.5f, 0.5f, 0.2f}, 0.5f, 0, 0}},
    {create<nuv3DF01>, "3DF01", "resize3DF01", "kill3DF01", {{-40, 40, 140, 0.2f}, 0.8f, 900, 2400}},
    {create<nuv3DF02>, "3DF02", "resize3DF02", "kill3DF02", {{-40, 40, 140, 0.2f}, 0.8f, 900, 2400}},
    {create<nuv3DF03>, "3DF03", "resize3DF03", "kill3DF03", {{-4, 4, 8, 0.2f}, 0.8f, 1440, 2400}},
    {create<nuv3DF04>, "3DF04", "resize3DF04", "kill3DF04", {{-4, 2, 1, 0.2f}, 1, 1440, 2400}},
    {create<nuv3DF05>, "3DF05", "resize3DF05", "kill3DF05", {{-2, 4, 2, 0.2f}, 1, 720, 2400}},
    {create<nuv3DF06>, "3DF06", "resize3DF06", "kill3DF06", {{-4, -2, 2, 0.2f}, 1, 1987.5f, 6625}},
    {create<nuv3DF07>, "3DF07", "resize3DF07", "kill3DF07", {{-4, 2, 2, 0.2f}, 1, 1200, 4000}},
    {create<nuv3DF08>, "3DF08", "resize3DF08", "kill3DF08", {{-1, 0, 2, 0.2f}, 1, 1987.5f, 6625}},
    // The first spiral prints an init line before its resize line.
    {create<nuvSPI01>, "SPI01", "init\nresizeSPI01", "killSPI01", {{0.5f, 0.5f, 0.5f, 0.2f}, 0.8f, 0, 0}},
    {create<nuvSPI02>, "SPI02", "resizeSPI02", "killSPI02", {{0.5f, 0.5f, 0.5f, 0.2f}, 0.8f, 0, 0}},
    {create<nuvSPI03>, "SPI03", "resizeSPI03", "killSPI03", {{0.5f, 0.5f, 0.5f, 0.2f}, 0.8f, 0, 0}},
    {create<nuvSPI04>, "SPI04", "resizeSPI04", "killSPI04", {{0.5f, 0.5f, 0.5f, 0.2f}, 0.8f, 0, 0}},
    {create<nuvSPI05>, "SPI05", "resizeSPI05", "killSPI05", {{0.5f, 0.5f, 0.5f, 0.2f}, 0.8f, 0, 0}},
    {create<nuvSPI06>, "SPI06", "resizeSPI06", "killSPI06", {{0.5f, 0.5f, 0.5f, 0.2f}, 0.8f, 0, 0}},
    {create<nuvSPI07>, "SPI07", "resizeSPI07", "killSPI07", {{0.5f, 0.5f, 0.5f, 0.2f}, 0.8f, 0, 0}},
    {create<nuvSPI08>, "SPI08", "resizeSPI08", "killSPI08", {{0.5f, 0.5f, 0.5f, 0.2f}, 0.8f, 0, 0}},
};
// clang-format on

// The arguments of the last recorded state change named `what`, or null when there was none.
const std::vector<float>* lastState(const ofRecordingRenderer& rec, const std::string& what) {
    const std::vector<float>* args = nullptr;
    for (const ofDrawCommand& c : rec.getCommands())
        if (c.kind == ofDrawKind::State && c.state == what) args = &c.args;
    return args;
}

void expectArgs(const std::vector<float>* got, const std::vector<float>& want, const char* what) {
    ASSERT_NE(got, nullptr) << what;
    ASSERT_EQ(got->size(), want.size()) << what;
    for (size_t k = 0; k < want.size(); ++k)
        EXPECT_FLOAT_EQ((*got)[k], want[k]) << what << " " << k;
}

} // namespace

using PresetIdentity = TunnelPresetTest;

TEST_F(PresetIdentity, EveryClassCarriesItsIdLinesAndLight) {
    g.color4 = 0x336699;          // the fog's colour
    g.allocateEchoFbo(1024, 768); // the echo triangles draw into the echo canvas
    for (const identityRow& row : kRows) {
        SCOPED_TRACE(row.id);
        Preset* p = row.create();
        p->setGl(&g);
        g.eq = {0, 0, 0};
        rec->clearCommands();
        testing::internal::CaptureStdout();
        p->init();
        EXPECT_EQ(testing::internal::GetCapturedStdout(), std::string(row.resizeLine) + "\n");
        EXPECT_EQ(p->getName(), row.id);
        EXPECT_EQ(lastLight0(*rec), 1);
        // A directional light: w 0.
        expectArgs(lastState(*rec, "light0Position"),
                   {row.lit.light[0], row.lit.light[1], row.lit.light[2], 0}, "position");
        const float d = row.lit.light[3];
        expectArgs(lastState(*rec, "light0Diffuse"), {d, d, d, 1}, "diffuse after init");

        // One frame with the low band at 0.5.
        g.eq = {0.5f, 0.25f, 0.75f};
        rec->clearCommands();
        p->update();
        if (row.lit.level < 0) {
            EXPECT_EQ(lastState(*rec, "light0Diffuse"), nullptr);
        } else {
            const float l = row.lit.level * 0.5f;
            expectArgs(lastState(*rec, "light0Diffuse"), {l, l, l, 1}, "diffuse in update");
        }
        rec->clearCommands();
        p->draw();
        if (row.lit.fogEnd == 0) {
            EXPECT_EQ(lastState(*rec, "fogParams"), nullptr);
        } else {
            const std::vector<float>* fog = lastState(*rec, "fogParams");
            ASSERT_NE(fog, nullptr);
            EXPECT_EQ((*fog)[0], float(OF_FOG_LINEAR));
            EXPECT_FLOAT_EQ((*fog)[2], row.lit.fogStart);
            EXPECT_FLOAT_EQ((*fog)[3], row.lit.fogEnd);
            EXPECT_FLOAT_EQ((*fog)[4], 0x33 / 255.0f);
            EXPECT_FLOAT_EQ((*fog)[5], 0x66 / 255.0f);
            EXPECT_FLOAT_EQ((*fog)[6], 0x99 / 255.0f);
        }

        p->active();
        rec->clearCommands();
        testing::internal::CaptureStdout();
        p->kill();
        EXPECT_EQ(testing::internal::GetCapturedStdout(), std::string(row.killLine) + "\n");
        EXPECT_EQ(lastLight0(*rec), 0);
        EXPECT_TRUE(p->isActive);
    }
}
