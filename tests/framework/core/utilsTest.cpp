/*
 * Covers the clock, string conversion, the window hook, the log sink and the escaping of text for
 * display. The clock, window and sink are process-wide hooks that here refer to local variables,
 * so each test that installs one takes it out again before those locals go away.
 */
#include "ofAppRunner.h"
#include "ofLog.h"
#include "ofUtils.h"

#include <gtest/gtest.h>

TEST(Clock, InjectableTimeSource) {
    double now = 1.25;
    // The lambda holds now by reference, so assigning to now moves the clock.
    ofSetTimeSource([&] { return now; });
    EXPECT_FLOAT_EQ(ofGetElapsedTimef(), 1.25f);
    EXPECT_EQ(ofGetElapsedTimeMillis(), 1250u);
    now = 2.0005;
    // 2.0005 seconds is 2000.5 milliseconds, and the half is dropped rather than rounded up.
    EXPECT_EQ(ofGetElapsedTimeMillis(), 2000u);
    ofResetTimeSource();
    // Real time must be back before the counter is reset, so that the elapsed time starts near
    // zero.
    ofResetElapsedTimeCounter();
    EXPECT_LT(ofGetElapsedTimef(), 1.0f);
}

TEST(Strings, Conversions) {
    EXPECT_EQ(ofToInt("42"), 42);
    // Text that is no number gives 0 and does not throw.
    EXPECT_EQ(ofToInt("junk"), 0);
    EXPECT_FLOAT_EQ(ofToFloat("-1.5"), -1.5f);
    EXPECT_EQ(ofHexToInt("FF8000"), 0xFF8000);
    EXPECT_EQ(ofHexToInt("0x10"), 16);
    EXPECT_EQ(ofToString(3.14159f, 2), "3.14");
    EXPECT_EQ(ofToString(7, 3, '0'), "007");
    // The split gives "a", " b", an empty piece and "c"; the two flags drop the empty piece and
    // trim the blank.
    EXPECT_EQ(ofSplitString("a, b,,c", ",", true, true), (std::vector<std::string>{"a", "b", "c"}));
}

TEST(WindowHook, NullSafeWithoutWindow) {
    ofSetAppWindow(nullptr);
    EXPECT_EQ(ofGetWidth(), 0);
    EXPECT_EQ(ofGetHeight(), 0);
    EXPECT_EQ(ofGetWindowPositionX(), 0);
    // Without a window the setters have nothing to act on and must simply return.
    ofSetWindowShape(10, 10);
    ofSetWindowPosition(1, 2);
    ofToggleFullscreen();
    ofHideCursor();
    ofShowCursor();
}

namespace {
// Records what the free functions pass on, so the getters can be checked against the values set.
struct FakeWindow : ofAppBaseWindow {
    int w = 320, h = 240, px = 0, py = 0, toggles = 0;
    ofPoint getWindowSize() override { return ofPoint(float(w), float(h)); }
    ofPoint getWindowPosition() override { return ofPoint(float(px), float(py)); }
    void setWindowShape(int nw, int nh) override { w = nw; h = nh; }
    void setWindowPosition(int x, int y) override { px = x; py = y; }
    void toggleFullscreen() override { ++toggles; }
};
} // namespace

TEST(WindowHook, ForwardsToCurrentWindow) {
    FakeWindow win;
    ofSetAppWindow(&win);
    ofSetWindowShape(1024, 768);
    ofSetWindowPosition(1440, 900);
    ofToggleFullscreen();
    EXPECT_EQ(ofGetWidth(), 1024);
    EXPECT_EQ(ofGetHeight(), 768);
    EXPECT_EQ(ofGetWindowPositionX(), 1440);
    EXPECT_EQ(ofGetWindowPositionY(), 900);
    EXPECT_EQ(win.toggles, 1);
    // The hook points at win on the stack, so it is cleared before win is destroyed.
    ofSetAppWindow(nullptr);
}

TEST(Log, SinkReceivesModuleAndMessage) {
    std::vector<std::string> lines;
    ofSetLogSink([&](ofLogLevel l, const std::string& m, const std::string& msg) {
        lines.push_back(ofGetLogLevelName(l) + "|" + m + "|" + msg);
    });
    // The pieces streamed in one statement must arrive as a single message, not as three.
    ofLogError("fx") << "pass " << 3 << " failed";
    ofLogWarning("osc", "bad packet");
    ofLog(OF_LOG_NOTICE) << "plain";
    // The sink writes into the local lines, so it is removed before that vector goes out of scope.
    ofSetLogSink(nullptr);
    EXPECT_EQ(lines, (std::vector<std::string>{"error|fx|pass 3 failed", "warning|osc|bad packet", "notice||plain"}));
}

TEST(Printable, SpellsOutControlBytesAndTheBackslash) {
    struct Case {
        std::string in, out;
    };
    // A control byte becomes \x and two lower-case hex digits. The backslash is doubled, so that a
    // name holding the text \x0a cannot be mistaken for an escaped newline. Bytes from 0x80 up
    // pass unchanged, which keeps UTF-8 readable.
    const Case cases[] = {
        {"plain name.qtz", "plain name.qtz"},
        {"two\nlines", "two\\x0alines"},
        {"/nuvix/\x1b]0;X\x07\x1b[2J", "/nuvix/\\x1b]0;X\\x07\\x1b[2J"},
        {"back\\slash", "back\\\\slash"},
        {std::string("nul\0tab\t\x7f", 9), "nul\\x00tab\\x09\\x7f"},
        {"caf\xc3\xa9", "caf\xc3\xa9"},
    };
    for (const Case& c : cases) EXPECT_EQ(ofPrintable(c.in), c.out) << c.out;
}
