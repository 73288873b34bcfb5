// The output application in its own window on the fake backend's 2560x1600 display, under a window
// manager that makes the moves and sizes asked of a shown window in its own time (as a real one
// does): every size and place asked through Global's events follows the launch's rule in the next
// output frame, with its line, whichever part asked for it.
#include "Application.h"
#include "FakeBackend.h"
#include "Global.h"
#include "OpenGLContext.h"
#include "mainApp.h"
#include "nuvixLaunch.h"
#include "nuvixWindower.h"
#include "ofAppRunner.h"
#include "ofGLRenderer.h"
#include "ofGraphics.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <optional>
#include <ostream>

namespace {

struct Request {
    const char* asker;
    int width, height;                     // the size asked
    std::optional<std::pair<int, int>> at; // and the place asked after it, screen coordinates
    const char* line;                      // the rule's line, "" where none is due
    int x, y, w, h;                        // RENDER's content on the desktop after the next frame
};

std::ostream& operator<<(std::ostream& os, const Request& r) {
    return os << r.asker;
}

class OutputPlacement : public ::testing::TestWithParam<Request> {
protected:
    static void SetUpTestSuite() {
        bundle = std::filesystem::temp_directory_path() /
                 ("outputPlacementTest-" + std::to_string(::getpid()) + ".app");
        std::filesystem::create_directories(bundle / "presets");
        auto backend = std::make_unique<platform::FakeBackend>();
        fake = backend.get();
        fake->setScreens({{0, 0, 2560, 1600, "main"}});
        fake->manager.running = true;
        platform::Application::setBackend(std::move(backend));
        nuvixLaunchSteps steps;
        steps.createState = [] {
            gl = new Global();
            gl->appName = "NUVIX";
            gl->basePath = bundle.string() + "/";
            gl->presetsPath = gl->basePath + "presets/";
            return gl->appName;
        };
        steps.createOutput = [] { return app = new mainApp(gl); };
        steps.resizeOutput = [](int w, int h) { gl->requestResize(w, h); };
        testing::internal::CaptureStdout();
        nuvixLaunch(steps);
        fake->waitEvents(0); // the run loop's first wait: the window manager holds the window since
        testing::internal::GetCapturedStdout();
        // The test's own context draws; the fake windows have none.
        ofSetCurrentRenderer(std::make_shared<ofGLRenderer>(false), false);
    }
    static void TearDownTestSuite() {
        nuvixShutdown();
        std::filesystem::remove_all(bundle);
    }
    static platform::FakeWindow* output() {
        return platform::fake(nuvixWindower::instance()->getWindowPtr("RENDER")->nativeWindow());
    }
    // The output's next frame and the run loop's wait after it.
    static void nextFrame() {
        app->update();
        fake->waitEvents(0);
    }
    // Sends RENDER back to its launch place, 1024x768 at (1440, 900), and lets a frame place it.
    static void backToLaunchPlace() {
        gl->requestResize(1024, 768);
        gl->requestReposition(1440, 900);
        nextFrame();
    }

    static inline std::filesystem::path bundle;
    static inline platform::FakeBackend* fake = nullptr;
    static inline Global* gl = nullptr;
    static inline mainApp* app = nullptr;
};

// On the 2560x1600 display screen (X, Y) is desktop (X, 1600 - Y).
const Request kRequests[] = {
    // Right edge at 1440 + 1280 = 2720: moved left to 2560 - 1280.
    {"custom size",
     1280,
     720,
     std::nullopt,
     "RENDER at (1440, 900) 1280x720 would lie partly off the displays, placed at (1280, 900) 1280x720\n",
     1280,
     700,
     1280,
     720},
    // A resolution of the display list: also 1080 high from a top 900 above the bottom, so up to 1080.
    {"display list resolution",
     1920,
     1080,
     std::nullopt,
     "RENDER at (1440, 900) 1920x1080 would lie partly off the displays, placed at (640, 1080) 1920x1080\n",
     640,
     520,
     1920,
     1080},
    // A display of the list: its size and its corner together, fully on it.
    {"display list display", 2560, 1600, std::make_pair(0, 1600), "", 0, 0, 2560, 1600},
    // The settings file's size and place, 300 px below the display: one line for both, not one for
    // the size at the old place and another for the place.
    {"settings file",
     800,
     600,
     std::make_pair(1000, 300),
     "RENDER at (1000, 300) 800x600 would lie partly off the displays, placed at (1000, 600) 800x600\n",
     1000,
     1000,
     800,
     600},
    // A place only, its right edge 464 past the display's.
    {"move",
     1024,
     768,
     std::make_pair(2000, 1600),
     "RENDER at (2000, 1600) 1024x768 would lie partly off the displays, placed at (1536, 1600) 1024x768\n",
     1536,
     0,
     1024,
     768},
};

TEST_P(OutputPlacement, EverySizeAndPlaceFollowsTheLaunchRule) {
    const Request& r = GetParam();
    backToLaunchPlace();
    testing::internal::CaptureStdout();
    gl->requestResize(r.width, r.height);
    if (r.at) gl->requestReposition(r.at->first, r.at->second);
    nextFrame();
    const std::string printed = testing::internal::GetCapturedStdout();

    platform::FakeWindow* o = output();
    EXPECT_EQ(std::vector<int>({o->x, o->y, o->width, o->height}), std::vector<int>({r.x, r.y, r.w, r.h}));
    const size_t at = printed.find("off the displays");
    if (*r.line) {
        EXPECT_NE(printed.find(r.line), std::string::npos) << printed;
        EXPECT_EQ(printed.find("off the displays", at + 1), std::string::npos) << printed; // once
    } else {
        EXPECT_EQ(at, std::string::npos) << printed;
    }
    // The output draws at the size the window took, and the framework answers with its place.
    EXPECT_EQ(int(app->post.getWidth()), r.w);
    EXPECT_EQ(int(app->post.getHeight()), r.h);
    EXPECT_EQ(ofGetWindowPositionX(), r.x);
    EXPECT_EQ(ofGetWindowPositionY(), 1600 - r.y);
}

INSTANTIATE_TEST_SUITE_P(Askers, OutputPlacement, ::testing::ValuesIn(kRequests));

} // namespace
