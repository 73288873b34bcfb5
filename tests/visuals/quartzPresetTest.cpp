// Composition presets under a real context: the published inputs a composition receives at the
// switch and on every change, the renderer's lifetime across activations, refused files (also one
// that became a folder, a FIFO or too large after the listing).
#include "externalFixture.h"
#include "nuvQtz.h"

#include <sys/stat.h>

#include <filesystem>
#include <functional>

using namespace externaltest;

namespace {
int countOf(const std::string& text, const std::string& what) {
    int n = 0;
    for (size_t p = text.find(what); p != std::string::npos; p = text.find(what, p + 1))
        ++n;
    return n;
}

std::string updates(presetManager* t, int n) {
    ::testing::internal::CaptureStdout();
    for (int i = 0; i < n; ++i)
        t->current->update();
    return ::testing::internal::GetCapturedStdout();
}

TEST_F(ExternalPresets, ModOnlyCompositionReceivesTheModAfterSwitchAndChanges) {
    b.fixture("modonly.qtz", "presets/modonly.qtz");
    buildTable();
    g.presetMod = 6;
    const std::string out = switchTo(slotOf("modonly"));
    EXPECT_NE(out.find("Load Quartz\n"), std::string::npos);
    auto* p = dynamic_cast<nuvQtz*>(table->current);
    ASSERT_TRUE(p && p->renderer);
    EXPECT_EQ(p->renderer->inputKeys(), std::vector<std::string>{"mod"});

    EXPECT_EQ(countOf(updates(table, 3), "Custom QTZ mod : 1\n"), 1);
    EXPECT_EQ(p->renderer->valueForInputKey("mod").asInt(), 1);
    EXPECT_TRUE(p->renderer->valueForInputKey("breaker").kind == QCValue::NONE); // not published
    expectColor(frame(), SIZE / 2, SIZE / 2, 32, 0, 0, "mod 1");

    g.presetMod = 5;
    EXPECT_EQ(countOf(updates(table, 3), "Custom QTZ mod : 5\n"), 1);
    EXPECT_EQ(p->renderer->valueForInputKey("mod").asInt(), 5);
    expectColor(frame(), SIZE / 2, SIZE / 2, 159, 0, 0, "mod 5");
}

TEST_F(ExternalPresets, BreakerTogglesOneThenZero) {
    b.fixture("breaker.qtz", "presets/breaker.qtz");
    buildTable();
    switchTo(slotOf("breaker"));
    auto* p = dynamic_cast<nuvQtz*>(table->current);
    ASSERT_TRUE(p && p->renderer);
    EXPECT_EQ(p->renderer->inputKeys(), (std::vector<std::string>{"color1", "breaker"}));
    g.color1 = 0x800000;
    g.breaker = true;
    ofPixels on = frame();
    EXPECT_EQ(p->renderer->valueForInputKey("breaker").asInt(), 1);
    expectColor(on, 10, 10, 128, 255, 0, "break on");
    g.breaker = false;
    ofPixels off = frame();
    EXPECT_EQ(p->renderer->valueForInputKey("breaker").asInt(), 0);
    expectColor(off, 10, 10, 128, 0, 0, "break off");
}

TEST_F(ExternalPresets, EachActivationReleasesTheFormerRendererFirst) {
    b.fixture("modonly.qtz", "presets/modonly.qtz");
    buildTable();
    const int slot = slotOf("modonly");
    const int base = QCRenderer::liveCount();
    switchTo(slot);
    EXPECT_EQ(QCRenderer::liveCount(), base + 1);
    const std::string out = switchTo(0);
    EXPECT_NE(out.find("Kill Quartz : modonly\n"), std::string::npos);
    EXPECT_EQ(QCRenderer::liveCount(), base);
    EXPECT_EQ(dynamic_cast<nuvQtz*>(table->slots[slot])->renderer, nullptr);
    switchTo(slot);
    EXPECT_EQ(QCRenderer::liveCount(), base + 1);
    // A second init while current replaces the renderer instead of leaking it.
    ::testing::internal::CaptureStdout();
    table->current->init();
    ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(QCRenderer::liveCount(), base + 1);
    switchTo(0);
    EXPECT_EQ(QCRenderer::liveCount(), base);
}

TEST_F(ExternalPresets, RefusedCompositionsPrintALineAndDrawNothing) {
    b.fixture("binary.qtz", "presets/binary.qtz");
    b.fixture("broken.qtz", "presets/broken.qtz");
    b.write("presets/plist.qtz", "<?xml version=\"1.0\"?>\n<plist version=\"1.0\"><dict/></plist>\n");
    buildTable();
    struct Case {
        const char* name;
        const char* line;
    };
    const Case cases[] = {
        {"binary", "binary property list"}, {"plist", "property list"}, {"broken", "does not compile"}};
    for (const auto& c : cases) {
        const std::string out = switchTo(slotOf(c.name));
        EXPECT_NE(out.find(c.line), std::string::npos) << c.name << ": " << out;
        EXPECT_NE(out.find(std::string(c.name) + ".qtz"), std::string::npos) << c.name << ": " << out;
        auto* p = dynamic_cast<nuvQtz*>(table->current);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->renderer, nullptr);
        ofPixels px = frame();
        EXPECT_TRUE(p->inputKeys.empty());
        expectColor(px, SIZE / 2, SIZE / 2, 10, 20, 30, c.name, 1);
    }
    // A missing file: the renderer is null as well.
    std::filesystem::remove(b.presets() / "binary.qtz");
    EXPECT_NE(switchTo(slotOf("binary")).find("cannot open"), std::string::npos);
    EXPECT_EQ(dynamic_cast<nuvQtz*>(table->current)->renderer, nullptr);
}
// The file is checked again at every switch to it: replaced after the listing by a folder, a FIFO
// or a file larger than any program, it is refused with one line naming it (never opened, so
// nothing waits or throws) and shows the background; the next step switches on as usual.
TEST_F(ExternalPresets, ACompositionReplacedAfterListingIsRefusedAtTheSwitch) {
    b.fixture("modonly.qtz", "presets/changing.qtz");
    b.fixture("modonly.qtz", "presets/steady.qtz");
    buildTable();
    const int changing = slotOf("changing"), steady = slotOf("steady");
    ASSERT_GE(changing, 90);
    ASSERT_GE(steady, 90);
    const std::filesystem::path file = b.presets() / "changing.qtz";
    for (const Replacement& c : unreadableReplacements(
             file, [&] { b.write("presets/changing.qtz", "void main() { gl_FragColor = vec4(1.0); }\n"); })) {
        switchTo(steady);
        std::filesystem::remove_all(file);
        c.replace();
        const std::string out = switchTo(changing);
        EXPECT_EQ(countOf(out, "QCRenderer: cannot open composition " + file.string() + ": " + c.why + "\n"),
                  1)
            << c.name << ": " << out;
        auto* p = dynamic_cast<nuvQtz*>(table->current);
        ASSERT_NE(p, nullptr) << c.name;
        EXPECT_EQ(p->renderer, nullptr) << c.name;
        expectColor(frame(), SIZE / 2, SIZE / 2, 10, 20, 30, c.name, 1);
        switchTo(steady);
        EXPECT_EQ(table->current, table->slots[steady]) << c.name;
        EXPECT_NE(dynamic_cast<nuvQtz*>(table->current)->renderer, nullptr) << c.name;
    }
    // Once a composition is back at the name, it renders again.
    std::filesystem::remove_all(file);
    b.fixture("modonly.qtz", "presets/changing.qtz");
    switchTo(changing);
    EXPECT_NE(dynamic_cast<nuvQtz*>(table->current)->renderer, nullptr);
}
} // namespace
