// The feedback a controller receives over loopback: each message alone in an immediate bundle,
// in the order of a frame, after a switch-on, a selection change and local changes.
#include "oscControlFixture.h"

#include "ofLog.h"

#include <functional>


namespace {
using namespace osctest;
using Lines = std::vector<std::string>;

class oscFeedback : public oscControlFixture {
protected:
    void SetUp() override { sendFromOneCpu(); }
    void switchOn() {
        gl.oscPort1 = std::to_string(freePort());
        gl.oscPort2 = std::to_string(controller.port);
        gl.oscRemote = "127.000.0.1";
        ++gl.oscBindRequests;
    }
    // Runs one frame and returns what the controller received in it. A marker sent through the
    // same socket after the frame ends the frame's datagrams.
    Lines sent(const Messages& messages = {}) {
        frame(messages);
        return collect();
    }
    // A frame in which the program changes something itself (a knob, a key) during the control
    // tab's widget exchange, between reading the controller and writing the feedback.
    Lines sentWithLocalChange(const std::function<void()>& change) {
        osc.drain();
        change();
        osc.answer();
        return collect();
    }
    Lines collect() {
        return osctest::receivedUntilMarker<ofxOscMessage>(osc.link().getSender(), controller, 200);
    }
    static Lines amounts(const std::array<int, 8>& v) {
        Lines out;
        for (int n = 1; n <= 8; ++n) {
            const std::string a = std::to_string(v[size_t(n - 1)]);
            for (const char* layout : {"/nuvix2/", "/nuvix/"}) {
                out.push_back(std::string(layout) + "rotary" + std::to_string(n) + " f " + a);
                out.push_back(std::string(layout) + "value" + std::to_string(n) + " ff " + a + " " + a);
            }
        }
        return out;
    }
    udpSocket controller;
};

TEST_F(oscFeedback, SwitchOnSendsTheStateOnce) {
    gl.par1 = 40;
    gl.par2 = -7;
    gl.fxValue[0] = 5;
    gl.fxOn[1] = true;
    gl.breaker = true;
    gl.presetAuto = true;
    gl.presetSlot = 3;
    gl.presetIndex = 2;
    gl.presetNames = {"nuvWAV01", "nuvWAV02", "nuvSPI03"};
    gl.par1Label = "size";
    gl.par2Label = "speed";
    switchOn();
    testing::internal::CaptureStdout();
    // The binding frame: the receive side has not run yet, so only par1, par2 and the name go out.
    EXPECT_EQ(sent(), (Lines{"/nuvix/par1 f 40", "/nuvix/par2 f -7", "/nuvix/labelpar1 s size",
                             "/nuvix/labelpar2 s speed", "/nuvix/presetname s nuvSPI03"}));
    Lines expected = {"/nuvix/shiftauto f 0",     "/nuvix/presetauto f 0.8", "/nuvix/paramauto f 0",
                      "/nuvix/breakauto f 0",     "/nuvix/colorauto f 0",    "/nuvix3/shiftauto f 0",
                      "/nuvix3/presetauto f 0.8", "/nuvix3/paramauto f 0",   "/nuvix3/breakauto f 0",
                      "/nuvix3/colorauto f 0",    "/nuvix/break f 0.2",      "/nuvix/mod1 f 0",
                      "/nuvix/mod2 f 0",          "/nuvix/mod3 f 0",         "/nuvix/mod4 f 0.2",
                      "/nuvix/mod5 f 0",          "/nuvix/mod6 f 0",         "/nuvix/mod7 f 0",
                      "/nuvix/mod8 f 0",          "/nuvix/labelmod f 3"};
    for (const std::string& a : amounts({5, 0, 0, 0, 0, 0, 0, 0}))
        expected.push_back(a);
    for (int n = 1; n <= 8; ++n) {
        const char* v = n == 2 ? " f 1" : " f 0";
        expected.push_back("/nuvix2/push" + std::to_string(n) + v);
        expected.push_back("/nuvix/push" + std::to_string(n) + v);
    }
    EXPECT_EQ(sent(), expected);
    EXPECT_EQ(sent(), Lines{});
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(out, "change OSC params\nosc pad change3\n");
    EXPECT_TRUE(gl.forceRedraw);
    EXPECT_EQ(gl.par1, 40);
    EXPECT_EQ(gl.fxValue[0], 5);
}

class oscSettled : public oscFeedback {
protected:
    void SetUp() override {
        oscFeedback::SetUp();
        gl.presetNames = {"nuvWAV01", "nuvWAV02", "nuvSPI03"};
        switchOn();
        testing::internal::CaptureStdout();
        sent();
        sent();
        testing::internal::GetCapturedStdout();
        ASSERT_EQ(sent(), Lines{});
    }
};

TEST_F(oscSettled, SelectionChangeSendsNameAndLabelsOnce) {
    gl.presetIndex = 1;
    gl.par1Label = "zoom";
    gl.par2Label = "";
    EXPECT_EQ(sent(),
              (Lines{"/nuvix/labelpar1 s zoom", "/nuvix/labelpar2 s ", "/nuvix/presetname s nuvWAV02"}));
    EXPECT_EQ(sent(), Lines{});
}

TEST_F(oscSettled, AnAmountGoesToBothLayoutsWithItsValueLabel) {
    const Lines lines = sentWithLocalChange([this] { gl.fxValue[2] = 37; });
    ASSERT_EQ(lines.size(), 32u);
    EXPECT_EQ(Lines(lines.begin() + 8, lines.begin() + 12),
              (Lines{"/nuvix2/rotary3 f 37", "/nuvix2/value3 ff 37 37", "/nuvix/rotary3 f 37",
                     "/nuvix/value3 ff 37 37"}));
    EXPECT_EQ(lines, amounts({0, 0, 37, 0, 0, 0, 0, 0}));
    EXPECT_EQ(sent(), Lines{});
}

// A received amount that is not whole is sent back truncated; a whole one is not echoed.
TEST_F(oscSettled, ReceivedAmountsAreEchoedOnlyWhenTruncated) {
    EXPECT_EQ(sent({{"/nuvix2/rotary4", 12}}), Lines{});
    EXPECT_EQ(sent(), Lines{});
    EXPECT_EQ(sent({{"/nuvix2/rotary4", 20.6f}}), Lines{});
    EXPECT_EQ(sent(), amounts({0, 0, 0, 20, 0, 0, 0, 0}));
}

// Amounts of 5 and -5 reset to 0 in one frame: the feedback must still carry the zeros, or the
// next drains would write the old amounts back.
TEST_F(oscSettled, ResettingOppositeAmountsSticks) {
    sent({{"/nuvix2/rotary1", 5}});
    sent({{"/nuvix2/rotary2", -5}});
    ASSERT_EQ(sent(), Lines{});
    ASSERT_EQ(gl.fxValue[0], 5);
    ASSERT_EQ(gl.fxValue[1], -5);
    EXPECT_EQ(sentWithLocalChange([this] { gl.fxValue[0] = gl.fxValue[1] = 0; }),
              amounts({0, 0, 0, 0, 0, 0, 0, 0}));
    for (int i = 0; i < 3; ++i)
        sent();
    EXPECT_EQ(gl.fxValue[0], 0);
    EXPECT_EQ(gl.fxValue[1], 0);
}

TEST_F(oscSettled, AutomaticModesAreSentWhenTheSetChanges) {
    gl.breakAuto = true;
    EXPECT_EQ(sent().size(), 10u);
    gl.forceRedraw = false;
    gl.breakAuto = false;
    gl.shiftAuto = true; // same count, other mode
    EXPECT_EQ(sent(), (Lines{"/nuvix/shiftauto f 0.8", "/nuvix/presetauto f 0", "/nuvix/paramauto f 0",
                             "/nuvix/breakauto f 0", "/nuvix/colorauto f 0", "/nuvix3/shiftauto f 0.8",
                             "/nuvix3/presetauto f 0", "/nuvix3/paramauto f 0", "/nuvix3/breakauto f 0",
                             "/nuvix3/colorauto f 0"}));
    EXPECT_TRUE(gl.forceRedraw);
    EXPECT_EQ(sent(), Lines{});
}

TEST_F(oscSettled, AColumnChangeWaitsForThePadsRelease) {
    gl.presetSlotActive[4] = true;
    testing::internal::CaptureStdout();
    EXPECT_EQ(sent({{"/nuvix/mod5", 1}}), Lines{});
    EXPECT_EQ(sent(), Lines{});
    EXPECT_EQ(sent({{"/nuvix/mod5", 0}}),
              (Lines{"/nuvix/mod1 f 0", "/nuvix/mod2 f 0", "/nuvix/mod3 f 0", "/nuvix/mod4 f 0",
                     "/nuvix/mod5 f 0.2", "/nuvix/mod6 f 0", "/nuvix/mod7 f 0", "/nuvix/mod8 f 0",
                     "/nuvix/labelmod f 4"}));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "osc pad change4\n");
    EXPECT_EQ(gl.presetStep, 4);
}

TEST_F(oscSettled, BreakBankAndSwitchesAfterRelease) {
    EXPECT_EQ(sent({{"/nuvix/break", 1}, {"/nuvix/cbank3", 1}, {"/nuvix2/push8", 1}}), Lines{});
    testing::internal::CaptureStdout();
    Lines expected = {"/nuvix/break f 0.2",  "/nuvix/cbank1 f 0", "/nuvix/cbank2 f 0",
                      "/nuvix/cbank3 f 0.2", "/nuvix/cbank4 f 0", "/nuvix/cbank5 f 0",
                      "/nuvix/cbank6 f 0",   "/nuvix/cbank7 f 0", "/nuvix/cbank8 f 0"};
    for (int n = 1; n <= 8; ++n) {
        const char* v = n == 8 ? " f 1" : " f 0";
        expected.push_back("/nuvix2/push" + std::to_string(n) + v);
        expected.push_back("/nuvix/push" + std::to_string(n) + v);
    }
    EXPECT_EQ(sent({{"/nuvix/break", 0}, {"/nuvix/cbank3", 0}, {"/nuvix2/push8", 0}}), expected);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "osc cbank change2\n");
}

// Effect 1 switched on screen: all eight switches go out in both layouts, the first one on.
TEST_F(oscSettled, TheFirstEffectSwitchIsReported) {
    Lines expected;
    for (int n = 1; n <= 8; ++n) {
        const char* v = n == 1 ? " f 1" : " f 0";
        expected.push_back("/nuvix2/push" + std::to_string(n) + v);
        expected.push_back("/nuvix/push" + std::to_string(n) + v);
    }
    EXPECT_EQ(sentWithLocalChange([this] { gl.fxOn[0] = true; }), expected);
    EXPECT_EQ(sent(), Lines{});
}

// par1 changed on screen is told once, not again in each frame the knob keeps its value; the
// value the controller sent before it heard is held back, its later values are applied.
TEST_F(oscSettled, Par1ChangedOnScreenIsToldOnce) {
    // The knob keeps writing its value in every frame's widget exchange.
    const auto knob = [this] { gl.par1 = 25; };
    EXPECT_EQ(sentWithLocalChange(knob), Lines{"/nuvix/par1 f 25"});
    EXPECT_EQ(sentWithLocalChange(knob), Lines{});
    EXPECT_EQ(sentWithLocalChange(knob), Lines{});
    EXPECT_EQ(gl.par1, 25);
    EXPECT_EQ(sent({{"/nuvix/par1", 25.4f}}), Lines{});
    EXPECT_EQ(sent({{"/nuvix/par1", -3}}), Lines{});
    EXPECT_EQ(gl.par1, -3);
    // Turned again; the controller's value of before, arriving in the next frame, is not applied
    // and the controller is told once more.
    EXPECT_EQ(sentWithLocalChange([this] { gl.par1 = 60; }), Lines{"/nuvix/par1 f 60"});
    EXPECT_EQ(sent({{"/nuvix/par1", -3}}), Lines{"/nuvix/par1 f 60"});
    EXPECT_EQ(gl.par1, 60);
    EXPECT_EQ(sent(), Lines{});
}

// With the parameter automatic mode on, the controller's par1 and par2 are not applied and the
// program's are told once per change, however long they stay, and once more after the controller
// moves its own: 4 par1 and 1 par2 datagrams in these 10 frames.
TEST_F(oscSettled, UnderTheParameterModeEachValueIsToldOnce) {
    gl.paramAuto = true;
    sent(); // the modes
    gl.par2 = 10;
    const struct {
        int par1;            // as the automatic mode leaves it before the frame
        Messages controller; // what the controller sent before the frame
        Lines told;
    } frames[] = {
        {-47, {{"/nuvix/par1", 20}, {"/nuvix/par2", 40}}, {"/nuvix/par1 f -47", "/nuvix/par2 f 10"}},
        {-47, {}, {}},
        {-47, {}, {}},
        {-47, {}, {}},
        {-30, {}, {"/nuvix/par1 f -30"}},
        {-30, {}, {}},
        {-30, {}, {}},
        {12, {}, {"/nuvix/par1 f 12"}},
        {12, {{"/nuvix/par1", 5}}, {"/nuvix/par1 f 12"}},
        {12, {}, {}},
    };
    int n = 0;
    for (const auto& f : frames) {
        gl.par1 = f.par1;
        EXPECT_EQ(sent(f.controller), f.told) << "frame " << n;
        EXPECT_EQ(gl.par1, f.par1) << "frame " << n;
        EXPECT_EQ(gl.par2, 10) << "frame " << n;
        ++n;
    }
}

TEST_F(oscSettled, AMessageBeyondTheSendBufferIsDroppedWithALine) {
    std::vector<std::string> lines;
    ofSetLogSink([&lines](ofLogLevel, const std::string& module, const std::string& message) {
        lines.push_back(module + ": " + message);
    });
    gl.presetNames[1] = std::string(20000, 'x');
    gl.presetIndex = 1;
    gl.par1Label = "a";
    gl.par2Label = "b";
    EXPECT_EQ(sent(), (Lines{"/nuvix/labelpar1 s a", "/nuvix/labelpar2 s b"}));
    ofSetLogSink(nullptr);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].rfind("ofxOscSender: sendMessage(/nuvix/presetname): ", 0), 0u) << lines[0];
}
} // namespace
