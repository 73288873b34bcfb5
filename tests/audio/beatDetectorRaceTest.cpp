// The spectrum hand-over between the audio thread and the main thread: a producer thread feeds
// buffers while the main thread updates. Every spectrum the main thread takes over is one whole
// buffer's; scripts/test-tsan.sh runs this under ThreadSanitizer to show the hand-over has no race.
#include "BeatDetector.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstring>
#include <memory>
#include <thread>
#include <vector>

namespace {

constexpr int kBlock = 1024;

std::vector<float> toneBlock(int bin, float amplitude) {
    std::vector<float> x(kBlock);
    for (int i = 0; i < kBlock; ++i)
        x[i] = amplitude * float(std::sin(2.0 * M_PI * bin * i / kBlock));
    return x;
}

// The spectrum the main thread sees after one buffer of `block`.
std::vector<float> spectrumOf(std::vector<float> block) {
    auto d = std::make_unique<BeatDetector>();
    d->audioReceived(block.data(), kBlock, 2);
    d->update(0);
    return std::vector<float>(d->magnitudes, d->magnitudes + BeatDetector::kBins);
}

TEST(BeatDetectorRaceTest, ProducerThreadFeedingWhileTheMainThreadUpdatesHandsOverWholeSpectra) {
    std::vector<float> a = toneBlock(3, 0.8f), b = toneBlock(200, 0.3f);
    const std::vector<float> spectrumA = spectrumOf(a), spectrumB = spectrumOf(b);
    ASSERT_NE(spectrumA, spectrumB);

    auto d = std::make_unique<BeatDetector>();
    std::atomic<bool> stop{false};
    std::atomic<int> fed{0};
    std::thread producer([&] {
        while (!stop.load()) {
            d->audioReceived(fed.load() % 2 ? b.data() : a.data(), kBlock, 2);
            fed.fetch_add(1);
        }
    });

    // The main thread goes on until it has taken over both spectra, however the scheduler shares
    // the machine out between the two threads (a busy one may run the producer's first 200 buffers
    // while the main thread waits its turn); the deadline only ends a hand-over that never comes.
    int updates = 0, mixed = 0, silent = 0, seenA = 0, seenB = 0;
    const size_t bytes = sizeof(float) * BeatDetector::kBins;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    while ((updates < 3000 || fed.load() < 200 || seenA == 0 || seenB == 0) &&
           std::chrono::steady_clock::now() < deadline) {
        d->update(updates * 17);
        ++updates;
        const bool isA = std::memcmp(d->magnitudes, spectrumA.data(), bytes) == 0;
        const bool isB = std::memcmp(d->magnitudes, spectrumB.data(), bytes) == 0;
        seenA += isA ? 1 : 0;
        seenB += isB ? 1 : 0;
        bool zero = true;
        for (float m : d->magnitudes)
            zero = zero && m == 0.0f;
        if (zero)
            ++silent;
        else if (!isA && !isB)
            ++mixed;
        for (float s : d->smoothedMagnitudes)
            ASSERT_TRUE(std::isfinite(s));
        d->getEq(0);
        d->isKick();
    }
    stop.store(true);
    producer.join();
    EXPECT_EQ(mixed, 0) << "spectra taken over half-written";
    EXPECT_GT(seenA, 0) << "the producer's first spectrum never reached the main thread";
    EXPECT_GT(seenB, 0) << "the producer's second spectrum never reached the main thread";
    EXPECT_GE(fed.load(), 200);
}

} // namespace
