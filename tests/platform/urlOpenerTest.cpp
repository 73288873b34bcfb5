// The URL opener with stand-in openers (small shell scripts in a temporary folder): the address
// reaches the opener as its one argument, a failed opener is reported, a missing one refused, and
// stopping (and the application's reset) ends the waiter while an opener still runs.
#include "Application.h"
#include "FakeBackend.h"
#include "UrlOpener.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace platform;
namespace fs = std::filesystem;

namespace {

class UrlOpenerTest : public ::testing::Test {
protected:
    void SetUp() override {
        static int n = 0;
        dir = fs::temp_directory_path() /
              ("nuvix-urlopener-" + std::to_string(getpid()) + "-" + std::to_string(n++));
        fs::create_directories(dir);
    }
    void TearDown() override {
        // A sleeping opener is this test's own child: end it and reap it.
        if (sleeper > 0) {
            kill(sleeper, SIGKILL);
            waitpid(sleeper, nullptr, 0);
        }
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    // An executable script `name` in the folder that first changes into the folder.
    std::string script(const std::string& name, const std::string& body) {
        const fs::path path = dir / name;
        std::ofstream(path) << "#!/bin/sh\ncd '" << dir.string() << "' || exit 9\n" << body << "\n";
        chmod(path.c_str(), 0755);
        return path.string();
    }
    // Polls (at most about 20 s) until done() holds.
    template <class F> static bool eventually(F done) {
        for (int i = 0; i < 2000; ++i) {
            if (done()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return done();
    }
    static std::string read(const fs::path& p) {
        std::ifstream in(p);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // An opener that writes its process id to "pid" and then sleeps; returns its path.
    std::string sleeperScript() {
        return script("sleeper", "echo $$ > pid.tmp && mv pid.tmp pid\nexec sleep 600");
    }
    pid_t waitForSleeper() {
        if (!eventually([&] { return fs::exists(dir / "pid"); })) return 0;
        sleeper = pid_t(std::atol(read(dir / "pid").c_str()));
        return sleeper;
    }

    fs::path dir;
    pid_t sleeper = 0;
};

TEST_F(UrlOpenerTest, TheAddressArrivesAsTheOpenersOneArgumentAndNoShellReadsIt) {
    const std::string opener = script("opener", "{ printf '%s\\n' \"$#\"; printf '%s' \"$1\"; } > args.tmp\n"
                                                "mv args.tmp args");
    // A shell reading an address would create the file "injected" in the folder.
    const std::string touch = "touch " + (dir / "injected").string();
    const std::string urls[] = {
        "https://example.org/nuvix/",       "https://example.org/a b?x=1&y=2#top",
        "https://example.org/;" + touch,    "https://example.org/$(" + touch + ")`" + touch + "`",
        "https://example.org/'\"|" + touch,
    };
    UrlOpener o(opener);
    for (const std::string& url : urls) {
        fs::remove(dir / "args");
        ASSERT_TRUE(o.open(url)) << url;
        ASSERT_TRUE(eventually([&] { return o.running() == 0; })) << url;
        EXPECT_EQ(read(dir / "args"), std::string("1\n") + url);
        EXPECT_FALSE(fs::exists(dir / "injected")) << url;
    }
    // The waiter ends by itself once no opener runs.
    EXPECT_TRUE(eventually([&] { return !o.waiting(); }));
}

TEST_F(UrlOpenerTest, AnOpenerThatFailsIsReportedAndOneThatSucceedsIsNot) {
    const struct {
        const char* body;
        bool reported;
    } cases[] = {{"exit 0", false}, {"exit 3", true}, {"kill -9 $$", true}};
    for (const auto& c : cases) {
        UrlOpener o(script("opener", c.body));
        ::testing::internal::CaptureStderr();
        const bool started = o.open("https://example.org/x");
        const bool ended = eventually([&] { return !o.waiting(); });
        const std::string err = ::testing::internal::GetCapturedStderr();
        ASSERT_TRUE(started) << c.body;
        ASSERT_TRUE(ended) << c.body;
        EXPECT_EQ(o.running(), 0u);
        EXPECT_EQ(err, c.reported ? "Failed to open url: https://example.org/x\n" : "") << c.body;
    }
}

TEST_F(UrlOpenerTest, AnOpenerThatCannotBeStartedIsRefused) {
    for (const std::string& program : {(dir / "absent").string(), std::string("nuvix-no-such-opener")}) {
        UrlOpener o(program);
        EXPECT_FALSE(o.open("https://example.org/")) << program;
        EXPECT_EQ(o.running(), 0u);
        EXPECT_FALSE(o.waiting());
    }
}

TEST_F(UrlOpenerTest, StopJoinsTheWaiterAndLeavesARunningOpenerRunning) {
    UrlOpener o(sleeperScript());
    ASSERT_TRUE(o.open("https://example.org/"));
    const pid_t pid = waitForSleeper();
    ASSERT_GT(pid, 0);
    EXPECT_TRUE(o.waiting());
    EXPECT_EQ(o.running(), 1u);
    o.stop(); // returns although the opener sleeps on
    EXPECT_FALSE(o.waiting());
    EXPECT_EQ(o.running(), 0u);
    EXPECT_EQ(kill(pid, 0), 0) << "the opener was ended or reaped";
    int status = 0;
    EXPECT_EQ(waitpid(pid, &status, WNOHANG), 0) << "the opener has ended";

    // Usable again after a stop.
    UrlOpener again(script("opener", "exit 0"));
    ASSERT_TRUE(again.open("https://example.org/"));
    EXPECT_TRUE(eventually([&] { return !again.waiting() && again.running() == 0; }));
}

TEST_F(UrlOpenerTest, TheApplicationsResetEndsItsOpenerWithoutWaitingForTheBrowser) {
    // The application opens pages with "xdg-open" from PATH: a stand-in comes first there.
    const std::string sleeperPath = sleeperScript();
    fs::rename(sleeperPath, dir / "xdg-open");
    const char* path = std::getenv("PATH");
    const std::string oldPath = path ? path : "";
    setenv("PATH", (dir.string() + ":" + oldPath).c_str(), 1);
    Application::setBackend(std::make_unique<FakeBackend>());
    const bool opened = Application::get().urls().open("https://example.org/");
    setenv("PATH", oldPath.c_str(), 1);
    ASSERT_TRUE(opened);
    const pid_t pid = waitForSleeper();
    ASSERT_GT(pid, 0);
    Application::reset(); // as at shut-down
    EXPECT_EQ(kill(pid, 0), 0) << "the opener was ended or reaped";
}

} // namespace
