// The OSC control's handling of received controls (pads, column pads, rotaries, pushes, par1
// and par2) and the binding of its settings.
#include "oscControlFixture.h"

#include <climits>
#include <functional>
#include <memory>

namespace {
using namespace osctest;

struct Step {
    Messages messages;
    std::vector<int> expected;
};
struct PadCase {
    const char* name;
    std::function<void(Global&)> before;
    std::function<std::vector<int>(const Global&, const oscControl&, const effectCounter&)> probe;
    std::vector<Step> steps;
};

TEST(oscPads, Table) {
    const PadCase cases[] = {
        {"press and release in one frame",
         nullptr,
         [](const Global& g, auto&, auto&) { return std::vector<int>{g.breaker}; },
         {{{{"/nuvix/break", 1}, {"/nuvix/break", 0}}, {0}}, {{{"/nuvix/break", 1}}, {1}}}},
        {"0.99 and 1.01 neither fire nor re-arm",
         nullptr,
         [](const Global& g, auto&, auto&) { return std::vector<int>{g.breaker}; },
         {{{{"/nuvix/break", 0.99f}}, {0}},
          {{{"/nuvix/break", 1}}, {1}},
          {{{"/nuvix/break", 0.99f}}, {1}},
          {{{"/nuvix/break", 1}}, {1}},
          {{{"/nuvix/break", 1.01f}}, {1}},
          {{{"/nuvix/break", 0}}, {1}},
          {{{"/nuvix/break", 1}}, {0}}}},
        {"held modup raises once and holds the column pads back",
         [](Global& g) {
             g.presetMod = 3;
             g.presetSlotActive.fill(true);
         },
         [](const Global& g, auto&, auto&) {
             return std::vector<int>{g.presetMod, g.presetStep, g.presetSlot};
         },
         {{{{"/nuvix/modup", 1}}, {4, 0, 0}},
          {{}, {4, 0, 0}},
          {{{"/nuvix/mod2", 1}}, {4, 0, 0}},
          {{{"/nuvix/modup", 0}}, {4, 0, 0}},
          {{{"/nuvix/mod2", 0}}, {4, 0, 0}},
          {{{"/nuvix/mod2", 1}}, {4, 1, 1}}}},
        {"two automatic-mode pads: only the first toggles",
         nullptr,
         [](const Global& g, auto&, auto&) {
             return std::vector<int>{g.shiftAuto, g.presetAuto};
         },
         {{{{"/nuvix3/shiftauto", 1}, {"/nuvix3/presetauto", 1}}, {1, 0}},
          {{{"/nuvix3/shiftauto", 0}}, {1, 0}},
          {{{"/nuvix3/presetauto", 0}}, {1, 0}},
          {{{"/nuvix3/presetauto", 1}}, {1, 1}}}},
        {"up and down together step up",
         nullptr,
         [](const Global& g, auto&, auto&) { return std::vector<int>{g.presetStep}; },
         {{{{"/nuvix/presetup", 1}, {"/nuvix/presetdown", 1}}, {1}},
          {{{"/nuvix/presetup", 0}}, {0}},
          {{{"/nuvix/presetdown", 0}}, {0}},
          {{{"/nuvix/presetdown", 1}}, {-1}}}},
        {"preset mod wraps both ways",
         [](Global& g) { g.presetMod = 8; },
         [](const Global& g, auto&, auto&) { return std::vector<int>{g.presetMod}; },
         {{{{"/nuvix/modup", 1}}, {1}}, {{{"/nuvix/modup", 0}}, {1}}, {{{"/nuvix/moddown", 1}}, {8}}}},
        // Still armed: modup, pressed while mod3 is held, fires.
        {"a column without an active tile does nothing and stays armed",
         [](Global& g) {
             g.presetMod = 4;
             g.presetSlotActive[0] = true;
         },
         [](const Global& g, auto&, auto&) {
             return std::vector<int>{g.presetStep, g.presetSlot, g.presetMod};
         },
         {{{{"/nuvix/mod3", 1}}, {0, 0, 4}},
          {{{"/nuvix/modup", 1}}, {0, 0, 5}},
          // Fired, the strip waits for its release: moddown pressed meanwhile does nothing.
          {{{"/nuvix/moddown", 1}}, {0, 0, 5}}}},
        // Disarmed until mod3 is released: modup pressed meanwhile does nothing, and after the
        // release the next press of either fires.
        {"the current column raises the preset mod, also while a text field is edited",
         [](Global& g) {
             g.presetMod = 4;
             g.presetSlot = 2;
             g.presetSlotActive[2] = true;
             g.textEditing = true;
         },
         [](const Global& g, auto&, auto&) {
             return std::vector<int>{g.presetStep, g.presetSlot, g.presetMod};
         },
         {{{{"/nuvix/mod3", 1}}, {0, 2, 5}},
          {{{"/nuvix/modup", 1}}, {0, 2, 5}},
          {{{"/nuvix/modup", 0}}, {0, 2, 5}},
          {{{"/nuvix/mod3", 0}}, {0, 2, 5}},
          {{{"/nuvix/mod3", 1}}, {0, 2, 6}}}},
        {"mod1 from column 5 steps back five tiles",
         [](Global& g) {
             g.presetSlot = 5;
             g.presetSlotActive[0] = true;
         },
         [](const Global& g, auto&, auto&) {
             return std::vector<int>{g.presetStep, g.presetSlot};
         },
         {{{{"/nuvix/mod1", 1}}, {-5, 0}}}},
        {"column pads are tried from mod2 to mod8, then mod1",
         [](Global& g) {
             g.presetSlot = 5;
             g.presetSlotActive[0] = g.presetSlotActive[3] = g.presetSlotActive[6] = true;
         },
         [](const Global& g, auto&, auto&) {
             return std::vector<int>{g.presetStep, g.presetSlot};
         },
         {{{{"/nuvix/mod1", 1}, {"/nuvix/mod7", 1}, {"/nuvix/mod4", 1}}, {-2, 3}}}},
        {"one rotary per frame, truncated toward zero",
         nullptr,
         [](const Global& g, auto&, auto&) {
             return std::vector<int>{g.fxValue[1], g.fxValue[4]};
         },
         {{{{"/nuvix2/rotary2", 37.9f}, {"/nuvix2/rotary5", -20.7f}}, {37, 0}},
          {{}, {37, -20}},
          {{}, {37, -20}}}},
        {"rotary amounts: -0.5, beyond the range, beyond the int range",
         nullptr,
         [](const Global& g, auto&, auto&) { return std::vector<int>{g.fxValue[0]}; },
         {{{{"/nuvix/rotary1", -0.5f}}, {0}},
          {{{"/nuvix/rotary1", 250}}, {100}},
          {{{"/nuvix/rotary1", -3e9f}}, {-100}},
          {{{"/nuvix/rotary1", 3e38f}}, {100}}}},
        // One past the range on either side lands on the edge, and the next frame sees nothing to
        // apply: a rotary left at 101 would otherwise be applied again every frame and hold back the
        // rotaries after it.
        {"rotary amounts of 101 and -101 reach the edges and settle",
         nullptr,
         [](const Global& g, auto&, auto&) {
             return std::vector<int>{g.fxValue[0], g.fxValue[1], g.fxValue[2]};
         },
         {{{{"/nuvix/rotary1", 101}, {"/nuvix/rotary2", -101}}, {100, 0, 0}},
          {{}, {100, -100, 0}},
          {{{"/nuvix/rotary3", 5}}, {100, -100, 5}}}},
        {"held push toggles once and fires the event until all are released",
         nullptr,
         [](const Global& g, auto&, const effectCounter& e) {
             return std::vector<int>{g.fxOn[2], g.fxOn[3], e.count};
         },
         {{{{"/nuvix2/push3", 1}, {"/nuvix2/push4", 1}}, {1, 0, 1}},
          {{}, {1, 0, 2}},
          {{{"/nuvix2/push3", 0}}, {1, 0, 3}},
          {{{"/nuvix2/push4", 0}}, {1, 0, 3}},
          {{{"/nuvix2/push3", 1}}, {0, 0, 4}}}},
        // The bank's colours come with it (colour 2 of bank 2 is 0xAAAAAA, of bank 8 0x222222).
        {"colour banks: the first pressed wins",
         nullptr,
         [](const Global& g, auto&, auto&) {
             return std::vector<int>{g.colorBank, g.color2};
         },
         {{{{"/nuvix/cbank4", 1}, {"/nuvix/cbank2", 1}}, {1, 0xAAAAAA}},
          {{}, {1, 0xAAAAAA}},
          {{{"/nuvix/cbank2", 0}, {"/nuvix/cbank4", 0}}, {1, 0xAAAAAA}},
          {{{"/nuvix/cbank8", 1}}, {7, 0x222222}}}},
        // The current bank pressed again leaves a colour drawn by a key alone.
        {"the current bank again keeps the colours",
         [](Global& g) {
             g.setColorBank(2);
             g.color2 = 0x123456;
         },
         [](const Global& g, auto&, auto&) {
             return std::vector<int>{g.colorBank, g.color2};
         },
         {{{{"/nuvix/cbank3", 1}}, {2, 0x123456}},
          {{{"/nuvix/cbank3", 0}}, {2, 0x123456}},
          {{{"/nuvix/cbank2", 1}}, {1, 0xAAAAAA}}}},
        {"par1 and par2 truncated and clamped",
         nullptr,
         [](const Global& g, auto&, auto&) {
             return std::vector<int>{g.par1, g.par2};
         },
         {{{{"/nuvix/par1", 40.8f}, {"/nuvix/par2", -250}}, {40, -100}},
          {{}, {40, -100}},
          {{{"/nuvix/par2", -30}}, {40, -30}}}},
        // ... and, clamped, count as applied: the controller's next value moves them again.
        {"par1 of 101 and par2 of -101 reach the edges",
         nullptr,
         [](const Global& g, auto&, auto&) {
             return std::vector<int>{g.par1, g.par2};
         },
         {{{{"/nuvix/par1", 101}, {"/nuvix/par2", -101}}, {100, -100}},
          {{}, {100, -100}},
          {{{"/nuvix/par1", 50}, {"/nuvix/par2", -50}}, {50, -50}}}},
        {"par1 of -101 and par2 of 101 reach the edges",
         nullptr,
         [](const Global& g, auto&, auto&) {
             return std::vector<int>{g.par1, g.par2};
         },
         {{{{"/nuvix/par1", -101}, {"/nuvix/par2", 101}}, {-100, 100}}, {{}, {-100, 100}}}},
    };
    for (const PadCase& c : cases) {
        auto rig = std::make_unique<oscRig>();
        Global& gl = rig->gl;
        if (c.before) c.before(gl);
        rig->bind(freePort(), freePort());
        ASSERT_TRUE(gl.oscOn) << c.name;
        rig->frame(); // arms every group
        int n = 0;
        for (const Step& s : c.steps) {
            rig->frame(s.messages);
            EXPECT_EQ(c.probe(gl, rig->osc, rig->effects), s.expected) << c.name << ", frame " << n;
            gl.presetStep = 0; // the preset tab takes the step request
            ++n;
        }
    }
}

TEST(oscSettings, Truncation) {
    const std::pair<float, int> rows[] = {
        {37.9f, 37}, {-0.5f, 0}, {-37.9f, -37}, {3e9f, INT_MAX}, {-3e9f, INT_MIN}};
    for (auto& [v, i] : rows)
        EXPECT_EQ(oscControl::truncated(v), i) << v;
}

class oscBinding : public oscControlFixture {
protected:
    // The settings handed over and a bind asked for, as "setup OSC" does; what the answer printed.
    std::string request(const std::string& port1, const std::string& port2, const std::string& remote) {
        gl.oscPort1 = port1;
        gl.oscPort2 = port2;
        gl.oscRemote = remote;
        ++gl.oscBindRequests;
        return printedBy([this] { osc._update(); });
    }
    template <class F> static std::string printedBy(F f) {
        testing::internal::CaptureStdout();
        f();
        return testing::internal::GetCapturedStdout();
    }
};

// Settings the remote cannot bind are refused with a line that says the rule, also on the status
// line; OSC, on before, is off and nothing stays bound. A port is its whole text.
TEST_F(oscBinding, SettingsThatCannotBeBoundAreSaidAndSwitchOscOff) {
    const std::string p = std::to_string(freePort());
    struct Row {
        std::string port1, port2, remote, line;
    };
    const Row rows[] = {
        {"1024", p, "127.000.0.1", "OSC not set up: receive port 1024 is outside 1025..65535"},
        {p, "1024", "127.000.0.1", "OSC not set up: send port 1024 is outside 1025..65535"},
        {p, "70000", "127.000.0.1", "OSC not set up: send port 70000 is outside 1025..65535"},
        {"abc5000", p, "127.000.0.1",
         "OSC not set up: receive port \"abc5000\" is not a whole number in 1025..65535"},
        {p + "xyz", p, "127.000.0.1",
         "OSC not set up: receive port \"" + p + "xyz\" is not a whole number in 1025..65535"},
        {p, p, "127.0.0.01",
         "OSC not set up: controller address \"127.0.0.01\" is shorter than 11 characters"},
        {p, p, "000.000.0.0", "OSC not set up: controller address \"000.000.0.0\" is 0.0.0.0"},
    };
    for (const Row& r : rows) {
        bind(freePort(), freePort());
        ASSERT_TRUE(gl.oscOn);
        EXPECT_EQ(request(r.port1, r.port2, r.remote), r.line + "\n");
        EXPECT_FALSE(gl.oscOn) << r.line;
        EXPECT_EQ(gl.oscNotice.text, r.line);
        EXPECT_EQ(gl.oscNotice.kind, noticeKind::refused);
        EXPECT_FALSE(osc.link().getReceiver().isListening()) << r.line;
    }
    const int port1 = freePort();
    EXPECT_EQ(request(std::to_string(port1), "1025", "127.0.0.001"), "change OSC params\n");
    EXPECT_TRUE(gl.oscOn);
    EXPECT_EQ(gl.oscNotice.text, "") << "a bind takes the notice back";
    EXPECT_EQ(osc.link().getReceiver().getPort(), port1);
}

// A request binds, changed settings or not, and only a request does: a receive port held by
// another program fails with its cause and OSC stays off, sending nothing; the same settings asked
// for again once the port is free bind.
TEST_F(oscBinding, EveryRequestBindsTheSameSettingsToo) {
    sendFromOneCpu();
    udpSocket holder, controller;
    const std::string held = std::to_string(holder.port), send = std::to_string(controller.port);
    gl.oscPort1 = held;
    gl.oscPort2 = send;
    gl.oscRemote = "127.000.0.1";
    EXPECT_EQ(printedBy([this] { osc._update(); }), "") << "settings alone ask for nothing";
    const std::string failed =
        "OSC setup failed: unable to bind udp socket on port " + held + ": Address already in use";
    for (int press = 0; press < 2; ++press) {
        EXPECT_EQ(request(held, send, "127.000.0.1"), failed + "\n") << "press " << press;
        EXPECT_FALSE(gl.oscOn);
        EXPECT_EQ(gl.oscNotice.text, failed);
    }
    // Off, the program's changes go nowhere: the controller's first lines are the switch-on's.
    gl.presetSlot = 3;
    gl.fxValue[1] = 9;
    for (int i = 0; i < 3; ++i)
        frame();
    holder.close();
    EXPECT_EQ(request(held, send, "127.000.0.1"), "change OSC params\n");
    EXPECT_TRUE(gl.oscOn);
    EXPECT_EQ(gl.oscNotice.text, "");
    EXPECT_EQ(osc.link().getReceiver().getPort(), holder.port);
    ofxOscSender marker;
    ASSERT_TRUE(marker.setup("127.0.0.1", controller.port));
    EXPECT_EQ(receivedUntilMarker<ofxOscMessage>(marker, controller, 10), std::vector<std::string>{});
    osc.answer();
    const std::vector<std::string> lines = receivedUntilMarker<ofxOscMessage>(marker, controller, 10);
    EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + std::min<size_t>(lines.size(), 2)),
              (std::vector<std::string>{"/nuvix/par1 f 0", "/nuvix/par2 f 0"}));
    // Bound, the same settings again: bound again.
    EXPECT_EQ(request(held, send, "127.000.0.1"), "change OSC params\n");
    EXPECT_TRUE(gl.oscOn);
}

// NUVIX_OSC_SETTINGS asks for a bind at start as "setup OSC" does; settings that cannot be bound are
// said at once, on the status line too, and OSC stays off.
TEST(oscHandedSettings, AreBoundAtTheFirstAnswerOrSaidWhyNot) {
    const std::string p = std::to_string(freePort()), q = std::to_string(freePort());
    struct Row {
        std::string handed;
        std::string setupLine;  // said as the remote is set up
        std::string answerLine; // said by the first answer (its start)
        bool on;
    };
    const Row rows[] = {
        {p + " " + q + " 127.0.0.1",
         "OSC not set up from NUVIX_OSC_SETTINGS: controller address \"127.0.0.1\" is shorter than 11 "
         "characters",
         "", false},
        {"80 " + q + " 127.000.0.1",
         "OSC not set up from NUVIX_OSC_SETTINGS: receive port 80 is outside 1025..65535", "", false},
        {p + " 70000 127.000.0.1",
         "OSC not set up from NUVIX_OSC_SETTINGS: send port 70000 is outside 1025..65535", "", false},
        {p + "abc " + q + " 127.000.0.1",
         "OSC not set up from NUVIX_OSC_SETTINGS: receive port \"" + p +
             "abc\" is not a whole number in 1025..65535",
         "", false},
        {p + " " + q,
         "OSC not set up from NUVIX_OSC_SETTINGS: \"" + p + " " + q +
             "\" is not \"RECEIVEPORT SENDPORT ADDRESS\": 2 words, not 3",
         "", false},
        {p + " " + q + " 127.000.0.1 " + p,
         "OSC not set up from NUVIX_OSC_SETTINGS: \"" + p + " " + q + " 127.000.0.1 " + p +
             "\" is not \"RECEIVEPORT SENDPORT ADDRESS\": 4 words, not 3",
         "", false},
        {p + " " + q + " nohost.invalid",
         "OSC not set up from NUVIX_OSC_SETTINGS: controller address \"nohost.invalid\" does not resolve: ",
         "", false},
        {p + " " + q + " 127.000.0.1", "", "change OSC params", true},
    };
    for (const Row& r : rows) {
        Global gl;
        oscControl osc;
        ::setenv("NUVIX_OSC_SETTINGS", r.handed.c_str(), 1);
        testing::internal::CaptureStdout();
        osc.setup(&gl);
        const std::string atSetup = testing::internal::GetCapturedStdout();
        ::unsetenv("NUVIX_OSC_SETTINGS");
        testing::internal::CaptureStdout();
        osc.drain();
        osc.answer();
        const std::string atAnswer = testing::internal::GetCapturedStdout();
        // The resolver's reason ends the line of a name it does not know.
        if (!r.setupLine.empty() && r.setupLine.back() == ' ')
            EXPECT_EQ(atSetup.rfind(r.setupLine, 0), 0u) << r.handed << ": " << atSetup;
        else
            EXPECT_EQ(atSetup, r.setupLine.empty() ? "" : r.setupLine + "\n") << r.handed;
        EXPECT_EQ(atAnswer.rfind(r.answerLine, 0), 0u) << r.handed << ": " << atAnswer;
        EXPECT_EQ(r.answerLine.empty(), atAnswer.empty()) << r.handed << ": " << atAnswer;
        EXPECT_EQ(gl.oscOn, r.on) << r.handed;
        const std::string said =
            atSetup.empty() ? atAnswer.substr(0, atAnswer.find('\n')) : atSetup.substr(0, atSetup.find('\n'));
        EXPECT_EQ(gl.oscNotice.text, r.on ? "" : said) << r.handed;
    }
}

// Switching on takes the live values into the group instead of writing its zeros into Global.
TEST_F(oscBinding, SwitchingOnKeepsTheLiveValues) {
    gl.par1 = 40;
    gl.par2 = -7;
    gl.fxValue = {5, -5, 0, 0, 0, 0, 0, 12};
    bind(freePort(), freePort());
    for (int i = 0; i < 4; ++i)
        frame();
    EXPECT_EQ(gl.par1, 40);
    EXPECT_EQ(gl.par2, -7);
    EXPECT_EQ(gl.fxValue, (std::array<int, 8>{5, -5, 0, 0, 0, 0, 0, 12}));
}
} // namespace
