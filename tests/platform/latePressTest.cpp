// Input read late: clicks queued while the program was busy (a long frame) reach the window's sink
// at the pointer position each had when it happened. Needs an X display and xdotool (the GL tests'
// Xvfb provides the display).
#include <gtest/gtest.h>

#include "PlatformBackend.h"

#include <cstdlib>
#include <string>
#include <vector>

namespace {

struct Press {
    double x, y;
};

class Recorder : public platform::WindowEvents {
public:
    void onMouseButton(int, bool pressed, double x, double y) override {
        if (pressed) presses.push_back({x, y});
    }
    std::vector<Press> presses;
};

TEST(LatePress, QueuedClicksKeepTheirOwnPositions) {
    auto backend = platform::makeGlfwBackend();
    ASSERT_TRUE(backend->init()) << "needs an X display";
    platform::WindowSpec desc;
    desc.width = 300;
    desc.height = 200;
    desc.title = "late press test";
    desc.decorated = false;
    desc.visible = true;
    platform::NativeWindow* w = backend->createWindow(desc, nullptr);
    ASSERT_NE(w, nullptr);
    backend->setPos(w, 50, 60);
    backend->showAndFocus(w);
    Recorder sink;
    backend->setEventSink(w, &sink);
    for (int i = 0; i < 20; ++i)
        backend->waitEvents(0.01);

    // Two clicks at different places and a last move, all sent before any event is read.
    const std::string window = "$(xdotool search --name '^late press test$' | head -1)";
    const std::string script = "w=" + window +
                               "; xdotool mousemove --window $w 40 30 click 1 "
                               "mousemove --window $w 250 150 click 1 mousemove --window $w 120 180";
    ASSERT_EQ(std::system(script.c_str()), 0);
    for (int i = 0; i < 50 && sink.presses.size() < 2; ++i)
        backend->waitEvents(0.02);

    ASSERT_EQ(sink.presses.size(), 2u);
    EXPECT_DOUBLE_EQ(sink.presses[0].x, 40);
    EXPECT_DOUBLE_EQ(sink.presses[0].y, 30);
    EXPECT_DOUBLE_EQ(sink.presses[1].x, 250);
    EXPECT_DOUBLE_EQ(sink.presses[1].y, 150);
    backend->setEventSink(w, nullptr);
    backend->destroyWindow(w); // GLFW itself belongs to the GL test main
}

} // namespace
