// The bundle copier over temporary bundles: the first free clone name, links copied as links,
// permissions kept, nothing overwritten, and a copy that fails (a FIFO inside, no bundle, a path
// too long, a full disk) leaving nothing behind and saying why, in the program's words, in the line
// it prints and hands back.
#include "BundleCopy.h"
#include "refusedModes.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <thread>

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
              "Clone failed: cannot create " + parent +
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

// The names in folder that begin with prefix.
std::vector<std::string> namesStartingWith(const fs::path& folder, const std::string& prefix) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(folder))
        if (e.path().filename().string().rfind(prefix, 0) == 0) names.push_back(e.path().filename().string());
    return names;
}

// A clone killed midway (SIGKILL, as a logout that does not wait) leaves no bundle under the clone's
// name, only its hidden temporary folder, which the next clone removes before it makes a whole copy.
TEST_F(BundleCopy, AKilledCloneLeavesNoBundleUnderItsName) {
    const fs::path a = dir / "A.app";
    fs::create_directories(a / "Contents" / "data");
    std::ofstream(a / "Contents" / "first") << "1";
    const std::string block(256 * 1024, 'd');
    for (int i = 0; i < 256; ++i)
        std::ofstream(a / "Contents" / "data" / ("f" + std::to_string(i))) << block;
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        platform::cloneBundle(a.string(), dir.string(), "A");
        _exit(0);
    }
    // Killed as soon as the copy has a file of the bundle's data, under whatever name it is made.
    bool killed = false;
    for (auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
         !killed && std::chrono::steady_clock::now() < until;) {
        for (const std::string& name : namesStartingWith(dir, "")) {
            std::error_code ec;
            if (name != "A.app" &&
                fs::directory_iterator(dir / name / "Contents" / "data", ec) != fs::directory_iterator()) {
                ::kill(child, SIGKILL);
                killed = true;
                break;
            }
        }
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(killed);
    // Whole or not there: a copy the kill cut short never holds the name.
    std::error_code ec;
    if (fs::exists(dir / "A-Clone1.app", ec))
        for (int i = 0; i < 256; ++i)
            EXPECT_EQ(
                fs::file_size(dir / "A-Clone1.app" / "Contents" / "data" / ("f" + std::to_string(i)), ec),
                block.size())
                << i;
    else
        EXPECT_EQ(namesStartingWith(dir, ".C" + std::to_string(child)),
                  std::vector<std::string>{".C" + std::to_string(child)});

    // This process's own temporary stays (a clone of it may still be at work); the dead one goes.
    // A clone of this process left behind: the next one takes the name after it.
    const std::string mine = ".C" + std::to_string(::getpid());
    fs::create_directories(dir / mine / "x");
    const std::string made = cloneOf("A");
    EXPECT_TRUE(namesStartingWith(dir, ".C" + std::to_string(child)).empty());
    EXPECT_TRUE(fs::exists(dir / mine / "x"));
    ASSERT_NE(made, "");
    EXPECT_EQ(fs::file_size(fs::path(made) / "Contents" / "data" / "f255"), block.size());
    EXPECT_EQ(namesStartingWith(dir, ".C"), std::vector<std::string>{mine})
        << "the copy's own temporary renamed into place";
}

// A file system that keeps no modes (FAT) takes a clone whole: the mode it gives every file is
// kept, as long as the program stays executable; where it cannot be, the step is named.
TEST_F(BundleCopy, ModesTheFileSystemCannotKeepDoNotFailTheClone) {
    struct Case {
        int error;
        unsigned fileMode; // the one the file system gives every file
        std::string failed;
    };
    const std::string program = (dir / "A-Clone1.app" / "Contents" / "MacOS" / "NUVIX").string();
    const Case cases[] = {
        {EPERM, 0755, ""},
        {ENOSYS, 0755, ""},
        {EPERM, 0644, "Clone failed: cannot make executable " + program + " (Operation not permitted)"},
        {ENOSYS, 0644, "Clone failed: cannot make executable " + program + " (Function not implemented)"},
    };
    for (const Case& c : cases) {
        fs::remove_all(dir);
        const fs::path a = dir / "A.app";
        fs::create_directories(a / "Contents" / "MacOS");
        std::ofstream(a / "Contents" / "MacOS" / "NUVIX") << "#!/bin/sh\n";
        fs::permissions(a / "Contents" / "MacOS" / "NUVIX", fs::perms(0755));
        std::ofstream(a / "presets.xml") << "<OPTIONS/>";
        fs::permissions(a / "presets.xml", fs::perms(0600));
        std::string made;
        {
            testmodes::scopedRefusal refusal(c.error, c.fileMode);
            made = cloneOf("A");
            EXPECT_GT(testmodes::refusedModeChanges(), 0) << c.error;
        }
        EXPECT_EQ(failed, c.failed) << c.error << " " << c.fileMode;
        if (!c.failed.empty()) {
            EXPECT_EQ(made, "");
            EXPECT_TRUE(namesStartingWith(dir, "A-Clone").empty());
            EXPECT_TRUE(namesStartingWith(dir, ".C").empty());
            continue;
        }
        ASSERT_EQ(made, (dir / "A-Clone1.app").string());
        std::ifstream in(dir / "A-Clone1.app" / "presets.xml");
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "<OPTIONS/>");
        EXPECT_EQ(fs::status(program).permissions() & fs::perms::all, fs::perms(c.fileMode));
    }
}

// A file copied on its own (a dropped preset) names the step that failed.
TEST_F(BundleCopy, AFileCopyNamesTheStepThatFailed) {
    std::ofstream(dir / "a") << "a";
    std::ofstream(dir / "there") << "t";
    struct Case {
        fs::path from, to;
        int error;
        std::string said;
    } cases[] = {
        {dir / "a", dir / "b", 0, ""},
        {dir / "missing", dir / "c", ENOENT,
         "cannot open " + (dir / "missing").string() + " (No such file or directory)"},
        {dir / "a", dir / "there", EEXIST, "cannot create " + (dir / "there").string() + " (File exists)"},
        {dir / "a", dir / "no" / "d", ENOENT,
         "cannot create " + (dir / "no" / "d").string() + " (No such file or directory)"},
    };
    for (const Case& c : cases) {
        int error = -1;
        EXPECT_EQ(platform::copyNewFile(c.from.string(), c.to.string(), &error), c.said);
        EXPECT_EQ(error, c.error) << c.said;
    }
    std::ifstream in(dir / "b");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "a");
    std::ifstream kept(dir / "there");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "t");
}

} // namespace
