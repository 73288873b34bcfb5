// The run loop on the fake backend: waits until the next timer, deferred closes, quit requests,
// signals, and the scoped current context.
#include "Application.h"
#include "DisplayLoss.h"
#include "FakeBackend.h"
#include "ScopedContext.h"
#include "ofForcedEnd.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

using namespace platform;

class RunLoop : public ::testing::Test {
protected:
    void SetUp() override {
        auto b = std::make_unique<FakeBackend>();
        fake = b.get();
        Application::setBackend(std::move(b));
        ASSERT_TRUE(Application::get().start());
    }
    void TearDown() override { Application::reset(); }
    FakeBackend* fake = nullptr;
};

TEST_F(RunLoop, WaitsUntilTheEarliestTimerIsDue) {
    Application& app = Application::get();
    int frames = 0;
    app.timers().add(
        0.05, [&] { ++frames; }, fake->now());
    app.runOnce();
    ASSERT_EQ(fake->waits.size(), 1u);
    EXPECT_NEAR(fake->waits[0], 0.05, 1e-9);
    EXPECT_EQ(frames, 1);
    // Without timers the wait is capped so a signal is noticed.
    app.timers() = TimerScheduler();
    app.runOnce();
    EXPECT_DOUBLE_EQ(fake->waits.back(), Application::kMaxWait);
}

TEST_F(RunLoop, DeferredClosesRunAfterTheFrames) {
    Application& app = Application::get();
    std::string log;
    app.timers().add(
        0.01,
        [&] {
            log += "frame ";
            app.deferClose([&] { log += "close "; });
        },
        fake->now());
    app.runOnce();
    EXPECT_EQ(log, "frame close ");
}

TEST_F(RunLoop, QuitRequestEndsRun) {
    Application& app = Application::get();
    int frames = 0;
    app.timers().add(
        0.01,
        [&] {
            if (++frames == 5) app.requestQuit();
        },
        fake->now());
    app.run();
    EXPECT_EQ(frames, 5);
    EXPECT_GE(fake->wakes, 1);
}

TEST_F(RunLoop, SigtermRequestsQuit) {
    Application::installSignalHandlers();
    EXPECT_FALSE(Application::get().quitRequested());
    std::raise(SIGTERM);
    EXPECT_TRUE(Application::get().quitRequested());
    Application::get().run(); // returns at once
}

TEST_F(RunLoop, HangUpQuitsLikeTerminateAndABrokenPipeIsIgnored) {
    Application::installSignalHandlers();
    std::raise(SIGPIPE); // the default action would end the test process here
    EXPECT_FALSE(Application::get().quitRequested());
    std::raise(SIGHUP);
    EXPECT_TRUE(Application::get().quitRequested());
}

// Started with one of the quit signals ignored (nohup ignores SIGHUP, a script's background job
// SIGINT): that one stays ignored, the others still quit. Each case puts the signal back to its
// default action afterwards, for the tests that follow.
TEST_F(RunLoop, ASignalIgnoredAtStartStaysIgnored) {
    const struct { int ignored, other; } cases[] = {{SIGHUP, SIGTERM}, {SIGINT, SIGHUP}, {SIGTERM, SIGINT}};
    for (const auto& c : cases) {
        std::signal(c.ignored, SIG_IGN);
        Application::installSignalHandlers();
        std::raise(c.ignored);
        EXPECT_FALSE(Application::get().quitRequested()) << strsignal(c.ignored);
        std::raise(c.other);
        EXPECT_TRUE(Application::get().quitRequested()) << strsignal(c.other);
        std::signal(c.ignored, SIG_DFL);
        TearDown();
        SetUp();
    }
}

// A quit from a key or the last window closed (requestQuit) is bounded as a signalled one is: a frame
// stuck after it ends the process 2 s later, a shut-down stuck after the loop left 5 s later, each
// with its line and the forced exit status; stuck before the loop ran a frame, the line names what
// was waited on. Each case runs in a child process that would otherwise end with status 7 after 20 s.
TEST_F(RunLoop, AQuitFromTheWindowIsBoundedLikeASignal) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const struct {
        bool stuckFrame;
        const char* line;
        const char* waiting = nullptr; // stuck before the loop, waiting on this
    } cases[] = {
        {true, "quit requested 2 s ago and the frame is stuck: ending now"},
        {false, "quit requested and the shut-down is stuck after 5 s: ending now"},
        {true, "quit requested 2 s ago while waiting on the window manager: ending now",
         "the window manager"},
    };
    auto stuck = [] {
        for (int i = 0; i < 20; ++i)
            sleep(1);
        _exit(7);
    };
    for (const auto& c : cases) {
        EXPECT_EXIT(
            {
                dup2(STDERR_FILENO, STDOUT_FILENO); // the watchdog says its line on standard output
                Application::installSignalHandlers();
                Application& app = Application::get();
                if (c.waiting) {
                    Application::noteWaiting(c.waiting);
                    app.requestQuit();
                    stuck();
                }
                app.timers().add(
                    0.01,
                    [&] {
                        app.requestQuit();
                        if (c.stuckFrame) stuck();
                    },
                    fake->now());
                app.run();
                stuck();
            },
            ::testing::ExitedWithCode(Application::kForcedExitStatus), c.line);
    }
}

// The display gone: the process ends at once with its line (the display's name escaped) and the
// forced exit status, through the quick exit, whose handlers find the sound streams already cut
// off, and without the destructors of its statics, which threads still at work may be using.
TEST_F(RunLoop, ALostDisplayEndsTheProcessAtOnceTheForcedWay) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            dup2(STDERR_FILENO, STDOUT_FILENO);
            static struct Freed {
                ~Freed() { std::fputs("a static was freed\n", stderr); }
            } freed;
            std::at_quick_exit([] {
                if (ofForcedEnd::begun()) std::fputs("the sound streams were cut off\n", stderr);
            });
            Application::installSignalHandlers();
            Application::endForWindowSystem(lostConnectionLine(":7\x1b", false));
        },
        ::testing::ExitedWithCode(Application::kForcedExitStatus),
        "(^|\n)the display :7\\\\x1b went away: ending\nthe sound streams were cut off\n$");
}

TEST_F(RunLoop, ScopedContextRestoresThePreviousContext) {
    NativeWindow* a = fake->createWindow({}, nullptr);
    NativeWindow* b = fake->createWindow({}, a);
    fake->makeCurrent(a);
    {
        ScopedContext scope(b);
        EXPECT_EQ(fake->currentContext(), b);
        {
            ScopedContext same(b); // nested on the same window: no switch
            EXPECT_EQ(fake->currentContext(), b);
        }
        EXPECT_EQ(fake->currentContext(), b);
        ScopedContext none(static_cast<NativeWindow*>(nullptr)); // a closed window: nothing changes
        EXPECT_FALSE(none.active());
        EXPECT_EQ(fake->currentContext(), b);
    }
    EXPECT_EQ(fake->currentContext(), a);
}
