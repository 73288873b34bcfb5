// The window manager on the fake backend: launch order and sizes, geometry in screen coordinates,
// bad sizes, full screen, names, frame timers, closing and shut-down.
#include "OpenGLView.h"
#include "SystemLog.h"
#include "WindowTestSupport.h"

#include <cmath>
#include <limits>

using platform::FakeWindow;

TEST_F(FakeWindows, LaunchSetsAppsUpAtTheInitialSizeThenShapesTheWindows) {
    launch("My Show");
    EXPECT_EQ(log, (std::vector<std::string>{"state", "setup control 320x240 framework 320x240 own-context",
                                             "setup output 320x240 framework 320x240 own-context"}));
    auto* m = nuvixWindower::instance();
    auto controlWindow = m->getWindowPtr("My Show");
    auto outputWindow = m->getWindowPtr("RENDER");
    ASSERT_TRUE(controlWindow && outputWindow);
    EXPECT_EQ(controlWindow->getWidth(), 760);
    EXPECT_EQ(controlWindow->getHeight(), 560);
    EXPECT_EQ(outputWindow->getWindowSize(), ofPoint(1024, 768, 0));
    EXPECT_EQ(outputWindow->getWindowPosition(), ofPoint(1440, 900, 0));

    // The platform windows: titles, styles, sizes, and the output's top-left at (1440, 900) on screen.
    FakeWindow* c = nativeOf("My Show");
    FakeWindow* o = nativeOf("RENDER");
    EXPECT_EQ(c->title, "My Show");
    EXPECT_TRUE(c->desc.decorated);
    EXPECT_EQ(o->title, "RENDER");
    EXPECT_FALSE(o->desc.decorated);
    EXPECT_EQ(c->width, 760);
    EXPECT_EQ(o->width, 1024);
    EXPECT_EQ(o->height, 768);
    EXPECT_EQ(o->x, 1440);
    EXPECT_EQ(o->y, 1080 - 900);
    // The titled control window lies fully on the main screen, title bar included.
    EXPECT_GE(c->x, 0);
    EXPECT_GE(c->y - c->frameTop, 0);
    EXPECT_LE(c->x + c->width, 1920);
    EXPECT_LE(c->y + c->height, 1080);
    // Every window context shares the hidden shared context.
    ASSERT_NE(c->share, nullptr);
    EXPECT_EQ(c->share, o->share);
    EXPECT_FALSE(c->share->shown);

    // After start-up the framework's window functions act on the output window.
    EXPECT_EQ(ofGetAppWindow(), outputWindow.get());
    EXPECT_EQ(ofGetWidth(), 1024);
    ofSetWindowShape(800, 600);
    EXPECT_EQ(outputWindow->getWidth(), 800);
    EXPECT_EQ(controlWindow->getWidth(), 760);
}

TEST_F(FakeWindows, ShapeKeepsTheBottomLeftCornerAndTheRememberedPosition) {
    launch();
    auto w = nuvixWindower::instance()->getWindowPtr("RENDER");
    FakeWindow* o = nativeOf("RENDER");
    w->setWindowShape(800, 600);
    EXPECT_EQ(o->y, 180 + 768 - 600); // the bottom edge stays put
    EXPECT_EQ(w->getWindowPosition(), ofPoint(1440, 900, 0));
    w->setWindowPosition(1440, 900); // what the output application does to keep its top-left
    EXPECT_EQ(o->y, 180);
    w->setWindowPosition(-100, 50);
    EXPECT_EQ(o->x, -100);
    EXPECT_EQ(o->y, 1030);
    EXPECT_EQ(w->getWindowPosition(), ofPoint(-100, 50, 0));
}

namespace {
std::vector<std::string> logged;
void captureLog(const std::string& line) {
    logged.push_back(line);
}
} // namespace

TEST_F(FakeWindows, BadSizesAreClampedToOneAndLogged) {
    launch();
    auto w = nuvixWindower::instance()->getWindowPtr("RENDER");
    logged.clear();
    platform::setSystemLogSink(captureLog);
    w->setWindowShape(0, -5);
    platform::setSystemLogSink(nullptr);
    EXPECT_EQ(w->getWindowSize(), ofPoint(1, 1, 0));
    EXPECT_EQ(nativeOf("RENDER")->width, 1);
    EXPECT_EQ(logged.size(), 2u);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        double in;
        int out;
    } cases[] = {{nan, 1}, {inf, 1}, {-inf, 1}, {0.5, 1}, {1, 1}, {1024.9, 1024}, {-3, 1}};
    platform::setSystemLogSink(captureLog);
    for (const auto& c : cases)
        EXPECT_EQ(clampWindowDimension(c.in, "width"), c.out) << c.in;
    platform::setSystemLogSink(nullptr);
}

TEST_F(FakeWindows, FullScreenUsesTheDisplayHoldingTheWindow) {
    launch();
    auto w = nuvixWindower::instance()->getWindowPtr("RENDER");
    FakeWindow* o = nativeOf("RENDER");
    w->setWindowPosition(2000, 900); // on the second display
    ofToggleFullscreen();
    EXPECT_EQ(o->fullscreenScreen, 1);
    EXPECT_TRUE(w->fullscreen);
    EXPECT_EQ(w->windowRect, ofRectangle(0, 0, 1280, 1024));
    EXPECT_EQ(ofGetWidth(), 1280);
    EXPECT_EQ(w->getWindowPosition(), ofPoint(0, 0, 0));
    ofToggleFullscreen();
    EXPECT_EQ(o->fullscreenScreen, -1);
    EXPECT_EQ(w->windowRect, ofRectangle(2000, 900, 1024, 768));
    EXPECT_EQ(o->x, 2000);
    EXPECT_EQ(o->y, 180);
    EXPECT_EQ(o->width, 1024);
}

// Windows are told apart by identity: any number of windows may share a title, an empty one too.
TEST_F(FakeWindows, EveryWindowAddedStaysWhateverItsTitle) {
    nuvixWindower* m = nuvixWindower::instance();
    for (int i = 0; i < 3; ++i)
        m->addWindow(new StubApp(log, "n"), "", 0, 60);
    auto first = m->addWindow(new StubApp(log, "a"), "same", 0, 60);
    auto second = m->addWindow(new StubApp(log, "b"), "same", 0, 60);
    ASSERT_EQ(m->windows.size(), 5u);
    EXPECT_NE(first, second);
    EXPECT_FALSE(first->isClosed());
    EXPECT_EQ(m->getWindowPtr("same"), second) << "the last one added under the title";
    EXPECT_EQ(platform::fake(m->windows[0]->nativeWindow())->title, "");
    EXPECT_FALSE(m->getWindowPtr("missing"));
}

// Whatever the bundle is called, the launch keeps both windows: a control window titled RENDER
// beside the output, an empty title, a title holding a line break.
TEST_F(FakeWindows, LaunchKeepsBothWindowsForAnyBundleName) {
    for (const std::string name : {"RENDER", "", "Show\nNight"}) {
        launch(name);
        nuvixWindower* m = nuvixWindower::instance();
        ASSERT_EQ(m->windows.size(), 2u) << name;
        FakeWindow* c = platform::fake(m->windows[0]->nativeWindow());
        FakeWindow* o = platform::fake(m->windows[1]->nativeWindow());
        ASSERT_TRUE(c && o) << name;
        EXPECT_FALSE(m->windows[0]->isClosed()) << name;
        EXPECT_FALSE(c->destroyed) << name;
        EXPECT_EQ(c->title, name);
        EXPECT_TRUE(c->desc.decorated) << name;
        EXPECT_EQ(c->width, 760) << name;
        EXPECT_EQ(c->height, 560) << name;
        EXPECT_EQ(o->title, "RENDER") << name;
        EXPECT_FALSE(o->desc.decorated) << name;
        EXPECT_EQ(o->width, 1024) << name;
        EXPECT_EQ(m->windows[0]->app, control) << name;
        EXPECT_EQ(m->windows[1]->app, output) << name;
        nuvixShutdown();
        nuvixWindower::destroy();
        OpenGLContext::release();
        platform::Application::reset();
        SetUp();
    }
}

TEST_F(FakeWindows, TimersRunEachWindowAtItsRateWithItsContextCurrent) {
    launch();
    fake->onWait = [](platform::FakeBackend& b) {
        if (b.clock >= 1.0 - 1e-9) platform::Application::get().requestQuit();
    };
    nuvixRunLoop();
    EXPECT_NEAR(control->updates, 30, 1);
    EXPECT_NEAR(output->updates, 60, 1);
    EXPECT_EQ(control->draws, control->updates);
    EXPECT_EQ(control->wrongContext, 0);
    EXPECT_EQ(output->wrongContext, 0);
    EXPECT_EQ(nativeOf("RENDER")->swaps, output->draws);
    EXPECT_EQ(ofGetFrameNum(), output->draws);
    // Each wait ends when the next timer is due: never longer than the output's frame interval.
    for (double wait : fake->waits)
        EXPECT_LE(wait, 1.0 / 60.0 + 1e-9);
}

// Windows that answer a close by closing (as every window but the launch's two does).
TEST_F(FakeWindows, ClosingWindowsDeletesTheirAppsAndTheLastOneQuits) {
    nuvixWindower* m = nuvixWindower::instance();
    m->addWindow(control = new StubApp(log, "control"), "NUVIX", 1, 30)->setWindowShape(760, 560);
    m->addWindow(output = new StubApp(log, "output"), "RENDER", 0, 60)->setWindowShape(1024, 768);
    auto controlWindow = nuvixWindower::instance()->getWindowPtr("NUVIX");
    FakeWindow* c = nativeOf("NUVIX");
    c->sink->onCloseRequest();
    log.clear();
    platform::Application::get().runOnce();
    EXPECT_EQ(log, (std::vector<std::string>{"close control", "delete control own-context"}));
    EXPECT_TRUE(c->destroyed);
    EXPECT_FALSE(nuvixWindower::instance()->getWindowPtr("NUVIX"));
    EXPECT_FALSE(platform::Application::get().quitRequested());
    // Calls on the closed window do nothing.
    controlWindow->setWindowShape(10, 10);
    controlWindow->setWindowPosition(5, 5);
    controlWindow->toggleFullscreen();
    EXPECT_EQ(controlWindow->getWindowSize(), ofPoint(760, 560, 0));
    EXPECT_FALSE(controlWindow->fullscreen);

    nativeOf("RENDER")->sink->onCloseRequest();
    platform::Application::get().runOnce();
    EXPECT_TRUE(platform::Application::get().quitRequested());
    // The framework still points at the closed output window, which answers but does nothing.
    EXPECT_EQ(ofGetWidth(), 1024);
    ofSetWindowShape(5, 5);
    EXPECT_EQ(ofGetWidth(), 1024);
}

// At the launch the control window's close is the program's quit, and RENDER, the show's output,
// refuses a close each time with its line and goes on drawing.
TEST_F(FakeWindows, TheControlWindowsCloseQuitsAndRendersIsRefused) {
    launch();
    const std::string line = "RENDER closes with the program: Ctrl+Q quits";
    platform::Application& app = platform::Application::get();
    FakeWindow* o = nativeOf("RENDER");
    testing::internal::CaptureStdout();
    o->sink->onCloseRequest();
    o->sink->onCloseRequest();
    while (fake->clock < 0.5 - 1e-9)
        app.runOnce();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), line + "\n" + line + "\n");
    EXPECT_EQ(refusedCloses, (std::vector<std::string>{line, line}));
    EXPECT_FALSE(o->destroyed);
    EXPECT_FALSE(app.quitRequested());
    EXPECT_NEAR(output->draws, 30, 1) << "RENDER draws on at 60 frames per second";

    log.clear();
    nativeOf("NUVIX")->sink->onCloseRequest();
    EXPECT_TRUE(app.quitRequested());
    app.runOnce();
    EXPECT_TRUE(log.empty()) << "the windows go with the shut-down, not before";
    EXPECT_FALSE(nativeOf("NUVIX")->destroyed);
}

TEST_F(FakeWindows, ShutdownDeletesBothAppsEachWithItsContextAndClosesEverything) {
    launch();
    log.clear();
    nuvixShutdown();
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0].substr(0, 6), "delete");
    EXPECT_NE(log[0].find("own-context"), std::string::npos);
    EXPECT_NE(log[1].find("own-context"), std::string::npos);
    EXPECT_EQ(ofGetAppWindow(), nullptr);
    EXPECT_FALSE(nuvixWindower::exists());
    nuvixWindower::destroy(); // without a manager: nothing happens
}

TEST(ViewProjection, DistanceAndClipPlanes) {
    struct Case {
        float w, h, dist;
    } cases[] = {{1024, 768, 665.1075f}, {760, 560, 484.9742f}, {320, 240, 207.8461f}};
    for (const auto& c : cases) {
        ViewProjection p = viewProjectionFor(c.w, c.h);
        EXPECT_NEAR(p.dist, c.dist, 1e-3);
        EXPECT_NEAR(p.nearDist, c.dist / 10, 1e-3);
        EXPECT_NEAR(p.farDist, c.dist * 10, 1e-2);
        EXPECT_EQ(p.viewport[2], int(c.w));
        EXPECT_EQ(p.viewport[3], int(c.h));
    }
}
