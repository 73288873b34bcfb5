// The receive path over real loopback sockets: prefix folding, argument conversion, the drain's
// address split, the bounded queue, and binding failures.
#include "oscParameterSync.h"
#include "oscTestSupport.h"

#include "ofLog.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <mutex>
#include <thread>

namespace {
using namespace osctest;

// Waits (bounded) until the receiver has queued something.
bool waitQueued(ofxOscReceiver& r) {
    for (int i = 0; i < 3000; ++i) {
        if (r.hasWaitingMessages()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
}

TEST(oscReceivePath, FoldsTheLayoutPrefixes) {
    const std::pair<const char*, const char*> rows[] = {
        {"/nuvix3/breakauto", "/nuvix/breakauto"},
        {"/nuvix2/rotary3", "/nuvix/rotary3"},
        {"/nuvix/par1", "/nuvix/par1"},
        {"/a/nuvix2/b/nuvix3/c", "/a/nuvix/b/nuvix/c"},
        {"/nuvix22/x", "/nuvix2/x"}, // the scan goes on after the replaced text
        {"/nuvix23/x", "/nuvix/x"},  // "nuvix2" first gives "nuvix3", folded by the second pass
        {"/nuvix2nuvix2", "/nuvixnuvix"},
    };
    for (auto& [in, out] : rows)
        EXPECT_EQ(oscParameterSync::foldAddress(in), out) << in;
}

TEST(oscReceivePath, AppliesTheFirstArgumentOfAMessage) {
    struct Row {
        const char* address;
        char type; // f float, i int32, h int64, s string, n no argument
        double number;
        const char* text;
        float expected; // par1 after the message; 7 means unchanged
    };
    const float inf = std::numeric_limits<float>::infinity();
    const Row rows[] = {
        {"/nuvix/par1", 'f', 12.5, "", 12.5f},
        {"/nuvix/par1", 'f', 250, "", 250.0f}, // not clamped to the range
        {"/nuvix/par1", 'i', 50, "", 7},
        {"/nuvix/par1", 'h', 50, "", 7},
        {"/nuvix/par1", 's', 0, "50", 50},
        {"/nuvix/par1", 's', 0, "-3.25", -3.25f},
        {"/nuvix/par1", 's', 0, "abc", 7},
        {"/nuvix/par1", 's', 0, "12abc", 7},
        {"/nuvix/par1", 's', 0, "nan", 7},
        {"/nuvix/par1", 's', 0, "1e40", 7},
        {"/nuvix/par1", 'f', std::nan(""), "", 7},
        {"/nuvix/par1", 'f', inf, "", 7},
        {"/nuvix/par1", 'f', -inf, "", 7},
        {"/nuvix/par1", 'n', 0, "", 7},
        {"/ctl/nuvix/par1", 'f', 3, "", 3}, // parts before the group's name are skipped
        {"nuvix/par1/extra", 'f', 4, "", 4},
        {"//nuvix//par1", 'f', 5, "", 5}, // empty parts do not count
        {"/nuvix", 'f', 6, "", 7},
        {"/nuvix/", 'f', 6, "", 7},
        {"/nuvix/unknown", 'f', 6, "", 7},
        {"/other/par1", 'f', 6, "", 7},
        {"/par1/nuvix", 'f', 6, "", 7},
    };
    for (const Row& r : rows) {
        Group g;
        oscParameterSync sync;
        std::string error;
        // An unreachable peer is fine for the sender; the receiver is not needed here.
        g.par1.set(7);
        ofxOscMessage m;
        m.setAddress(r.address);
        if (r.type == 'f') m.addFloatArg(float(r.number));
        if (r.type == 'i') m.addIntArg(int32_t(r.number));
        if (r.type == 'h') m.addInt64Arg(int64_t(r.number));
        if (r.type == 's') m.addStringArg(r.text);
        sync.getReceiver();          // unbound: apply works on the group alone
        ASSERT_FALSE(sync.apply(m)); // no group yet
        ASSERT_TRUE(sync.setup(g.group, freePort(), "127.0.0.1", freePort(), error)) << error;
        sync.apply(m);
        EXPECT_EQ(g.par1.get(), r.expected) << r.address << " " << r.type << " " << r.text;
        EXPECT_EQ(g.rotary3.get(), 0.0f);
    }
}

// The three layouts reach one control through a bound receiver and the drain.
TEST(oscReceivePath, ThreePrefixesReachOneControl) {
    Group g;
    oscParameterSync sync;
    std::string error;
    const int port = freePort();
    ASSERT_TRUE(sync.setup(g.group, port, "127.0.0.1", freePort(), error)) << error;
    udpSocket peer;
    const std::pair<const char*, float> rows[] = {
        {"/nuvix2/rotary3", 50}, {"/nuvix3/rotary3", 51}, {"/nuvix/rotary3", 52}};
    for (auto& [address, value] : rows) {
        peer.sendTo(port, floatPacket(address, value));
        ASSERT_TRUE(waitQueued(sync.getReceiver())) << address;
        sync.update();
        EXPECT_EQ(g.rotary3.get(), value) << address;
    }
}

// Arguments as Debian's oscsend writes them: only floats and number strings set a control.
TEST(oscReceivePath, ArgumentTypesFromOscsend) {
    LogCapture log;
    Group g;
    oscParameterSync sync;
    std::string error;
    const int port = freePort();
    ASSERT_TRUE(sync.setup(g.group, port, "127.0.0.1", freePort(), error)) << error;
    struct Row {
        const char* args;
        float expected;
        int typeErrors; // log lines naming an unsupported argument
    };
    const Row rows[] = {
        {"f 12.5", 12.5f, 0}, {"i 50", 7, 0}, {"s 50", 50, 0}, {"d 50", 7, 1},   {"T", 7, 1},
        {"F", 7, 1},          {"N", 7, 1},    {"s nan", 7, 0}, {"s 1e40", 7, 0}, {"fi 20 30", 20, 0},
    };
    const char* line = "ProcessMessage: argument in message /nuvix2/par1 is not an int, float, or string";
    int errorsBefore = 0;
    for (const Row& r : rows) {
        g.par1.set(7);
        const std::string cmd = "oscsend 127.0.0.1 " + std::to_string(port) + " /nuvix2/par1 " + r.args;
        ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
        ASSERT_TRUE(waitQueued(sync.getReceiver())) << r.args;
        sync.update();
        sync.getReceiver().flushReports(true); // each row a burst of its own
        EXPECT_EQ(g.par1.get(), r.expected) << r.args;
        const int errors = log.count(line);
        EXPECT_EQ(errors - errorsBefore, r.typeErrors) << r.args;
        errorsBefore = errors;
    }
}

// The datagram that ran oscpack's blob reader far outside the packet ("/nuvix/par1", tags ",bb",
// two blob sizes of 2^31 - 1), alone and inside a bundle, at a bound receiver: both dropped with a
// counted line, the receive thread goes on and the next message sets its control.
TEST(oscReceivePath, TheBlobCrasherIsDroppedAndTheNextMessageApplied) {
    LogCapture log;
    Group g;
    oscParameterSync sync;
    std::string error;
    const int port = freePort();
    ASSERT_TRUE(sync.setup(g.group, port, "127.0.0.1", freePort(), error)) << error;
    const std::string crasher("/nuvix/par1\0,bb\0\x7f\xff\xff\xff\x7f\xff\xff\xff", 24);
    const std::string bundle = std::string("#bundle\0\0\0\0\0\0\0\0\1\0\0\0\x18", 20) + crasher;
    udpSocket peer;
    peer.sendTo(port, std::vector<char>(crasher.begin(), crasher.end()));
    peer.sendTo(port, std::vector<char>(bundle.begin(), bundle.end()));
    peer.sendTo(port, floatPacket("/nuvix2/rotary3", 37));
    ASSERT_TRUE(waitQueued(sync.getReceiver()));
    sync.update();
    EXPECT_EQ(g.rotary3.get(), 37.0f);
    EXPECT_EQ(g.par1.get(), 0.0f);
    EXPECT_TRUE(sync.getReceiver().isListening());
    EXPECT_EQ(sync.getReceiver().getMalformedCount(), 2u);
    const std::string from = "ofxOscReceiver: dropped a datagram of ";
    const std::string peerPort = "127.0.0.1:" + std::to_string(peer.port);
    EXPECT_EQ(
        log.count(from + "24 bytes from " + peerPort +
                  " that is not OSC (blob argument 1 at byte 16 of 2147483647 bytes runs past the end (4 "
                  "bytes remain)); 1 malformed datagram dropped so far"),
        1);
    EXPECT_EQ(
        log.count(from + "44 bytes from " + peerPort +
                  " that is not OSC (blob argument 1 at byte 36 of 2147483647 bytes runs past the end (4 "
                  "bytes remain)); 2 malformed datagrams dropped so far"),
        1);
}

TEST(oscReceivePath, TheLastValueOfAFrameWins) {
    Group g;
    oscParameterSync sync;
    std::string error;
    ASSERT_TRUE(sync.setup(g.group, freePort(), "127.0.0.1", freePort(), error)) << error;
    for (float v : {10.0f, 20.0f, 30.0f}) {
        auto p = floatPacket("/nuvix/par1", v);
        sync.getReceiver().ProcessPacket(p.data(), int(p.size()), loopbackEndpoint());
    }
    sync.update();
    EXPECT_EQ(g.par1.get(), 30.0f);
    EXPECT_FALSE(sync.getReceiver().hasWaitingMessages());
}

// Messages in a bundle, nested bundles included, are queued in datagram order as they came; the
// drain folds them and applies them in that order.
TEST(oscReceivePath, BundlesAreWalkedInOrder) {
    Group g;
    oscParameterSync sync;
    std::string error;
    ASSERT_TRUE(sync.setup(g.group, freePort(), "127.0.0.1", freePort(), error)) << error;
    std::vector<char> buffer(1024);
    osc::OutboundPacketStream p(buffer.data(), buffer.size());
    p << osc::BeginBundle(12345) << osc::BeginMessage("/nuvix3/par1") << 1.0f << osc::EndMessage
      << osc::BeginBundleImmediate << osc::BeginMessage("/nuvix2/rotary3") << 9.0f << osc::EndMessage
      << osc::BeginMessage("/nuvix2/par1") << 2.0f << osc::EndMessage << osc::EndBundle << osc::EndBundle;
    sync.getReceiver().ProcessPacket(p.Data(), int(p.Size()), loopbackEndpoint());
    ofxOscMessage m;
    std::vector<std::string> order;
    while (sync.getReceiver().getNextMessage(m))
        order.push_back(m.getAddress());
    EXPECT_EQ(order, (std::vector<std::string>{"/nuvix3/par1", "/nuvix2/rotary3", "/nuvix2/par1"}));
    // Through the drain: both layouts reach the group, the nested par1 last.
    sync.getReceiver().ProcessPacket(p.Data(), int(p.Size()), loopbackEndpoint());
    sync.update();
    EXPECT_EQ(g.par1.get(), 2.0f);
    EXPECT_EQ(g.rotary3.get(), 9.0f);
}

TEST(oscReceivePath, AFullQueueDropsTheOldestWithOneLine) {
    LogCapture log;
    ofxOscReceiver r;
    r.setQueueLimit(3);
    auto feed = [&r](float v) {
        auto p = floatPacket("/nuvix/par1", v);
        r.ProcessPacket(p.data(), int(p.size()), loopbackEndpoint());
    };
    for (float v : {1.0f, 2.0f, 3.0f, 4.0f, 5.0f})
        feed(v);
    EXPECT_EQ(r.getDroppedCount(), 2u);
    r.flushReports();
    EXPECT_EQ(log.count("receive queue full at 3 messages"), 1);
    ofxOscMessage m;
    std::vector<float> kept;
    while (r.getNextMessage(m))
        kept.push_back(m.getArgAsFloat(0));
    EXPECT_EQ(kept, (std::vector<float>{3, 4, 5}));
    // A drained queue reports the next run of drops again.
    for (float v : {6.0f, 7.0f, 8.0f, 9.0f})
        feed(v);
    EXPECT_EQ(r.getDroppedCount(), 3u);
    r.flushReports();
    EXPECT_EQ(log.count("receive queue full at 3 messages"), 2);
}

TEST(oscReceivePath, QueuedMessagesSurviveARebinding) {
    Group g;
    oscParameterSync sync;
    std::string error;
    const int first = freePort();
    ASSERT_TRUE(sync.setup(g.group, first, "127.0.0.1", freePort(), error)) << error;
    udpSocket peer;
    peer.sendTo(first, floatPacket("/nuvix/par1", 44));
    ASSERT_TRUE(waitQueued(sync.getReceiver()));
    const int second = freePort();
    ASSERT_TRUE(sync.setup(g.group, second, "127.0.0.1", freePort(), error)) << error;
    sync.update();
    EXPECT_EQ(g.par1.get(), 44.0f);
    peer.sendTo(second, floatPacket("/nuvix/par1", 45));
    ASSERT_TRUE(waitQueued(sync.getReceiver()));
    sync.update();
    EXPECT_EQ(g.par1.get(), 45.0f);
}

TEST(oscReceivePath, BindingFailures) {
    Group g;
    oscParameterSync sync;
    std::string error;
    // A port held by another socket cannot be bound.
    udpSocket holder;
    EXPECT_FALSE(sync.setup(g.group, holder.port, "127.0.0.1", freePort(), error));
    EXPECT_NE(error.find("unable to bind udp socket"), std::string::npos) << error;
    EXPECT_FALSE(sync.getReceiver().isListening());
    // A failing sender also closes a receiver left bound by earlier settings.
    ASSERT_TRUE(sync.setup(g.group, freePort(), "127.0.0.1", freePort(), error)) << error;
    ASSERT_TRUE(sync.getReceiver().isListening());
    EXPECT_FALSE(sync.setup(g.group, freePort(), "127.0.0.1", 70000, error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(sync.getReceiver().isListening());
    EXPECT_FALSE(sync.getSender().isConnected());
}
} // namespace
