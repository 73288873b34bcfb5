// Where the launch puts the output window on the fake backend's displays: the stated place where
// the window lies fully on the displays, else the nearest place on one display, scaled to fit.
#include "WindowTestSupport.h"

#include <ostream>

namespace {
struct PlacementCase {
    const char* layout;
    std::vector<platform::ScreenInfo> screens;
    int x, y, width, height; // the window in desktop coordinates (top-left, y down)
    int screenX, screenY;    // its remembered top-left in screen coordinates
    bool moved;
};

std::ostream& operator<<(std::ostream& os, const PlacementCase& c) {
    return os << c.layout;
}

class OutputPlacement : public FakeWindows, public ::testing::WithParamInterface<PlacementCase> {};

// On a main screen of height H, screen (1440, 900) is desktop (1440, H - 900).
const PlacementCase kCases[] = {
    // Beside a 1440x900 main screen, on the display to its right: as stated.
    {"stated layout",
     {{0, 0, 1440, 900, "main"}, {1440, 0, 1920, 1080, "right"}},
     1440,
     0,
     1024,
     768,
     1440,
     900,
     false},
    // Across two 1920x1080 displays, every part on one of them: as stated.
    {"two 1920x1080",
     {{0, 0, 1920, 1080, "a"}, {1920, 0, 1920, 1080, "b"}},
     1440,
     180,
     1024,
     768,
     1440,
     900,
     false},
    // Right edge at 2464 on a 1920-wide display: moved left to 1920 - 1024.
    {"one 1920x1080", {{0, 0, 1920, 1080, "main"}}, 896, 180, 1024, 768, 896, 900, true},
    // Top at 768 - 900 = -132 and right edge past 1366: moved to (1366 - 1024, 0).
    {"one 1366x768", {{0, 0, 1366, 768, "laptop"}}, 342, 0, 1024, 768, 342, 768, true},
    // Above both: the second display is nearer (132 down against 1098 left and 132 down).
    {"two 1366x768",
     {{0, 0, 1366, 768, "a"}, {1366, 0, 1366, 768, "b"}},
     1440,
     0,
     1024,
     768,
     1440,
     768,
     true},
    // Larger than the display: 1024x768 scaled by 800 / 1024 to 800x600, at its top-left.
    {"one 800x600", {{0, 0, 800, 600, "small"}}, 0, 0, 800, 600, 0, 600, true},
};

TEST_P(OutputPlacement, StartsFullyOnTheDisplays) {
    const PlacementCase& c = GetParam();
    fake->setScreens(c.screens);
    std::vector<std::pair<int, int>> resizes;
    nuvixLaunchSteps steps;
    steps.createState = [] { return std::string("NUVIX"); };
    steps.createControl = [this] { return control = new StubApp(log, "control"); };
    steps.createOutput = [this] { return output = new StubApp(log, "output"); };
    steps.resizeOutput = [&](int w, int h) {
        resizes.emplace_back(w, h);
        nuvixWindower::instance()->getWindowPtr("RENDER")->setWindowShape(w, h);
    };
    testing::internal::CaptureStdout();
    nuvixLaunch(steps);
    const std::string printed = testing::internal::GetCapturedStdout();

    platform::FakeWindow* o = nativeOf("RENDER");
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(o->x, c.x);
    EXPECT_EQ(o->y, c.y);
    EXPECT_EQ(o->width, c.width);
    EXPECT_EQ(o->height, c.height);
    auto w = nuvixWindower::instance()->getWindowPtr("RENDER");
    EXPECT_EQ(w->getWindowPosition(), ofPoint(c.screenX, c.screenY, 0));
    EXPECT_EQ(w->getWindowSize(), ofPoint(c.width, c.height, 0));

    const std::string line = "RENDER at (1440, 900) 1024x768 would lie partly off the displays, placed at (" +
                             std::to_string(c.screenX) + ", " + std::to_string(c.screenY) + ") " +
                             std::to_string(c.width) + "x" + std::to_string(c.height) + "\n";
    if (c.moved)
        EXPECT_NE(printed.find(line), std::string::npos) << printed;
    else
        EXPECT_EQ(printed.find("off the displays"), std::string::npos) << printed;
    using Sizes = std::vector<std::pair<int, int>>;
    const Sizes expected = c.width != 1024 ? Sizes{{c.width, c.height}} : Sizes{};
    EXPECT_EQ(resizes, expected); // only a window made smaller goes through the output's resize
}

INSTANTIATE_TEST_SUITE_P(Layouts, OutputPlacement, ::testing::ValuesIn(kCases));
} // namespace
