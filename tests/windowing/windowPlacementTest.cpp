// Where the launch puts its windows on the fake backend's displays: the output at its stated place
// where it lies fully on the displays, the control window where it lies fully on the main display,
// else the nearest place on one such display, scaled to fit, with a line.
#include "OpenGLView.h"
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

class ControlPlacement : public FakeWindows, public ::testing::WithParamInterface<PlacementCase> {};

// The control window opens with its frame's top-left at screen (100, 100) and 320x240, then takes
// 760x560 keeping its bottom-left corner; the fake title bar is 22 high, so the frame is 760x582.
// Desktop coordinates below are the content's top-left (the frame's plus 22 in y).
const PlacementCase kControlCases[] = {
    // Its frame's bottom edge sits on the main display's bottom edge, 100 from the left.
    {"one 1920x1080", {{0, 0, 1920, 1080, "main"}}, 100, 520, 760, 560, 100, 582, false},
    // 860 wide against 800: moved left to 800 - 760 by the main-display rule of titled windows.
    {"one 800x600", {{0, 0, 800, 600, "small"}}, 40, 40, 760, 560, 40, 582, false},
    // Hidden, without its frame: 760x560 scaled by 640 / 760 to 640x471 (the line's size). Shown,
    // with the 22 px title bar: a 640x493 frame scaled by 480 / 493 to 623x480, 623x458 of content.
    {"one 640x480", {{0, 0, 640, 480, "vga"}}, 0, 22, 623, 458, 0, 480, true},
    // A larger display beside it does not take the control window: it stays on the main one.
    {"640x480 beside 1920x1080",
     {{0, 0, 640, 480, "vga"}, {640, 0, 1920, 1080, "big"}},
     0,
     22,
     623,
     458,
     0,
     480,
     true},
};

TEST_P(ControlPlacement, StartsFullyOnTheMainDisplay) {
    const PlacementCase& c = GetParam();
    fake->setScreens(c.screens);
    testing::internal::CaptureStdout();
    launch("NUVIX");
    const std::string printed = testing::internal::GetCapturedStdout();

    platform::FakeWindow* w = nativeOf("NUVIX");
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->x, c.x);
    EXPECT_EQ(w->y, c.y);
    EXPECT_EQ(w->width, c.width);
    EXPECT_EQ(w->height, c.height);
    auto window = nuvixWindower::instance()->getWindowPtr("NUVIX");
    EXPECT_EQ(window->getWindowSize(), ofPoint(c.width, c.height, 0));

    const std::string line = "NUVIX at (0, 480) 760x560 would lie partly off the displays, placed at (" +
                             std::to_string(c.screenX) + ", " + std::to_string(c.screenY) + ") 640x471\n";
    if (c.moved)
        EXPECT_NE(printed.find(line), std::string::npos) << printed;
    else
        EXPECT_EQ(printed.find("NUVIX at"), std::string::npos) << printed;
}

INSTANTIATE_TEST_SUITE_P(Layouts, ControlPlacement, ::testing::ValuesIn(kControlCases));
} // namespace

namespace {
// The launch under a window manager that takes windows in hand at the loop's first wait and puts
// any window that came without a place at its own (100, 100): both windows end where the launch
// placed them, each fully on the display, neither covering the other, the control window on top.
struct ManagedCase {
    const char* layout;
    platform::ScreenInfo screen;
    int outputX, outputY;   // RENDER's content on the desktop
    int controlX, controlY; // the control window's content (its 22-high title bar above it)
    const char* line;       // RENDER's launch line, or "" where none is due
};

std::ostream& operator<<(std::ostream& os, const ManagedCase& c) {
    return os << c.layout;
}

class ManagedLaunch : public FakeWindows, public ::testing::WithParamInterface<ManagedCase> {};

// Screen (1440, 900) is desktop (1440, H - 900); the control frame's bottom sits on the display's
// bottom edge, so its content starts 560 above it.
const ManagedCase kManagedCases[] = {
    {"2560x1600", {0, 0, 2560, 1600, "main"}, 1440, 700, 100, 1040, ""},
    {"1920x1080",
     {0, 0, 1920, 1080, "main"},
     896,
     180,
     100,
     520,
     "RENDER at (1440, 900) 1024x768 would lie partly off the displays, placed at (896, 900) 1024x768\n"},
    // A 20 px panel along the bottom, left out of the work area the window manager publishes: the
    // control frame's bottom sits on the panel's top edge.
    {"1920x1080 with a panel",
     {0, 0, 1920, 1080, "main", 0, 0, 1920, 1060},
     896,
     180,
     100,
     500,
     "RENDER at (1440, 900) 1024x768 would lie partly off the displays, placed at (896, 900) 1024x768\n"},
};

bool overlap(const platform::FakeWindow& a, const platform::FakeWindow& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y - a.frameTop < b.y + b.height &&
           b.y - b.frameTop < a.y + a.height;
}

TEST_P(ManagedLaunch, WindowsStandWhereTheLaunchPutThem) {
    const ManagedCase& c = GetParam();
    fake->setScreens({c.screen});
    fake->manager.running = true;
    testing::internal::CaptureStdout();
    launch("NUVIX");
    fake->waitEvents(0); // the run loop's first wait: the window manager has run by then
    const std::string printed = testing::internal::GetCapturedStdout();

    platform::FakeWindow* o = nativeOf("RENDER");
    platform::FakeWindow* w = nativeOf("NUVIX");
    ASSERT_TRUE(o && w);
    EXPECT_EQ(std::vector<int>({o->x, o->y, o->width, o->height}),
              std::vector<int>({c.outputX, c.outputY, 1024, 768}));
    EXPECT_EQ(std::vector<int>({w->x, w->y, w->width, w->height}),
              std::vector<int>({c.controlX, c.controlY, 760, 560}));
    EXPECT_FALSE(overlap(*o, *w));
    EXPECT_EQ(fake->stacking(), (std::vector<platform::FakeWindow*>{o, w})); // bottom to top
    EXPECT_TRUE(w->focused);
    if (*c.line)
        EXPECT_NE(printed.find(c.line), std::string::npos) << printed;
    else
        EXPECT_EQ(printed.find("off the displays"), std::string::npos) << printed;
}

INSTANTIATE_TEST_SUITE_P(Displays, ManagedLaunch, ::testing::ValuesIn(kManagedCases));

// A window manager that puts every new window at its own place, here partly off the 1920x1080
// display (content at desktop (1500, 600)): the launch takes the rule to the place it reports, with
// the lines naming that place, and asks again; both windows end fully on the display.
TEST_F(FakeWindows, AWindowManagersOwnPlaceTakesTheLaunchRule) {
    fake->setScreens({{0, 0, 1920, 1080, "main"}});
    fake->manager = {true, true, 1500, 600};
    testing::internal::CaptureStdout();
    launch("NUVIX");
    fake->waitEvents(0);
    const std::string printed = testing::internal::GetCapturedStdout();

    // RENDER's frame is its content: top-left (1500, 1080 - 600); 1024 wide and 768 high it moves
    // left to 1920 - 1024 and up to a top at 768 (desktop 312).
    EXPECT_NE(printed.find("RENDER at (1500, 480) 1024x768 would lie partly off the displays, placed at "
                           "(896, 768) 1024x768\n"),
              std::string::npos)
        << printed;
    // The control window's frame starts 22 above its content: (1500, 502), 760x582; it moves left
    // to 1920 - 760 and up until its bottom edge is the display's, its frame's top at 582.
    EXPECT_NE(printed.find("NUVIX at (1500, 502) 760x560 would lie partly off the displays, placed at "
                           "(1160, 582) 760x560\n"),
              std::string::npos)
        << printed;
    platform::FakeWindow* o = nativeOf("RENDER");
    platform::FakeWindow* w = nativeOf("NUVIX");
    ASSERT_TRUE(o && w);
    EXPECT_EQ(std::vector<int>({o->x, o->y}), std::vector<int>({896, 312}));
    EXPECT_EQ(std::vector<int>({w->x, w->y}), std::vector<int>({1160, 520}));
    // What the framework answers is where the window stands.
    EXPECT_EQ(nuvixWindower::instance()->getWindowPtr("RENDER")->getWindowPosition(), ofPoint(896, 768, 0));
}
} // namespace

namespace {
// RENDER's frame as the window manager sees it: one frame of its view.
void renderFrame(const std::string& name = "RENDER") {
    nuvixWindower::instance()->getWindowPtr(name)->getView()->renderLoop();
}

// No window manager need answer for a window it has not shown: the launch asks no frame of one.
TEST_F(FakeWindows, TheLaunchAsksNoFrameOfAHiddenWindow) {
    fake->manager.running = true;
    launch("NUVIX");
    EXPECT_EQ(fake->hiddenFrameQueries, 0);
}

// A window manager that tiles the windows gives them its own sizes: each window takes it (what it
// answers, what its view draws at), RENDER's application fits what it draws to it, and a line says
// so, naming the frames' top-left corners in screen coordinates.
TEST_F(FakeWindows, ASizeTheWindowManagerGivesIsTaken) {
    fake->setScreens({{0, 0, 1920, 1080, "main"}});
    testing::internal::CaptureStdout();
    launch("NUVIX");
    platform::FakeWindow* o = nativeOf("RENDER");
    platform::FakeWindow* c = nativeOf("NUVIX");
    ASSERT_TRUE(o && c);
    // Content at desktop (0, 0) is screen (0, 1080); the control window's title bar is 22 high.
    fake->giveGeometry(o, 0, 0, 956, 1040);
    fake->giveGeometry(c, 960, 22, 956, 1018);
    log.clear();
    renderFrame();
    renderFrame("NUVIX");
    const std::string printed = testing::internal::GetCapturedStdout();

    auto output = nuvixWindower::instance()->getWindowPtr("RENDER");
    auto control = nuvixWindower::instance()->getWindowPtr("NUVIX");
    EXPECT_EQ(output->getWindowSize(), ofPoint(956, 1040, 0));
    EXPECT_EQ(output->getWindowPosition(), ofPoint(0, 1080, 0));
    EXPECT_EQ(output->getView()->frameWidth(), 956);
    EXPECT_EQ(output->getView()->frameHeight(), 1040);
    EXPECT_EQ(control->getWidth(), 956);
    EXPECT_EQ(control->getHeight(), 1018);
    EXPECT_NE(printed.find("RENDER at (896, 900) 1024x768 was given (0, 1080) 956x1040 by the window "
                           "manager, drawn at that size\n"),
              std::string::npos)
        << printed;
    EXPECT_NE(printed.find("NUVIX at (100, 582) 760x560 was given (960, 1080) 956x1018"), std::string::npos)
        << printed;
    EXPECT_EQ(log, (std::vector<std::string>{"resized output 956x1040", "resized control 956x1018"}));
    // Nothing new to tell: the next frame asks nothing and says nothing.
    log.clear();
    renderFrame();
    EXPECT_TRUE(log.empty());
}

// A change of the displays that not every window system tells of, seen within a second: the
// launch's rule goes again for both windows, with its lines, on the displays as they are now.
// Resized, RENDER's top at desktop 180 is screen 1024 - 180, and 1024 wide it moves left to
// 1280 - 1024; the control frame (its 22 px title bar above the content) goes up until its bottom is
// 1024. A panel a window manager reserves after the launch (one started beside the program) shrinks
// the work area: the control window, whose frame reached the display's foot, goes up by the panel's
// 20 pixels, and RENDER, inside the work area, stays.
struct DisplayChangeCase {
    const char* name;
    platform::ScreenInfo now;
    std::string changed;    // the displays' line
    std::string renderLine; // empty: RENDER stays, unsaid
    std::vector<int> places; // RENDER's x, y and the control window's x, y
};

std::ostream& operator<<(std::ostream& os, const DisplayChangeCase& c) {
    return os << c.name;
}

class DisplayChange : public FakeWindows, public ::testing::WithParamInterface<DisplayChangeCase> {};

TEST_P(DisplayChange, BothWindowsTakeTheRuleOnTheDisplaysAsTheyAreNow) {
    const DisplayChangeCase& c = GetParam();
    fake->setScreens({{0, 0, 1920, 1080, "main"}});
    launch("NUVIX");
    platform::FakeWindow* o = nativeOf("RENDER");
    platform::FakeWindow* ctl = nativeOf("NUVIX");
    ASSERT_TRUE(o && ctl);
    ASSERT_EQ(std::vector<int>({o->x, o->y, ctl->x, ctl->y}), std::vector<int>({896, 180, 100, 520}));
    testing::internal::CaptureStdout();
    fake->setScreens({c.now});
    fake->clock += 1.0;
    renderFrame();
    const std::string printed = testing::internal::GetCapturedStdout();
    EXPECT_NE(printed.find("the displays changed: " + c.changed + "\n"), std::string::npos) << printed;
    if (c.renderLine.empty())
        EXPECT_EQ(printed.find("RENDER at"), std::string::npos) << printed;
    else
        EXPECT_NE(printed.find(c.renderLine + "\n"), std::string::npos) << printed;
    EXPECT_EQ(std::vector<int>({o->x, o->y, ctl->x, ctl->y}), c.places);
}

INSTANTIATE_TEST_SUITE_P(
    FakeWindows, DisplayChange,
    ::testing::Values(
        DisplayChangeCase{"resized",
                          {0, 0, 1280, 1024, "main"},
                          "main 1280x1024 at (0, 0)",
                          "RENDER at (896, 844) 1024x768 would lie partly off the displays, placed at (256, 844) "
                          "1024x768",
                          {256, 180, 100, 464}},
        DisplayChangeCase{"panelAfterTheLaunch",
                          {0, 0, 1920, 1080, "main", 0, 0, 1920, 1060},
                          "main 1920x1080 at (0, 0) with a work area of 1920x1060 at (0, 0)",
                          "",
                          {896, 180, 100, 500}}),
    [](const ::testing::TestParamInfo<DisplayChangeCase>& i) { return std::string(i.param.name); });

// RENDER full screen on the second display, which goes away: it leaves full screen for its window,
// which the launch's rule brings fully onto the display that remains, with its lines; the display
// back, RENDER goes full screen on it again, unless it was placed meanwhile.
struct DisplayLossCase {
    const char* name;
    bool placedMeanwhile;
};

std::ostream& operator<<(std::ostream& os, const DisplayLossCase& c) {
    return os << c.name;
}

class DisplayLoss : public FakeWindows, public ::testing::WithParamInterface<DisplayLossCase> {};

TEST_P(DisplayLoss, RenderLeavesAndRetakesFullScreen) {
    const std::vector<platform::ScreenInfo> both{{0, 0, 1920, 1080, "main"}, {1920, 0, 1280, 1024, "second"}};
    fake->setScreens(both);
    launch("NUVIX");
    auto output = nuvixWindower::instance()->getWindowPtr("RENDER");
    platform::FakeWindow* o = nativeOf("RENDER");
    // Screen (2000, 1000) is desktop (2000, 80), on the second display.
    output->setWindowPosition(2000, 1000);
    output->setFullscreen(true);
    ASSERT_EQ(o->fullscreenScreen, 1);

    testing::internal::CaptureStdout();
    fake->changeScreens({both[0]});
    renderFrame();
    std::string printed = testing::internal::GetCapturedStdout();
    EXPECT_FALSE(output->fullscreen);
    EXPECT_EQ(o->fullscreenScreen, -1);
    // 1024 wide from x 2000, it moves left to 1920 - 1024.
    EXPECT_EQ(std::vector<int>({o->x, o->y, o->width, o->height}), std::vector<int>({896, 80, 1024, 768}));
    EXPECT_NE(printed.find("the displays changed: main 1920x1080 at (0, 0)\n"), std::string::npos) << printed;
    EXPECT_NE(printed.find("RENDER's display second went away: full screen left\n"), std::string::npos)
        << printed;
    EXPECT_NE(printed.find("RENDER at (2000, 1000) 1024x768 would lie partly off the displays, placed at "
                           "(896, 1000) 1024x768\n"),
              std::string::npos)
        << printed;
    // Drawn at the window's size again.
    EXPECT_EQ(log.back(), "resized output 1024x768");

    if (GetParam().placedMeanwhile) output->setWindowPosition(300, 900);
    testing::internal::CaptureStdout();
    fake->changeScreens(both);
    renderFrame();
    printed = testing::internal::GetCapturedStdout();
    const bool back = !GetParam().placedMeanwhile;
    EXPECT_EQ(output->fullscreen, back);
    EXPECT_EQ(o->fullscreenScreen, back ? 1 : -1);
    EXPECT_EQ(printed.find("RENDER's display second came back: full screen on it again\n") !=
                  std::string::npos,
              back)
        << printed;
    if (back) {
        EXPECT_EQ(std::vector<int>({o->x, o->y, o->width, o->height}),
                  std::vector<int>({1920, 0, 1280, 1024}));
        EXPECT_EQ(log.back(), "resized output 1280x1024");
    } else {
        EXPECT_EQ(std::vector<int>({o->x, o->y}), std::vector<int>({300, 180}));
    }
}

INSTANTIATE_TEST_SUITE_P(Displays, DisplayLoss,
                         ::testing::Values(DisplayLossCase{"untouched", false},
                                           DisplayLossCase{"placed", true}),
                         [](const auto& info) { return std::string(info.param.name); });
} // namespace
