// Input translation of a window's view: keys (characters and Mac codes), Ctrl+Q, mouse, scroll, drops.
#include "OpenGLView.h"
#include "WindowTestSupport.h"

#include <GLFW/glfw3.h>

#include <functional>

using Events = std::vector<std::string>;

TEST_F(FakeWindows, KeysReportCharactersOrMacCodesAndReleaseWhatThePressReported) {
    launch();
    platform::WindowEvents* sink = nativeOf("RENDER")->sink;
    struct Step {
        int key, scancode, action, mods;
        unsigned ch; // 0: no character event follows
    };
    struct Case {
        const char* what;
        std::vector<Step> steps;
        Events expected;
    } cases[] = {
        {"letter",
         {{GLFW_KEY_A, 38, GLFW_PRESS, 0, 'a'}, {GLFW_KEY_A, 38, GLFW_RELEASE, 0, 0}},
         {"down 97", "up 97"}},
        {"shifted letter keeps its case on release",
         {{GLFW_KEY_A, 38, GLFW_PRESS, GLFW_MOD_SHIFT, 'A'}, {GLFW_KEY_A, 38, GLFW_RELEASE, 0, 0}},
         {"down 65", "up 65"}},
        {"return",
         {{GLFW_KEY_ENTER, 36, GLFW_PRESS, 0, 0}, {GLFW_KEY_ENTER, 36, GLFW_RELEASE, 0, 0}},
         {"down 13", "up 13"}},
        {"keypad enter", {{GLFW_KEY_KP_ENTER, 104, GLFW_PRESS, 0, 0}}, {"down 3"}},
        {"arrow up",
         {{GLFW_KEY_UP, 111, GLFW_PRESS, 0, 0}, {GLFW_KEY_UP, 111, GLFW_RELEASE, 0, 0}},
         {"down 63232", "up 63232"}},
        {"backspace and delete",
         {{GLFW_KEY_BACKSPACE, 22, GLFW_PRESS, 0, 0}, {GLFW_KEY_DELETE, 119, GLFW_PRESS, 0, 0}},
         {"down 127", "down 63272"}},
        {"space",
         {{GLFW_KEY_SPACE, 65, GLFW_PRESS, 0, ' '}, {GLFW_KEY_SPACE, 65, GLFW_RELEASE, 0, 0}},
         {"down 32", "up 32"}},
        {"modifier alone reports nothing",
         {{GLFW_KEY_LEFT_SHIFT, 50, GLFW_PRESS, 0, 0}, {GLFW_KEY_LEFT_SHIFT, 50, GLFW_RELEASE, 0, 0}},
         {}},
        {"auto-repeat reports each press",
         {{GLFW_KEY_RIGHT, 114, GLFW_PRESS, 0, 0}, {GLFW_KEY_RIGHT, 114, GLFW_REPEAT, 0, 0}},
         {"down 63235", "down 63235"}},
        {"a character beyond 16 bits gives its first UTF-16 unit",
         {{GLFW_KEY_UNKNOWN, 200, GLFW_PRESS, 0, 0x1F600}},
         {"down 55357"}},
    };
    for (const auto& c : cases) {
        output->events.clear();
        for (const auto& s : c.steps) {
            sink->onKey(s.key, s.scancode, s.action, s.mods);
            if (s.ch) sink->onChar(s.ch);
        }
        EXPECT_EQ(output->events, c.expected) << c.what;
    }
}

TEST_F(FakeWindows, CtrlQQuitsFromEitherWindow) {
    launch();
    nativeOf("NUVIX")->sink->onKey(GLFW_KEY_Q, 24, GLFW_PRESS, GLFW_MOD_CONTROL);
    EXPECT_TRUE(control->events.empty());
    EXPECT_TRUE(platform::Application::get().quitRequested());
    platform::Application::get().runOnce(); // no frame runs once quitting
    EXPECT_EQ(control->updates, 0);
}

// The layout names the key: on a French one the key in the US "Q" place types a and leaves the
// program running, the one in the US "A" place types q and quits.
TEST_F(FakeWindows, CtrlQQuitsByTheLayoutsQ) {
    launch();
    fake->keyTexts = {{GLFW_KEY_Q, "a"}, {GLFW_KEY_A, "q"}};
    platform::WindowEvents* sink = nativeOf("RENDER")->sink;
    sink->onKey(GLFW_KEY_Q, 24, GLFW_PRESS, GLFW_MOD_CONTROL);
    EXPECT_FALSE(platform::Application::get().quitRequested());
    sink->onKey(GLFW_KEY_A, 38, GLFW_PRESS, GLFW_MOD_CONTROL);
    EXPECT_TRUE(platform::Application::get().quitRequested());
}

TEST_F(FakeWindows, MouseTranslation) {
    launch();
    platform::FakeWindow* o = nativeOf("RENDER");
    platform::WindowEvents* sink = o->sink;
    // Presses, drags and releases with truncated top-left coordinates; release reports twice.
    sink->onMouseButton(GLFW_MOUSE_BUTTON_LEFT, true, 0.0, 0.0);
    sink->onCursorMove(10.7, 767.9);
    sink->onMouseButton(GLFW_MOUSE_BUTTON_LEFT, false, 10.7, 767.9);
    sink->onMouseButton(GLFW_MOUSE_BUTTON_RIGHT, true, 5, 6);
    sink->onCursorMove(-3.5, 7);
    sink->onMouseButton(GLFW_MOUSE_BUTTON_RIGHT, false, -3.5, 7);
    sink->onMouseButton(GLFW_MOUSE_BUTTON_MIDDLE, true, 1, 1);
    sink->onMouseButton(GLFW_MOUSE_BUTTON_MIDDLE, false, 1, 1);
    EXPECT_EQ(output->events, (Events{"press 0,0 0", "drag 10,767 0", "release 10,767 0", "release",
                                      "press 5,6 1", "drag -3,7 1", "release -3,7 1", "release"}));

    // Moves are reported only over the view of the focused window.
    output->events.clear();
    o->focused = false;
    sink->onCursorMove(50, 60);
    o->focused = true;
    sink->onCursorMove(50.5, 60.2);
    sink->onCursorMove(2000, 60);
    EXPECT_EQ(output->events, (Events{"move 50,60"}));
    EXPECT_EQ(output->mouseX, 50);
    EXPECT_EQ(output->mouseY, 60);
}

TEST_F(FakeWindows, ScrollAndDrop) {
    launch();
    platform::WindowEvents* sink = nativeOf("NUVIX")->sink;
    sink->onScroll(1.5, -2.0);
    sink->onDrop({"/a/x.frag", "/b/y.qtz", "/c/z.png"});
    EXPECT_EQ(control->events,
              (Events{"scroll 1.500000 -2.000000", "drop /a/x.frag /b/y.qtz /c/z.png at 0,0"}));
}

// A 760x560 layout in the windows a window manager or a small screen gives: drawn from the window's
// top-left, 1:1 where the window has room, scaled down by the smaller of the two ratios where not;
// a window point is read back through the same rectangle.
TEST(LayoutFitTest, DrawsFromTheTopLeftAndReadsPointsThroughTheSameRectangle) {
    struct Case {
        const char* what;
        int windowWidth, windowHeight;
        int viewport[4]; // GL's: origin at the window's bottom-left
        double windowX, windowY, layoutX, layoutY;
    } cases[] = {
        // Tiled beside the output: 1040 - 560 = 480 below the layout; the options tab's centre.
        {"tiled, both windows", 956, 1040, {0, 480, 760, 560}, 471, 36, 471, 36},
        {"tiled alone", 1916, 1040, {0, 480, 760, 560}, 471, 36, 471, 36},
        {"the layout's own size", 760, 560, {0, 0, 760, 560}, 759.5, 559.5, 759.5, 559.5},
        // 459 / 560 = 0.8196 < 627 / 760 = 0.825: 760 x 0.8196 = 622.9, drawn 623x459; the clone
        // button (676..733, 25..47) drawn around (577, 29) reads back as 577 x 760 / 623 = 703.884,
        // 29 x 560 / 459 = 35.381.
        {"a 640x480 screen", 627, 459, {0, 0, 623, 459}, 577, 29, 703.884, 35.381},
        // 400 / 760 = 0.526 < 600 / 560: 560 x 0.526 = 294.7, drawn 400x295, 305 below it.
        {"narrow and tall", 400, 600, {0, 305, 400, 295}, 200, 100, 380, 189.831},
        // A window with no area (iconified) keeps the layout's own size.
        {"no area", 0, 0, {0, 0, 760, 560}, 10, 20, 10, 20},
    };
    for (const Case& c : cases) {
        const LayoutFit fit = fitLayout(760, 560, c.windowWidth, c.windowHeight);
        int v[4];
        fit.viewport(v);
        EXPECT_EQ(std::vector<int>(v, v + 4), std::vector<int>(c.viewport, c.viewport + 4)) << c.what;
        EXPECT_NEAR(fit.layoutX(c.windowX), c.layoutX, 0.001) << c.what;
        EXPECT_NEAR(fit.layoutY(c.windowY), c.layoutY, 0.001) << c.what;
    }
}

// A view with a layout reads presses, drags and moves through the fit the last frame was drawn
// with, taken from the size the window system reports; moves beside the drawn layout are not over it.
TEST_F(FakeWindows, InputOfALaidOutViewFollowsTheWindowsRealSize) {
    launch();
    platform::FakeWindow* c = nativeOf("NUVIX");
    OpenGLView* view = nuvixWindower::instance()->getWindowPtr("NUVIX")->getView();
    view->setLayoutSize(760, 560);
    c->focused = true;
    struct Step {
        int windowWidth, windowHeight; // the size a window manager gives before the frame
        std::function<void(platform::WindowEvents&)> input;
        Events expected;
    } steps[] = {
        // Drawn 623x459: x by 760 / 623, y by 560 / 459.
        {627,
         459,
         [](platform::WindowEvents& s) {
             s.onMouseButton(GLFW_MOUSE_BUTTON_LEFT, true, 577, 29);
             s.onCursorMove(100, 400);
             s.onMouseButton(GLFW_MOUSE_BUTTON_LEFT, false, 100, 400);
             s.onCursorMove(622, 458);
         },
         {"press 703,35 0", "drag 121,488 0", "release 121,488 0", "release", "move 758,558"}},
        // 1:1 from the top-left; the window's part right of and below the layout is not over it.
        {956,
         1040,
         [](platform::WindowEvents& s) {
             s.onMouseButton(GLFW_MOUSE_BUTTON_RIGHT, true, 471, 36);
             s.onMouseButton(GLFW_MOUSE_BUTTON_RIGHT, false, 471, 36);
             s.onCursorMove(760, 100);
             s.onCursorMove(100, 560);
             s.onCursorMove(759, 559);
         },
         {"press 471,36 1", "release 471,36 1", "release", "move 759,559"}},
    };
    for (const Step& s : steps) {
        c->width = s.windowWidth;
        c->height = s.windowHeight;
        control->events.clear();
        view->renderLoop();
        s.input(*c->sink);
        EXPECT_EQ(control->events, s.expected) << s.windowWidth << "x" << s.windowHeight;
    }
}
