// A flood of random and truncated datagrams at the receive port: the receive thread survives,
// the queue stays within its bound, a valid message afterwards is applied, and the drops are said in
// three whole lines (the rest as counts).
#include "oscControlFixture.h"

#include "ofLog.h"

#include <atomic>
#include <chrono>
#include <random>
#include <thread>

namespace {
using namespace osctest;

// A well-formed datagram that the fuzzing then cuts or damages.
std::vector<char> validDatagram(std::mt19937& rng) {
    static const char* addresses[] = {"/nuvix/par1", "/nuvix2/rotary3", "/nuvix3/shiftauto", "/x", "/nuvix/"};
    std::vector<char> buffer(512);
    osc::OutboundPacketStream p(buffer.data(), buffer.size());
    const bool bundle = rng() % 2 == 0;
    if (bundle) p << osc::BeginBundle(rng());
    const int messages = bundle ? 1 + int(rng() % 3) : 1;
    for (int m = 0; m < messages; ++m) {
        p << osc::BeginMessage(addresses[rng() % 5]);
        for (unsigned a = 0, n = rng() % 4; a < n; ++a) {
            switch (rng() % 5) {
            case 0:
                p << float(int(rng() % 400) - 200);
                break;
            case 1:
                p << osc::int32(rng());
                break;
            case 2:
                p << "text";
                break;
            case 3:
                p << double(rng());
                break;
            default:
                p << true;
                break;
            }
        }
        p << osc::EndMessage;
    }
    if (bundle) p << osc::EndBundle;
    buffer.resize(p.Size());
    return buffer;
}

std::vector<char> fuzzDatagram(std::mt19937& rng) {
    std::vector<char> d;
    switch (rng() % 4) {
    case 0: // random bytes, sometimes starting like a bundle or an address
        d.resize(1 + rng() % 160);
        for (char& c : d)
            c = char(rng());
        if (rng() % 2) d[0] = rng() % 2 ? '#' : '/';
        break;
    case 1: // cut short
        d = validDatagram(rng);
        d.resize(1 + rng() % d.size());
        break;
    case 2: // a few damaged bytes (sizes, type tags, padding)
        d = validDatagram(rng);
        for (int k = 0; k < 3; ++k)
            d[rng() % d.size()] = char(rng());
        break;
    default: // intact
        d = validDatagram(rng);
        break;
    }
    return d;
}

TEST_F(oscControlFixture, FloodOfBrokenDatagrams) {
    // The whole lines of dropped datagrams; counted here rather than printed.
    std::atomic<int> notOsc{0};
    ofSetLogSink([&notOsc](ofLogLevel, const std::string&, const std::string& message) {
        if (message.find("that is not OSC") != std::string::npos) ++notOsc;
    });
    udpSocket controller, flooder;
    bind(freePort(), controller.port);
    ASSERT_TRUE(gl.oscOn);
    const int port = osc.link().getReceiver().getPort();
    std::mt19937 rng(20261216);
    // The same damage, handed straight to the packet listener, then over the socket at full speed.
    for (int i = 0; i < 20000; ++i) {
        std::vector<char> d = fuzzDatagram(rng);
        osc.link().getReceiver().ProcessPacket(d.data(), int(d.size()), loopbackEndpoint());
    }
    for (int i = 0; i < 100000; ++i)
        flooder.sendTo(port, fuzzDatagram(rng));

    // Give the receive thread its backlog (bounded wait), with OSC idle: nothing drains.
    std::size_t before = 0;
    for (int i = 0; i < 50; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        const std::size_t dropped = osc.link().getReceiver().getDroppedCount();
        if (i > 5 && dropped == before) break;
        before = dropped;
    }
    ofxOscMessage m;
    std::size_t queued = 0;
    while (osc.link().getReceiver().getNextMessage(m))
        ++queued;
    EXPECT_LE(queued, oscParameterSync::queueLimit);
    EXPECT_GT(osc.link().getReceiver().getDroppedCount(), 0u);
    EXPECT_TRUE(osc.link().getReceiver().isListening());

    // The thread is alive: a valid message arrives and is applied in a frame.
    bool applied = false;
    for (int i = 0; i < 500 && !applied; ++i) {
        flooder.sendTo(port, floatPacket("/nuvix3/par2", 42));
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        frame();
        applied = gl.par2 == 42;
    }
    EXPECT_TRUE(applied);
    ofSetLogSink(nullptr);
    EXPECT_EQ(notOsc.load(), 3);
}
} // namespace
