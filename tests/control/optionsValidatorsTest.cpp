// The options tab's input checks on their own: whole numbers, sizes against a given largest side
// and display captions (the OSC settings' rule is in tests/osc/oscSettingsTest.cpp). What the tab
// does with them is in optionsTabTest.cpp.
#include "optionsValidators.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

namespace {
using namespace optionsValidators;

TEST(OptionsValidators, WholeNumberTakesOnlyDecimalDigitsWithAnOptionalMinus) {
    // Digits too many for a long long still count as whole: 99999999999999999999 gives LLONG_MAX,
    // while its negative gives just -1, enough to be below any lower bound of 0 or more. The last
    // case puts its letter after digits that already overflow, so the whole text must be checked
    // before accepting.
    const struct {
        const char* text;
        bool whole;
        long long value;
    } cases[] = {
        {"0", true, 0},
        {"007", true, 7},
        {"-12", true, -12},
        {"+5", false, 0},
        {" 5", false, 0},
        {"5 ", false, 0},
        {"", false, 0},
        {"-", false, 0},
        {"1e3", false, 0},
        {"0x10", false, 0},
        {"12.5", false, 0},
        {"99999999999999999999", true, LLONG_MAX},
        {"-99999999999999999999", true, -1},
        {"9999999999999999999x", false, 0},
    };
    for (const auto& c : cases) {
        long long v = 0;
        EXPECT_EQ(wholeNumber(c.text, v), c.whole) << c.text;
        // A refused text has no promised value, so v is compared only for accepted ones.
        if (c.whole) {
            EXPECT_EQ(v, c.value) << c.text;
        }
    }
}

TEST(OptionsValidators, SizeIsAWholeNumberFromOneToTheLargestSide) {
    const struct {
        const char* what;
        const char* text;
        const char* problem;
        int value;
    } cases[] = {
        {"width", "100", "", 100},
        {"height", "1", "", 1},
        {"width", "101", "width 101 is above the largest output size 100", 0},
        {"height", "0", "height 0 is below 1", 0},
        {"width", "-99999999999999999999", "width -99999999999999999999 is below 1", 0},
        {"height", "12.5", "height \"12.5\" is not a whole number", 0},
        {"width", "", "width \"\" is not a whole number", 0},
    };
    for (const auto& c : cases) {
        // No case yields -7, so finding it afterwards proves that a refused size leaves the output
        // untouched.
        int v = -7;
        EXPECT_EQ(sizeProblem(c.what, c.text, 100, v), c.problem) << c.text;
        // An empty problem text means the size was accepted; its first character is then the
        // terminating zero, which picks c.value.
        EXPECT_EQ(v, *c.problem ? -7 : c.value) << c.text;
    }
}

TEST(OptionsValidators, CaptionSizeIsReadAfterTheLastSeparator) {
    // The separator is a colon with a space on both sides, so "HD: 1280x720" is refused. A side
    // beyond int is clamped: 99999999999 becomes INT_MAX.
    const struct {
        const char* caption;
        bool found;
        int width, height;
    } cases[] = {
        {"XGA : 1024x768", true, 1024, 768}, {"Display 2 : 1920x1080", true, 1920, 1080},
        {"a : b : 640x480", true, 640, 480}, {"Big : 99999999999x5", true, INT_MAX, 5},
        {"Custom Resolution", false, 0, 0},  {"HD : 1280x", false, 0, 0},
        {"HD : 1280", false, 0, 0},          {"HD: 1280x720", false, 0, 0},
        {"HD : 1280 x 720", false, 0, 0},
    };
    for (const auto& c : cases) {
        // Both start at -1 to show that a failed read writes neither side, even when the width
        // alone was readable, as in "1280x".
        int w = -1, h = -1;
        EXPECT_EQ(captionSize(c.caption, w, h), c.found) << c.caption;
        EXPECT_EQ(w, c.found ? c.width : -1) << c.caption;
        EXPECT_EQ(h, c.found ? c.height : -1) << c.caption;
    }
}

// Texts from the settings file reach these lines too: a control character cannot break or forge one.
TEST(OptionsValidators, TheRefusedTextIsQuotedPrintable) {
    int v = 0;
    // The newline, byte 10, becomes the four characters \x0a, and the letters ab follow unchanged.
    EXPECT_EQ(sizeProblem("width", "12\nab", 100, v), "width \"12\\x0aab\" is not a whole number");
}

} // namespace
