// The status line's text: how a notice is broken into the lines the control window shows. Where
// the notices come from and how they take turns is tried through the tabs (optionsTabTest).
#include "statusLine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// The lines of a notice: 89 characters each, broken at the last blank that fits; past two lines the
// middle goes, never the end, where the program says what it does next.
TEST(StatusLine, ALongNoticeGoesOnBelowAndKeepsItsEnd) {
    const std::string retry = "), trying again every 2 s";
    std::string words;
    for (int i = 0; i < 40; ++i)
        words += "reason" + std::to_string(i) + " ";
    const struct {
        const char* name;
        std::string notice;
        std::vector<std::string> lines; // empty: the middle left out
    } cases[] = {
        {"fits", "Audio input back: USB Mic", {"Audio input back: USB Mic"}},
        {"exactly89", std::string(89, 'a'), {std::string(89, 'a')}},
        {"serverKilled",
         "No audio input: Monitor of Null Output lost (RtApiPulse::callbackEvent: audio read error, Entity "
         "killed.), trying again every 2 s",
         {"No audio input: Monitor of Null Output lost (RtApiPulse::callbackEvent: audio read error,",
          "Entity killed.), trying again every 2 s"}},
        {"oneLongWord", "No audio input: " + std::string(100, 'x'),
         {"No audio input: " + std::string(73, 'x'), std::string(27, 'x')}},
        // The last blank 30 characters in, then a path: broken at the line's end, whole on two lines.
        {"pathAfterAnEarlyBlank", "Preset not loaded, cannot read " + std::string(120, 'p'),
         {"Preset not loaded, cannot read " + std::string(58, 'p'), std::string(62, 'p')}},
        {"longLibraryText", "No audio input: Mic lost (" + words + retry, {}},
    };
    for (const auto& c : cases) {
        const std::vector<std::string> lines = statusLine::lines(c.notice);
        if (!c.lines.empty()) {
            EXPECT_EQ(lines, c.lines) << c.name;
            continue;
        }
        ASSERT_EQ(lines.size(), 2u) << c.name;
        for (const std::string& l : lines)
            EXPECT_LE(l.size(), 89u) << c.name;
        EXPECT_EQ(lines[0].rfind("No audio input: Mic lost (reason0 reason1 ", 0), 0u) << lines[0];
        const std::string& last = lines[1];
        ASSERT_GE(last.size(), retry.size());
        EXPECT_EQ(last.substr(last.size() - retry.size()), retry) << last;
        EXPECT_NE((lines[0] + " " + lines[1]).find("..."), std::string::npos) << c.name;
    }
}
