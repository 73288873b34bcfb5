// Tab bar and RAM readout: tab buttons, the frame-time meter on an injected clock, the two
// meters' drawing, and the memory figures from fixture statistics files.
#include "ControlTestSupport.h"
#include "Global.h"
#include "memoryUsage.h"
#include "ofGraphics.h"
#include "ofUtils.h"
#include "topMenu.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>

namespace {

// Fixture for the tab bar, driven by hand: presses reach the bar through the hub it was set up
// with, _update() then handles them and advances the frame-time average, and _draw() leaves its
// shapes in the recording renderer. The bar keeps a pointer to gl, so a test can change the levels
// it draws between calls.
class TabBar : public ::testing::Test {
protected:
    void SetUp() override {
        renderer = std::make_shared<ofRecordingRenderer>(760, 560);
        ofSetCurrentRenderer(renderer);
        ofSetTimeSource([this] { return ms / 1000.0; });
        gl.basePath = "/nonexistent/";
        bar.setup(hub, &gl);
    }
    // The time source captures this fixture, so it has to go before the fixture does; otherwise a
    // later clock read would use a destroyed object.
    void TearDown() override { ofResetTimeSource(); }
    int ms = 0; // the injected clock, whole milliseconds
    Global gl;
    eventsObject hub;
    topMenu bar;
    std::shared_ptr<ofRecordingRenderer> renderer;
};

TEST_F(TabBar, TabButtonsSelectTheirTabAndLightTheirFill) {
    EXPECT_EQ(bar.selectedTab, 1);
    EXPECT_EQ(bar.controlTabButton.fill, 80);
    EXPECT_EQ(bar.presetTabButton.fill, 0);
    EXPECT_EQ(bar.optionsTabButton.fill, 0);
    struct Case {
        float x;
        int tab;
        const char* line;
        int fills[3];
    } cases[] = {
        {380, 2, "Pressed active tab color\n", {0, 80, 0}},
        {470, 3, "Pressed active tab options\n", {0, 0, 80}},
        {290, 1, "Pressed active tab preset\n", {80, 0, 0}},
        {253, 1, "Pressed active tab preset\n", {80, 0, 0}},
    };
    for (const Case& c : cases) {
        pressAt(hub, c.x, 36);
        // Capturing starts after the press, so the expected line has to come from _update().
        testing::internal::CaptureStdout();
        bar._update();
        EXPECT_EQ(testing::internal::GetCapturedStdout(), c.line);
        EXPECT_EQ(bar.selectedTab, c.tab);
        EXPECT_EQ(bar.controlTabButton.fill, c.fills[0]);
        EXPECT_EQ(bar.presetTabButton.fill, c.fills[1]);
        EXPECT_EQ(bar.optionsTabButton.fill, c.fills[2]);
        // An update uses up the press it handles; a count left standing would select the tab again
        // on the next update.
        EXPECT_EQ(bar.controlTabButton.fired + bar.presetTabButton.fired + bar.optionsTabButton.fired, 0);
    }
    pressAt(hub, 252, 36); // the left edge of the first button
    pressAt(hub, 340, 36); // between two buttons
    // Two buttons pending in one update: preset is handled before options, so tab 3 remains.
    bar.presetTabButton.fired = 1;
    bar.optionsTabButton.fired = 1;
    testing::internal::CaptureStdout();
    bar._update();
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(bar.selectedTab, 3) << "the last one handled wins";
}

// Each update computes (elapsed + 8 * previous) / 9 in whole numbers and caps it at 100. Dropping
// the fraction lets the average settle exactly: from 34, (33 + 272) / 9 gives 33.
TEST_F(TabBar, FrameTimeSettlesAtThirtyThreeAfterTheStartAndAStallShowsOneHundred) {
    // The first update after set-up counts the whole time since the start (1 s here).
    ms = 1000;
    bar._update();
    EXPECT_EQ(bar.frameTime, 100);
    EXPECT_EQ(bar.lastMillis, 1000);
    const int expected[] = {92, 85, 79}; // (33 + 8 * 100) / 9, ...
    for (int value : expected) {
        ms += 33;
        bar._update();
        EXPECT_EQ(bar.frameTime, value);
    }
    for (int i = 0; i < 60; ++i) {
        ms += 33;
        bar._update();
    }
    EXPECT_EQ(bar.frameTime, 33);
    ms += 34; // 34 + 8 * 33 = 298: still 33
    bar._update();
    EXPECT_EQ(bar.frameTime, 33);
    ms += 600; // 600 + 264 = 864: 96, below the cap
    bar._update();
    EXPECT_EQ(bar.frameTime, 96);
    // The stall before raised the average to 96; back at 33, the history term is 264 again. The
    // sum 1264 would give 140, so the cap decides.
    bar.frameTime = 33;
    ms += 1000; // 1000 + 264 >= 909
    bar._update();
    EXPECT_EQ(bar.frameTime, 100);
}

// The bar's width is a quarter of the frame time, 25 pixels at the cap of 100. The expected
// colours follow red = 50 + 2t and green = 200 - 2t: 33 gives 116 and 134. Numbers with fewer
// digits start further right.
TEST_F(TabBar, PerfMeterBarColourAndNumberPlacement) {
    struct Case {
        int t;
        float textX;
        float r, g;
    } cases[] = {{100, 548, 250, 0}, {33, 551, 116, 134}, {7, 553, 64, 186}};
    for (const Case& c : cases) {
        bar.frameTime = c.t;
        renderer->clearCommands();
        bar._draw();
        auto rects = renderer->getCommands(ofDrawKind::Rectangle);
        // The meter is the last rectangle drawn, after the tab fill and the EQ bars.
        const auto& perf = rects.back();
        EXPECT_EQ(perf.vertices[0], ofVec3f(547, 42, 0));
        EXPECT_FLOAT_EQ(perf.args[3], c.t * 0.25f);
        EXPECT_FLOAT_EQ(perf.color.r, c.r);
        EXPECT_FLOAT_EQ(perf.color.g, c.g);
        EXPECT_FLOAT_EQ(perf.color.b, 0);
        auto text = firstGlyphs(*renderer);
        ASSERT_FALSE(text.empty());
        EXPECT_FLOAT_EQ(text.back().x, c.textX) << c.t;
        EXPECT_FLOAT_EQ(text.back().y, 28); // baseline 46 - 8
    }
}

TEST_F(TabBar, EqMeterBarsGrowUpwardsWithTheBandLevels) {
    gl.eq = {0.0f, 4.0f, 8.0f};
    bar._draw();
    auto rects = renderer->getCommands(ofDrawKind::Rectangle);
    // Three tab buttons with fill 80 / 0 / 0 draw one rectangle, then three EQ bars, then the meter.
    ASSERT_EQ(rects.size(), 5u);
    // Heights are negative because y runs downwards and the bars rise from their base at 46. The
    // values fit 2 + 2.75 * level, so a silent band still shows 2 pixels.
    const float heights[] = {-2, -13, -24};
    for (int i = 0; i < 3; ++i) {
        // This bar is a recorded rectangle and hides the fixture's topMenu of the same name inside
        // the loop.
        const auto& bar = rects[1 + i];
        EXPECT_EQ(bar.vertices[0], ofVec3f(188 + 9 * i, 46, 0)) << i;
        EXPECT_FLOAT_EQ(bar.args[3], 8);
        EXPECT_FLOAT_EQ(bar.args[4], heights[i]) << i;
        EXPECT_FLOAT_EQ(bar.color.r, 100);
    }
}

// Fixture for the memory figures: a clock in seconds that tests set directly, and a temporary
// directory for statistics files they rewrite.
class Memory : public ::testing::Test {
protected:
    void SetUp() override {
        ofSetTimeSource([this] { return seconds; });
    }
    void TearDown() override {
        ofResetTimeSource();
        // Tests that copy nothing never create the directory; remove_all accepts a missing path.
        std::filesystem::remove_all(dir);
    }
    // Gives a test its own writable copy of a statistics file and returns the path, so rewriting
    // it leaves the shared test data as it was.
    std::string copyOf(const char* name) {
        std::filesystem::create_directories(dir);
        auto to = dir / name;
        std::filesystem::copy_file(std::string(NUVIX_TEST_DATA) + "/control/" + name, to,
                                   std::filesystem::copy_options::overwrite_existing);
        return to.string();
    }
    double seconds = 5.2;
    // The process id keeps test processes running at the same time out of each other's files.
    std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("memoryUsageTest-" + std::to_string(::getpid()));
};

TEST_F(Memory, FiguresFromTheStatisticsFiles) {
    memoryUsage ram(std::string(NUVIX_TEST_DATA) + "/control/meminfo",
                    std::string(NUVIX_TEST_DATA) + "/control/status");
    ram.setup();
    // No second of the clock equals -1, so the first update after set-up refreshes whatever the
    // time.
    EXPECT_EQ(ram.lastSecond, -1);
    EXPECT_EQ(ram.totalMB, 16000);
    // Active 4096000 + inactive 2048000 + unevictable 1024, unreclaimable slab 102400, kernel
    // stacks 20480, page tables 51200 = 6319104 kB.
    EXPECT_EQ(ram.usedMB, 6171);
    // Whole megabytes, fraction dropped: 123456 / 1024 is 120.56.
    EXPECT_EQ(ram.ownMB, 120); // 123456 kB
}

// An unreadable process figure is -1, which stays distinct from a process under 1 MB, shown as 0.
TEST_F(Memory, UnreadableStatisticsGiveZeroAndMinusOne) {
    memoryUsage ram("/nonexistent/meminfo", "/nonexistent/status");
    ram.setup();
    EXPECT_EQ(ram.totalMB, 0);
    EXPECT_EQ(ram.usedMB, 0);
    EXPECT_EQ(ram.ownMB, -1);
}

TEST_F(Memory, RefreshesOncePerSecond) {
    const std::string meminfo = copyOf("meminfo"), status = copyOf("status");
    memoryUsage ram(meminfo, status);
    // Replaces the whole status file with one line. The temporary stream closes at the end of the
    // statement, so the text is on file before the next update reads it.
    auto rss = [&](int kb) { std::ofstream(status) << "VmRSS:\t" << kb << " kB\n"; };
    ram.setup();
    rss(2048);
    ram.update(); // same second as the set-up, refreshed again
    EXPECT_EQ(ram.ownMB, 2);
    EXPECT_EQ(ram.lastSecond, 5);
    rss(4096);
    // Still second 5, so the new 4096 kB must not show yet.
    seconds = 5.9;
    ram.update();
    EXPECT_EQ(ram.ownMB, 2);
    seconds = 6.0;
    ram.update();
    EXPECT_EQ(ram.ownMB, 4);
    rss(8192);
    seconds = 66.5; // second 6 of the next minute: the same second number, no refresh
    ram.update();
    EXPECT_EQ(ram.ownMB, 4);
}

TEST_F(Memory, DrawsThreeLinesRelativeToTheOrigin) {
    auto renderer = std::make_shared<ofRecordingRenderer>(760, 560);
    ofSetCurrentRenderer(renderer);
    memoryUsage ram(std::string(NUVIX_TEST_DATA) + "/control/meminfo",
                    std::string(NUVIX_TEST_DATA) + "/control/status");
    ram.setup();
    ofPushMatrix();
    // With the origin at 400, 300 the lines must start 10 to the right and 5, 20 and 35 below it.
    ofTranslate(400, 300);
    ram.draw();
    ofPopMatrix();
    auto text = firstGlyphs(*renderer);
    ASSERT_GE(text.size(), 3u);
    std::vector<float> rows;
    for (const auto& t : text)
        if (t.x == 410) rows.push_back(t.y);
    EXPECT_EQ(rows, (std::vector<float>{305, 320, 335}));
    EXPECT_FLOAT_EQ(text[0].color.r, 0xCC);
}

} // namespace
