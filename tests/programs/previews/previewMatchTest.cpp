// The committed previews match what the preview tool makes now: the tool renders the first built-in
// preset into a scratch folder, and the result is compared with the bundle's image pixel by pixel. A
// difference means the preset (or the tool) changed since the images were made: rerun
// scripts/make-previews.sh for that id.
#include "builtinPresets.h"
#include "previewImage.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using namespace previewimage;

namespace {

int runTool(const std::string& outDir, const std::string& id) {
    const pid_t child = ::fork();
    if (child < 0) return -1;
    if (child == 0) {
        ::execl(NUVIX_PREVIEW_TOOL, NUVIX_PREVIEW_TOOL, outDir.c_str(), id.c_str(),
                static_cast<char*>(nullptr));
        ::_exit(127);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

} // namespace

TEST(PreviewMatchTest, TheBundlesPreviewsAreWhatTheToolMakes) {
    FreeImage_Initialise(FALSE);
    const std::vector<std::string> ids = {kBuiltinIdentities[0].id};
    const fs::path scratch =
        fs::temp_directory_path() / ("nuvix-preview-match-" + std::to_string(::getpid()));
    for (const std::string& id : ids) {
        ASSERT_EQ(runTool(scratch.string(), id), 0) << id;
        const image made = load((scratch / (id + ".png")).string());
        const image shipped = load(std::string(NUVIX_BUNDLE_DIR) + "/data/images/" + id + ".png");
        ASSERT_EQ(made.width, 160) << id;
        ASSERT_EQ(shipped.width, 160) << id;
        ASSERT_EQ(made.height, shipped.height) << id;
        EXPECT_LE(differing(made, shipped), kDifferingAllowed)
            << id << ": run scripts/make-previews.sh " << id;
    }
    fs::remove_all(scratch);
    FreeImage_DeInitialise();
}
