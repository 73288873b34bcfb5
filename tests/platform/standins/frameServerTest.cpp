// The frame server seen from another process: a forked reader finds the frames by the server's
// name, with their size, pixels and a frame counter that moves on with every publication.
#include "ofxSyphonServer.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {
std::vector<unsigned char> pattern(int w, int h, unsigned char seed) {
    std::vector<unsigned char> px(static_cast<size_t>(w) * h * 4);
    for (size_t i = 0; i < px.size(); ++i)
        px[i] = static_cast<unsigned char>(seed + i * 7);
    return px;
}

// The child: for each "go" byte from the parent, reads one frame and writes a summary line back.
[[noreturn]] void reader(const std::string& name, int in, int out) {
    char go;
    while (read(in, &go, 1) == 1) {
        ofxSyphonFrame f;
        char line[128];
        if (ofxSyphonReadFrame(name, f))
            std::snprintf(line, sizeof line, "%u %u %llu %d %d\n", f.width, f.height,
                          static_cast<unsigned long long>(f.frame), f.pixels.empty() ? -1 : f.pixels[0],
                          f.pixels.empty() ? -1 : f.pixels.back());
        else
            std::snprintf(line, sizeof line, "none\n");
        if (write(out, line, std::char_traits<char>::length(line)) < 0) break;
    }
    _exit(0);
}

TEST(FrameServer, AnotherProcessReadsSizeAndAChangingCounter) {
    const std::string name = "nuvix test " + std::to_string(getpid()) + " Out";
    int toChild[2], fromChild[2];
    ASSERT_EQ(pipe(toChild), 0);
    ASSERT_EQ(pipe(fromChild), 0);
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        close(toChild[1]);
        close(fromChild[0]);
        reader(name, toChild[0], fromChild[1]);
    }
    close(toChild[0]);
    close(fromChild[1]);
    auto ask = [&] {
        char buf[128] = {};
        EXPECT_EQ(write(toChild[1], "g", 1), 1);
        ssize_t n = read(fromChild[0], buf, sizeof buf - 1);
        return std::string(buf, n > 0 ? static_cast<size_t>(n) : 0);
    };

    {
        ofxSyphonServer server;
        EXPECT_EQ(ask(), "none\n"); // nothing published under that name yet
        server.setName(name);
        EXPECT_EQ(ask(), "none\n"); // named, not yet published

        auto a = pattern(4, 3, 10);
        ASSERT_TRUE(server.publishPixels(a.data(), 4, 3));
        EXPECT_EQ(ask(), "4 3 1 " + std::to_string(a.front()) + " " + std::to_string(a.back()) + "\n");

        auto b = pattern(4, 3, 99);
        ASSERT_TRUE(server.publishPixels(b.data(), 4, 3));
        EXPECT_EQ(ask(), "4 3 2 " + std::to_string(b.front()) + " " + std::to_string(b.back()) + "\n");

        // A larger frame grows the object; a smaller one after it is read at its own size.
        auto c = pattern(64, 32, 5);
        ASSERT_TRUE(server.publishPixels(c.data(), 64, 32));
        EXPECT_EQ(ask(), "64 32 3 " + std::to_string(c.front()) + " " + std::to_string(c.back()) + "\n");
        auto d = pattern(2, 2, 1);
        ASSERT_TRUE(server.publishPixels(d.data(), 2, 2));
        EXPECT_EQ(ask(), "2 2 4 " + std::to_string(d.front()) + " " + std::to_string(d.back()) + "\n");
        EXPECT_EQ(server.getFrameCount(), 4u);
    }
    EXPECT_EQ(ask(), "none\n"); // a destroyed server withdraws its frames

    close(toChild[1]);
    int status = 0;
    waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    close(fromChild[0]);
}

TEST(FrameServer, ANeverFreedServerIsWithdrawnWhenTheProcessExits) {
    const std::string name = "nuvix exit test " + std::to_string(getpid());
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        auto* server = new ofxSyphonServer(); // like the one in the shared state, never deleted
        server->setName(name);
        unsigned char px[4] = {9, 9, 9, 9};
        std::exit(server->publishPixels(px, 1, 1) ? 0 : 3);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    ofxSyphonFrame f;
    EXPECT_FALSE(ofxSyphonReadFrame(name, f));
}

TEST(FrameServer, RenamingWithdrawsTheOldNameAndUnnamedPublishesNothing) {
    const std::string first = "nuvix rename a " + std::to_string(getpid());
    const std::string second =
        "nuvix/rename b " + std::to_string(getpid()); // '/' is not allowed in the object name
    ofxSyphonServer server;
    unsigned char px[4] = {1, 2, 3, 4};
    EXPECT_FALSE(server.publishPixels(px, 1, 1)); // no name yet
    server.setName(first);
    ASSERT_TRUE(server.publishPixels(px, 1, 1));
    ofxSyphonFrame f;
    EXPECT_TRUE(ofxSyphonReadFrame(first, f));
    server.setName(second);
    EXPECT_FALSE(ofxSyphonReadFrame(first, f));
    ASSERT_TRUE(server.publishPixels(px, 1, 1));
    ASSERT_TRUE(ofxSyphonReadFrame(second, f));
    EXPECT_EQ(f.frame, 1u); // the counter starts again under the new name
    EXPECT_EQ(f.pixels, std::vector<unsigned char>(px, px + 4));
    EXPECT_EQ(ofxSyphonServer::sharedMemoryName(second), "/nuvix_rename b " + std::to_string(getpid()));
}
} // namespace
