// The one rule for the OSC settings, as the options tab and NUVIX_OSC_SETTINGS both meet it: the
// ports, the address, the order they are checked in and the words of a handed-over text.
#include "oscSettings.h"

#include <gtest/gtest.h>

#include <string>

namespace {
using oscSettings::field;

// A whole number outside the range is quoted bare in the problem, even a negative one or one of 20
// digits that overflows 64 bits; other text goes in quotes, with control bytes escaped. "05000"
// must read as decimal: taken as octal it would be 2560, still inside the range, so only the port
// comparison would show the mistake.
TEST(oscSettingsRule, PortsAreWholeNumbersFrom1025To65535) {
    const struct {
        const char* text;
        const char* problem; // "" when taken
        int port;
    } cases[] = {
        {"1025", "", 1025},
        {"65535", "", 65535},
        {"05000", "", 5000},
        {"1024", "receive port 1024 is outside 1025..65535", 0},
        {"65536", "receive port 65536 is outside 1025..65535", 0},
        {"70000", "receive port 70000 is outside 1025..65535", 0},
        {"-5000", "receive port -5000 is outside 1025..65535", 0},
        {"99999999999999999999", "receive port 99999999999999999999 is outside 1025..65535", 0},
        {"5000abc", "receive port \"5000abc\" is not a whole number in 1025..65535", 0},
        {"abc5000", "receive port \"abc5000\" is not a whole number in 1025..65535", 0},
        {"+5000", "receive port \"+5000\" is not a whole number in 1025..65535", 0},
        {"50 01", "receive port \"50 01\" is not a whole number in 1025..65535", 0},
        {"5000.0", "receive port \"5000.0\" is not a whole number in 1025..65535", 0},
        {"", "receive port \"\" is not a whole number in 1025..65535", 0},
        {"50\x1b[2J", "receive port \"50\\x1b[2J\" is not a whole number in 1025..65535", 0},
    };
    for (const auto& c : cases) {
        // Starts at 0 for each row, so a refused text must leave 0 behind and cannot pass or fail
        // on the port of an earlier row.
        int port = 0;
        EXPECT_EQ(oscSettings::portProblem("receive port", c.text, &port), c.problem) << c.text;
        EXPECT_EQ(port, c.port) << c.text;
    }
}

TEST(oscSettingsRule, CheckedPortsFirstThenTheAddressLengthThenTheAddress) {
    const struct {
        const char* receive;
        const char* send;
        const char* remote;
        const char* problem;
        field about;
    } cases[] = {
        {"abc", "1", "10.0.0.1", "receive port \"abc\" is not a whole number in 1025..65535",
         field::receivePort},
        {"5000", "1", "10.0.0.1", "send port 1 is outside 1025..65535", field::sendPort},
        {"5000", "5001", "10.0.0.1", "controller address \"10.0.0.1\" is shorter than 11 characters",
         field::remote},
        {"5000", "5001", "10.0.0.1\r", "controller address \"10.0.0.1\\x0d\" is shorter than 11 characters",
         field::remote},
        {"5000", "5001", "localhost", "controller address \"localhost\" is shorter than 11 characters",
         field::remote},
        {"5000", "5001", "000.000.000.0", "controller address \"000.000.000.0\" is 0.0.0.0", field::remote},
        {"5000", "5001", "127.000.000.001", "", field::none},
        {"1025", "65535", "127.000.0.1", "", field::none},
    };
    for (const auto& c : cases) {
        // Begins as something other than none, so the accepted rows show that problem() itself
        // writes none.
        field about = field::remote;
        EXPECT_EQ(oscSettings::problem(c.receive, c.send, c.remote, &about), c.problem) << c.remote;
        EXPECT_EQ(about, c.about) << c.remote << " " << c.receive;
    }
    // A name the resolver does not know, with the resolver's reason after the rule.
    const std::string unknown = oscSettings::problem("5000", "5001", "nohost.invalid");
    // rfind from position 0 can match only at the start, so 0 means the text begins with this
    // prefix. The .invalid domain is reserved and never resolves.
    EXPECT_EQ(unknown.rfind("controller address \"nohost.invalid\" does not resolve: ", 0), 0u) << unknown;
    // The resolver's wording differs between systems, so the test asks only that some reason
    // follows the prefix.
    EXPECT_GT(unknown.size(), std::string("controller address \"nohost.invalid\" does not resolve: ").size());
    // The address alone has no length bound: the loopback name resolves.
    EXPECT_EQ(oscSettings::hostProblem("localhost"), "");
    EXPECT_EQ(oscSettings::hostProblem("0.0.0.0"), "controller address \"0.0.0.0\" is 0.0.0.0");
}

// Blanks, tabs and newlines separate words in runs, and at either end they add none.
TEST(oscSettingsRule, AHandedOverTextIsThreeWords) {
    const struct {
        const char* text;
        const char* problem;
        const char* words; // the three settings, blank-joined, when taken
    } cases[] = {
        {"22230 22231 127.000.0.1", "", "22230 22231 127.000.0.1"},
        {"  22230\t22231  127.000.0.1 \n", "", "22230 22231 127.000.0.1"},
        {"22230 22231", "\"22230 22231\" is not \"RECEIVEPORT SENDPORT ADDRESS\": 2 words, not 3", ""},
        {"22230 22231 127.000.0.1 extra",
         "\"22230 22231 127.000.0.1 extra\" is not \"RECEIVEPORT SENDPORT ADDRESS\": 4 words, not 3", ""},
        {"22230", "\"22230\" is not \"RECEIVEPORT SENDPORT ADDRESS\": 1 word, not 3", ""},
        {"", "\"\" is not \"RECEIVEPORT SENDPORT ADDRESS\": 0 words, not 3", ""},
    };
    for (const auto& c : cases) {
        std::string receive, send, remote;
        EXPECT_EQ(oscSettings::split(c.text, receive, send, remote), c.problem) << c.text;
        // An empty problem marks an accepted row, whose three words are joined for comparison. For
        // a refused row both sides are empty, so what split() leaves in the strings is not pinned.
        EXPECT_EQ(*c.problem ? "" : receive + " " + send + " " + remote, c.words) << c.text;
    }
}

} // namespace
