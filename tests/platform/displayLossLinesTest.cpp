// What an X protocol error and a lost connection come to, as lines: only a window of the program's
// that the error says is gone ends it.
#include "DisplayLoss.h"

#include <gtest/gtest.h>

using platform::xErrorLine;

TEST(DisplayLossLines, OnlyAGoneWindowOfTheProgramsEndsIt) {
    struct Case {
        bool gone;
        std::optional<std::string> name;
        const char* what;
        int request;
        bool ends;
        std::string line;
    } cases[] = {
        {true, "RENDER", "BadDrawable (invalid Pixmap or Window parameter)", 130, true,
         "the window \"RENDER\" (X window 0x200013) was destroyed by another program: ending"},
        {true, "Show\nNight", "BadWindow (invalid Window parameter)", 40, true,
         "the window \"Show\\x0aNight\" (X window 0x200013) was destroyed by another program: ending"},
        {true, "", "BadWindow (invalid Window parameter)", 40, true,
         "the window \"\" (X window 0x200013) was destroyed by another program: ending"},
        // Another client's window, or one the program no longer keeps.
        {true, std::nullopt, "BadWindow (invalid Window parameter)", 40, false,
         "X error BadWindow (invalid Window parameter) on 0x200013 from request 40.3: ignored"},
        // The window is there: a request that failed for another reason.
        {false, "RENDER", "BadMatch (invalid parameter attributes)", 42, false,
         "X error BadMatch (invalid parameter attributes) on 0x200013 from request 42.3: ignored"},
    };
    for (const Case& c : cases) {
        bool ends = !c.ends;
        EXPECT_EQ(xErrorLine(c.gone, c.name, 0x200013, c.what, c.request, 3, ends), c.line);
        EXPECT_EQ(ends, c.ends) << c.line;
    }
    EXPECT_EQ(platform::lostConnectionLine(":7", true),
              "the connection to the display :7 was closed: ending");
    EXPECT_EQ(platform::lostConnectionLine(":7\x1b", false), "the display :7\\x1b went away: ending");
}
