// A noisy or hostile peer at the receive port, over real loopback sockets: a burst of junk gives a few
// whole lines per kind and then counts, with the peer's control bytes escaped, and the next message is
// applied; a terminal that takes no more output holds neither the receive thread nor its shut-down;
// bundles longer than oscpack's 4,098-byte buffer arrive whole, up to the largest UDP datagram.
#include "oscParameterSync.h"
#include "oscTestSupport.h"

#include "ofLog.h"
#include "ofUtils.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <future>
#include <mutex>
#include <random>
#include <regex>
#include <thread>

namespace {
using namespace osctest;

// Drains at about 60 frames a second until the control reads value (at most 10 s, resending the
// message every frame, as UDP may drop it behind a flood); whether it did.
bool appliedWithin(oscParameterSync& sync, udpSocket& peer, int port, const std::string& address,
                   ofParameter<float>& control, float value) {
    for (int frame = 0; frame < 600; ++frame) {
        peer.sendTo(port, floatPacket(address, value));
        std::this_thread::sleep_for(std::chrono::milliseconds(16));
        sync.update();
        if (control.get() == value) return true;
    }
    return false;
}

// The number a count line begins its text with ("dropped 1234 more datagrams ...").
std::size_t countIn(const std::string& line, const std::regex& pattern) {
    std::smatch m;
    return std::regex_search(line, m, pattern) ? std::stoul(m[1].str()) : 0;
}

// 100,000 datagrams: random bytes, and messages whose address carries a terminal's escape
// sequences (a window title and a screen clear) with an argument of a type the receiver skips.
// Each kind says three whole lines and then counts that add up to what happened; no line holds a
// control byte; a control message after the burst is applied.
TEST(oscNoisyPeer, ABurstOfJunkSaysAFewLinesAndTheNextMessageIsApplied) {
    LogCapture lines;
    Group c;
    oscParameterSync sync;
    std::string error;
    const int port = freePort();
    ASSERT_TRUE(sync.setup(c.group, port, "127.0.0.1", freePort(), error)) << error;
    const std::string hostile = "/nuvix/\x1b]0;X\x07\x1b[2J";
    std::vector<char> skipped(128);
    osc::OutboundPacketStream p(skipped.data(), skipped.size());
    p << osc::BeginMessage(hostile.c_str()) << 2.5 << osc::EndMessage; // a double: skipped
    skipped.resize(p.Size());

    udpSocket peer;
    std::mt19937 rng(20261217);
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < 100000; ++i) {
        if (i % 2 == 0) {
            peer.sendTo(port, skipped);
            continue;
        }
        std::vector<char> junk(1 + rng() % 120);
        for (char& b : junk)
            b = char(rng());
        junk[0] = '#'; // never a message: always refused
        peer.sendTo(port, junk);
        if (i % 1000 == 1) sync.update(); // the control frames go on meanwhile
    }
    ASSERT_TRUE(appliedWithin(sync, peer, port, "/nuvix2/rotary3", c.rotary3, 37)) << "the receiver stopped";
    sync.getReceiver().shutdown(); // says what is still counted
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

    const std::size_t malformed = sync.getReceiver().getMalformedCount();
    ASSERT_GT(malformed, 1000u);
    // Three whole lines, then at most one count per 5 s while the burst lasted and one at the end.
    const std::size_t countBound = std::size_t(seconds / 5) + 2;
    const auto refused = lines.matching("that is not OSC (");
    const auto refusedCounts = lines.matching(" not OSC; ");
    EXPECT_EQ(refused.size(), 3u);
    EXPECT_GE(refusedCounts.size(), 1u);
    EXPECT_LE(refusedCounts.size(), countBound);
    std::size_t said = refused.size();
    for (const std::string& l : refusedCounts)
        said += countIn(l, std::regex("dropped (\\d+) more datagram"));
    EXPECT_EQ(said, malformed);

    const auto argument = lines.matching("ProcessMessage: argument in message ");
    const auto argumentCounts = lines.matching("ProcessMessage: skipped ");
    ASSERT_EQ(argument.size(), 3u);
    EXPECT_EQ(argument[0],
              "ofxOscReceiver: ProcessMessage: argument in message /nuvix/\\x1b]0;X\\x07\\x1b[2J is "
              "not an int, float, or string");
    EXPECT_GE(argumentCounts.size(), 1u);
    EXPECT_LE(argumentCounts.size(), countBound);

    const std::vector<std::string> all = lines.matching("");
    EXPECT_LE(all.size(), 2 * (3 + countBound));
    for (const std::string& l : all)
        for (unsigned char b : l)
            ASSERT_TRUE(b >= 0x20 && b != 0x7f) << "a control byte in: " << ofPrintable(l);
}

// The error stream's pipe is full, as when the terminal stops reading (Ctrl+S, a stalled ssh): a
// burst of junk does not hold the receive thread (the next message is applied) nor its shut-down;
// what it had to say comes out once the stream takes it again.
TEST(oscNoisyPeer, AStoppedTerminalHoldsNeitherTheReceiverNorItsShutdown) {
    Group c;
    auto sync = std::make_unique<oscParameterSync>();
    std::string error;
    const int port = freePort();
    ASSERT_TRUE(sync->setup(c.group, port, "127.0.0.1", freePort(), error)) << error;
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    fcntl(fds[1], F_SETFL, O_NONBLOCK);
    const std::string block(4096, 'x');
    while (write(fds[1], block.data(), block.size()) > 0) {
    }
    while (write(fds[1], "x", 1) > 0) {
    }
    fcntl(fds[1], F_SETFL, 0);
    std::fflush(stderr);
    const int savedErr = dup(2);
    dup2(fds[1], 2);

    udpSocket peer;
    for (int i = 0; i < 2000; ++i)
        peer.sendTo(port, std::vector<char>{'#', 'x', 'y'});
    const bool applied = appliedWithin(*sync, peer, port, "/nuvix/par1", c.par1, 12);
    auto ended = std::async(std::launch::async, [&sync] { sync->getReceiver().shutdown(); });
    const bool shutDown = ended.wait_for(std::chrono::seconds(30)) == std::future_status::ready;

    dup2(savedErr, 2);
    close(savedErr);
    close(fds[0]);
    close(fds[1]);
    if (!shutDown) {
        ADD_FAILURE() << "the shut-down waits on the full error stream";
        sync.release(); // still joining its thread: left behind rather than destroyed
        return;
    }
    EXPECT_TRUE(applied);
    LogCapture lines;
    sync->getReceiver().flushReports(true);
    EXPECT_EQ(lines.matching("that is not OSC (").size(), 3u);
}

// A bundle of one message with a float and a long string, exactly size bytes.
std::vector<char> bundleOf(std::size_t size, float value) {
    // 16 bytes of bundle header, 4 of element size, 12 of "/nuvix/par1", 4 of ",fs", 4 of float,
    // then the string with its NUL padded to 4.
    const std::size_t text = size - 40 - 1;
    std::vector<char> buffer(size + 64);
    osc::OutboundPacketStream p(buffer.data(), buffer.size());
    p << osc::BeginBundleImmediate << osc::BeginMessage("/nuvix/par1") << value
      << std::string(text, 'a').c_str() << osc::EndMessage << osc::EndBundle;
    buffer.resize(p.Size());
    return buffer;
}

// Longer than oscpack's receive buffer (4,098 bytes), up to the largest datagram UDP carries over
// IPv4 (65,507 bytes, the largest multiple of 4 below it): each arrives whole and sets its control.
TEST(oscNoisyPeer, BundlesLongerThanFourKilobytesArriveWhole) {
    Group c;
    oscParameterSync sync;
    std::string error;
    const int port = freePort();
    ASSERT_TRUE(sync.setup(c.group, port, "127.0.0.1", freePort(), error)) << error;
    udpSocket peer;
    float value = 1;
    for (std::size_t size : {std::size_t(4100), std::size_t(5000), std::size_t(65504)}) {
        const std::vector<char> bundle = bundleOf(size, value);
        ASSERT_EQ(bundle.size(), size);
        bool applied = false;
        for (int i = 0; i < 300 && !applied; ++i) {
            peer.sendTo(port, bundle);
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            sync.update();
            applied = c.par1.get() == value;
        }
        EXPECT_TRUE(applied) << size << " bytes";
        value += 1;
    }
    EXPECT_EQ(sync.getReceiver().getMalformedCount(), 0u);
}

} // namespace
