// The updater's drop handling over temporary bundles: which paths are updated, the printed lines and
// the status text, and the safe replacement of the executable (mode kept, links refused, nothing
// written from an empty or missing carried file, read-only bundles, a target that is running, a write
// beyond the file-size limit, temporaries left by a killed updater).
#include "bundleUpdate.h"

#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;

namespace {

const std::string NEW_EXE = "#!/bin/sh\necho new NUVIX\n";
const std::string OLD_EXE = "old NUVIX executable";

std::string readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

void writeFile(const fs::path& p, const std::string& bytes, fs::perms mode = fs::perms(0755)) {
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << bytes;
    fs::permissions(p, mode);
}

fs::perms modeOf(const fs::path& p) {
    return fs::symlink_status(p).permissions();
}

class UpdaterDropTest : public ::testing::Test {
protected:
    void SetUp() override {
        root = fs::temp_directory_path() / ("nuvix-updater-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root);
        updater = root / "NUVIX-UPDATER.app";
        writeFile(updater / "Contents/Update/NUVIX", NEW_EXE);
    }
    void TearDown() override {
        std::error_code ec;
        fs::permissions(root, fs::perms::all, fs::perm_options::add, ec);
        for (auto& e : fs::recursive_directory_iterator(root, ec))
            if (!fs::is_symlink(e.symlink_status()))
                fs::permissions(e.path(), fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(root, ec);
    }

    // A bundle with an old executable; returns its path.
    std::string bundle(const std::string& name, fs::perms mode = fs::perms(0755)) {
        const fs::path b = root / name;
        writeFile(b / "Contents/MacOS/NUVIX", OLD_EXE, mode);
        return b.string();
    }
    static fs::path exe(const std::string& bundlePath) {
        return fs::path(bundlePath) / "Contents/MacOS/NUVIX";
    }

    // Runs one drop; returns the printed lines.
    std::string drop(const std::vector<std::string>& files) {
        std::ostringstream out;
        updateDroppedBundles(files, updater.string(), status, out);
        return out.str();
    }

    // Names in the bundle's MacOS folder: a temporary file left behind would show up here.
    static std::vector<std::string> macosEntries(const std::string& bundlePath) {
        std::vector<std::string> names;
        for (auto& e : fs::directory_iterator(fs::path(bundlePath) / "Contents/MacOS"))
            names.push_back(e.path().filename().string());
        return names;
    }

    fs::path root, updater;
    std::string status;
};

} // namespace

TEST_F(UpdaterDropTest, ACloneNamedBundleIsUpdatedAndListed) {
    const std::string clone = bundle("NUVIX-Clone1.app");
    const std::string printed = drop({clone});
    EXPECT_EQ(printed,
              "Drag in " + clone + "\nTry to update\nTry to update in : " + clone + "\nIs update ? : 1\n");
    EXPECT_EQ(status, "NUVIX-Clone1.app is update \n");
    EXPECT_EQ(readFile(exe(clone)), NEW_EXE);
    EXPECT_EQ(macosEntries(clone), std::vector<std::string>{"NUVIX"});
}

TEST_F(UpdaterDropTest, TwelveBundlesAreUpdatedAndThirteenRefused) {
    std::vector<std::string> bundles;
    for (int i = 1; i <= 13; ++i)
        bundles.push_back(bundle(std::string("N").append(std::to_string(i)).append(".app")));

    const std::string refusedOut = drop(bundles);
    EXPECT_EQ(refusedOut, "");
    EXPECT_EQ(status, "Too much apps to update (max 12)");
    for (const std::string& b : bundles)
        EXPECT_EQ(readFile(exe(b)), OLD_EXE) << b;

    bundles.pop_back();
    drop(bundles);
    std::string expected;
    for (int i = 1; i <= 12; ++i)
        expected.append("N").append(std::to_string(i)).append(".app is update \n");
    EXPECT_EQ(status, expected);
    for (const std::string& b : bundles)
        EXPECT_EQ(readFile(exe(b)), NEW_EXE) << b;
}

// Only a path whose last three characters are "app" is a bundle: others get just their first line.
TEST_F(UpdaterDropTest, OtherPathsAreOnlyPrinted) {
    const std::string upper = bundle("SHOUT.APP");
    const std::string folder = bundle("folder");
    writeFile(root / "notes.txt", "text");
    const std::string notes = (root / "notes.txt").string();
    const std::string printed = drop({notes, folder, upper, "ap"});
    EXPECT_EQ(printed, "Drag in " + notes + "\nDrag in " + folder + "\nDrag in " + upper + "\nDrag in ap\n");
    EXPECT_EQ(status, "");
    EXPECT_EQ(readFile(exe(upper)), OLD_EXE);
    EXPECT_EQ(readFile(exe(folder)), OLD_EXE);
}

TEST_F(UpdaterDropTest, EachDropReplacesTheStatusOfTheLast) {
    const std::string a = bundle("A.app"), b = bundle("B.app");
    drop({a});
    ASSERT_EQ(status, "A.app is update \n");
    drop({b, b});
    EXPECT_EQ(status, "B.app is update \nB.app is update \n");
    drop({(root / "nothing.txt").string()});
    EXPECT_EQ(status, "");
    drop({});
    EXPECT_EQ(status, "");
    drop(std::vector<std::string>(13, a));
    EXPECT_EQ(status, "Too much apps to update (max 12)");
}

TEST_F(UpdaterDropTest, AMissingOrEmptyCarriedFileNeverEmptiesATarget) {
    const std::string b = bundle("NUVIX.app");
    for (bool missing : {true, false}) {
        if (missing)
            fs::remove(updater / "Contents/Update/NUVIX");
        else
            writeFile(updater / "Contents/Update/NUVIX", "");
        const std::string printed = drop({b});
        EXPECT_NE(printed.find("Is update ? : 0\n"), std::string::npos) << printed;
        EXPECT_EQ(status, "");
        EXPECT_EQ(readFile(exe(b)), OLD_EXE);
    }
}

TEST_F(UpdaterDropTest, TheTargetKeepsItsPermissionBits) {
    const struct {
        const char* name;
        fs::perms mode;
    } cases[] = {
        {"Exec.app", fs::perms(0755)}, {"Private.app", fs::perms(0700)}, {"Group.app", fs::perms(0750)}};
    for (const auto& c : cases) {
        const std::string b = bundle(c.name, c.mode);
        drop({b});
        EXPECT_EQ(readFile(exe(b)), NEW_EXE) << c.name;
        EXPECT_EQ(modeOf(exe(b)), c.mode) << c.name;
    }
}

// A target that is a link is refused: neither the link nor the file it points to changes.
TEST_F(UpdaterDropTest, ALinkedTargetIsRefusedAndItsPointeeUntouched) {
    const fs::path pointee = root / "elsewhere/NUVIX";
    writeFile(pointee, OLD_EXE);
    const fs::path linked = root / "Linked.app";
    fs::create_directories(linked / "Contents/MacOS");
    fs::create_symlink(pointee, linked / "Contents/MacOS/NUVIX");
    // A bundle whose MacOS folder is a link to another bundle's folder is refused the same way.
    const std::string real = bundle("Real.app");
    const fs::path viaFolder = root / "ViaFolder.app";
    fs::create_directories(viaFolder / "Contents");
    fs::create_directory_symlink(fs::path(real) / "Contents/MacOS", viaFolder / "Contents/MacOS");

    const std::string printed = drop({linked.string(), viaFolder.string()});
    EXPECT_EQ(printed.find("Is update ? : 1"), std::string::npos) << printed;
    EXPECT_EQ(status, "");
    EXPECT_TRUE(fs::is_symlink(linked / "Contents/MacOS/NUVIX"));
    EXPECT_EQ(readFile(pointee), OLD_EXE);
    EXPECT_EQ(readFile(exe(real)), OLD_EXE);
    EXPECT_EQ(macosEntries(real), std::vector<std::string>{"NUVIX"});
}

TEST_F(UpdaterDropTest, ABundleWithoutAnExecutableGetsNone) {
    fs::create_directories(root / "Empty.app/Contents/MacOS");
    const std::string printed = drop({(root / "Empty.app").string()});
    EXPECT_NE(printed.find("Is update ? : 0\n"), std::string::npos);
    EXPECT_FALSE(fs::exists(root / "Empty.app/Contents/MacOS/NUVIX"));
    EXPECT_TRUE(fs::is_empty(root / "Empty.app/Contents/MacOS"));
}

// The bundle's folders are not writable by the user running the update (as root, the update runs
// in a child process that has given up root, since root writes anywhere).
TEST_F(UpdaterDropTest, AReadOnlyBundleGivesZero) {
    const std::string b = bundle("ReadOnly.app");
    fs::permissions(fs::path(b) / "Contents/MacOS", fs::perms(0555));
    fs::permissions(exe(b), fs::perms(0555));
    fs::permissions(root, fs::perms(0755));
    fs::permissions(updater, fs::perms(0755));
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(3);
        std::ostringstream out;
        std::string childStatus;
        updateDroppedBundles({b}, updater.string(), childStatus, out);
        const bool zero = out.str().find("Is update ? : 0\n") != std::string::npos && childStatus.empty();
        ::_exit(zero ? 0 : 1);
    }
    int wstatus = 0;
    ASSERT_EQ(::waitpid(child, &wstatus, 0), child);
    ASSERT_TRUE(WIFEXITED(wstatus));
    EXPECT_EQ(WEXITSTATUS(wstatus), 0);
    EXPECT_EQ(readFile(exe(b)), OLD_EXE);
    EXPECT_EQ(macosEntries(b), std::vector<std::string>{"NUVIX"});
}

// A running NUVIX is updated: the new file takes the name while the process keeps running the old one.
TEST_F(UpdaterDropTest, ARunningTargetIsUpdatedAndKeepsRunning) {
    const std::string b = bundle("Running.app");
    fs::copy_file("/bin/sleep", exe(b), fs::copy_options::overwrite_existing);
    fs::permissions(exe(b), fs::perms(0755));
    const std::string oldBytes = readFile(exe(b));
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const std::string path = exe(b).string();
        ::execl(path.c_str(), path.c_str(), "30", static_cast<char*>(nullptr));
        ::_exit(127);
    }
    // Wait until the child runs the bundle's executable (its /proc entry names it).
    const fs::path procExe = "/proc/" + std::to_string(child) + "/exe";
    std::error_code ec;
    for (int i = 0; i < 500 && fs::read_symlink(procExe, ec) != exe(b); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_EQ(fs::read_symlink(procExe, ec), exe(b));

    const std::string printed = drop({b});
    EXPECT_NE(printed.find("Is update ? : 1\n"), std::string::npos) << printed;
    EXPECT_EQ(status, "Running.app is update \n");
    EXPECT_EQ(readFile(exe(b)), NEW_EXE);
    int wstatus = 0;
    EXPECT_EQ(::waitpid(child, &wstatus, WNOHANG), 0); // still running
    EXPECT_EQ(readFile(procExe), oldBytes);            // and still the old program
    ::kill(child, SIGKILL);
    ::waitpid(child, &wstatus, 0);
}

// Under a file-size limit below the new executable's size the write fails: the updater goes on to
// print its failure line instead of being ended by SIGXFSZ, the old executable is whole and the
// temporary is gone. In a child, as the limit (and the ignored signal) hold for the whole process.
TEST_F(UpdaterDropTest, AWriteBeyondTheFileSizeLimitFailsCleanly) {
    const std::string b = bundle("Limited.app");
    ASSERT_GT(NEW_EXE.size(), 10u);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const rlimit limit{10, 10};
        if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) ::_exit(3);
        std::ostringstream out;
        std::string childStatus;
        updateDroppedBundles({b}, updater.string(), childStatus, out);
        const bool zero = out.str().find("Is update ? : 0\n") != std::string::npos && childStatus.empty();
        ::_exit(zero ? 0 : 1);
    }
    int wstatus = 0;
    ASSERT_EQ(::waitpid(child, &wstatus, 0), child);
    ASSERT_FALSE(WIFSIGNALED(wstatus)) << "ended by signal " << WTERMSIG(wstatus);
    ASSERT_TRUE(WIFEXITED(wstatus));
    EXPECT_EQ(WEXITSTATUS(wstatus), 0) << "the failure line and an empty status";
    EXPECT_EQ(readFile(exe(b)), OLD_EXE);
    EXPECT_EQ(macosEntries(b), std::vector<std::string>{"NUVIX"});
}

// What an updater killed in the middle of a write leaves is removed at the next update of the
// bundle: only regular files of our temporary name whose process is gone.
TEST_F(UpdaterDropTest, TemporariesOfADeadUpdaterAreRemovedAtTheNextUpdate) {
    const pid_t gone = ::fork();
    ASSERT_GE(gone, 0);
    if (gone == 0) ::_exit(0);
    ASSERT_EQ(::waitpid(gone, nullptr, 0), gone);
    const std::string dead = ".NUVIX.update-" + std::to_string(gone);
    const std::string alive = ".NUVIX.update-" + std::to_string(::getpid());

    const std::string b = bundle("Leftover.app");
    const fs::path macos = fs::path(b) / "Contents/MacOS";
    const fs::path elsewhere = root / "elsewhere.txt";
    writeFile(elsewhere, "keep");
    writeFile(macos / (dead + "-0"), "half an executable");
    writeFile(macos / (dead + "-7"), "another half");
    writeFile(macos / (alive + "-3"), "being written by a running updater");
    fs::create_symlink(elsewhere, macos / (dead + "-1"));
    fs::create_directory(macos / (dead + "-2"));
    for (const std::string& other :
         std::vector<std::string>{dead + "-x", dead, ".NUVIX.update--1", "NUVIX.update-1-1", "notes"})
        writeFile(macos / other, "not ours");

    EXPECT_NE(drop({b}).find("Is update ? : 1\n"), std::string::npos);
    EXPECT_EQ(readFile(exe(b)), NEW_EXE);
    std::vector<std::string> left = macosEntries(b);
    std::sort(left.begin(), left.end());
    std::vector<std::string> kept = {dead + "-1",        dead + "-2",        alive + "-3", dead + "-x", dead,
                                     ".NUVIX.update--1", "NUVIX.update-1-1", "notes",      "NUVIX"};
    std::sort(kept.begin(), kept.end());
    EXPECT_EQ(left, kept);
    EXPECT_EQ(readFile(elsewhere), "keep");
}
