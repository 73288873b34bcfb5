// Shader presets under a real context: where gl_FragCoord paints, the uniforms carrying Global's
// values, the optional vertex file, a broken program printing its log and drawing nothing, a file
// that became a folder, a FIFO or too large after the listing refused at the switch, and the
// output-sized buffer held by the preset on show alone, whether listed at start or dropped.
#include "externalFixture.h"
#include "nuvCustom.h"

#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

using namespace externaltest;

namespace {
TEST_F(ExternalPresets, FragCoordOriginIsTheBottomLeftOfTheOutput) {
    b.fixture("quadrants.frag", "presets/quadrants.frag");
    buildTable();
    const int slot = slotOf("quadrants");
    ASSERT_EQ(slot, 90);
    switchTo(slot);
    ofPixels px = frame();
    expectColor(px, 20, 20, 255, 0, 0, "top left");
    expectColor(px, SIZE - 20, 20, 0, 0, 0, "top right");
    expectColor(px, 20, SIZE - 20, 255, 255, 0, "bottom left");
    expectColor(px, SIZE - 20, SIZE - 20, 0, 255, 0, "bottom right");
}

TEST_F(ExternalPresets, UniformsCarryGlobalsValues) {
    b.fixture("uniforms.frag", "presets/uniforms.frag");
    buildTable();
    switchTo(slotOf("uniforms"));
    g.color1 = 0xFF8000;
    g.color2 = 0x00FF40;
    g.color3 = 0x102030;
    g.color4 = 0x0000FF;
    g.eq = {0.25f, 0.5f, 0.75f};
    g.par1 = -100;
    g.par2 = 50;
    g.banger = 100;
    g.breaker = true;
    g.presetMod = 4;
    ofPixels px = frame();
    auto* p = dynamic_cast<nuvCustom*>(table->current);
    ASSERT_NE(p, nullptr);
    const int y = SIZE / 2, band = SIZE / 8;
    expectColor(px, band * 0 + band / 2, y, 255, 128, 0, "color1");
    expectColor(px, band * 1 + band / 2, y, 0, 255, 64, "color2");
    expectColor(px, band * 2 + band / 2, y, 16, 32, 48, "color3");
    expectColor(px, band * 3 + band / 2, y, 0, 0, 255, "color4");
    expectColor(px, band * 4 + band / 2, y, 64, 128, 191, "eq1..eq3");
    expectColor(px, band * 5 + band / 2, y, 0, 191, 255, "par1, par2, banger");
    expectColor(px, band * 6 + band / 2, y, 128, 255, int(p->shift * 255 + 0.5f), "mode, breaker, shift");
    expectColor(px, band * 7 + band / 2, y, 64, 64, 107, "resolution, time");

    // The kick envelope reaches the shader only on its full value; the break flag falls back.
    g.banger = 80;
    g.breaker = false;
    px = frame();
    expectColor(px, band * 5 + band / 2, y, 0, 191, 0, "banger at 80");
    expectColor(px, band * 6 + band / 2, y, 128, 0, int(p->shift * 255 + 0.5f), "breaker off");
}

TEST_F(ExternalPresets, ModChangeDrawsNewShiftWithoutReloading) {
    b.fixture("uniforms.frag", "presets/uniforms.frag");
    buildTable();
    switchTo(slotOf("uniforms"));
    auto* p = dynamic_cast<nuvCustom*>(table->current);
    frame();
    const float first = p->shift;
    const GLuint program = p->shader.getProgram();
    g.presetMod = 2;
    frame();
    EXPECT_NE(p->shift, first);
    EXPECT_EQ(p->shader.getProgram(), program);
    EXPECT_EQ(p->lastMod, 2);
}

TEST_F(ExternalPresets, VertexFileBesideTheFragmentIsUsed) {
    b.fixture("tinted.frag", "presets/tinted.frag");
    b.fixture("tinted.vert", "presets/tinted.vert");
    b.fixture("tinted.frag", "presets/plain.frag"); // same program, no vertex file: plain white
    buildTable();
    switchTo(slotOf("tinted"));
    expectColor(frame(), SIZE / 2, SIZE / 2, 0, 0, 255, "with tinted.vert");
    switchTo(slotOf("plain"));
    expectColor(frame(), SIZE / 2, SIZE / 2, 255, 255, 255, "without a vertex file");
}

TEST_F(ExternalPresets, BrokenShaderPrintsItsLogAndDrawsNothing) {
    b.fixture("broken.frag", "presets/broken.frag");
    b.fixture("quadrants.frag", "presets/Upper.FRAG");
    buildTable();
    const std::string out = switchTo(slotOf("broken"));
    EXPECT_NE(out.find("broken.frag"), std::string::npos) << out;
    EXPECT_NE(out.find("undeclaredThing"), std::string::npos) << "the compiler's log: " << out;
    ofPixels px = frame();
    for (int y : {5, SIZE / 2, SIZE - 5})
        for (int x : {5, SIZE / 2, SIZE - 5})
            expectColor(px, x, y, 10, 20, 30, "background only", 1);
    // The program goes on: the next preset (an upper-case file name) loads and draws.
    switchTo(slotOf("Upper"));
    expectColor(frame(), 20, SIZE - 20, 255, 255, 0, "Upper.FRAG bottom left");
}

TEST_F(ExternalPresets, ReactivationLoadsTheFileAgain) {
    b.fixture("quadrants.frag", "presets/q.frag");
    buildTable();
    const int slot = slotOf("q");
    switchTo(slot);
    ofPixels first = frame();
    const std::string killed = switchTo(0);
    EXPECT_NE(killed.find("Kill Shader : q\n"), std::string::npos);
    EXPECT_FALSE(dynamic_cast<nuvCustom*>(table->slots[slot])->shader.isLoaded());
    // A file replaced on disk in the meantime is picked up at the next activation.
    b.fixture("tinted.frag", "presets/q.frag");
    b.fixture("tinted.vert", "presets/q.vert");
    switchTo(slot);
    expectColor(frame(), 20, 20, 0, 0, 255, "replaced file");
    expectColor(first, 20, 20, 255, 0, 0, "first activation");
}
// The file is checked again at every activation: replaced after the listing by a folder, a FIFO or
// a file larger than any program, it is refused with one line and draws nothing, and the next
// switch goes on as usual.
TEST_F(ExternalPresets, AShaderReplacedAfterListingIsRefusedAtTheSwitch) {
    b.fixture("quadrants.frag", "presets/changing.frag");
    b.fixture("quadrants.frag", "presets/steady.frag");
    buildTable();
    const int changing = slotOf("changing"), steady = slotOf("steady");
    const std::filesystem::path file = b.presets() / "changing.frag";
    for (const Replacement& c :
         unreadableReplacements(file, [&] { b.fixture("quadrants.frag", "presets/changing.frag"); })) {
        switchTo(steady);
        std::filesystem::remove_all(file);
        c.replace();
        const std::string out = switchTo(changing);
        EXPECT_NE(
            out.find("Shader preset changing : " + file.string() + " " + c.why + ", it draws nothing\n"),
            std::string::npos)
            << c.name << ": " << out;
        EXPECT_FALSE(dynamic_cast<nuvCustom*>(table->current)->shader.isLoaded()) << c.name;
        expectColor(frame(), 20, 20, 10, 20, 30, c.name, 1);
        switchTo(steady);
        EXPECT_EQ(table->current, table->slots[steady]) << c.name;
        expectColor(frame(), 20, 20, 255, 0, 0, "the next preset's top left");
    }
}

// Forty dropped shader presets and one listed at start hold no buffer until one is on show, which
// then holds one of the output's size, given back when another preset is switched in.
TEST_F(ExternalPresets, OnlyThePresetOnShowHoldsAnOutputBuffer) {
    b.fixture("quadrants.frag", "presets/listed.frag");
    buildTable();
    std::vector<std::string> dropped;
    for (int i = 0; i < 40; ++i)
        dropped.push_back(b.fixture("quadrants.frag", "src/d" + std::to_string(i) + ".frag").string());
    ::testing::internal::CaptureStdout();
    table->importDropped(dropped);
    ::testing::internal::GetCapturedStdout();
    ASSERT_EQ(g.presetCount, 131);
    // The slots whose buffer is allocated, and the bytes of their colour textures.
    const auto held = [&](long* bytes = nullptr) {
        std::vector<int> slots;
        if (bytes) *bytes = 0;
        for (int i = 90; i < g.presetCount; ++i) {
            ofFbo& fbo = dynamic_cast<nuvCustom*>(table->slots[i])->shaderFbo;
            if (!fbo.isAllocated()) continue;
            slots.push_back(i);
            if (bytes) *bytes += long(fbo.getWidth()) * long(fbo.getHeight()) * 4;
        }
        return slots;
    };
    EXPECT_EQ(held(), std::vector<int>{});

    const int d7 = slotOf("d7"), listed = slotOf("listed");
    switchTo(d7);
    long bytes = 0;
    EXPECT_EQ(held(&bytes), std::vector<int>{d7});
    EXPECT_EQ(bytes, 256L * 256 * 4);
    expectColor(frame(), 20, 20, 255, 0, 0, "the dropped preset's top left");
    switchTo(listed);
    EXPECT_EQ(held(), std::vector<int>{listed});
    expectColor(frame(), 20, SIZE - 20, 255, 255, 0, "the listed preset's bottom left");
    switchTo(0);
    EXPECT_EQ(held(), std::vector<int>{});
    // Back on show, it draws as before.
    switchTo(d7);
    expectColor(frame(), SIZE - 20, SIZE - 20, 0, 255, 0, "the dropped preset's bottom right, again");
}
} // namespace
