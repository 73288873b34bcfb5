// Shared fixture of the window-layer tests: a fake backend (no display) and stub applications that
// record what they see.
#pragma once

#include "Application.h"
#include "FakeBackend.h"
#include "OpenGLContext.h"
#include "nuvixLaunch.h"
#include "nuvixWindower.h"
#include "ofAppRunner.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

struct StubApp : nuvixWindowApp {
    StubApp(std::vector<std::string>& log, std::string name) : log(log), name(std::move(name)) {}
    ~StubApp() override {
        platform::NativeWindow* current = platform::Application::get().backend().currentContext();
        // window is tested first because a stub may be destroyed without ever having been given
        // one. The suffix shows that the window's own context was current during the deletion.
        log.push_back("delete " + name + (window && current == window->nativeWindow() ? " own-context" : ""));
    }
    void setup() override {
        platform::NativeWindow* current = platform::Application::get().backend().currentContext();
        // Logs the window's size beside the framework's, as in "setup output 1024x768 framework
        // 1024x768 own-context", so a test can see whether the two agree at this point. window
        // must be set before setup is called.
        log.push_back("setup " + name + " " + std::to_string(window->getWidth()) + "x" +
                      std::to_string(window->getHeight()) + " framework " + std::to_string(ofGetWidth()) +
                      "x" + std::to_string(ofGetHeight()) +
                      (current == window->nativeWindow() ? " own-context" : ""));
    }
    void update() override {
        ++updates;
        // Counted instead of logged, since updates repeat each frame; a test can simply expect 0.
        if (platform::Application::get().backend().currentContext() != window->nativeWindow()) ++wrongContext;
    }
    void draw() override { ++draws; }
    void windowResized(int w, int h) override {
        log.push_back("resized " + name + " " + std::to_string(w) + "x" + std::to_string(h));
    }
    void close() override { log.push_back("close " + name); }
    void keyPressed(int key) override { events.push_back("down " + std::to_string(key)); }
    void keyReleased(int key) override { events.push_back("up " + std::to_string(key)); }
    void mouseMoved(int x, int y) override { events.push_back("move " + pos(x, y)); }
    void mouseDragged(int x, int y, int b) override {
        events.push_back("drag " + pos(x, y) + " " + std::to_string(b));
    }
    void mousePressed(int x, int y, int b) override {
        events.push_back("press " + pos(x, y) + " " + std::to_string(b));
    }
    // Both overloads record, so a release reported through both leaves two entries, such as
    // "release 10,767 0" and "release".
    void mouseReleased() override { events.push_back("release"); }
    void mouseReleased(int x, int y, int b) override {
        events.push_back("release " + pos(x, y) + " " + std::to_string(b));
    }
    void mouseScrolled(float dx, float dy) override {
        // std::to_string prints six decimals, so 1.5 and -2 become "scroll 1.500000 -2.000000".
        events.push_back("scroll " + std::to_string(dx) + " " + std::to_string(dy));
    }
    void dragEvent(ofDragInfo info) override {
        std::string s = "drop";
        for (auto& f : info.files)
            s += " " + f;
        s += " at " + pos(int(info.position.x), int(info.position.y));
        events.push_back(s);
    }
    static std::string pos(int x, int y) { return std::to_string(x) + "," + std::to_string(y); }

    std::vector<std::string>& log;
    std::string name;
    std::vector<std::string> events;
    int updates = 0, draws = 0, wrongContext = 0;
};

class FakeWindows : public ::testing::Test {
protected:
    void SetUp() override {
        auto b = std::make_unique<platform::FakeBackend>();
        // The plain pointer is taken before ownership moves to the Application, and must not be
        // used after the reset in TearDown.
        fake = b.get();
        // Two displays side by side: the second starts at x = 1920, where the first ends, so the
        // desktop is 3200 wide.
        fake->setScreens({{0, 0, 1920, 1080, "main"}, {1920, 0, 1280, 1024, "second"}});
        platform::Application::setBackend(std::move(b));
    }
    void TearDown() override {
        nuvixShutdown();
        nuvixWindower::destroy();
        OpenGLContext::release();
        // Last, because ~StubApp asks the Application's backend for the current context, so a stub
        // deleted by an earlier step still needs it.
        platform::Application::reset();
    }
    // Launches with stub applications; the control window is named name.
    void launch(const std::string& name = "NUVIX") {
        nuvixLaunchSteps steps;
        // name is captured by value, so the step does not depend on the reference passed to
        // launch.
        steps.createState = [this, name] {
            log.push_back("state");
            return name;
        };
        // The assignment's value is the pointer itself, so the fixture keeps the same stub that
        // the launch receives.
        steps.createControl = [this] { return control = new StubApp(log, "control"); };
        steps.createOutput = [this] { return output = new StubApp(log, "output"); };
        steps.outputCloseRefused = [this](const std::string& line) { refusedCloses.push_back(line); };
        nuvixLaunch(steps);
    }
    platform::FakeWindow* nativeOf(const std::string& name) {
        // Gives null for a name without a window, so a test unsure of the window has to check
        // before using it.
        auto w = nuvixWindower::instance()->getWindowPtr(name);
        return w ? platform::fake(w->nativeWindow()) : nullptr;
    }

    platform::FakeBackend* fake = nullptr;
    std::vector<std::string> log;
    // Null until launch has run; these pointers do not own the stubs and dangle once a stub is
    // deleted.
    StubApp* control = nullptr;
    StubApp* output = nullptr;
    // The lines of RENDER's refused closes, as the launch handed them on.
    std::vector<std::string> refusedCloses;
};
