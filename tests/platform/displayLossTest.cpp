// The X display's failures on a real X server (the GL tests' Xvfb): another program destroying one
// of the program's windows, or closing its connection as xkill does, ends the process with status 1
// and a line of the program's own; a protocol error about something else is said and the program
// goes on. Each case runs in a child process of its own (a death test).
#include "Application.h"
#include "PlatformBackend.h"

#include <gtest/gtest.h>
// After gtest, whose names Xlib's macros (None among them) would otherwise replace.
#include <X11/Xlib.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>

namespace {

// What the other program does to the window (by its X id) on a connection of its own.
enum class Blow { destroy, kill, stranger };

// In the child: a backend's window titled "lost \"window\"", the blow, then requests on the program's
// own connection until the answer comes; exits 0 after a line when the program goes on.
[[noreturn]] void run(Blow blow) {
    dup2(STDERR_FILENO, STDOUT_FILENO);
    platform::Application::installSignalHandlers();
    auto backend = platform::makeGlfwBackend();
    if (!backend->init()) std::_Exit(3);
    platform::WindowSpec desc;
    desc.title = "lost \"window\"";
    desc.visible = false;
    platform::NativeWindow* w = backend->createWindow(desc, nullptr);
    if (!w) std::_Exit(4);
    const unsigned long id = backend->windowSystemId(w);
    Display* other = XOpenDisplay(nullptr);
    if (!other) std::_Exit(5);
    // An id of the program's own range that names nothing (so no other client's window either):
    // its error comes to the process's handler as any error does, about none of its windows.
    if (blow == Blow::stranger) XDestroyWindow(other, id + 0x100);
    if (blow == Blow::destroy) XDestroyWindow(other, id);
    if (blow == Blow::kill) XKillClient(other, id);
    XSync(other, False);
    for (int i = 0; i < 50; ++i) {
        int x = 0, y = 0;
        backend->getPos(w, x, y);
        backend->waitEvents(0.01);
    }
    std::cout << "went on" << std::endl;
    std::_Exit(0);
}

TEST(DisplayLoss, AnotherProgramsBlowEndsTheProgramWithItsOwnLine) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const std::string display = std::getenv("DISPLAY") ? std::getenv("DISPLAY") : "";
    ASSERT_FALSE(display.empty()) << "needs an X display";
    EXPECT_EXIT(
        run(Blow::destroy), ::testing::ExitedWithCode(1),
        "^the window \"lost \"window\"\" \\(X window 0x[0-9a-f]+\\) was destroyed by another program: "
        "ending\n$");
    EXPECT_EXIT(run(Blow::kill), ::testing::ExitedWithCode(1),
                "^the connection to the display " + display + " was closed: ending\n$");
}

// Not a window of the program's: the error said once, and the program goes on.
TEST(DisplayLoss, AnErrorOnSomethingElseIsSaidAndTheProgramGoesOn) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        run(Blow::stranger), ::testing::ExitedWithCode(0),
        "^X error BadWindow \\(invalid Window parameter\\) on 0x[0-9a-f]+ from request 4\\.0: ignored\n"
        "went on\n$");
}

} // namespace
