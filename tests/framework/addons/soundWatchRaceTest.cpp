// The input watch tries the audio library again every 2 s while another thread of the program writes
// std::cerr, as the URL opener's waiter thread does. scripts/test-tsan.sh runs this under
// ThreadSanitizer, which reports a race should the watch touch the process-wide stream; every line
// the other thread wrote arrives whole on the error stream.
#include "ofSoundStream.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>
#include <thread>

namespace {

struct NoInput : ofBaseSoundInput {
    void audioReceived(float*, int, int) override {}
};

TEST(SoundWatchRace, TheErrorStreamIsLeftToOtherThreadsWhileTheWatchReopens) {
    // No sound server to reach: every attempt of the watch makes and probes the library's back ends.
    setenv("PULSE_SERVER", "unix:/nonexistent/nuvix-no-server", 1);
    char path[] = "/tmp/nuvix-cerr-XXXXXX";
    const int file = mkstemp(path);
    ASSERT_GE(file, 0);
    // A sanitizer's report ends the run while the error stream still goes to the file.
    std::printf("the error stream goes to %s meanwhile (kept when the run is cut short)\n", path);
    std::fflush(stdout);
    std::cerr.flush();
    const int savedErr = dup(2);
    dup2(file, 2);
    close(file);

    std::atomic<bool> done{false};
    std::atomic<int> written{0};
    std::thread waiter([&] {
        while (!done.load()) {
            std::cerr << "Failed to open url: https://example.invalid/" << written.load() << std::endl;
            ++written;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    });
    NoInput input;
    ofRtAudioSoundStream stream;
    stream.setInput(&input);
    stream.setDeviceID(999); // not there on any machine: the watch takes over
    const bool opened = stream.setup(0, 2, 44100, 1024, 4);
    // Two attempts of the watch, or one that found a device where the machine has one.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (stream.getOpenAttempts() < 3 && !(stream.getOpenAttempts() >= 2 && stream.isStreamRunning()) &&
           std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    const int attempts = stream.getOpenAttempts();
    done = true;
    waiter.join();
    stream.close();
    std::cerr.flush();
    dup2(savedErr, 2);
    close(savedErr);

    std::ifstream in(path);
    int lines = 0;
    for (std::string line; std::getline(in, line);)
        lines += line.rfind("Failed to open url: https://example.invalid/", 0) == 0 ? 1 : 0;
    std::remove(path);
    EXPECT_FALSE(opened);
    EXPECT_GE(attempts, 2);
    EXPECT_EQ(lines, written.load());
}

} // namespace
