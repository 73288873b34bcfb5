// The preview tool's "--list": every built-in id in slot order, one a line, the tool ending with 0,
// as scripts/make-previews.sh reads it when it is given no ids.
#include "builtinPresets.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

TEST(PreviewListTest, ListPrintsTheNinetyBuiltinIdsInSlotOrder) {
    FILE* out = ::popen(NUVIX_PREVIEW_TOOL " --list", "r");
    ASSERT_NE(out, nullptr);
    std::string text;
    char buffer[4096];
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, out)) > 0;)
        text.append(buffer, n);
    const int status = ::pclose(out);
    ASSERT_TRUE(WIFEXITED(status)) << "the tool ended by a signal";
    EXPECT_EQ(WEXITSTATUS(status), 0);

    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    ASSERT_EQ(lines.size(), 90u) << text;
    ASSERT_EQ(BUILTIN_PRESET_COUNT, 90u);
    for (size_t slot = 0; slot < 90; ++slot)
        EXPECT_EQ(lines[slot], kBuiltinIdentities[slot].id) << "slot " << slot;
    // The first slot, the class whose id is not its own, and the last.
    EXPECT_EQ(lines[0], "01");
    EXPECT_EQ(lines[62], "MAS04");
    EXPECT_EQ(lines[89], "SOL02");
    EXPECT_EQ(text.back(), '\n');
}
