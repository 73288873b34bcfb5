// The control application: the order of its calls on the tabs at a fresh start and on tab
// switches, Global::textEditing per tab, the 80-frame splash, window input raised as the hub's
// events, MIDI-learn polling, drops, save, the clone button over temporary bundles (the copy itself
// is bundleCopyTest's), and its window as the launch opens it and as a window manager or a small
// screen sizes it (on the fake window system).
#include "../windowing/WindowTestSupport.h"
#include "ControlTestSupport.h"
#include "childProcess.h"
#include "Global.h"
#include "adminApp.h"
#include "OpenGLView.h"
#include "ofAppBaseWindow.h"
#include "ofAppRunner.h"
#include "ofGraphics.h"
#include "ofRecordingRenderer.h"
#include "ofUtils.h"
#include "ofxXmlSettings.h"
#include "presetManager.h"
#include "settingsDocument.h"
#include "stalledDisk.h"

#include <GLFW/glfw3.h>
#include <gtest/gtest.h>

#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>
#include <optional>
#include <sstream>

namespace fs = std::filesystem;

namespace {

// The application with its calls on the tabs written down as "<op><tab>".
class tracedAdminApp : public adminApp {
public:
    using adminApp::adminApp;
    std::vector<std::string> calls;
    std::vector<std::string> take() { return std::exchange(calls, {}); }

protected:
    void onTab(int tab, tabOp op) override {
        static const char* names[] = {"setup", "init", "show", "hide", "update", "draw"};
        calls.push_back(names[int(op)] + std::to_string(tab));
        adminApp::onTab(tab, op);
    }
};

using Calls = std::vector<std::string>;

class AdminApp : public ::testing::Test {
protected:
    void SetUp() override {
        renderer = std::make_shared<ofRecordingRenderer>(760, 560);
        ofSetCurrentRenderer(renderer);
        fs::create_directories(dir / "A.app");
        gl.appName = "A";
        gl.basePath = (dir / "A.app").string() + "/";
    }
    void TearDown() override { fs::remove_all(dir); }
    // Set-up and the first frame of a fresh start, their output swallowed.
    void start(tracedAdminApp& app) {
        testing::internal::CaptureStdout();
        app.setup();
        gl.presetsIndexed = true;
        app.update();
        testing::internal::GetCapturedStdout();
        app.take();
    }
    void click(adminApp& app, int x, int y) {
        app.mousePressed(x, y, 0);
        app.mouseReleased(x, y, 0);
    }
    // One update, and more while a save's or clone's file work is under way on its own thread,
    // until the update that takes its outcome.
    static void updateThroughFileWork(adminApp& app) {
        app.update();
        while (app.fileWorkUnderWay()) {
            ASSERT_TRUE(app.waitForFileWork(60));
            app.update();
        }
    }
    // The control tab's status line over the keys hint as the next frame draws it: the glyphs at
    // (24, 60), baseline 70, a long notice going on 13 pixels below; its lines joined by a blank.
    std::string controlTabStatusLine(adminApp& app) {
        renderer->clearCommands();
        app.draw();
        std::string text;
        for (const DrawnString& s : drawnStrings(*renderer))
            if (s.x == 24 && (s.y == 60 || s.y == 73)) text += (text.empty() ? "" : " ") + s.text;
        return text.empty() ? "(none)" : text;
    }
    fs::path dir = fs::temp_directory_path() / ("adminAppTest-" + std::to_string(::getpid()));
    Global gl;
    std::shared_ptr<ofRecordingRenderer> renderer;
};

TEST_F(AdminApp, FreshStartSetsUpInitialisesThenShowsTheControlTab) {
    tracedAdminApp app(&gl);
    EXPECT_EQ(app.activeTab, 0);
    testing::internal::CaptureStdout();
    app.setup();
    EXPECT_EQ(app.take(), (Calls{"setup1", "setup2", "setup3"}));
    gl.presetsIndexed = true;
    app.update();
    EXPECT_EQ(app.take(),
              (Calls{"init3", "init2", "init1", "show1", "hide2", "hide3", "update1", "update2"}));
    EXPECT_FALSE(gl.presetsIndexed);
    EXPECT_EQ(app.activeTab, 1);
    app.update();
    EXPECT_EQ(app.take(), (Calls{"update1", "update2"})) << "tabs are initialised once, shown once";
    app.draw();
    EXPECT_EQ(app.take(), (Calls{"draw1"}));
    testing::internal::GetCapturedStdout();
}

TEST_F(AdminApp, TabButtonsSwitchTabsAndClearTextEditingExceptForOptions) {
    tracedAdminApp app(&gl);
    start(app);
    struct Case {
        int x;
        int tab;
        bool textEditingAfter;
        Calls calls;
    } cases[] = {
        {470, 3, true, {"show3", "hide1", "hide2", "update3", "update1", "update2"}},
        // Already shown: the click lands outside the options tab's text fields, which ends editing.
        {470, 3, false, {"update3", "update1", "update2"}},
        {380, 2, false, {"show2", "hide1", "hide3", "update1", "update2"}},
        {290, 1, false, {"show1", "hide2", "hide3", "update1", "update2"}},
    };
    for (const Case& c : cases) {
        gl.textEditing = true;
        click(app, c.x, 36);
        testing::internal::CaptureStdout();
        app.update();
        testing::internal::GetCapturedStdout();
        EXPECT_EQ(app.take(), c.calls) << c.x;
        EXPECT_EQ(app.activeTab, c.tab);
        EXPECT_EQ(gl.textEditing, c.textEditingAfter) << c.x;
        app.draw();
        EXPECT_EQ(app.take(), (Calls{"draw" + std::to_string(c.tab)}));
    }
}

TEST_F(AdminApp, SplashCoversExactlyEightyFramesWithTheVersionAndItsShadow) {
    tracedAdminApp app(&gl);
    start(app);
    gl.adminBackground = 0x336699;
    ASSERT_EQ(gl.splashFrames, 80);
    int covered = 0;
    for (int frame = 1; frame <= 82; ++frame) {
        renderer->clearCommands();
        app.update();
        app.draw();
        auto clears = renderer->getCommands(ofDrawKind::Clear);
        ASSERT_EQ(clears.size(), 1u);
        EXPECT_FLOAT_EQ(clears[0].args[0], float(0x33));
        EXPECT_FLOAT_EQ(clears[0].args[2], float(0x99));
        bool cover = false;
        for (const auto& r : renderer->getCommands(ofDrawKind::Rectangle))
            if (r.args == std::vector<float>{0, 0, 0, 760, 560} && r.color.r == 0 && r.fill) cover = true;
        if (!cover) continue;
        ++covered;
        EXPECT_LE(frame, 80);
        // "NUVIX LIVE 1.02" at (321, 337) in black, then at (320, 336) in grey 120.
        std::vector<DrawnText> starts;
        for (const auto& t : firstGlyphs(*renderer))
            if (t.x == 321 || t.x == 320) starts.push_back(t);
        ASSERT_EQ(starts.size(), 2u);
        EXPECT_FLOAT_EQ(starts[0].x, 321);
        EXPECT_FLOAT_EQ(starts[0].y, 327);
        EXPECT_FLOAT_EQ(starts[0].color.r, 0);
        EXPECT_FLOAT_EQ(starts[1].y, 326);
        EXPECT_FLOAT_EQ(starts[1].color.r, 120);
    }
    EXPECT_EQ(covered, 80);
    EXPECT_EQ(gl.splashFrames, 0);
}

TEST_F(AdminApp, WindowInputBecomesTheHubsEvents) {
    adminApp app(&gl);
    std::vector<std::string> seen;
    struct Listener {
        std::vector<std::string>* seen;
        void move(ofVec2f& p) {
            seen->push_back("move " + std::to_string(int(p.x)) + "," + std::to_string(int(p.y)));
        }
        void drag(ofVec2f& p) {
            seen->push_back("drag " + std::to_string(int(p.x)) + "," + std::to_string(int(p.y)));
        }
        void press(ofVec2f& p) { seen->push_back("press " + std::to_string(int(p.x))); }
        void release(ofVec2f& p) { seen->push_back("release " + std::to_string(int(p.x))); }
        void key(int& k) { seen->push_back("key " + std::to_string(k)); }
        void scroll(ofVec2f& d) {
            char buf[64];
            std::snprintf(buf, sizeof buf, "scroll %g,%g", d.x + 0.0, d.y + 0.0);
            seen->push_back(buf);
        }
    } l{&seen};
    auto& hub = app.inputHub;
    ofAddListener(hub.mouseMoveEvent, &l, &Listener::move);
    ofAddListener(hub.mouseDragEvent, &l, &Listener::drag);
    ofAddListener(hub.mouseClicEvent, &l, &Listener::press);
    ofAddListener(hub.mouseReleasedEvent, &l, &Listener::release);
    ofAddListener(hub.keyPressedEvent, &l, &Listener::key);
    ofAddListener(hub.mouseScrollEvent, &l, &Listener::scroll);
    struct Case {
        std::function<void()> input;
        std::vector<std::string> events;
        bool redraw;
    } cases[] = {
        {[&] { app.mouseMoved(5, 6); }, {"move 5,6"}, false},
        {[&] { app.mouseDragged(7, 8, 0); }, {"drag 7,8", "move 7,8"}, true},
        {[&] { app.mousePressed(9, 1, 2); }, {"press 9"}, true},
        {[&] { app.mouseReleased(4, 1, 0); }, {"release 4"}, true},
        {[&] { app.mouseScrolled(0.9f, -2.7f); }, {"scroll 0,-2"}, true},
        {[&] { app.mouseScrolled(-3.99f, 2.5f); }, {"scroll -3,2"}, true},
        {[&] { app.keyPressed('x'); }, {"key 120"}, true},
    };
    for (Case& c : cases) {
        seen.clear();
        hub.redraw = false;
        c.input();
        EXPECT_EQ(seen, c.events);
        EXPECT_EQ(hub.redraw, c.redraw) << c.events[0];
    }
    gl.presetMod = 1;
    testing::internal::CaptureStdout();
    app.keyPressed(0xF700); // and the key reaches the keyboard commands
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(gl.presetMod, 2);
    seen.clear();
    app.keyReleased(0xF700); // the control window acts on key-down only
    EXPECT_EQ(gl.presetMod, 2);
    EXPECT_TRUE(seen.empty());
    ofRemoveListener(hub.mouseMoveEvent, &l, &Listener::move);
    ofRemoveListener(hub.mouseDragEvent, &l, &Listener::drag);
    ofRemoveListener(hub.mouseClicEvent, &l, &Listener::press);
    ofRemoveListener(hub.mouseReleasedEvent, &l, &Listener::release);
    ofRemoveListener(hub.keyPressedEvent, &l, &Listener::key);
    ofRemoveListener(hub.mouseScrollEvent, &l, &Listener::scroll);
}

TEST_F(AdminApp, UpdatePollsMidiOncePerFrameAndDispatchesEachNewKeyOnce) {
    tracedAdminApp app(&gl);
    testing::internal::CaptureStdout();
    app.setup();
    app.update();
    EXPECT_EQ(testing::internal::GetCapturedStdout().find("MIDI : 0 \n") != std::string::npos, true)
        << "the default message is dispatched in the first frame";
    std::vector<unsigned char> bytes{0xB0, 0x07, 0x64};
    ofxMidiMessage cc(&bytes);
    cc.portName = "Faders";
    std::string out;
    for (int frame = 0; frame < 3; ++frame) {
        app.inputHub.newMidiMessage(cc);
        testing::internal::CaptureStdout();
        app.update();
        out += testing::internal::GetCapturedStdout();
    }
    EXPECT_EQ(out, "MIDI Faders: 1 Control 7 = 64 \n");
}

// A preset file is a name ending in ".frag" or ".qtz", the dot included, in any case (as the
// start lists presets/); anything else gets its "Drag in" line and nothing more.
TEST_F(AdminApp, DropsQueueOnlyPathsEndingInFragOrQtz) {
    adminApp app(&gl);
    ofDragInfo info;
    info.files = {"wave.frag", "scene.qtz",  "Scene.QTZ", "notes.txt", "/p/e.frag.txt", "/p/wavefrag",
                  "qtz",       "aqtz",       "/p/F.FRAG", "rag",       "abcfrag",       ".frag",
                  "/p/.qtz",   "/p/.h.frag", "/p.frag/x", "/p/x.Qtz"};
    testing::internal::CaptureStdout();
    app.dragEvent(info);
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(gl.droppedFiles,
              (std::vector<std::string>{"wave.frag", "scene.qtz", "Scene.QTZ", "/p/F.FRAG", "/p/x.Qtz"}));
    std::string printed;
    for (const auto& f : info.files)
        printed += "Drag in " + f + "\n";
    EXPECT_EQ(out, printed);
}

TEST_F(AdminApp, SaveButtonWritesTheSettingsDocumentFromTheSecondFrameOn) {
    std::ofstream(dir / "A.app" / "presets.xml") << "<OPTIONS><WIDTH>800</WIDTH></OPTIONS>\n";
    // The options tab saves the output window's width as the framework reports it.
    struct OutputWindow : ofAppBaseWindow {
        ofPoint getWindowSize() override { return ofPoint(800, 600); }
    } output;
    ofSetAppWindow(&output);
    struct Detach {
        ~Detach() { ofSetAppWindow(nullptr); }
    } detach;
    tracedAdminApp app(&gl);
    start(app);
    EXPECT_EQ(gl.presetsXml.getValue("OPTIONS:WIDTH", 0), 800);
    fs::remove(dir / "A.app" / "presets.xml");
    click(app, 631, 36);
    testing::internal::CaptureStdout();
    updateThroughFileWork(app);
    // A line of its own: the next line does not run on after it.
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Pressed save\n");
    EXPECT_EQ(app.saveButton.fired, 0);
    ofxXmlSettings written;
    ASSERT_TRUE(written.loadFile((dir / "A.app" / "presets.xml").string()));
    EXPECT_EQ(written.getValue("OPTIONS:WIDTH", 0), 800);
}

// A settings file that could not be used is said in the window too, not only on the console:
// under the logo while the splash lasts, then on the status line of whichever tab is shown.
TEST_F(AdminApp, NoticeOfAnUnusableSettingsFileIsDrawnOverTheSplashAndOnEveryTab) {
    std::ofstream(dir / "A.app" / "presets.xml") << "<OPTIONS><WIDTH>800</WIDTH>";
    tracedAdminApp app(&gl);
    start(app);
    const std::string notice =
        "presets.xml did not parse: defaults loaded, the old file kept as presets.xml.bad";
    ASSERT_EQ(notice.size(), 80u);
    // Where the next frame draws the notice, in red, as "x,y" of its glyphs' top-left corner.
    auto drawnAt = [&] {
        renderer->clearCommands();
        app.draw();
        std::vector<std::string> places;
        for (const DrawnString& s : drawnStrings(*renderer))
            if (s.text == notice && s.color.r == 221 && s.color.g == 136 && s.color.b == 136)
                places.push_back(std::to_string(int(s.x)) + "," + std::to_string(int(s.y)));
        return places;
    };
    // Whether that frame covered the keys hint of the tab bar (16, 60, 728 by 12) with the bar's colour.
    auto hintCovered = [&] {
        for (const ofDrawCommand& c : renderer->getCommands(ofDrawKind::Rectangle))
            if (c.fill && c.args == std::vector<float>{14, 59, 0, 732, 14} && c.color.r == 0x21 &&
                c.color.g == 0x21 && c.color.b == 0x21)
                return true;
        return false;
    };
    using Places = std::vector<std::string>;
    // Centred on the splash: (760 - 80 * 8) / 2, the glyphs 10 pixels above the baseline 420; the
    // status line is drawn under the splash.
    EXPECT_EQ(drawnAt(), (Places{"24,60", "60,410"})) << "splash";
    while (gl.splashFrames > 0)
        app.draw();
    // The control and preset tabs over the tab bar's keys hint (baseline 70); the options tab at
    // (24, 86) above its panels, drawn 4 pixels down like the rest of its picture.
    const struct {
        int x;
        const char* tab;
        Places at;
        bool hintCovered;
    } tabs[] = {{0, "control", {"24,60"}, true},
                {380, "preset", {"24,60"}, true},
                {470, "options", {"24,80"}, false},
                {290, "control again", {"24,60"}, true}};
    for (const auto& t : tabs) {
        if (t.x) click(app, t.x, 36);
        testing::internal::CaptureStdout();
        app.update();
        testing::internal::GetCapturedStdout();
        EXPECT_EQ(drawnAt(), t.at) << t.tab;
        EXPECT_EQ(hintCovered(), t.hintCovered) << t.tab;
    }
}

// A custom size or OSC port the tab refuses is said on the same status line, typed and pressed as a
// user does in the window; the output keeps its size and OSC stays off.
TEST_F(AdminApp, RefusedCustomSizeAndOscPortAreSaidOnTheOptionsTabsStatusLine) {
    struct OutputWindow : ofAppBaseWindow {
        void setWindowShape(int nw, int nh) override { w = nw, h = nh; }
        ofPoint getWindowSize() override { return ofPoint(float(w), float(h)); }
        int w = 1280, h = 720;
    } output;
    ofSetAppWindow(&output);
    struct Detach {
        ~Detach() { ofSetAppWindow(nullptr); }
    } detach;
    struct Resizer {
        OutputWindow& window;
        int count = 0;
        void resize(ofVec2f& s) {
            ++count;
            window.setWindowShape(int(s.x), int(s.y));
        }
    } resizer{output};
    ofEventListener resized = gl.resizeEvent.newListener(&resizer, &Resizer::resize);
    tracedAdminApp app(&gl);
    start(app);
    while (gl.splashFrames > 0)
        app.draw();
    auto frame = [&] {
        testing::internal::CaptureStdout();
        app.update();
        return testing::internal::GetCapturedStdout();
    };
    click(app, 470, 36); // the options tab
    frame();
    // A click in the field at (x, y), its text rubbed out and text typed.
    auto type = [&](int x, int y, const std::string& text) {
        click(app, x, y);
        testing::internal::CaptureStdout();
        for (int i = 0; i < 6; ++i)
            app.keyPressed(OF_KEY_BACKSPACE);
        for (char c : text)
            app.keyPressed(c);
        testing::internal::GetCapturedStdout();
        frame();
    };
    auto statusLine = [&]() -> std::string {
        app.inputHub.redraw = true;
        renderer->clearCommands();
        app.draw();
        for (const DrawnString& s : drawnStrings(*renderer))
            if (s.x == 24 && s.y == 80) return s.text;
        return "(none)";
    };
    EXPECT_EQ(statusLine(), "(none)");

    type(75, 240, "9000"); // width (52, 230, 46, 20)
    click(app, 245, 241);  // send (192, 230, 106, 22)
    const std::string size = "Custom size refused: width 9000 is above the largest output size 8192";
    EXPECT_NE(frame().find(size + "\n"), std::string::npos);
    EXPECT_EQ(statusLine(), size);
    EXPECT_EQ(resizer.count, 0);
    EXPECT_EQ(ofGetWidth(), 1280);
    EXPECT_EQ(ofGetHeight(), 720);

    type(118, 432, "80"); // receive port (98, 422, 40, 20)
    click(app, 244, 434); // setup OSC (192, 423, 104, 22)
    const std::string osc = "OSC not set up: receive port 80 is outside 1025..65535";
    EXPECT_NE(frame().find(osc + "\n"), std::string::npos);
    EXPECT_EQ(statusLine(), osc + " (1/2)") << "the newest refusal first";
    EXPECT_FALSE(gl.oscOn);
    EXPECT_EQ(resizer.count, 0);
}

// A save or clone that fails, pressed on the control tab (the one shown at launch), is said there
// with its cause, the newest first; one that succeeds since takes its notice back.
TEST_F(AdminApp, AFailedSaveOrCloneIsSaidOnTheControlTab) {
    const fs::path bundle = dir / "A.app";
    std::ofstream(bundle / "presets.xml") << "<OPTIONS/>\n";
    tracedAdminApp app(&gl);
    start(app);
    while (gl.splashFrames > 0)
        app.draw();
    auto press = [&](int x) {
        click(app, x, 36);
        testing::internal::CaptureStdout();
        updateThroughFileWork(app);
        testing::internal::GetCapturedStdout();
    };
    auto statusLine = [&] { return controlTabStatusLine(app); };
    ASSERT_EQ(app.activeTab, 1);
    EXPECT_EQ(statusLine(), "(none)");

    ASSERT_EQ(chmod((bundle / "presets.xml").c_str(), 0444), 0);
    press(631); // save
    const std::string saveRefused = "presets.xml not saved: it is read-only (mode r--r--r--), left as it is";
    EXPECT_EQ(statusLine(), saveRefused);

    ASSERT_EQ(::mkfifo((bundle / "pipe").c_str(), 0600), 0); // no file, folder or link to copy
    press(704);                                              // clone
    EXPECT_EQ(statusLine(), "Clone failed: cannot copy " + (bundle / "pipe").string() +
                                ": it is not a file, folder or link (1/2)")
        << "the clone's failure first, the newest";
    EXPECT_FALSE(fs::exists(dir / "A-Clone1.app"));

    fs::remove(bundle / "pipe");
    double now = 100;
    ofSetTimeSource([&] { return now; });
    press(704);
    EXPECT_TRUE(fs::is_directory(dir / "A-Clone1.app"));
    // The clone that succeeded says so for a while, then only what still holds is said.
    EXPECT_EQ(statusLine(), "Cloned to " + (dir / "A-Clone1.app").string() + " (1/2)");
    now += adminApp::fileNoticeSeconds;
    app.update();
    EXPECT_EQ(statusLine(), saveRefused);
    ASSERT_EQ(chmod((bundle / "presets.xml").c_str(), 0644), 0);
    press(631);
    EXPECT_EQ(statusLine(), "presets.xml saved");
    now += adminApp::fileNoticeSeconds - 0.5;
    app.update();
    EXPECT_EQ(statusLine(), "presets.xml saved");
    now += 0.5;
    app.update();
    EXPECT_EQ(statusLine(), "(none)");
    ofSetTimeSource(nullptr);
}

// The save and the clone write on a thread of their own: while the disk does not answer, the window
// goes on (its frames, its tabs) and its status line says what is under way; a second press then is
// refused and said; once the disk answers, presets.xml is whole and the outcome is said.
TEST_F(AdminApp, SaveAndCloneLeaveTheWindowGoingWhileTheDiskStalls) {
    const fs::path file = dir / "A.app" / "presets.xml";
    std::ofstream(file) << "<OPTIONS><WIDTH>640</WIDTH></OPTIONS>\n";
    tracedAdminApp app(&gl);
    start(app);
    while (gl.splashFrames > 0)
        app.draw();
    auto statusLine = [&]() -> std::string {
        renderer->clearCommands();
        app.draw();
        std::string text;
        for (const DrawnString& s : drawnStrings(*renderer))
            if ((s.x == 24 && (s.y == 60 || s.y == 73)) || (s.x == 24 && s.y == 80))
                text += (text.empty() ? "" : " ") + s.text;
        return text.empty() ? "(none)" : text;
    };
    auto pressAndUpdate = [&](int x) {
        click(app, x, 36);
        testing::internal::CaptureStdout();
        app.update();
        return testing::internal::GetCapturedStdout();
    };
    // The document as the tabs wrote it at the press, in the form a file of it reads back: a later
    // change is not part of this save.
    auto text = [](const ofxXmlSettings& doc) {
        std::string t;
        doc.copyXmlToString(t);
        ofxXmlSettings read;
        read.loadFromBuffer(t);
        read.copyXmlToString(t);
        return t;
    };
    std::string pressed;
    {
        stalledDisk disk;
        EXPECT_EQ(pressAndUpdate(631), "Pressed save\n");
        pressed = text(gl.presetsXml);
        gl.presetsXml.setValue("LATER", 1);
        ASSERT_TRUE(disk.held(1));
        EXPECT_TRUE(app.fileWorkUnderWay());
        EXPECT_EQ(statusLine(), "Saving presets.xml");
        // The frames go on and the tabs answer.
        pressAndUpdate(380);
        EXPECT_EQ(app.activeTab, 2);
        pressAndUpdate(290);
        EXPECT_EQ(app.activeTab, 1);
        // A clone pressed meanwhile is refused, and said.
        const std::string refused =
            "Clone not started: presets.xml is still being saved, press again once it is done";
        EXPECT_EQ(pressAndUpdate(704), "Pressed clone Nuvix \n" + refused + "\n");
        EXPECT_EQ(statusLine(), refused);
        EXPECT_FALSE(fs::exists(dir / "A-Clone1.app"));
        std::ifstream before(file);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(before), {}),
                  "<OPTIONS><WIDTH>640</WIDTH></OPTIONS>\n");
        disk.release();
        testing::internal::CaptureStdout();
        updateThroughFileWork(app);
        testing::internal::GetCapturedStdout();
    }
    EXPECT_EQ(statusLine(), "presets.xml saved");
    ofxXmlSettings written;
    ASSERT_TRUE(written.loadFile(file.string()));
    EXPECT_EQ(text(written), pressed);
    EXPECT_NE(pressed.find("<OPTIONS>"), std::string::npos) << pressed;

    {
        stalledDisk disk;
        pressAndUpdate(704);
        ASSERT_TRUE(disk.held(1));
        EXPECT_EQ(statusLine(), "Cloning A.app");
        const std::string refused =
            "Save not started: the clone is still under way, press again once it is done";
        EXPECT_EQ(pressAndUpdate(631), "Pressed save\n" + refused + "\n");
        EXPECT_EQ(statusLine(), refused);
        disk.release();
        testing::internal::CaptureStdout();
        updateThroughFileWork(app);
        testing::internal::GetCapturedStdout();
    }
    EXPECT_EQ(statusLine(), "Cloned to " + (dir / "A-Clone1.app").string());
    EXPECT_TRUE(fs::is_regular_file(dir / "A-Clone1.app" / "presets.xml"));
}

// A window that goes while its save is held by a disk that does not answer is not held with it: it
// waits a moment, then leaves the save behind, which writes the whole file once the disk answers.
TEST_F(AdminApp, AWindowGoingDuringAStalledSaveLeavesItBehind) {
    const fs::path file = dir / "A.app" / "presets.xml";
    std::ofstream(file) << "<OPTIONS/>\n";
    stalledDisk disk;
    std::string pressed;
    {
        tracedAdminApp app(&gl);
        start(app);
        click(app, 631, 36);
        testing::internal::CaptureStdout();
        app.update();
        testing::internal::GetCapturedStdout();
        gl.presetsXml.copyXmlToString(pressed);
        ofxXmlSettings read;
        read.loadFromBuffer(pressed);
        read.copyXmlToString(pressed);
        ASSERT_TRUE(disk.held(1));
    }
    const auto read = [&] {
        std::ifstream in(file);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    EXPECT_EQ(read(), "<OPTIONS/>\n");
    disk.release();
    for (auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
         read() == "<OPTIONS/>\n" && std::chrono::steady_clock::now() < until;)
        std::this_thread::yield();
    ofxXmlSettings written;
    ASSERT_TRUE(written.loadFile(file.string()));
    std::string saved;
    written.copyXmlToString(saved);
    EXPECT_EQ(saved, pressed);
}

// A refused close of RENDER, as the program keeps it in Global, holds the line for 10 s after the
// last one, beside the other notices, then leaves it.
TEST_F(AdminApp, ARefusedCloseOfRenderIsSaidForTenSeconds) {
    double now = 100;
    ofSetTimeSource([&now] { return now; });
    tracedAdminApp app(&gl);
    start(app);
    while (gl.splashFrames > 0)
        app.draw();
    auto statusLine = [&] { return controlTabStatusLine(app); };
    const std::string line = "RENDER closes with the program: Ctrl+Q quits";
    gl.closeNotice = {noticeKind::refused, line};
    gl.closeNoticeAt = 100;
    EXPECT_EQ(statusLine(), line);
    now = 109.9;
    EXPECT_EQ(statusLine(), line);
    now = 110.1;
    EXPECT_EQ(statusLine(), "(none)");
    gl.closeNoticeAt = 110.1; // another close
    EXPECT_EQ(statusLine(), line);
    ofResetTimeSource();
}

TEST_F(AdminApp, CloneButtonCopiesTheBundleUnderTheFirstFreeName) {
    std::ofstream(dir / "A.app" / "presets.xml") << "<OPTIONS/>\n";
    tracedAdminApp app(&gl);
    start(app);
    click(app, 704, 36);
    testing::internal::CaptureStdout();
    updateThroughFileWork(app);
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(out.substr(0, out.find(" File name : A\n") + 15),
              "Pressed clone Nuvix \n File source exist : 1\n File name : A\n");
    EXPECT_TRUE(fs::is_regular_file(dir / "A-Clone1.app" / "presets.xml"));

    gl.appName = "Renamed"; // the display name no longer names the bundle: nothing is copied
    click(app, 704, 36);
    testing::internal::CaptureStdout();
    updateThroughFileWork(app);
    out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find(" File source exist : 0\n"), std::string::npos);
    EXPECT_FALSE(fs::exists(dir / "Renamed-Clone1.app"));
}

// The clone's path is the normal form parent/A-Clone1.app, in its line and in the path used, so a
// clone near PATH_MAX is made where "A.app/../A-Clone1.app" would be too long for the system.
TEST_F(AdminApp, CloneUsesTheNormalFormOfItsPathNearPathMax) {
    // Folders of up to 200 characters below dir, so that .../A-Clone1.app/Contents/x takes 4095
    // characters, the longest path the system takes; with "A.app/../" in it, 9 more.
    const std::string inside = "/A-Clone1.app/Contents/x";
    fs::path deep = dir;
    while (4095 - inside.size() - deep.string().size() - 1 > 200)
        deep /= std::string(200, 'd');
    deep /= std::string(4095 - inside.size() - deep.string().size() - 1, 'e');
    ASSERT_EQ(deep.string().size() + inside.size(), 4095u);
    fs::create_directories(deep / "A.app" / "Contents");
    std::ofstream(deep / "A.app" / "Contents" / "x") << "x";
    gl.basePath = (deep / "A.app").string() + "/";
    tracedAdminApp app(&gl);
    testing::internal::CaptureStderr(); // the pictures this bundle lacks, each with its long path
    start(app);
    testing::internal::GetCapturedStderr();
    click(app, 704, 36);
    testing::internal::CaptureStdout();
    updateThroughFileWork(app);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("\nCloned to " + (deep / "A-Clone1.app").string() + "\n"), std::string::npos) << out;
    EXPECT_EQ(out.find("/../"), std::string::npos) << out;
    EXPECT_TRUE(fs::is_regular_file(deep / "A-Clone1.app" / "Contents" / "x"));
}

// Runs f as user nobody (65534) in a child when this process is root, who reads any folder, and
// returns what it printed; "" with skipped set when the child cannot give up root.
std::string printedAsNobody(const std::function<void()>& f, bool& skipped) {
    skipped = false;
    if (geteuid() != 0) {
        testing::internal::CaptureStdout();
        f();
        return testing::internal::GetCapturedStdout();
    }
    int status = 0;
    const std::string text = runInAChild(
        [&] {
            f();
            return std::string();
        },
        true, status);
    skipped = WIFEXITED(status) && WEXITSTATUS(status) == 3;
    return text;
}

// Lines that once were missing or said something else: an unreadable presets/ folder, a settings
// link into a missing folder, a whole number out of range (a clone on a full disk: bundleCopyTest).
TEST(WrongOrMissingLines, EachSaysWhatHappenedAndWhy) {
    const fs::path dir = fs::temp_directory_path() / ("adminAppLines-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "A.app" / "presets");
    std::ofstream(dir / "A.app" / "presets" / "p.frag") << "void main(){}";
    fs::permissions(dir, fs::perms(0755));
    const std::string base = (dir / "A.app").string() + "/";
    struct Row {
        const char* what;
        std::function<std::string(std::string& skip)> run;
        std::string line;
    };
    const std::vector<Row> rows = {
        {"presets/ unreadable",
         [&](std::string& skip) {
             fs::permissions(dir / "A.app" / "presets", fs::perms::none);
             Global g;
             g.basePath = base;
             bool skipped = false;
             const std::string out = printedAsNobody(
                 [&] {
                     auto* table = new presetManager(); // presets are never deleted: kept to the end
                     table->gl = &g;
                     table->loadExternalPresets();
                     std::cout << "slots " << g.presetCount << "\n";
                 },
                 skipped);
             fs::permissions(dir / "A.app" / "presets", fs::perms(0755));
             if (skipped) skip = "cannot give up root";
             return out;
         },
         "Presets folder " + base +
             "presets cannot be read (Permission denied): no preset of it loaded\nslots 0\n"},
        {"presets.xml linked into a missing folder",
         [&](std::string&) {
             fs::create_symlink(dir / "gone" / "presets.xml", dir / "A.app" / "presets.xml");
             ofxXmlSettings doc;
             settingsFileState state;
             testing::internal::CaptureStdout();
             settingsDocument::load(doc, state, base);
             const std::string atStart = state.notice;
             const bool saved = settingsDocument::save(doc, state, base);
             std::string out = testing::internal::GetCapturedStdout();
             fs::remove(dir / "A.app" / "presets.xml");
             return out.substr(0, out.find('\n') + 1) + atStart + "\n" + state.notice +
                    (saved ? " saved" : " not saved") + "\n";
         },
         "presets.xml is a link to a file not there yet (in " + base +
             "): a first start, with the defaults; a save writes nothing while it is a link to " +
             dir.string() + "/gone/presets.xml, and its folder " + dir.string() + "/gone/ does not exist\n" +
             "presets.xml is a link into a missing folder: a save writes nothing\n" +
             "presets.xml not saved: it is a link to " + dir.string() + "/gone/presets.xml, and its folder " +
             dir.string() + "/gone/ does not exist, left as it is not saved\n"},
        {"ACTIVE out of range",
         [&](std::string&) {
             ofxXmlSettings doc;
             doc.loadFromBuffer("<PRESETS><PS><ACTIVE>2147483648</ACTIVE><MOD> -2147483649 </MOD>"
                                "<N>+99999999999999999999</N><S>12 34</S></PS></PRESETS>");
             doc.pushTag("PRESETS");
             doc.pushTag("PS");
             settingsFileState state;
             testing::internal::CaptureStdout();
             int sum = 0;
             for (const char* tag : {"ACTIVE", "MOD", "N", "S"})
                 sum += settingsDocument::integer(doc, state, tag, 7);
             return testing::internal::GetCapturedStdout() + std::to_string(sum) + "\n";
         },
         "presets.xml: PRESETS:PS:ACTIVE 2147483648 is outside -2147483648..2147483647, not used\n"
         "presets.xml: PRESETS:PS:MOD -2147483649 is outside -2147483648..2147483647, not used\n"
         "presets.xml: PRESETS:PS:N +99999999999999999999 is outside -2147483648..2147483647, not used\n"
         "presets.xml: PRESETS:PS:S \"12 34\" is not a whole number, not used\n28\n"},
    };
    for (const Row& row : rows) {
        std::string skip;
        const std::string out = row.run(skip);
        if (!skip.empty()) {
            std::cerr << "row \"" << row.what << "\" left out: " << skip << std::endl;
            continue;
        }
        EXPECT_EQ(out, row.line) << row.what;
    }
    fs::remove_all(dir);
}

// The control window in the size a window manager or a small screen gives it, on the fake window
// system with a recording renderer: its layout is drawn from the window's top-left, 1:1 or scaled
// down to fit, and a click where a control is drawn presses that control.
class FittedControlWindow : public FakeWindows {
protected:
    void SetUp() override {
        FakeWindows::SetUp();
        renderer = std::make_shared<ofRecordingRenderer>(760, 560);
        ofSetCurrentRenderer(renderer);
        fs::create_directories(dir / "A.app");
        gl.appName = "A";
        gl.basePath = (dir / "A.app").string() + "/";
        nuvixLaunchSteps steps;
        steps.createState = [&] { return std::string("A"); };
        steps.createControl = [&] { return app = new adminApp(&gl); };
        testing::internal::CaptureStdout();
        nuvixLaunch(steps);
        testing::internal::GetCapturedStdout();
        gl.presetsIndexed = true;
        window = nativeOf("A");
        view = nuvixWindower::instance()->getWindowPtr("A")->getView();
        frame();
    }
    void TearDown() override {
        FakeWindows::TearDown();
        fs::remove_all(dir);
    }
    void frame() {
        testing::internal::CaptureStdout();
        view->renderLoop();
        testing::internal::GetCapturedStdout();
    }
    void click(double x, double y) {
        window->sink->onMouseButton(GLFW_MOUSE_BUTTON_LEFT, true, x, y);
        window->sink->onMouseButton(GLFW_MOUSE_BUTTON_LEFT, false, x, y);
        frame();
    }
    // The viewport as x, y, width, height (GL's: origin at the window's bottom-left).
    std::vector<float> viewport() const {
        const ofRectangle v = renderer->getCurrentViewport();
        return {v.x, v.y, v.width, v.height};
    }
    // Where a layout point is drawn in the window, from its top-left (GL's viewport has its origin
    // at the bottom-left).
    ofVec2f drawnAt(float x, float y) const {
        const ofVec3f ndc = renderer->getCurrentMatrix(OF_MATRIX_PROJECTION).preMult(ofVec3f(x, y, 0));
        const ofRectangle v = renderer->getCurrentViewport();
        return {v.x + (ndc.x + 1) * 0.5f * v.width,
                float(window->height) - (v.y + (ndc.y + 1) * 0.5f * v.height)};
    }
    fs::path dir = fs::temp_directory_path() / ("fittedControlTest-" + std::to_string(::getpid()));
    Global gl;
    std::shared_ptr<ofRecordingRenderer> renderer;
    adminApp* app = nullptr;
    platform::FakeWindow* window = nullptr;
    OpenGLView* view = nullptr;
};

// Tiled by i3 beside the output: 956x1040, the layout at the top 560 rows, 1:1.
TEST_F(FittedControlWindow, ATiledWindowDrawsTheLayoutAtItsTopLeftWhereItsClicksAreRead) {
    window->width = 956;
    window->height = 1040;
    frame();
    EXPECT_EQ(viewport(), (std::vector<float>{0, 480, 760, 560}));
    // The options tab (434..508, 22..50) is drawn around (471, 36): a click there shows it.
    const ofVec2f tab = drawnAt(471, 36);
    EXPECT_NEAR(tab.x, 471, 0.01);
    EXPECT_NEAR(tab.y, 36, 0.01);
    click(471, 36);
    frame();
    EXPECT_EQ(app->activeTab, 3);
}

// A 640x480 screen under openbox: the launch makes the window 627x459; the layout is drawn 623x459
// (the smaller ratio, 459 / 560) and the clone button (676..733, 25..47) around (577.5, 29.5).
TEST_F(FittedControlWindow, ASmallWindowShowsTheWholeLayoutScaledAndAClickWhereCloneIsDrawnClones) {
    nuvixWindower::instance()->getWindowPtr("A")->setWindowShape(627, 459);
    frame();
    EXPECT_EQ(viewport(), (std::vector<float>{0, 0, 623, 459}));
    // The layout's bottom-right corner is the drawn rectangle's, inside the window.
    const ofVec2f corner = drawnAt(760, 560);
    EXPECT_NEAR(corner.x, 623, 0.01);
    EXPECT_NEAR(corner.y, 459, 0.01);
    const ofVec2f clone = drawnAt(704.5f, 36);
    EXPECT_NEAR(clone.x, 577.5, 0.05); // 704.5 x 623 / 760 = 577.51
    EXPECT_NEAR(clone.y, 29.5, 0.05);  // 36 x 459 / 560 = 29.51
    click(577, 29);
    // The clone is made off the frame thread: its end is taken by a later update.
    ASSERT_TRUE(app->waitForFileWork(60));
    frame();
    EXPECT_TRUE(fs::is_directory(dir / "A-Clone1.app"));
}

// The launch opens the control window titled with the application's name at 760 by 560.
TEST_F(FakeWindows, ControlWindowOpensTitledAt760x560) {
    Global gl;
    gl.appName = "Stage Left";
    nuvixLaunchSteps steps;
    steps.createState = [&] { return gl.appName; };
    steps.createControl = [&] { return new adminApp(&gl); };
    nuvixLaunch(steps);
    platform::FakeWindow* w = nativeOf("Stage Left");
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->title, "Stage Left");
    EXPECT_TRUE(w->desc.decorated);
    EXPECT_EQ(w->width, 760);
    EXPECT_EQ(w->height, 560);
    EXPECT_EQ(nuvixWindower::instance()->getWindowPtr("Stage Left")->frameRate, 30);
}

} // namespace
