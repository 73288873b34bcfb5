// OSC on loopback: our sender and receiver with each other and with liblo's oscsend/oscdump,
// malformed datagrams, unsupported argument types, ports in use, address parsing and the
// receiver's conversion hook. All loops are bounded; ports are random high ones.
#include "ofxOsc.h"

#include "LogCapture.h"

#include <osc/OscOutboundPacketStream.h>

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <random>
#include <sstream>
#include <thread>

using namespace std::string_literals;

namespace {
// Polls done every 5 ms until it returns true or the time is up. done runs many times, so a
// condition that drains a queue has to collect what it takes out.
bool waitFor(const std::function<bool()>& done, int ms = 3000) {
    // The steady clock keeps the limit right even if the system time is changed during the wait.
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (std::chrono::steady_clock::now() < end) {
        if (done()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // One last check, so a result that came in during the final sleep still counts.
    return done();
}

std::mt19937& rng() {
    // The fixed seed gives the same sequence in each run. The generator is shared, so the values a
    // test gets depend on the tests that ran before it.
    static std::mt19937 r(20260101);
    return r;
}

int randomPort() {
    return std::uniform_int_distribution<int>(20000, 60000)(rng());
}

// Binds the receiver to some free high port; returns it (0 when none could be bound).
int bindSomewhere(ofxOscReceiver& receiver) {
    for (int attempt = 0; attempt < 50; ++attempt) {
        // A random port may be taken, so a failed setup just leads to the next try. The range
        // starts at 20000, which leaves 0 free to mean failure.
        int port = randomPort();
        if (receiver.setup(port)) return port;
    }
    return 0;
}

// Sends the bytes as one datagram without going through the sender, so that tests can deliver
// content the sender would not produce.
void sendRaw(int port, const std::string& bytes) {
    int fd = socket(AF_INET, SOCK_DGRAM, 0);
    // A fatal failure here returns from this helper alone, not from the test that called it.
    ASSERT_GE(fd, 0);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(static_cast<uint16_t>(port));
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    sendto(fd, bytes.data(), bytes.size(), 0, reinterpret_cast<sockaddr*>(&to), sizeof to);
    close(fd);
}

bool haveTool(const char* name) {
    // The shell's exit status is 0 when it finds the command. The name goes into the command line
    // as it stands, so callers pass plain tool names.
    return std::system((std::string("command -v ") + name + " >/dev/null 2>&1").c_str()) == 0;
}

// Takes what is queued at this moment and does not wait, so tests call it inside waitFor.
std::vector<ofxOscMessage> drain(ofxOscReceiver& r) {
    std::vector<ofxOscMessage> out;
    ofxOscMessage m;
    while (r.getNextMessage(&m))
        out.push_back(m);
    return out;
}
} // namespace

TEST(OscAddress, DottedDecimalsAreReadAsDecimal) {
    // Each octet is one to three decimal digits up to 255, and there must be exactly four with
    // nothing around them. "0001" fails for its length although its value is 1. The first octet is
    // the highest byte of the result.
    struct Case {
        const char* text;
        bool ok;
        uint32_t address;
    } cases[] = {
        {"169.254.000.001", true, 0xA9FE0001},
        {"169.254.000.010", true, 0xA9FE000A}, // octal would give .8
        {"127.0.0.1", true, 0x7F000001},
        {"192.168.001.255", true, 0xC0A801FF},
        {"0.0.0.0", true, 0},
        {"256.1.1.1", false, 0},
        {"1.2.3", false, 0},
        {"1.2.3.4.5", false, 0},
        {"1..2.3", false, 0},
        {"0001.2.3.4", false, 0},
        {" 1.2.3.4", false, 0},
        {"1.2.3.4 ", false, 0},
        {"localhost", false, 0},
        {"", false, 0},
    };
    for (auto& c : cases) {
        uint32_t a = 12345;
        EXPECT_EQ(ofxOscParseDottedDecimal(c.text, a), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(a, c.address) << c.text;
        }
    }
}

TEST(OscMessage, GettersConvertLikeTheFramework) {
    ofxOscMessage m;
    m.setAddress("/nuvix/par1");
    m.addIntArg(5);
    m.addFloatArg(2.75f);
    m.addStringArg("50");
    // 2 to the power of 40 does not fit into 32 bits, so a narrowed value would be noticed.
    m.addInt64Arg(int64_t(1) << 40);
    ASSERT_EQ(m.getNumArgs(), 4);
    EXPECT_EQ(m.getArgType(0), OFXOSC_TYPE_INT32);
    EXPECT_EQ(m.getArgType(1), OFXOSC_TYPE_FLOAT);
    EXPECT_EQ(m.getArgType(2), OFXOSC_TYPE_STRING);
    EXPECT_EQ(m.getArgType(3), OFXOSC_TYPE_INT64);
    EXPECT_EQ(m.getArgType(4), OFXOSC_TYPE_INDEXOUTOFBOUNDS);

    LogCapture log;
    EXPECT_EQ(m.getArgAsFloat(0), 5.0f);
    // The fraction is cut off, not rounded: 2.75 gives 2.
    EXPECT_EQ(m.getArgAsInt32(1), 2);
    EXPECT_EQ(m.getArgAsString(0), "5");
    EXPECT_EQ(m.getArgAsInt64(3), int64_t(1) << 40);
    // Int to float, float to int and int to string each warn; reading the int64 as its own type
    // does not.
    EXPECT_EQ(log.count("ofxOscMessage"), 3) << "each conversion warns";
    // The text "50" is not parsed; the getter warns and returns 0. The two indices past the end
    // also warn, which brings the count to 6.
    EXPECT_EQ(m.getArgAsInt32(2), 0) << "a string is not a number";
    EXPECT_EQ(m.getArgAsFloat(7), 0.0f);
    EXPECT_EQ(m.getArgAsString(9), "");
    EXPECT_EQ(log.count("ofxOscMessage"), 6);
}

namespace {
// A receiver bound to a free high port and a sender connected to it.
class OscLoopback : public testing::Test {
protected:
    void SetUp() override { bind(std::make_unique<ofxOscReceiver>()); }

    // Takes over the receiver and points the sender at its port. Assigning it destroys the
    // previous receiver first, so a test can call this again to swap in a subclass.
    void bind(std::unique_ptr<ofxOscReceiver> r) {
        receiver = std::move(r);
        port = bindSomewhere(*receiver);
        ASSERT_NE(port, 0);
        ASSERT_TRUE(sender.setup("127.0.0.1", port));
    }

    // Sends message until one with its address arrives (UDP may drop the first ones); bounded.
    bool sendUntilReceived(const ofxOscMessage& message, ofxOscReceiver& r) {
        // Each poll sends one more copy, and draining throws away other messages. Copies may still
        // arrive after this returns, so a test should not count messages afterwards.
        return waitFor([&] {
            sender.sendMessage(message);
            for (auto& g : drain(r))
                if (g.getAddress() == message.getAddress()) return true;
            return false;
        });
    }

    static ofxOscMessage message(const std::string& address) {
        ofxOscMessage m;
        m.setAddress(address);
        return m;
    }

    std::unique_ptr<ofxOscReceiver> receiver;
    ofxOscSender sender;
    int port = 0;
};

// A receiver that rewrites addresses under the queue's lock, as a subclass of the framework may.
class FoldingReceiver : public ofxOscReceiver {
public:
    // The receive thread calls ProcessMessage, so it has to stop while this class still exists.
    // Left to the base destructor, a late datagram would no longer reach the override.
    ~FoldingReceiver() override { shutdown(); }

protected:
    void ProcessMessage(const osc::ReceivedMessage& m, const IpEndpointName& remote) override {
        // The message is converted first, and the callback then edits it before it joins the
        // queue, so a reader never sees the old address.
        enqueueMessage(convertMessage(m, remote), [](ofxOscMessage& msg) {
            std::string a = msg.getAddress();
            auto pos = a.find("nuvix2");
            // Replaces the first match only, six characters long; an address without it passes
            // unchanged.
            if (pos != std::string::npos) a.replace(pos, 6, "nuvix");
            msg.setAddress(a);
        });
    }
};
} // namespace

TEST_F(OscLoopback, RoundTripOfMessagesAndBundles) {
    ASSERT_TRUE(sender.setup("127.000.000.001", port)) << "zero-padded octets are decimal";
    ofxOscMessage m = message("/nuvix/rotary3");
    m.addIntArg(-7);
    m.addFloatArg(37.5f);
    m.addStringArg("hello world");
    sender.sendMessage(m);

    ofxOscBundle inner, outer;
    ofxOscMessage a = message("/a"), b = message("/b");
    a.addFloatArg(1);
    // An empty string has to arrive as an argument and not vanish.
    b.addStringArg("");
    inner.addMessage(b);
    outer.addMessage(a);
    outer.addBundle(inner);
    sender.sendBundle(outer);

    std::vector<ofxOscMessage> got;
    ASSERT_TRUE(waitFor([&] {
        auto more = drain(*receiver);
        // The message and the bundle are separate datagrams and may come in during different
        // polls, so the results are gathered.
        got.insert(got.end(), more.begin(), more.end());
        return got.size() >= 3;
    }));
    // The bundle itself does not appear in the queue, just the two messages in it, after the
    // single one.
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(got[0].getAddress(), "/nuvix/rotary3");
    ASSERT_EQ(got[0].getNumArgs(), 3);
    EXPECT_EQ(got[0].getArgType(0), OFXOSC_TYPE_INT32);
    EXPECT_EQ(got[0].getArgAsInt32(0), -7);
    EXPECT_EQ(got[0].getArgType(1), OFXOSC_TYPE_FLOAT);
    EXPECT_EQ(got[0].getArgAsFloat(1), 37.5f);
    EXPECT_EQ(got[0].getArgType(2), OFXOSC_TYPE_STRING);
    EXPECT_EQ(got[0].getArgAsString(2), "hello world");
    EXPECT_EQ(got[0].getRemoteIp(), "127.0.0.1");
    // The system picks the sender's port, so its exact value is unknown.
    EXPECT_GT(got[0].getRemotePort(), 0);
    // Nested bundles are walked depth first in datagram order (the inner bundle was written first).
    EXPECT_EQ(got[1].getAddress(), "/b");
    EXPECT_EQ(got[1].getArgAsString(0), "");
    EXPECT_EQ(got[2].getAddress(), "/a");
    EXPECT_FALSE(receiver->hasWaitingMessages());
}

TEST_F(OscLoopback, HostNamesAreLookedUp) {
    // This is not dotted decimal, so the address parser refuses it and the name has to be
    // resolved.
    ASSERT_TRUE(sender.setup("localhost", port));
    EXPECT_TRUE(sendUntilReceived(message("/by/name"), *receiver));
}

TEST_F(OscLoopback, MalformedDatagramsAreDroppedAndReceivingGoesOn) {
    LogCapture log;
    // Random bytes, and random bytes behind the prefixes that lead the parser deeper.
    std::uniform_int_distribution<int> byte(0, 255), len(1, 600);
    // The s suffix keeps the zero bytes; a plain literal would end at the first one. Each of the
    // four prefixes is used 75 times.
    const std::string prefixes[] = {"", "/", "/nuvix/par1\0\0\0\0,f"s, "#bundle\0"s};
    for (int i = 0; i < 300; ++i) {
        std::string d = prefixes[i % 4];
        int n = len(rng());
        for (int k = 0; k < n; ++k)
            d.push_back(static_cast<char>(byte(rng())));
        sendRaw(port, d);
    }
    // Truncated forms of a valid message.
    sendRaw(port, std::string("/x\0\0,i\0\0\0\0", 10));
    // Lengths are given because of the zero bytes. The datagram above has two of the four bytes
    // its int needs; this one ends before the address is padded to four.
    sendRaw(port, std::string("/x\0", 3));

    // The burst can overflow the socket's buffer and lose datagrams, so this message is sent until
    // one copy gets through.
    EXPECT_TRUE(sendUntilReceived(message("/after/burst"), *receiver)) << "the receive thread stopped";
    receiver->flushReports();
    // The exact number is left open, since some datagrams may be lost on the way.
    EXPECT_GT(log.count("not OSC"), 0);
    EXPECT_TRUE(receiver->isListening());
}

TEST_F(OscLoopback, UnsupportedArgumentsAreSkippedWithALogLine) {
    LogCapture log;
    char buffer[256];
    // Packed by hand with oscpack, because the test needs argument types other than those the
    // receiver accepts.
    osc::OutboundPacketStream p(buffer, sizeof buffer);
    // 3.5 is a double and true a bool, so those two are skipped. The float and the string move up
    // to indices 0 and 1, and the log has one line for each skipped argument.
    p << osc::BeginMessage("/nuvix/par1") << 3.5 << 12.0f << true << "s" << osc::EndMessage;
    sendRaw(port, std::string(p.Data(), p.Size()));

    ASSERT_TRUE(waitFor([&] { return receiver->hasWaitingMessages(); }));
    ofxOscMessage got;
    ASSERT_TRUE(receiver->getNextMessage(got));
    ASSERT_EQ(got.getNumArgs(), 2);
    EXPECT_EQ(got.getArgAsFloat(0), 12.0f);
    EXPECT_EQ(got.getArgAsString(1), "s");
    receiver->flushReports();
    EXPECT_EQ(log.count("ProcessMessage: argument in message /nuvix/par1 is not an int, float, or string"),
              2);
}

TEST_F(OscLoopback, PortInUseIsReportedAndTheFirstReceiverKeepsWorking) {
    ofxOscReceiver second;
    LogCapture log;
    // The fixture's receiver holds this port, so the bind must fail, and the failed attempt must
    // not take datagrams away from the holder.
    EXPECT_FALSE(second.setup(port));
    EXPECT_FALSE(second.isListening());
    EXPECT_NE(second.getLastError().find("unable to bind"), std::string::npos) << second.getLastError();
    EXPECT_TRUE(log.contains(std::to_string(port)));
    EXPECT_FALSE(second.hasWaitingMessages());
    EXPECT_TRUE(sendUntilReceived(message("/still/here"), *receiver));
}

TEST_F(OscLoopback, RebindingKeepsQueuedMessagesAndStopsTheOldThread) {
    sender.sendMessage(message("/queued"));
    // The message has to be in the queue before the port changes; otherwise it could be lost with
    // the old socket.
    ASSERT_TRUE(waitFor([&] { return receiver->hasWaitingMessages(); }));

    int port1 = port;
    // Calling setup on a receiver that is already listening moves it to another port. The sender
    // keeps its old target until it is set up again below.
    int port2 = bindSomewhere(*receiver);
    ASSERT_NE(port2, 0);
    ASSERT_TRUE(sender.setup("127.0.0.1", port2));
    sender.sendMessage(message("/new"));
    std::vector<std::string> addresses;
    ASSERT_TRUE(waitFor([&] {
        for (auto& g : drain(*receiver))
            addresses.push_back(g.getAddress());
        return addresses.size() >= 2;
    }));
    EXPECT_EQ(addresses, (std::vector<std::string>{"/queued", "/new"}));

    // The old port is free again, and rapid rebinding never hangs.
    ofxOscReceiver other;
    // The first round shows that the move released the port. Each later one has to stop the thread
    // and free the same port before it can bind it again.
    for (int i = 0; i < 20; ++i)
        ASSERT_TRUE(other.setup(port1));
}

TEST_F(OscLoopback, ConversionHookSeesEveryMessageBeforeItIsQueued) {
    // Replaces the plain receiver from SetUp, which also gives a new port and connects the sender
    // to it.
    bind(std::make_unique<FoldingReceiver>());
    ofxOscMessage m = message("/nuvix2/rotary3");
    m.addFloatArg(50);
    sender.sendMessage(m);
    ASSERT_TRUE(waitFor([&] { return receiver->hasWaitingMessages(); }));
    ofxOscMessage got;
    ASSERT_TRUE(receiver->getNextMessage(&got));
    EXPECT_EQ(got.getAddress(), "/nuvix/rotary3");
    EXPECT_EQ(got.getArgAsFloat(0), 50.0f);
}

// A receiver that cannot listen says so in one whole line: the cause, and that nothing comes in.
TEST(Osc, AReceiverThatCannotListenSaysWhyInOneLine) {
    ofxOscReceiver holder;
    // The holder stays alive through the loop, so its port remains taken for the first case.
    const int held = bindSomewhere(holder);
    ASSERT_NE(held, 0);
    const std::string after = "; nothing will be received until it is set up again";
    // Port 0 is refused, although a socket would take it as a request for a free port; 70000 is
    // above the limit of 65535.
    const struct {
        int port;
        std::string line;
    } cases[] = {
        {held, "setup(): unable to bind udp socket on port " + std::to_string(held) +
                   ": Address already in use" + after},
        {0, "setup(): port 0 out of range" + after},
        {70000, "setup(): port 70000 out of range" + after},
    };
    for (const auto& c : cases) {
        // A new capture for each case, so that the count of one line is not upset by the case
        // before.
        LogCapture log;
        ofxOscReceiver receiver;
        EXPECT_FALSE(receiver.setup(c.port)) << c.port;
        EXPECT_FALSE(receiver.isListening()) << c.port;
        const std::vector<LogCapture::Line> lines = log.all();
        ASSERT_EQ(lines.size(), 1u) << c.port;
        EXPECT_EQ(lines[0].level, OF_LOG_ERROR);
        // Module and message are joined, so the whole line is compared, with the cause and the
        // consequence in it.
        EXPECT_EQ(lines[0].module + ": " + lines[0].message, "ofxOscReceiver: " + c.line);
    }
}

TEST(Osc, BadSenderSettingsLogAndSendNothing) {
    struct Case {
        const char* host;
        int port;
    } cases[] = {{"", 5001}, {"127.0.0.1", 0}, {"127.0.0.1", 70000}};
    for (auto& c : cases) {
        LogCapture log;
        // Each setup fails for its own reason: no host, port 0, and a port above 65535. The sender
        // object must still accept calls afterwards.
        ofxOscSender sender;
        EXPECT_FALSE(sender.setup(c.host, c.port)) << c.host << ":" << c.port;
        EXPECT_FALSE(sender.isConnected());
        EXPECT_FALSE(sender.getLastError().empty());
        EXPECT_TRUE(log.contains("ofxOscSender"));
        ofxOscMessage m;
        m.setAddress("/x");
        sender.sendMessage(m); // does nothing, does not crash
    }
}

TEST(OscPeer, OscsendReachesOurReceiver) {
    if (!haveTool("oscsend")) GTEST_SKIP() << "oscsend (liblo-tools) not installed";
    ofxOscReceiver receiver;
    int port = bindSomewhere(receiver);
    ASSERT_NE(port, 0);
    // The letters i, f, s and h stand for int32, float, string and int64; 9000000000 needs more
    // than 32 bits. The timeout keeps a hanging tool from blocking the test.
    std::string cmd =
        "timeout 5 oscsend 127.0.0.1 " + std::to_string(port) + " /nuvix/par1 ifsh 5 2.5 'a b' 9000000000";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    ASSERT_TRUE(waitFor([&] { return receiver.hasWaitingMessages(); }));
    ofxOscMessage got;
    ASSERT_TRUE(receiver.getNextMessage(&got));
    EXPECT_EQ(got.getAddress(), "/nuvix/par1");
    ASSERT_EQ(got.getNumArgs(), 4);
    EXPECT_EQ(got.getArgType(0), OFXOSC_TYPE_INT32);
    EXPECT_EQ(got.getArgAsInt32(0), 5);
    EXPECT_EQ(got.getArgType(1), OFXOSC_TYPE_FLOAT);
    EXPECT_EQ(got.getArgAsFloat(1), 2.5f);
    EXPECT_EQ(got.getArgAsString(2), "a b");
    EXPECT_EQ(got.getArgType(3), OFXOSC_TYPE_INT64);
    EXPECT_EQ(got.getArgAsInt64(3), 9000000000LL);
}

TEST(OscPeer, OscdumpReceivesOurSender) {
    if (!haveTool("oscdump")) GTEST_SKIP() << "oscdump (liblo-tools) not installed";
    // A writable array, because mkdtemp replaces the X characters in place.
    char dir[] = "/tmp/nuvix-oscdump-XXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    std::string out = std::string(dir) + "/dump.txt";
    int port = 0;
    // oscdump exits at once when its port is taken: try a few.
    for (int attempt = 0; attempt < 5 && port == 0; ++attempt) {
        int p = randomPort();
        // The inner shell writes its process number and then becomes timeout through exec, so the
        // pid file names a process that can be stopped later. The & lets system return at once,
        // and -L flushes each line, so the dump file can be read while the tool runs.
        std::string cmd = "sh -c 'echo $$ >" + std::string(dir) + "/pid; exec timeout 6 oscdump -L " +
                          std::to_string(p) + "' >" + out + " 2>&1 &";
        ASSERT_EQ(std::system(cmd.c_str()), 0);
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        std::ifstream f(out);
        std::string text((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
        // Matches both "Error" and "error". After the 100 ms pause, a file without it is taken to
        // mean that the tool is listening.
        if (text.find("rror") == std::string::npos) port = p;
    }
    ASSERT_NE(port, 0);

    ofxOscSender sender;
    ASSERT_TRUE(sender.setup("127.0.0.1", port));
    ofxOscMessage m;
    m.setAddress("/nuvix/presetname");
    m.addIntArg(3);
    m.addFloatArg(0.5f);
    m.addStringArg("WAV01");
    // Declared outside the lambda so that a failure can print what was last read.
    std::string text;
    bool seen = waitFor(
        [&] {
            // Sent on each poll until the line shows up in the file. The limit of 4 s ends before
            // the tool's own 6 s timeout.
            sender.sendMessage(m);
            std::ifstream f(out);
            text.assign((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
            return text.find("/nuvix/presetname ifs 3 0.5") != std::string::npos;
        },
        4000);
    // The text is already in memory, so the tool and its directory can go before the checks.
    // Errors from kill are hidden, as the process may have ended by itself.
    std::system(("kill $(cat " + std::string(dir) + "/pid) 2>/dev/null; rm -rf " + std::string(dir)).c_str());
    EXPECT_TRUE(seen) << text;
    EXPECT_NE(text.find("\"WAV01\""), std::string::npos) << text;
}
