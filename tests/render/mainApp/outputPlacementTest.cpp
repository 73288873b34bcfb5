// The output application in its own window on the fake backend's 2560x1600 display, under a window
// manager that makes the moves and sizes asked of a shown window in its own time (as a real one
// does): every size and place asked through Global's events follows the launch's rule in the next
// output frame, with its line, whichever part asked for it. Where the window manager puts the window
// elsewhere, no frame waits for it: the place it gives is taken to the rule once the bound has passed.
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

#include <array>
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

class OutputWindow : public ::testing::Test {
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

    // One output frame and the run loop's wait after it, `ask` run just before the frame as an event
    // would be; what the two printed. Neither may wait: the clock stands still over them.
    static std::string steadyFrame(void (*ask)(Global*)) {
        const double before = fake->clock;
        testing::internal::CaptureStdout();
        if (ask) ask(gl);
        app->update();
        std::string printed = testing::internal::GetCapturedStdout();
        EXPECT_EQ(fake->clock, before) << "the frame waited";
        // A quarter second between frames keeps the clock's sums exact.
        fake->waitEvents(0.25);
        return printed;
    }

    static inline std::filesystem::path bundle;
    static inline platform::FakeBackend* fake = nullptr;
    static inline Global* gl = nullptr;
    static inline mainApp* app = nullptr;
};

class OutputPlacement : public OutputWindow, public ::testing::WithParamInterface<Request> {};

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

// A request after the launch, under a window manager that makes it at its own place, content at
// desktop (1800, 1200): partly below and right of the display.
struct Misplaced {
    const char* asker;
    void (*ask)(Global*);      // in the first frame
    void (*askAgain)(Global*); // a second later, or none
    int ownPlaces;      // the requests the window manager makes at its own place (-1: every one)
    const char* line;   // the rule's line on the place asked, "" where none is due
    std::array<int, 4> answered; // the window's answer until the bound: screen place and size
    const char* ownLine;         // the rule's line on the window manager's place
    int x, y, w, h;              // RENDER's content on the desktop in the end
};

std::ostream& operator<<(std::ostream& os, const Misplaced& m) {
    return os << m.asker;
}

void askCustomSize(Global* gl) {
    gl->requestResize(1280, 720);
}
void askMove(Global* gl) {
    gl->requestReposition(100, 1600);
}
void pressF(Global* gl) {
    gl->setKey('f');
}

int linesIn(const std::string& printed) {
    int n = 0;
    for (size_t at = printed.find("off the displays"); at != std::string::npos;
         at = printed.find("off the displays", at + 1))
        ++n;
    return n;
}

// The window manager's place (1800, 1200) is screen (1800, 400); 1280x720 there moves left to
// 2560 - 1280 and up to a top at 720 (desktop 880), 1024x768 to 2560 - 1024 and a top at 768
// (desktop 832).
const Misplaced kMisplaced[] = {
    {"custom size",
     askCustomSize,
     nullptr,
     1,
     "RENDER at (1440, 900) 1280x720 would lie partly off the displays, placed at (1280, 900) 1280x720\n",
     {1280, 900, 1280, 720},
     "RENDER at (1800, 400) 1280x720 would lie partly off the displays, placed at (1280, 720) 1280x720\n",
     1280,
     880,
     1280,
     720},
    // 'f' and, a second later, 'f' again: back at its windowed place.
    {"full screen and back",
     pressF,
     pressF,
     1,
     "",
     {1440, 900, 1024, 768},
     "RENDER at (1800, 400) 1024x768 would lie partly off the displays, placed at (1536, 768) 1024x768\n",
     1536,
     832,
     1024,
     768},
    // The rule's own request is put at the window manager's place too: the window stays there after
    // a second bound, with no second line.
    {"move, every request placed by the window manager",
     askMove,
     nullptr,
     -1,
     "",
     {100, 1600, 1024, 768},
     "RENDER at (1800, 400) 1024x768 would lie partly off the displays, placed at (1536, 768) 1024x768\n",
     1800,
     1200,
     1024,
     768},
    // A move a second after a size replaces it: the bound runs from the move.
    {"move while a size is pending",
     askCustomSize,
     askMove,
     2,
     "RENDER at (1440, 900) 1280x720 would lie partly off the displays, placed at (1280, 900) 1280x720\n",
     {100, 1600, 1280, 720},
     "RENDER at (1800, 400) 1280x720 would lie partly off the displays, placed at (1280, 720) 1280x720\n",
     1280,
     880,
     1280,
     720},
};

class MisplacedOutput : public OutputWindow, public ::testing::WithParamInterface<Misplaced> {
protected:
    void TearDown() override { fake->manager.ownPlaces = 0; }
};

TEST_P(MisplacedOutput, NoFrameWaitsForTheWindowManager) {
    const Misplaced& c = GetParam();
    backToLaunchPlace();
    nextFrame(); // the launch place stands: nothing is pending
    fake->manager = {true, false, 1800, 1200, c.ownPlaces};
    // Frames every quarter second: the last request in frame 0 or 4 (a second later), the bound 2 s
    // after it.
    const int asked = c.askAgain ? 4 : 0, bound = asked + 8;
    std::string all;
    for (int frame = 0; frame <= 20; ++frame) {
        const int queries = fake->placeQueries;
        const std::string printed = steadyFrame(frame == 0 ? c.ask : frame == 4 ? c.askAgain : nullptr);
        all += printed;
        if (frame == 0 && *c.line) {
            EXPECT_NE(printed.find(c.line), std::string::npos) << printed;
        }
        if (frame > asked && frame <= bound) {
            EXPECT_EQ(fake->placeQueries - queries, 1) << "frame " << frame; // one look, no more
        }
        if (frame > asked && frame < bound) {
            EXPECT_EQ(linesIn(printed), 0) << "frame " << frame << ": " << printed;
            EXPECT_EQ((std::array<int, 4>{ofGetWindowPositionX(), ofGetWindowPositionY(), ofGetWidth(),
                                          ofGetHeight()}),
                      c.answered)
                << "frame " << frame;
        }
        if (frame == bound) {
            EXPECT_NE(printed.find(c.ownLine), std::string::npos) << "frame " << frame << ": " << printed;
        }
    }
    EXPECT_EQ(linesIn(all), *c.line ? 2 : 1) << all;

    platform::FakeWindow* o = output();
    EXPECT_EQ(std::vector<int>({o->x, o->y, o->width, o->height}), std::vector<int>({c.x, c.y, c.w, c.h}));
    EXPECT_EQ(ofGetWindowPositionX(), c.x);
    EXPECT_EQ(ofGetWindowPositionY(), 1600 - c.y);
    EXPECT_EQ(int(app->post.getWidth()), c.w);
    EXPECT_EQ(int(app->post.getHeight()), c.h);
}

INSTANTIATE_TEST_SUITE_P(Requests, MisplacedOutput, ::testing::ValuesIn(kMisplaced));

} // namespace
