// Input read late: clicks queued while the program was busy (a long frame) reach the window's sink
// at the pointer position each had when it happened. Needs an X display and xdotool (the GL tests'
// Xvfb provides the display); alone on the display, as its CTest registration runs it.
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
    // The window by its own id: a search by title would walk every window of the display, which
    // the other GL tests share, and fail on one that goes away under it.
    const unsigned long id = backend->windowSystemId(w);
    ASSERT_NE(id, 0ul);
    const std::string window = std::to_string(id);
    const std::string viewable = "xwininfo -id " + window + " | grep -q 'Map State: IsViewable'";
    bool mapped = false;
    for (const double start = backend->now(); !mapped && backend->now() - start < 60;) {
        backend->waitEvents(0.05);
        mapped = std::system(viewable.c_str()) == 0;
    }
    ASSERT_TRUE(mapped) << "the window was not mapped within 60 s";

    // Two clicks at different places and a last move, all sent before any event is read.
    const std::string script = "w=" + window +
                               "; xdotool mousemove --window $w 40 30 click 1 "
                               "mousemove --window $w 250 150 click 1 mousemove --window $w 120 180";
    ASSERT_EQ(std::system(script.c_str()), 0);
    for (const double start = backend->now(); sink.presses.size() < 2 && backend->now() - start < 60;)
        backend->waitEvents(0.05);

    ASSERT_EQ(sink.presses.size(), 2u);
    EXPECT_DOUBLE_EQ(sink.presses[0].x, 40);
    EXPECT_DOUBLE_EQ(sink.presses[0].y, 30);
    EXPECT_DOUBLE_EQ(sink.presses[1].x, 250);
    EXPECT_DOUBLE_EQ(sink.presses[1].y, 150);
    backend->setEventSink(w, nullptr);
    backend->destroyWindow(w); // GLFW itself belongs to the GL test main
}

} // namespace
