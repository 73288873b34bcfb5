// The OSC remote in the control frame, through the whole control application and a controller on
// loopback: the controller's values are drained before the tabs, the control tab's edits are
// answered after it in the same frame.
#include "../osc/oscTestSupport.h"
#include "ControlTestSupport.h"
#include "Global.h"
#include "adminApp.h"
#include "itemPreset.h"
#include "ofGraphics.h"
#include "ofRecordingRenderer.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {
namespace fs = std::filesystem;
using namespace osctest;
using Lines = std::vector<std::string>;
using Messages = std::vector<std::pair<std::string, float>>;

class AdminRemote : public ::testing::Test {
protected:
    void SetUp() override {
        sendFromOneCpu();
        renderer = std::make_shared<ofRecordingRenderer>(760, 560);
        ofSetCurrentRenderer(renderer);
        fs::create_directories(dir / "A.app");
        gl.appName = "A";
        gl.basePath = (dir / "A.app").string() + "/";
        gl.presetNames = {"nuvA", "nuvB", "nuvC"};
        testing::internal::CaptureStdout();
        app.setup();
        gl.presetsIndexed = true;
        app.update();
        testing::internal::GetCapturedStdout();
    }
    void TearDown() override { fs::remove_all(dir); }

    // One control frame, the messages received before it; its lines are swallowed.
    void frame(const Messages& messages = {}) {
        for (auto& [address, value] : messages) {
            auto p = floatPacket(address, value);
            app.remote.link().getReceiver().ProcessPacket(p.data(), int(p.size()), loopbackEndpoint());
        }
        testing::internal::CaptureStdout();
        app.update();
        testing::internal::GetCapturedStdout();
    }
    // The options tab shown, its OSC fields filled towards the controller and "setup OSC" pressed;
    // the next frame takes the press.
    void pressSetupOsc(int receivePort = freePort()) {
        app.mousePressed(470, 36, 0);
        app.mouseReleased(470, 36, 0);
        frame();
        tabOptions& options = *app.optionsTab;
        options.oscRemoteText.text = "127.000.0.1";
        options.oscPort1Text.text = std::to_string(receivePort);
        options.oscPort2Text.text = std::to_string(controller.port);
        options.oscSetupButton.fired = 1;
    }
    // The control window's status line as its next frame draws it on the options tab ("" when it
    // says nothing).
    std::string statusLine() {
        renderer->clearCommands();
        app.status.draw(3);
        for (const DrawnString& s : drawnStrings(*renderer))
            if (s.x == 24 && s.y == 80) return s.text;
        return "";
    }
    // OSC switched on and settled: what the switch-on sent has been read.
    void settled() {
        pressSetupOsc();
        for (int i = 0; i < 3; ++i)
            frame();
        ASSERT_TRUE(gl.oscOn);
        collect();
    }
    // What the controller received since the last call, ended by a marker sent through the same socket.
    Lines collect() {
        return osctest::receivedUntilMarker<ofxOscMessage>(app.remote.link().getSender(), controller, 500);
    }

    fs::path dir = fs::temp_directory_path() / ("adminRemoteTest-" + std::to_string(::getpid()));
    std::shared_ptr<ofRecordingRenderer> renderer;
    udpSocket controller;
    Global gl;
    // The program keeps the preset tab's tiles for its whole run; here they go after the
    // application, whose preset tab still points at them, and before Global.
    struct tileOwner {
        Global& g;
        ~tileOwner() {
            for (itemPreset* t : g.presetItems)
                delete t;
            g.presetItems.clear();
        }
    } tiles{gl};
    adminApp app{&gl};
};

// Switched on from the options tab, the remote starts from the values on the knobs: the frame that
// takes the press drains nothing, and its answer tells the controller those values.
TEST_F(AdminRemote, SwitchingOnFromTheOptionsTabKeepsTheLiveValues) {
    tabControl& tab = *app.controlTab;
    tab.par1Knob.knobState = 40;
    tab.par2Knob.knobState = -7;
    tab.fxKnobs[0]->knobState = 5;
    frame();
    ASSERT_EQ(gl.par1, 40);
    ASSERT_EQ(gl.fxValue[0], 5);
    pressSetupOsc();
    frame();
    ASSERT_TRUE(gl.oscOn);
    for (int i = 0; i < 3; ++i)
        frame();
    EXPECT_EQ(gl.par1, 40);
    EXPECT_EQ(gl.par2, -7);
    EXPECT_EQ(gl.fxValue, (std::array<int, 8>{5, 0, 0, 0, 0, 0, 0, 0}));
    const Lines lines = collect();
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(Lines(lines.begin(), lines.begin() + 2), (Lines{"/nuvix/par1 f 40", "/nuvix/par2 f -7"}));
    EXPECT_EQ(tab.par1Knob.knobState, 40);
}

// "setup OSC" while another program holds the receive port: the failure with its cause on the
// status line, OSC off and nothing sent while it is; pressed again with the same fields once the
// port is free, the remote binds, takes the notice back and tells the controller the live values.
TEST_F(AdminRemote, SetupOscPressedAgainWithTheSameFieldsBindsOnceThePortIsFree) {
    udpSocket holder;
    pressSetupOsc(holder.port);
    frame();
    EXPECT_EQ(statusLine(), "OSC setup failed: unable to bind udp socket on port " +
                                std::to_string(holder.port) + ": Address already in use");
    EXPECT_FALSE(gl.oscOn);
    // A knob turned while OSC is off: nothing goes out.
    app.controlTab->par1Knob.knobState = 25;
    frame();
    frame();
    ASSERT_EQ(gl.par1, 25);
    holder.close();
    app.optionsTab->oscSetupButton.fired = 1;
    frame();
    EXPECT_TRUE(gl.oscOn);
    EXPECT_TRUE(app.remote.link().getReceiver().isListening());
    EXPECT_EQ(app.remote.link().getReceiver().getPort(), holder.port);
    EXPECT_EQ(statusLine(), "");
    // The first lines the controller ever received are the switch-on's.
    const Lines lines = collect();
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(Lines(lines.begin(), lines.begin() + 2), (Lines{"/nuvix/par1 f 25", "/nuvix/par2 f 0"}));
}

// A knob turn goes out in the frame of the turn, once; in a frame with a controller's value and a
// turn, the controller's value is applied once and the knob shows it, with nothing sent back.
TEST_F(AdminRemote, AKnobTurnIsAnsweredInItsFrameAndTheControllerWinsAFrameItSpeaksIn) {
    settled();
    tabControl& tab = *app.controlTab;
    tab.par1Knob.knobState = 25;
    frame();
    EXPECT_EQ(gl.par1, 25);
    EXPECT_EQ(collect(), Lines{"/nuvix/par1 f 25"});
    // Told once: the frames after send nothing while the value stays.
    frame();
    EXPECT_EQ(gl.par1, 25);
    EXPECT_EQ(collect(), Lines{});
    frame({{"/nuvix/par1", 25}});
    EXPECT_EQ(collect(), Lines{});
    // The controller, showing what it was told, moves its fader: that is applied.
    frame({{"/nuvix/par1", 40}});
    EXPECT_EQ(gl.par1, 40);
    EXPECT_EQ(tab.par1Knob.knobState, 40);
    EXPECT_EQ(collect(), Lines{});

    tab.par1Knob.knobState = 60;
    frame({{"/nuvix2/par1", -10}});
    EXPECT_EQ(gl.par1, -10);
    EXPECT_EQ(tab.par1Knob.knobState, -10);
    EXPECT_EQ(collect(), Lines{});
    frame();
    EXPECT_EQ(gl.par1, -10);
    EXPECT_EQ(collect(), Lines{});
}

// An amount knob turned is told in its frame, in both layouts; turned in a frame in which the
// controller sends that amount, the controller's value is applied, the knob shows it and nothing
// goes back.
TEST_F(AdminRemote, AnAmountKnobTurnIsToldAndTheControllerWinsAFrameItSendsThatAmount) {
    settled();
    tabControl& tab = *app.controlTab;
    tab.fxKnobs[2]->knobState = 37;
    frame();
    EXPECT_EQ(gl.fxValue[2], 37);
    const Lines lines = collect();
    ASSERT_EQ(lines.size(), 32u);
    EXPECT_EQ(Lines(lines.begin() + 8, lines.begin() + 12),
              (Lines{"/nuvix2/rotary3 f 37", "/nuvix2/value3 ff 37 37", "/nuvix/rotary3 f 37",
                     "/nuvix/value3 ff 37 37"}));

    tab.fxKnobs[2]->knobState = 60;
    frame({{"/nuvix2/rotary3", -10}});
    EXPECT_EQ(gl.fxValue[2], -10);
    EXPECT_EQ(tab.fxKnobs[2]->knobState, -10);
    EXPECT_EQ(collect(), Lines{});
    frame();
    EXPECT_EQ(gl.fxValue[2], -10);
    EXPECT_EQ(collect(), Lines{});
}

// The reset button's zeros hold against the value the controller still holds, and are told to it.
TEST_F(AdminRemote, ResetParsHoldsAgainstTheControllersValue) {
    settled();
    frame({{"/nuvix/par1", 30}, {"/nuvix/par2", -20}});
    ASSERT_EQ(gl.par1, 30);
    ASSERT_EQ(gl.par2, -20);
    frame();
    ASSERT_EQ(collect(), Lines{});
    app.controlTab->resetParsButton.fired = 1;
    frame();
    EXPECT_EQ(gl.par1, 0);
    EXPECT_EQ(gl.par2, 0);
    EXPECT_EQ(collect(), (Lines{"/nuvix/par1 f 0", "/nuvix/par2 f 0"}));
    frame();
    EXPECT_EQ(gl.par1, 0);
    EXPECT_EQ(app.controlTab->par1Knob.knobState, 0);
}

// A bank chosen on the controller is the output's colours as soon as it is drained.
TEST_F(AdminRemote, AControllersBankReachesTheColoursInItsFrame) {
    settled();
    frame({{"/nuvix/cbank5", 1}});
    EXPECT_EQ(gl.colorBank, 4);
    EXPECT_EQ((std::array<int, 4>{gl.color1, gl.color2, gl.color3, gl.color4}),
              (std::array<int, 4>{0xFFEF0D, 0xE8840C, 0xAA0000, 0x400C88}));
    EXPECT_EQ(app.controlTab->bankButtons[4]->fill, 100);
}

// The answer comes before the preset tab: a preset that tab selects is told in the next frame, when
// the output has had a frame to switch to it and set its labels.
TEST_F(AdminRemote, APresetSelectedByThePresetTabIsToldInTheNextFrame) {
    ASSERT_EQ(gl.presetItems.size(), 3u);
    for (itemPreset* t : gl.presetItems)
        t->active = true;
    settled();
    frame({{"/nuvix/presetup", 1}});
    EXPECT_EQ(gl.presetIndex, 1);
    EXPECT_EQ(collect(), Lines{});
    gl.par1Label = "size"; // as the output sets them when it switches
    gl.par2Label = "speed";
    frame({{"/nuvix/presetup", 0}});
    EXPECT_EQ(collect(),
              (Lines{"/nuvix/labelpar1 s size", "/nuvix/labelpar2 s speed", "/nuvix/presetname s nuvB"}));
}

// Started with NUVIX_OSC_SETTINGS beside a settings file holding other OSC settings.
class AdminHandedSettings : public AdminRemote {
protected:
    void SetUp() override {
        fs::create_directories(dir / "A.app");
        std::ofstream(dir / "A.app" / "presets.xml")
            << "<OPTIONS><OSCREMOTE>192.168.1.10</OSCREMOTE><OSCPORT1>6000</OSCPORT1>"
               "<OSCPORT2>6001</OSCPORT2></OPTIONS>\n";
        ::setenv("NUVIX_OSC_SETTINGS", handed.c_str(), 1);
        AdminRemote::SetUp();
        ::unsetenv("NUVIX_OSC_SETTINGS");
    }
    const int receivePort = freePort();
    const std::string handed =
        std::to_string(receivePort) + " " + std::to_string(controller.port) + " 127.000.0.1";
};

// The options tab shows the settings bound from NUVIX_OSC_SETTINGS, not the file's: "setup OSC"
// pressed with the fields as shown binds them again, and a save keeps them.
TEST_F(AdminHandedSettings, SetupOscPressedKeepsTheHandedSettingsAndASaveWritesThem) {
    ASSERT_TRUE(gl.oscOn);
    ASSERT_EQ(app.remote.link().getReceiver().getPort(), receivePort);
    tabOptions& options = *app.optionsTab;
    EXPECT_EQ(options.oscRemoteText.text + " " + options.oscPort1Text.text + " " + options.oscPort2Text.text,
              "127.000.0.1 " + std::to_string(receivePort) + " " + std::to_string(controller.port));
    app.mousePressed(470, 36, 0);
    app.mouseReleased(470, 36, 0);
    for (int i = 0; i < 3; ++i)
        frame();
    collect(); // what the switch-on sent
    options.oscSetupButton.fired = 1;
    frame();
    EXPECT_TRUE(gl.oscOn);
    EXPECT_EQ(app.remote.link().getReceiver().getPort(), receivePort);
    // Bound again towards the same controller: it is told the live values once more.
    const Lines lines = collect();
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(Lines(lines.begin(), lines.begin() + 2), (Lines{"/nuvix/par1 f 0", "/nuvix/par2 f 0"}));

    app.mousePressed(631, 36, 0); // save
    app.mouseReleased(631, 36, 0);
    frame();
    // The file is written off the frame thread: its end is taken by a later update.
    ASSERT_TRUE(app.waitForFileWork(60));
    frame();
    ofxXmlSettings written;
    ASSERT_TRUE(written.loadFile((dir / "A.app" / "presets.xml").string()));
    EXPECT_EQ(written.getValue("OPTIONS:OSCREMOTE", std::string()) + " " +
                  written.getValue("OPTIONS:OSCPORT1", std::string()) + " " +
                  written.getValue("OPTIONS:OSCPORT2", std::string()),
              "127.000.0.1 " + std::to_string(receivePort) + " " + std::to_string(controller.port));
}
} // namespace
