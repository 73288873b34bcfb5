// The updater in the framework's standard window on a real context: a frame of the runner clears
// to the background the updater sets (black; no picture in a bundle without one) and shows the
// title and the status lines where the updater draws them (a line too long for the window wrapped
// onto the next), the first status line placed against the title over its shadow; a drop delivered
// by the window reaches the drop handler; with the build's picture, its panel grows with the lines.
#include "GlTestContext.h"
#include "ofAppRunner.h"
#include "ofApp.h"
#include "ofAppGLFWWindow.h"
#include "ofGraphics.h"

#include <GL/glew.h>
#include <GLFW/glfw3.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Counts the pixels of rows [top, bottom) of a 300 by `height` read-back (top-left origin) at or
// above `level` in every channel.
int brightPixels(const std::vector<unsigned char>& rgb, int top, int bottom, int level, int height = 300) {
    int n = 0;
    for (int y = top; y < bottom; ++y)
        for (int x = 0; x < 300; ++x) {
            const unsigned char* p = &rgb[(size_t(height - 1 - y) * 300 + x) * 3];
            if (p[0] >= level && p[1] >= level && p[2] >= level) ++n;
        }
    return n;
}

// The rows and columns spanned by the pixels of rows [top, bottom) of a 300 by 300 read-back that
// are all at or above `low` and at or below `high` in every channel; first > last when there are none.
struct Span {
    int firstRow = 300, lastRow = -1, firstColumn = 300, lastColumn = -1;
};
Span spanOf(const std::vector<unsigned char>& rgb, int top, int bottom, int low, int high) {
    Span s;
    for (int y = top; y < bottom; ++y)
        for (int x = 0; x < 300; ++x) {
            const unsigned char* p = &rgb[(size_t(299 - y) * 300 + x) * 3];
            bool in = true;
            for (int c = 0; c < 3; ++c)
                in = in && p[c] >= low && p[c] <= high;
            if (!in) continue;
            s.firstRow = std::min(s.firstRow, y);
            s.lastRow = std::max(s.lastRow, y);
            s.firstColumn = std::min(s.firstColumn, x);
            s.lastColumn = std::max(s.lastColumn, x);
        }
    return s;
}

// The window's frame as drawn, 300 by `height` RGB (bottom row first).
std::vector<unsigned char> readFrame(int height = 300) {
    std::vector<unsigned char> rgb(size_t(300) * size_t(height) * 3);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, 300, height, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
    return rgb;
}

} // namespace

// The first status line in white 30 pixels below the title and 11 to its left (the title at (55, 90),
// the status at (44, 120), both beginning with an N), over its black shadow one pixel right and one
// and two pixels down (at (45, 120) and (45, 121)), which shows on a grey background.
TEST(UpdaterWindowTest, TheStatusLineSitsUnderTheTitleOverItsShadow) {
    ofAppGLFWWindow window;
    ASSERT_TRUE(window.open(300, 300, OF_WINDOW));
    ofApp app;
    app.setup();
    ofSetBackgroundColor(128);
    app.status = "NUVIX.app is update \n";
    window.render(&app);
    const std::vector<unsigned char> rgb = readFrame();
    ofSetBackgroundColor(0);
    window.close();
    testgl::makeMainCurrent();

    const Span title = spanOf(rgb, 0, 100, 250, 255);
    const Span white = spanOf(rgb, 100, 300, 250, 255);
    const Span black = spanOf(rgb, 100, 300, 0, 5);
    ASSERT_LE(title.firstRow, title.lastRow) << "no title";
    ASSERT_LE(white.firstRow, white.lastRow) << "no status line";
    ASSERT_LE(black.firstRow, black.lastRow) << "no shadow";
    EXPECT_EQ(white.firstRow - title.firstRow, 30);
    EXPECT_EQ(white.firstColumn - title.firstColumn, -11);
    EXPECT_EQ(black.lastRow - white.lastRow, 1);
    EXPECT_EQ(black.lastColumn - white.lastColumn, 1);
}

TEST(UpdaterWindowTest, AFrameShowsTheTitleAndStatusOnBlack) {
    ofAppGLFWWindow window;
    ASSERT_TRUE(window.open(300, 300, OF_WINDOW));
    ofApp app;
    app.setup();
    app.status = "A.app is update \nB.app is update \n";
    window.render(&app);
    std::vector<unsigned char> rgb = readFrame();

    // The title's glyph cells span rows 80 to 93; the two status lines rows 110 to 136 (13-pixel lines).
    EXPECT_EQ(brightPixels(rgb, 0, 80, 1), 0);
    EXPECT_GT(brightPixels(rgb, 80, 94, 250), 80);
    EXPECT_EQ(brightPixels(rgb, 94, 110, 1), 0);
    EXPECT_GT(brightPixels(rgb, 110, 123, 250), 80);
    EXPECT_GT(brightPixels(rgb, 123, 137, 250), 80);
    EXPECT_EQ(brightPixels(rgb, 137, 300, 1), 0);

    // A bundle's line longer than the picture's status well goes on below it ("Linked.app not
    // updated:", then "  a link"), nothing past the well's right edge at x 266.
    app.status = "Linked.app not updated: a link\n";
    window.render(&app);
    rgb = readFrame();
    EXPECT_GT(brightPixels(rgb, 110, 123, 250), 80);
    EXPECT_GT(brightPixels(rgb, 123, 137, 250), 20);
    EXPECT_EQ(brightPixels(rgb, 137, 300, 1), 0);
    int pastTheWell = 0;
    for (int y = 110; y < 137; ++y)
        for (int x = 266; x < 300; ++x)
            if (rgb[(size_t(299 - y) * 300 + x) * 3] > 0) ++pastTheWell;
    EXPECT_EQ(pastTheWell, 0);

    // A drop the window delivers reaches the updater: a refused one replaces the status.
    window.drop(&app, std::vector<std::string>(13, "/nowhere/N.app"), 10, 10);
    EXPECT_EQ(app.status, "Too much apps to update (max 12)");
    window.close();
    testgl::makeMainCurrent();
}

namespace {
// Drops twelve bundles that are not there on the app in `window` and returns the frame drawn at the
// height the drop asks for, 300 by `height` RGB (bottom row first). With nameLength, each bundle's
// name ("B7-xxx...x.app") is that long.
std::vector<unsigned char> fullDropFrame(ofAppGLFWWindow& window, ofApp& app, int height,
                                         size_t nameLength = 0) {
    std::vector<std::string> drop;
    for (int k = 1; k <= 12; ++k) {
        std::string name = "B" + std::to_string(k);
        if (nameLength > 0) name += "-" + std::string(nameLength - name.size() - 5, 'x');
        drop.push_back("/nowhere/" + name + ".app");
    }
    ::testing::internal::CaptureStdout();
    window.drop(&app, drop, 10, 10);
    ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(std::count(app.status.begin(), app.status.end(), '\n'), 12) << app.status;
    EXPECT_EQ(app.windowHeight(), height);
    // The frame after the one that asks for the height is drawn at it.
    for (int k = 0; k < 100 && window.getWindowSize().y != height; ++k) {
        window.render(&app);
        glfwPollEvents();
    }
    EXPECT_EQ(window.getWindowSize().y, height);
    // The GL takes the window's new size for its buffer at a swap.
    glfwSwapBuffers(glfwGetCurrentContext());
    window.render(&app);
    return readFrame(height);
}
} // namespace

// Twelve refused bundles, the most a drop takes, take two lines each ("B7.app not updated:", then
// the reason): the window grows to 443 pixels, the picture's 300 and 13 for each line past the 13
// its panel holds, and shows every line; the title and the first line stay where they were, and the
// 20 rows under the last line's glyph cells (rows 409 to 422) hold no text.
TEST(UpdaterWindowTest, EveryResultOfAFullDropIsInTheWindow) {
    ofAppGLFWWindow window;
    ASSERT_TRUE(window.open(300, 300, OF_WINDOW));
    ofApp app;
    app.setup();
    const std::vector<unsigned char> rgb = fullDropFrame(window, app, 443);
    ASSERT_EQ(window.getWindowSize().y, 443);
    EXPECT_EQ(brightPixels(rgb, 0, 80, 1, 443), 0);
    EXPECT_GT(brightPixels(rgb, 80, 94, 250, 443), 80);
    EXPECT_EQ(brightPixels(rgb, 94, 110, 1, 443), 0);
    for (int line = 0; line < 24; ++line)
        EXPECT_GT(brightPixels(rgb, 110 + 13 * line, 123 + 13 * line, 250, 443), 20) << "line " << line;
    EXPECT_EQ(brightPixels(rgb, 422, 443, 1, 443), 0);

    // A drop with one result brings the window back to the picture's 300 pixels, and 14 lines take
    // one more line's 13.
    app.status = "A.app is update \n";
    EXPECT_EQ(app.windowHeight(), 300);
    app.status = std::string(13, '\n');
    EXPECT_EQ(app.windowHeight(), 300);
    app.status = std::string(14, '\n');
    EXPECT_EQ(app.windowHeight(), 313);
    window.close();
    testgl::makeMainCurrent();
}

// Twelve bundles of 248-character names: each name is shortened in the middle to the 27 characters a
// line of the well holds ("B7-xxxxxxxxx...xxxxxxxx.app"), the reason on the lines below it as for a
// short name, so the window takes 599 pixels (the picture's 300 and 13 for each of the 23 lines past
// the 13 its panel holds) and every result stays on it, nothing past the well's edge.
TEST(UpdaterWindowTest, LongNamesAreShortenedSoEveryResultStaysInTheWindow) {
    ofAppGLFWWindow window;
    ASSERT_TRUE(window.open(300, 300, OF_WINDOW));
    ofApp app;
    app.setup();
    const std::vector<unsigned char> rgb = fullDropFrame(window, app, 599, 248);
    ASSERT_EQ(window.getWindowSize().y, 599);
    const std::string shown = app.shownStatus();
    const std::string reason = "\n  not updated:\n  no carried NUVIX\n";
    EXPECT_EQ(shown.rfind("B1-xxxxxxxxx...xxxxxxxx.app" + reason, 0), 0u) << shown;
    EXPECT_NE(shown.find("\nB12-xxxxxxxx...xxxxxxxx.app" + reason), std::string::npos) << shown;
    for (int line = 0; line < 36; ++line)
        EXPECT_GT(brightPixels(rgb, 110 + 13 * line, 123 + 13 * line, 250, 599), 20) << "line " << line;
    EXPECT_EQ(brightPixels(rgb, 578, 599, 1, 599), 0);
    int pastTheWell = 0;
    for (int y = 110; y < 578; ++y)
        for (int x = 266; x < 300; ++x)
            if (rgb[(size_t(598 - y) * 300 + size_t(x)) * 3] > 0) ++pastTheWell;
    EXPECT_EQ(pastTheWell, 0);
    // Lower on the 1080-pixel screen, the window ends at the screen's foot.
    ofSetWindowPosition(0, 700);
    for (int k = 0; k < 100 && ofGetWindowPositionY() != 700; ++k)
        glfwPollEvents();
    ASSERT_EQ(ofGetWindowPositionY(), 700);
    EXPECT_EQ(app.windowHeight(), 380);
    window.close();
    testgl::makeMainCurrent();
}

// The picture's panel grows with the lines: at 443 pixels every line of a full drop lies on it, in
// the panel's grey (17) left of the text at x 36 down to the lower edge (46), moved 143 rows down
// from row 283 to row 426; the drop frame's dashed sides go on in their period (x 8: the picture's
// 20 dashes of 8 rows and 11 more), and its foot and the picture's last rows end the window.
TEST(UpdaterWindowTest, ThePanelGrowsWithTheLines) {
    ofAppGLFWWindow window;
    ASSERT_TRUE(window.open(300, 300, OF_WINDOW));
    ofApp app;
    app.setup();
    ASSERT_TRUE(app.picture.loadImage(NUVIX_UPDATER_PICTURE));
    const std::vector<unsigned char> rgb = fullDropFrame(window, app, 443);
    ASSERT_EQ(window.getWindowSize().y, 443);
    auto grey = [&](int x, int y) { return int(rgb[(size_t(442 - y) * 300 + size_t(x)) * 3]); };
    for (int y = 110; y < 426; ++y)
        EXPECT_NEAR(grey(36, y), 17, 2) << "row " << y;
    EXPECT_NEAR(grey(150, 426), 46, 2);
    int dashRows = 0, run = 0;
    for (int y = 0; y < 443; ++y) {
        const bool drawn = grey(8, y) > 60;
        dashRows += drawn ? 1 : 0;
        run = drawn ? run + 1 : 0;
        EXPECT_LE(run, 8) << "row " << y;
    }
    EXPECT_EQ(dashRows, 248);
    EXPECT_NEAR(grey(20, 434), 74, 2);
    EXPECT_NEAR(grey(150, 442), 21, 2);
    window.close();
    testgl::makeMainCurrent();
}
