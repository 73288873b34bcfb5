// Bundle paths and display names from the executable path; the Mac codes of the special keys.
#include "Bundle.h"
#include "Keys.h"

#include <GLFW/glfw3.h>
#include <gtest/gtest.h>

using namespace platform;

TEST(Bundle, PathsFromTheExecutable) {
    struct Case {
        const char* exe;
        const char* bundle;
        const char* name;
    } cases[] = {
        {"/opt/x/NUVIX.app/Contents/MacOS/NUVIX", "/opt/x/NUVIX.app", "NUVIX"},
        {"/home/u/My Show.app/Contents/MacOS/NUVIX", "/home/u/My Show.app", "My Show"},
        {"/tmp/NUVIX-Clone1.app/Contents/MacOS/NUVIX", "/tmp/NUVIX-Clone1.app", "NUVIX-Clone1"},
        {"/usr/local/bin/nuvix", "/usr/local/bin", "bin"}, // not inside a bundle
        {"/a/Contents/NUVIX", "/a/Contents", "Contents"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(bundleFromExecutable(c.exe), c.bundle) << c.exe;
        EXPECT_EQ(displayNameAtPath(bundleFromExecutable(c.exe)), c.name) << c.exe;
    }
    EXPECT_EQ(displayNameAtPath("/x/.app"), ".app");
    EXPECT_EQ(displayNameAtPath("/x/Show.app/"), "Show");
}

TEST(Bundle, RunningExecutableIsFound) {
    EXPECT_FALSE(executablePath().empty());
    EXPECT_EQ(bundlePath(), bundleFromExecutable(executablePath()));
}

// A path that cannot be read (readlink fails with ENAMETOOLONG in a folder deeper than PATH_MAX)
// gives no bundle at all, with why, instead of the bundle "" (whose folder would be "/").
TEST(Bundle, AnUnreadableExecutablePathGivesNoBundleAndSaysWhy) {
    struct Restore {
        ~Restore() { setExecutableLinkReader(nullptr); }
    } restore;
    setExecutableLinkReader([](std::error_code& ec) {
        ec = std::make_error_code(std::errc::filename_too_long);
        return std::string();
    });
    std::string why;
    EXPECT_EQ(executablePath(&why), "");
    EXPECT_EQ(why, "the path of the running program cannot be read (/proc/self/exe: File name too long)");
    why.clear();
    EXPECT_EQ(bundlePath(&why), "");
    EXPECT_EQ(why, "the path of the running program cannot be read (/proc/self/exe: File name too long)");
    setExecutableLinkReader(
        [](std::error_code&) { return std::string("/opt/x/A.app/Contents/MacOS/NUVIX"); });
    why.clear();
    EXPECT_EQ(bundlePath(&why), "/opt/x/A.app");
    EXPECT_EQ(why, "");
    setExecutableLinkReader(nullptr);
    EXPECT_EQ(bundlePath(), bundleFromExecutable(executablePath()));
    EXPECT_FALSE(bundlePath().empty());
}

TEST(Keys, MacCodesOfTheSpecialKeys) {
    struct Case {
        int key, code;
    } cases[] = {
        {GLFW_KEY_ENTER, 13},
        {GLFW_KEY_KP_ENTER, 3},
        {GLFW_KEY_TAB, 9},
        {GLFW_KEY_ESCAPE, 27},
        {GLFW_KEY_BACKSPACE, 127},
        {GLFW_KEY_DELETE, 0xF728},
        {GLFW_KEY_UP, 0xF700},
        {GLFW_KEY_DOWN, 0xF701},
        {GLFW_KEY_LEFT, 0xF702},
        {GLFW_KEY_RIGHT, 0xF703},
        {GLFW_KEY_F1, 0xF704},
        {GLFW_KEY_F12, 0xF70F},
        {GLFW_KEY_HOME, 0xF729},
        {GLFW_KEY_END, 0xF72B},
        {GLFW_KEY_PAGE_UP, 0xF72C},
        {GLFW_KEY_PAGE_DOWN, 0xF72D},
        // Printable keys and modifiers have no code of their own.
        {GLFW_KEY_A, 0},
        {GLFW_KEY_SPACE, 0},
        {GLFW_KEY_LEFT_SHIFT, 0},
        {GLFW_KEY_1, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(specialKeyCode(c.key), c.code) << c.key;
}

TEST(Keys, Utf16AndQuit) {
    EXPECT_EQ(firstUtf16Unit('a'), 'a');
    EXPECT_EQ(firstUtf16Unit(0xE9), 0xE9);
    EXPECT_EQ(firstUtf16Unit(0x1F600), 0xD83D);
    EXPECT_TRUE(isQuitShortcut(GLFW_KEY_Q, "q", GLFW_PRESS, GLFW_MOD_CONTROL));
    EXPECT_TRUE(isQuitShortcut(GLFW_KEY_Q, "q", GLFW_PRESS, GLFW_MOD_CONTROL | GLFW_MOD_SHIFT));
    EXPECT_FALSE(isQuitShortcut(GLFW_KEY_Q, "q", GLFW_PRESS, 0));
    EXPECT_FALSE(isQuitShortcut(GLFW_KEY_Q, "q", GLFW_PRESS, GLFW_MOD_SHIFT));
    EXPECT_FALSE(isQuitShortcut(GLFW_KEY_Q, "q", GLFW_RELEASE, GLFW_MOD_CONTROL));
    EXPECT_FALSE(isQuitShortcut(GLFW_KEY_Q, "q", GLFW_REPEAT, GLFW_MOD_CONTROL));
    EXPECT_FALSE(isQuitShortcut(GLFW_KEY_W, "w", GLFW_PRESS, GLFW_MOD_CONTROL));
}

// Ctrl and the key each layout labels Q quits: GLFW names keys by their place on a US keyboard, the
// layout says what each types (GLFW's key name).
TEST(Keys, QuitFollowsTheLayoutsQ) {
    struct Case {
        const char* layout;
        int key;          // the key's US place
        const char* text; // what the layout types on it
        bool quits;
    } cases[] = {
        {"us", GLFW_KEY_Q, "q", true},
        {"us", GLFW_KEY_A, "a", false},
        {"de", GLFW_KEY_Q, "q", true},
        {"de", GLFW_KEY_Y, "z", false},
        {"de", GLFW_KEY_Z, "y", false},
        // AZERTY: A and Q trade places, so do Z and W.
        {"fr", GLFW_KEY_Q, "a", false},
        {"fr", GLFW_KEY_A, "q", true},
        {"fr", GLFW_KEY_W, "z", false},
        {"fr", GLFW_KEY_Z, "w", false},
        // Dvorak: the US Q place types an apostrophe, the US X place types q.
        {"us dvorak", GLFW_KEY_Q, "'", false},
        {"us dvorak", GLFW_KEY_X, "q", true},
        // No Latin letter on the layout: the US place holds.
        {"ru", GLFW_KEY_Q, "\xd0\xb9", true},
        {"ru", GLFW_KEY_A, "\xd1\x84", false},
        {"unknown", GLFW_KEY_Q, "", true},
        {"unknown", GLFW_KEY_A, "", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(isQuitShortcut(c.key, c.text, GLFW_PRESS, GLFW_MOD_CONTROL), c.quits)
            << c.layout << " key " << c.key << " typing \"" << c.text << "\"";
}
