// The folder of the user's PulseAudio server that libpulse cannot make, and libpulse's line about it
// said once over repeated asks (a process of its own: the tests set the environment libpulse reads).
#include "ofPulseServer.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;

namespace {

class PulseRuntimeFolder : public ::testing::Test {
protected:
    void SetUp() override {
        root = fs::temp_directory_path() / ("nuvix-pulse-runtime-" + std::to_string(::getpid()));
        fs::remove_all(root);
        fs::create_directories(root / "folder");
        fs::create_directories(root / "blocked");
        std::ofstream(root / "file") << "not a folder";
        std::ofstream(root / "blocked" / "pulse") << "a file where the folder would be";
        ::unsetenv("PULSE_SERVER");
        ::unsetenv("PULSE_RUNTIME_PATH");
        ::unsetenv("XDG_RUNTIME_DIR");
    }
    void TearDown() override { fs::remove_all(root); }
    std::string at(const char* name) const { return (root / name).string(); }

    fs::path root;
};

// How many lines of the text hold libpulse's line about the folder it cannot make.
int folderLines(const std::string& text) {
    int n = 0;
    for (size_t at = text.find("Failed to create secure directory"); at != std::string::npos;
         at = text.find("Failed to create secure directory", at + 1))
        ++n;
    return n;
}

} // namespace

TEST_F(PulseRuntimeFolder, OnlyAFolderThatCannotBeMadeIsNamed) {
    const struct {
        const char* name;
        std::string server, runtimePath, xdg;
        std::string unmakeable;
    } cases[] = {
        {"XDG_RUNTIME_DIR naming a file", "", "", at("file"), at("file") + "/pulse"},
        {"XDG_RUNTIME_DIR naming nothing", "", "", at("gone"), at("gone") + "/pulse"},
        {"XDG_RUNTIME_DIR a folder", "", "", at("folder"), ""},
        {"its pulse folder a file", "", "", at("blocked"), at("blocked") + "/pulse"},
        {"PULSE_SERVER set", "unix:/nowhere", "", at("file"), ""},
        {"PULSE_RUNTIME_PATH a file", "", at("file"), at("folder"), at("file")},
        {"PULSE_RUNTIME_PATH to make in a folder", "", at("folder") + "/pulse", at("file"), ""},
        {"PULSE_RUNTIME_PATH in a file", "", at("file") + "/pulse", "", at("file") + "/pulse"},
        {"neither", "", "", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto set = [](const char* name, const std::string& value) {
            value.empty() ? ::unsetenv(name) : ::setenv(name, value.c_str(), 1);
        };
        set("PULSE_SERVER", c.server);
        set("PULSE_RUNTIME_PATH", c.runtimePath);
        set("XDG_RUNTIME_DIR", c.xdg);
        EXPECT_EQ(ofPulseUnmakeableRuntimeFolder(), c.unmakeable);
    }
    // An XDG_RUNTIME_DIR of another user, which libpulse refuses (where this user may give it away).
    ::unsetenv("PULSE_RUNTIME_PATH");
    fs::create_directories(root / "theirs");
    if (::chown((root / "theirs").c_str(), ::getuid() + 1, ::getgid()) == 0) {
        ::setenv("XDG_RUNTIME_DIR", at("theirs").c_str(), 1);
        EXPECT_EQ(ofPulseUnmakeableRuntimeFolder(), at("theirs"));
    }
}

// With XDG_RUNTIME_DIR naming a file, libpulse says it cannot make the folder at the first ask only
// (no server answers here); with a folder there the line does not come, and with the file back it
// comes once more.
TEST_F(PulseRuntimeFolder, LibpulsesLineAboutTheFolderComesOnce) {
    ::setenv("XDG_RUNTIME_DIR", at("file").c_str(), 1);
    ::testing::internal::CaptureStderr();
    for (int ask = 0; ask < 3; ++ask)
        EXPECT_FALSE(ofAskPulseServer(1000).answered) << "ask " << ask;
    std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(folderLines(said), 1) << said;

    ::setenv("XDG_RUNTIME_DIR", at("folder").c_str(), 1);
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(ofAskPulseServer(1000).answered);
    said = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(folderLines(said), 0) << said;

    ::setenv("XDG_RUNTIME_DIR", at("file").c_str(), 1);
    ::testing::internal::CaptureStderr();
    for (int ask = 0; ask < 2; ++ask)
        ofAskPulseServer(1000);
    said = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(folderLines(said), 1) << said;
}
