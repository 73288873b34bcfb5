// The identity the preset table relies on of the tunnel, pattern and spiral presets, one row per
// class: id, title, captions and preview image after init, the resize line init prints, the kill
// line, light 0 switched on by init (through resize) and off by kill, and isActive left set by kill.
#include "tunnelPresetFixture.h"

#include "modelTunnel.h"
#include "patternPresets.h"
#include "shapeTunnels.h"
#include "spiralPresets.h"
#include "sphereTunnels.h"

#include <functional>

using namespace tunneltest;

namespace {

struct identityRow {
    std::function<Preset*()> create;
    const char* id;
    const char* title;
    const char* par1Label;
    const char* par2Label;
    const char* resizeLine;
    const char* killLine;
};

template <class T> Preset* create() {
    return new T();
}

const identityRow kRows[] = {
    {create<nuv3DM02>, "3DP01", "Triangles tunnel", "speed", "explode", "resize 3DM02", "kill 3DM02"},
    {create<nuv3DM04>, "3DP02", "Triangles tunnel", "speed", "explode", "resize3DP02", "kill3DP02"},
    {create<nuv3DM06>, "3DP03", "Triangles tunnel", "speed", "explode", "resize 3DM06", "kill 3DM06"},
    {create<nuv3DM07>, "3DP04", "Triangles tunnel", "speed", "explode", "resize3DP04", "kill3DP04"},
    {create<nuv3DM09>, "3DP05", "Triangles tunnel", "speed", "explode", "resize3DP05", "kill3DP05"},
    {create<nuv3DM10>, "3DP06", "Triangles tunnel", "speed", "explode", "resize3DP06", "kill3DP06"},
    {create<nuv3DM05>, "3DP07", "Triangles tunnel", "speed", "scale", "resize3DP07", "kill3DP07"},
    {create<nuv3DM08>, "3DP08", "Triangles tunnel", "speed", "explode", "resize3DP08", "kill3DP08"},
    {create<nuv3DM01>, "3DT01", "Triangles tunnel", "speed", "explode", "resize 3DM01", "kill 3DM01"},
    {create<nuv3DM03>, "3DT02", "Triangles tunnel", "speed", "explode", "resize 3DM03", "kill 3DM03"},
    {create<nuv3DM11>, "3DT03", "Triangles tunnel", "speed", "explode", "resize3DT03", "kill3DT03"},
    {create<nuv3DM12>, "3DT04", "Triangles tunnel", "speed", "explode", "resize3DT04", "kill3DT04"},
    // The pattern squares print their init line before the resize line.
    {create<nuvPAT01>, "PAT01", "Pattern square", "speed", "amount", "init\nresizePAT01", "killPAT01"},
    {create<nuvPAT02>, "PAT02", "Pattern square", "speed", "amount", "init\nresizePAT02", "killPAT02"},
    {create<nuvPAT03>, "PAT03", "Pattern square", "speed", "amount", "init\nresizePAT03", "killPAT03"},
    {create<nuvPAT04>, "PAT04", "Pattern square", "speed", "amount", "init\nresizePAT04", "killPAT04"},
    {create<nuvPAT05>, "PAT05", "Pattern square", "speed", "amount", "init\nresizePAT05", "killPAT05"},
    {create<nuvPAT06>, "PAT06", "Pattern square", "speed", "amount", "init\nresizePAT06", "killPAT06"},
    {create<nuvPAT07>, "PAT07", "Pattern square", "speed", "amount", "init\nresizePAT07", "killPAT07"},
    {create<nuvPAT08>, "PAT08", "Pattern square", "speed", "amount", "init\nresizePAT08", "killPAT08"},
    {create<nuvPATT01>, "PATT01", "Pattern square", "speed", "amount", "init\nresizePATT01", "killPATT01"},
    {create<nuvPATT02>, "PATT02", "Pattern square", "speed", "amount", "init\nresizePATT02", "killPATT02"},
    {create<nuvPATT03>, "PATT03", "Pattern square", "speed", "amount", "init\nresizePATT03", "killPATT03"},
    {create<nuvPATT04>, "PATT04", "Pattern square", "speed", "amount", "init\nresizePATT04", "killPATT04"},
    {create<nuv3DF01>, "3DF01", "Triangles tunnel", "speed", "explode", "resize3DF01", "kill3DF01"},
    {create<nuv3DF02>, "3DF02", "Triangles tunnel", "speed", "explode", "resize3DF02", "kill3DF02"},
    {create<nuv3DF03>, "3DF03", "Triangles tunnel", "speed", "explode", "resize3DF03", "kill3DF03"},
    {create<nuv3DF04>, "3DF04", "Triangles tunnel", "speed", "explode", "resize3DF04", "kill3DF04"},
    {create<nuv3DF05>, "3DF05", "Triangles tunnel", "speed", "explode", "resize3DF05", "kill3DF05"},
    {create<nuv3DF06>, "3DF06", "Triangles tunnel", "numbers", "explode", "resize3DF06", "kill3DF06"},
    {create<nuv3DF07>, "3DF07", "Triangles tunnel", "numbers", "explode", "resize3DF07", "kill3DF07"},
    {create<nuv3DF08>, "3DF08", "Triangles tunnel", "numbers", "explode", "resize3DF08", "kill3DF08"},
    // The first spiral prints an init line before its resize line.
    {create<nuvSPI01>, "SPI01", "Pattern square", "size", "z slide", "init\nresizeSPI01", "killSPI01"},
    {create<nuvSPI02>, "SPI02", "Spirale sin", "speed", "size", "resizeSPI02", "killSPI02"},
    {create<nuvSPI03>, "SPI03", "Spirale sin", "speed", "decay", "resizeSPI03", "killSPI03"},
    {create<nuvSPI04>, "SPI04", "Spirale sin", "speed", "decay", "resizeSPI04", "killSPI04"},
    {create<nuvSPI05>, "SPI05", "Spirale sin", "speed", "decay", "resizeSPI05", "killSPI05"},
    {create<nuvSPI06>, "SPI06", "Spirale sin", "speed", "decay", "resizeSPI06", "killSPI06"},
    {create<nuvSPI07>, "SPI07", "Spirale sin", "speed", "decay", "resizeSPI07", "killSPI07"},
    {create<nuvSPI08>, "SPI08", "Spirale sin", "speed", "decay", "resizeSPI08", "killSPI08"},
};

} // namespace

using PresetIdentity = TunnelPresetTest;

TEST_F(PresetIdentity, EveryClassCarriesItsIdentityLinesAndLight) {
    for (const identityRow& row : kRows) {
        SCOPED_TRACE(row.id);
        Preset* p = row.create();
        p->setGl(&g);
        g.par1Label.clear();
        g.par2Label.clear();
        rec->clearCommands();
        testing::internal::CaptureStdout();
        p->init();
        EXPECT_EQ(testing::internal::GetCapturedStdout(), std::string(row.resizeLine) + "\n");
        EXPECT_EQ(p->getName(), row.id);
        EXPECT_EQ(p->title, row.title);
        EXPECT_EQ(p->image, std::string("data/images/") + row.id + ".png");
        EXPECT_EQ(g.par1Label, row.par1Label);
        EXPECT_EQ(g.par2Label, row.par2Label);
        EXPECT_EQ(lastLight0(*rec), 1);

        p->active();
        rec->clearCommands();
        testing::internal::CaptureStdout();
        p->kill();
        EXPECT_EQ(testing::internal::GetCapturedStdout(), std::string(row.killLine) + "\n");
        EXPECT_EQ(lastLight0(*rec), 0);
        EXPECT_TRUE(p->isActive);
    }
}
