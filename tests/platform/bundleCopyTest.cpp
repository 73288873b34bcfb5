// The bundle copier over temporary bundles: the first free clone name, links copied as links,
// permissions kept, nothing overwritten, and a copy that fails (a FIFO inside, no bundle, a path
// too long, a full disk) leaving nothing behind and saying why, in the program's words, in the line
// it prints and hands back.
#include "BundleCopy.h"

#include <gtest/gtest.h>

#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

class BundleCopy : public ::testing::Test {
protected:
    void SetUp() override {
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    // Clones dir/app.app beside itself; what it printed goes to output, why it failed to failed.
    std::string cloneOf(const std::string& app) {
        failed.clear();
        testing::internal::CaptureStdout();
        std::string made =
            platform::cloneBundle((dir / (app + ".app")).string(), dir.string() + "/", app, &failed);
        output = testing::internal::GetCapturedStdout();
        return made;
    }
    fs::path dir = fs::temp_directory_path() / ("bundleCopyTest-" + std::to_string(::getpid()));
    std::string output;
    std::string failed;
};

TEST_F(BundleCopy, NamesTheCopyWithTheFirstFreeNumber) {
    struct Case {
        std::vector<std::string> present; // beside the bundle before the clone
        std::string app;
        std::string made;
    } cases[] = {
        {{}, "A", "A-Clone1.app"},
        {{"A-Clone1.app", "A-Clone3.app"}, "A", "A-Clone2.app"},
        {{"A-Clone2.app"}, "A-Clone2", "A-Clone2-Clone1.app"},
        {{"A-Clone1.app", "A-Clone2.app", "A-Clone3.app"}, "A", "A-Clone4.app"},
    };
    for (const Case& c : cases) {
        fs::remove_all(dir);
        fs::create_directories(dir / (c.app + ".app") / "Contents");
        std::ofstream(dir / (c.app + ".app") / "Contents" / "x") << c.app;
        for (const auto& p : c.present) {
            fs::create_directories(dir / p);
            std::ofstream(dir / p / "mark") << "keep";
        }
        EXPECT_EQ(cloneOf(c.app), (dir / c.made).string());
        EXPECT_EQ(output, "Cloned to " + (dir / c.made).string() + "\n");
        EXPECT_EQ(failed, "");
        std::ifstream in(dir / c.made / "Contents" / "x");
        std::string text((std::istreambuf_iterator<char>(in)), {});
        EXPECT_EQ(text, c.app);
        for (const auto& p : c.present) {
            if (p == c.app + ".app") continue;
            EXPECT_TRUE(fs::exists(dir / p / "mark")) << p;
            EXPECT_FALSE(fs::exists(dir / p / "Contents")) << "nothing overwritten in " << p;
        }
    }
}

TEST_F(BundleCopy, CopiesLinksAsLinksAndKeepsPermissions) {
    const fs::path a = dir / "A.app";
    fs::create_directories(a / "Contents" / "MacOS");
    std::ofstream(a / "Contents" / "MacOS" / "NUVIX") << "#!/bin/sh\n";
    fs::permissions(a / "Contents" / "MacOS" / "NUVIX", fs::perms(0755));
    fs::create_directories(dir / "outside");
    std::ofstream(dir / "outside" / "secret") << "s";
    fs::create_symlink("MacOS/NUVIX", a / "Contents" / "inner");
    fs::create_symlink(dir / "outside", a / "Contents" / "away"); // a folder link: never followed
    fs::create_symlink("missing", a / "dangling");

    const std::string made = cloneOf("A");
    ASSERT_EQ(made, (dir / "A-Clone1.app").string());
    const fs::path c = made;
    EXPECT_EQ(fs::status(c / "Contents" / "MacOS" / "NUVIX").permissions() & fs::perms::all, fs::perms(0755));
    ASSERT_TRUE(fs::is_symlink(c / "Contents" / "inner"));
    EXPECT_EQ(fs::read_symlink(c / "Contents" / "inner"), "MacOS/NUVIX");
    ASSERT_TRUE(fs::is_symlink(c / "Contents" / "away"));
    EXPECT_EQ(fs::read_symlink(c / "Contents" / "away"), dir / "outside");
    ASSERT_TRUE(fs::is_symlink(c / "dangling"));
    EXPECT_EQ(fs::read_symlink(c / "dangling"), "missing");
    EXPECT_EQ(std::distance(fs::directory_iterator(dir / "outside"), fs::directory_iterator()), 1)
        << "nothing written through the link";
}

TEST_F(BundleCopy, ADanglingLinkHoldsItsNameAndIsLeftAlone) {
    fs::create_directories(dir / "A.app");
    fs::create_symlink(dir / "nowhere", dir / "A-Clone1.app");
    EXPECT_EQ(cloneOf("A"), (dir / "A-Clone2.app").string());
    EXPECT_TRUE(fs::is_symlink(dir / "A-Clone1.app"));
    EXPECT_FALSE(fs::exists(dir / "nowhere"));
}

// The line handed back is the one printed, word for word: the control window's status line says
// what the console says.
TEST_F(BundleCopy, AFailedCopyLeavesNothingBehindAndSaysWhy) {
    const fs::path a = dir / "A.app";
    fs::create_directories(a / "Contents");
    std::ofstream(a / "Contents" / "first") << "1";
    ASSERT_EQ(::mkfifo((a / "Contents" / "pipe").c_str(), 0600), 0); // cannot be copied as a file
    EXPECT_EQ(cloneOf("A"), "");
    const std::string notCopied = "Clone failed: cannot copy " +
                                  fs::canonical(a / "Contents" / "pipe").string() +
                                  ": it is not a file, folder or link";
    EXPECT_EQ(output, notCopied + "\n");
    EXPECT_EQ(failed, notCopied);
    EXPECT_FALSE(fs::exists(fs::symlink_status(dir / "A-Clone1.app")));

    EXPECT_EQ(cloneOf("Missing"), "");
    EXPECT_EQ(failed, "Clone failed: no bundle at " + (dir / "Missing.app").string());
    EXPECT_EQ(output, failed + "\n");
    EXPECT_FALSE(fs::exists(dir / "Missing-Clone1.app"));
}

// A clone beside a bundle whose path is near the system's longest (4080 characters): the clone's
// own folder can be made, the first folder inside it not, which is said in the program's words with
// the path and the cause, and nothing is left.
TEST_F(BundleCopy, APathLongerThanTheSystemTakesIsSaidInTheProgramsWords) {
    fs::create_directories(dir / "A.app" / "Contents" / "MacOS");
    std::ofstream(dir / "A.app" / "Contents" / "MacOS" / "NUVIX") << "x";
    std::string parent = dir.string();
    while (parent.size() + 201 < 4080)
        parent += "/" + std::string(200, 'p');
    parent += "/" + std::string(4080 - parent.size() - 1, 'q');
    ASSERT_EQ(parent.size(), 4080u);
    fs::create_directories(parent);
    testing::internal::CaptureStdout();
    const std::string made = platform::cloneBundle((dir / "A.app").string(), parent, "A", &failed);
    output = testing::internal::GetCapturedStdout();
    EXPECT_EQ(made, "");
    EXPECT_EQ(failed,
              "Clone failed: cannot copy " + parent +
                  "/A-Clone1.app/Contents: the path is longer than the system takes (File name too long)");
    EXPECT_EQ(output, failed + "\n");
    EXPECT_FALSE(fs::exists(parent + "/A-Clone1.app"));
}

// A disk that fills up midway (a 64 KB file system, a 200 KB file) is said as such, with the file
// being written, and the partial copy removed.
TEST_F(BundleCopy, ACloneOnAFullDiskSaysSoAndLeavesNoCopy) {
    fs::create_directories(dir / "src" / "A.app" / "Contents");
    std::ofstream(dir / "src" / "A.app" / "Contents" / "big") << std::string(200000, 'b');
    const fs::path full = dir / "full";
    fs::create_directories(full);
    if (geteuid() != 0 || ::mount("tmpfs", full.c_str(), "tmpfs", 0, "size=64k") != 0)
        GTEST_SKIP() << "cannot mount a small tmpfs (needs root)";
    testing::internal::CaptureStdout();
    const std::string made =
        platform::cloneBundle((dir / "src" / "A.app").string(), full.string(), "A", &failed);
    output = testing::internal::GetCapturedStdout();
    const auto left = std::distance(fs::directory_iterator(full), fs::directory_iterator());
    ::umount(full.c_str());
    EXPECT_EQ(made, "");
    EXPECT_EQ(failed, "Clone failed: the disk is full (No space left on device) writing " + full.string() +
                          "/A-Clone1.app/Contents/big");
    EXPECT_EQ(output, failed + "\n");
    EXPECT_EQ(left, 0);
}

} // namespace
