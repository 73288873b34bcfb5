// Global::setKey: every shortcut, the mod wrap, the random colours, the effect keys with their
// event, 'f' with the echo canvas following the new output size, and the text-editing guard.
#include "Global.h"

#include "ofAppBaseWindow.h"
#include "ofAppRunner.h"
#include "ofGraphics.h"
#include "ofMath.h"
#include "ofRecordingRenderer.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {
// Codes for the arrow keys, passed to setKey as they stand. They lie in Unicode's private use
// area, so none of them can be mistaken for a typed character such as 'a' or '1'.
constexpr int UP = 0xF700, DOWN = 0xF701, LEFT = 0xF702, RIGHT = 0xF703;

// getWindowSize answers from w and h at the moment of the call, so a size changed inside an event
// handler is seen by whatever asks next. That is how the full-screen test gets a new size without
// a real window.
class fakeWindow : public ofAppBaseWindow {
public:
    int w = 1024, h = 768;
    bool fullscreen = false;
    ofPoint getWindowSize() override { return ofPoint(w, h); }
};

// Listens to Global's events the way the output application does and counts what it receives.
struct listener {
    Global* g = nullptr;
    fakeWindow* window = nullptr;
    int effects = 0, fullScreens = 0;
    std::string fxAtNotify;
    // Copies the switches as they stand while the event is being sent, one character per effect. A
    // key that notified first and switched afterwards would leave the old pattern here. Clearing
    // first keeps the string to one event's state.
    void changeEffect(int&) {
        ++effects;
        fxAtNotify.clear();
        for (bool on : g->fxOn)
            fxAtNotify += on ? '1' : '0';
    }
    // The full-screen size is odd on purpose: 1921 by 1081 halves to 960 by 540 only when the
    // fraction is dropped. The size changes within the event, so an echo canvas sized before the
    // event was sent would come out at 512 by 384 instead.
    void fullScreen(int&) {
        ++fullScreens;
        window->fullscreen = !window->fullscreen;
        window->w = window->fullscreen ? 1921 : 1024;
        window->h = window->fullscreen ? 1081 : 768;
    }
};

class KeyCommands : public ::testing::Test {
protected:
    // Google Test builds a new fixture for each test, so the window, Global and listener counts
    // start afresh here. The mod is set to 1 so that the tests can name the exact value they
    // expect after a press.
    void SetUp() override {
        ofSetCurrentRenderer(std::make_shared<ofRecordingRenderer>());
        ofSetAppWindow(&window);
        l.g = &g;
        l.window = &window;
        ofAddListener(g.changeEffectEvent, &l, &listener::changeEffect);
        ofAddListener(g.fullScreenEvent, &l, &listener::fullScreen);
        g.presetMod = 1;
    }
    // The window is a member of the fixture and is destroyed with it, so the application's pointer
    // to it is cleared while it still exists.
    void TearDown() override { ofSetAppWindow(nullptr); }

    // Presses a key on the fixture's Global and returns what that printed. Standard output can be
    // captured only once at a time, so a test must not call this while it holds a capture of its
    // own.
    std::string press(int key, Global::KeySource src = Global::KeySource::typed) {
        ::testing::internal::CaptureStdout();
        g.setKey(key, src);
        return ::testing::internal::GetCapturedStdout();
    }

    fakeWindow window;
    Global g;
    listener l;
};

TEST_F(KeyCommands, SelectionAndModKeys) {
    struct Case {
        int key;
        int modBefore;
        int modAfter;
        int step;
        bool breaker;
        bool presetAuto;
    };
    // The mod runs from 1 to 8 and leaves one end to enter at the other. This is no modulo: 12
    // comes back as 1, not 4, and -3 as 8, not 5.
    const Case cases[] = {
        {' ', 3, 3, 0, true, false},
        {'a', 3, 3, 0, false, true},
        {UP, 3, 4, 0, false, false},
        {UP, 8, 1, 0, false, false},
        {DOWN, 3, 2, 0, false, false},
        {DOWN, 1, 8, 0, false, false},
        {LEFT, 3, 3, -1, false, false},
        {RIGHT, 3, 3, 1, false, false},
        {'p', 3, 3, 0, false, false},
        {'A', 3, 3, 0, false, false},
        {'x', 3, 3, 0, false, false},
        // out-of-range values found in the field come back by the same rule on any key
        {'x', 12, 1, 0, false, false},
        {'x', -3, 8, 0, false, false},
        {UP, 0, 1, 0, false, false},
    };
    for (const auto& c : cases) {
        // A new Global for each row keeps a toggle or step from reaching the next one. It has no
        // listeners, as those of the fixture are attached to g.
        Global fresh;
        fresh.presetMod = c.modBefore;
        ::testing::internal::CaptureStdout();
        fresh.setKey(c.key);
        std::string out = ::testing::internal::GetCapturedStdout();
        EXPECT_EQ(fresh.presetMod, c.modAfter) << "key " << c.key << " from mod " << c.modBefore;
        EXPECT_EQ(fresh.presetStep, c.step) << "key " << c.key;
        EXPECT_EQ(fresh.breaker, c.breaker) << "key " << c.key;
        EXPECT_EQ(fresh.presetAuto, c.presetAuto) << "key " << c.key;
        // The line is printed for every key, even one without a function, and shows the mod after
        // it was brought into range.
        EXPECT_EQ(out, "Preset Mod : " + std::to_string(c.modAfter) + "\n") << "key " << c.key;
        EXPECT_FALSE(fresh.fxOn[0] || fresh.echoFbo.isAllocated()) << "key " << c.key;
        EXPECT_EQ(fresh.color1, 0xFFFFFF) << "key " << c.key;
    }
}

TEST_F(KeyCommands, SpaceAndAToggleBackAndForth) {
    press(' ');
    press(' ');
    EXPECT_FALSE(g.breaker);
    press('a');
    press('a');
    EXPECT_FALSE(g.presetAuto);
}

TEST_F(KeyCommands, ColourKeysDrawRandomColoursInRange) {
    const char keys[] = {'c', 'v', 'b', 'n'};
    int* fields[] = {&g.color1, &g.color2, &g.color3, &g.color4};
    // The fixed seed makes the colours the same on every run, so the checks below cannot fail by
    // chance.
    ofSeedRandom(4242);
    int first[4];
    for (int k = 0; k < 4; ++k) {
        // Taken before the press, so that a key which also changes a neighbour's colour is caught.
        int others[4] = {g.color1, g.color2, g.color3, g.color4};
        press(keys[k]);
        first[k] = *fields[k];
        for (int j = 0; j < 4; ++j)
            if (j != k) {
                EXPECT_EQ(*fields[j], others[j]) << "key " << keys[k] << " touched colour " << j + 1;
            }
    }
    // Same seed, same colours; and many draws all stay inside 24 bits.
    ofSeedRandom(4242);
    // This round starts from the colours of the first one instead of the defaults. Equal results
    // therefore also show that a new colour does not depend on the one it replaces.
    for (int k = 0; k < 4; ++k) {
        press(keys[k]);
        EXPECT_EQ(*fields[k], first[k]);
    }
    for (int i = 0; i < 2000; ++i) {
        g.setKey(keys[i % 4]);
        int v = *fields[i % 4];
        ASSERT_GE(v, 0);
        ASSERT_LE(v, 0xFFFFFF);
    }
    EXPECT_NE(g.color1, g.color2); // the draws are not all the same
}

TEST_F(KeyCommands, EffectKeysToggleAndNotify) {
    struct Case {
        int key;
        const char* fxAfter;
    };
    // Each row starts from the switches the row before left on, so the order matters. The first
    // '1' gives 10000000; after '8' and '5' the second '1' clears only its own place and leaves
    // 00001001.
    const Case sequence[] = {
        {'1', "10000000"}, {'8', "10000001"}, {'5', "10001001"},
        {'1', "00001001"}, {'0', "00000000"}, {'0', "00000000"}, // already off: still notifies
        {'2', "01000000"}, {'3', "01100000"}, {'4', "01110000"},
        {'6', "01110100"}, {'7', "01110110"}, {'9', "01110110"}, // '9' is no effect key
    };
    int expectedEvents = 0;
    for (const auto& c : sequence) {
        press(c.key);
        if (c.key != '9') ++expectedEvents;
        std::string fx;
        for (bool on : g.fxOn)
            fx += on ? '1' : '0';
        EXPECT_EQ(fx, c.fxAfter) << "after key " << char(c.key);
        EXPECT_EQ(l.effects, expectedEvents) << "after key " << char(c.key);
        if (c.key != '9') {
            EXPECT_EQ(l.fxAtNotify, c.fxAfter) << "switches set before the event";
        }
    }
    EXPECT_EQ(l.fullScreens, 0);
}

TEST_F(KeyCommands, FullScreenKeyReallocatesEchoCanvasAtHalfTheNewSize) {
    press('f');
    EXPECT_EQ(l.fullScreens, 1);
    ASSERT_TRUE(g.echoFbo.isAllocated());
    EXPECT_EQ(g.echoFbo.getWidth(), 960); // 1921 / 2, integer half
    EXPECT_EQ(g.echoFbo.getHeight(), 540);
    press('f');
    EXPECT_EQ(l.fullScreens, 2);
    EXPECT_EQ(g.echoFbo.getWidth(), 512);
    EXPECT_EQ(g.echoFbo.getHeight(), 384);
    press('F'); // upper case does nothing but print
    EXPECT_EQ(l.fullScreens, 2);
    EXPECT_EQ(l.effects, 0);
}

TEST_F(KeyCommands, TextGuardStopsTypedKeysOnly) {
    g.textEditing = true;
    const int keys[] = {' ', 'a', UP, DOWN, LEFT, RIGHT, 'f', 'c', 'n', '0', '3', 'p'};
    // An unguarded key would print its mod line, so an empty capture shows that the call ended
    // early. The output matters for UP followed by DOWN, which would bring the mod back to 1 even
    // if both had acted.
    for (int k : keys)
        EXPECT_EQ(press(k), "") << "typed key " << k << " printed";
    EXPECT_EQ(g.presetMod, 1);
    EXPECT_EQ(g.presetStep, 0);
    EXPECT_FALSE(g.breaker || g.presetAuto || g.fxOn[2]);
    EXPECT_EQ(g.color1, 0xFFFFFF);
    EXPECT_EQ(g.color4, 0);
    EXPECT_EQ(l.effects + l.fullScreens, 0);

    // Commands from the control tab, the OSC pads and the automatic modes still act.
    EXPECT_EQ(press(UP, Global::KeySource::command), "Preset Mod : 2\n");
    press(RIGHT, Global::KeySource::command);
    press(' ', Global::KeySource::command);
    // One step up from 1: the typed keys stopped above were dropped, not kept for later.
    EXPECT_EQ(g.presetMod, 2);
    EXPECT_EQ(g.presetStep, 1);
    EXPECT_TRUE(g.breaker);

    g.textEditing = false;
    press(UP);
    EXPECT_EQ(g.presetMod, 3);
}

TEST_F(KeyCommands, EventsCarryGlobalAsSender) {
    // The handler takes the sender as its first argument, unlike those of the fixture's listener,
    // which take the value alone.
    struct senderSpy {
        const void* sender = nullptr;
        void onEffect(const void* s, int&) { sender = s; }
    } spy;
    ofAddListener(g.changeEffectEvent, &spy, &senderSpy::onEffect);
    press('3');
    EXPECT_EQ(spy.sender, &g);
}

TEST_F(KeyCommands, ResizeRequestClampsAndFollowsWithEchoCanvas) {
    struct resizeSpy {
        ofVec2f last;
        int calls = 0;
        void onResize(ofVec2f& v) {
            last = v;
            ++calls;
        }
    } spy;
    ofAddListener(g.resizeEvent, &spy, &resizeSpy::onResize);
    // Both fractions are dropped, first from the request and then from the half: 769.9 becomes
    // 769, and its half 384.
    ASSERT_TRUE(g.requestResize(1025, 769.9));
    EXPECT_EQ(spy.last, ofVec2f(1025, 769));
    EXPECT_EQ(g.echoFbo.getWidth(), 512);
    EXPECT_EQ(g.echoFbo.getHeight(), 384);
    // Each side is raised to 1. Half of 1 is 0 in integers, so the canvas needs its own lower
    // limit of 1.
    ASSERT_TRUE(g.requestResize(0, -20));
    EXPECT_EQ(spy.last, ofVec2f(1, 1));
    EXPECT_EQ(g.echoFbo.getWidth(), 1);
    // One NaN side refuses the whole request, although the height is valid: no event is sent and
    // the count stays at 2.
    EXPECT_FALSE(g.requestResize(std::nan(""), 100));
    EXPECT_EQ(spy.calls, 2);
}
} // namespace
