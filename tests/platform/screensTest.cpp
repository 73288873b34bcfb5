// Screen coordinates (bottom-left origin, y up) against desktop coordinates (top-left, y down),
// keeping frames on a screen, and finding the screen that holds a window.
#include "Screens.h"

#include <gtest/gtest.h>

using namespace platform;

struct ConversionCase {
    ScreenSpace space;
    Point screen;
    Point desktop;
};

TEST(ScreenCoordinates, PointTable) {
    const ConversionCase cases[] = {
        {{0, 0, 900}, {0, 0}, {0, 900}},       // bottom-left of the main screen
        {{0, 0, 900}, {0, 900}, {0, 0}},       // top-left
        {{0, 0, 900}, {1440, 900}, {1440, 0}}, // top-right corner of a 1440x900 main screen
        {{0, 0, 1080}, {100, 100}, {100, 980}},
        {{0, 0, 1080}, {-50, 1200}, {-50, -120}}, // above and left of the main screen
        {{200, 30, 768}, {10, 20}, {210, 778}},   // main monitor not at the desktop origin
    };
    for (const auto& c : cases) {
        Point d = screenToDesktop(c.screen, c.space);
        EXPECT_DOUBLE_EQ(d.x, c.desktop.x);
        EXPECT_DOUBLE_EQ(d.y, c.desktop.y);
        Point back = desktopToScreen(d, c.space);
        EXPECT_DOUBLE_EQ(back.x, c.screen.x);
        EXPECT_DOUBLE_EQ(back.y, c.screen.y);
    }
}

TEST(ScreenCoordinates, RectanglesFlipAboutTheirHeight) {
    ScreenSpace space{0, 0, 1080};
    // A 1024x768 frame whose bottom-left is at (1440, 132): its top-left is (1440, 900) on screen.
    Rect d = screenRectToDesktop({1440, 132, 1024, 768}, space);
    EXPECT_DOUBLE_EQ(d.x, 1440);
    EXPECT_DOUBLE_EQ(d.y, 180);
    EXPECT_DOUBLE_EQ(d.width, 1024);
    EXPECT_DOUBLE_EQ(d.height, 768);
    Rect s = desktopRectToScreen(d, space);
    EXPECT_DOUBLE_EQ(s.y, 132);
}

TEST(ScreenCoordinates, ConstrainKeepsFramesOnTheScreen) {
    Rect screen{0, 0, 1920, 1080};
    struct Case {
        Rect in, out;
    } cases[] = {
        {{100, 100, 760, 582}, {100, 100, 760, 582}},    // already inside
        {{100, -162, 320, 262}, {100, 0, 320, 262}},     // below the bottom edge
        {{1800, 500, 320, 262}, {1600, 500, 320, 262}},  // past the right edge
        {{-20, 900, 320, 262}, {0, 818, 320, 262}},      // left and above
        {{100, 100, 2000, 1200}, {0, -120, 2000, 1200}}, // too big: top-left stays on screen
    };
    for (const auto& c : cases) {
        Rect r = constrainToBounds(c.in, screen);
        EXPECT_DOUBLE_EQ(r.x, c.out.x);
        EXPECT_DOUBLE_EQ(r.y, c.out.y);
    }
}

TEST(ScreenCoordinates, ScreenHoldingMostOfAWindow) {
    std::vector<ScreenInfo> screens{{0, 0, 1440, 900, "a"}, {1440, 0, 1920, 1080, "b"}};
    EXPECT_EQ(screenIndexFor({100, 100, 300, 300}, screens), 0);
    EXPECT_EQ(screenIndexFor({1440, 180, 1024, 768}, screens), 1);
    EXPECT_EQ(screenIndexFor({1300, 100, 400, 300}, screens), 1); // 140 px on a, 260 on b
    EXPECT_EQ(screenIndexFor({5000, 5000, 10, 10}, screens), 0);  // off every screen
    EXPECT_EQ(screenIndexFor({0, 0, 10, 10}, {}), 0);
}

TEST(ScreenCoordinates, ScreenLookupAmongThreeDisplays) {
    // The main display, one to its right, and one to its left reaching above it.
    std::vector<ScreenInfo> screens{
        {0, 0, 1920, 1080, "main"}, {1920, 0, 1280, 1024, "right"}, {-1366, -200, 1366, 768, "left"}};
    struct Case {
        Rect window;
        int index;
    } cases[] = {
        {{-100, 100, 300, 300}, 0},  // 100x300 on the left one, 200x300 on the main one
        {{-300, 100, 400, 300}, 2},  // 300x300 on the left one, 100x300 on the main one
        {{1800, 900, 400, 300}, 1},  // 120x180 on the main one, 280x124 on the right one
        {{-500, -300, 200, 150}, 2}, // above the main display, partly on the left one
        {{3300, 0, 50, 50}, 0},      // on none of them
    };
    for (const auto& c : cases)
        EXPECT_EQ(screenIndexFor(c.window, screens), c.index) << c.window.x << "," << c.window.y;
}
