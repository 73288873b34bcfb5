// Helpers of the OSC tests: packets built with oscpack, a loopback socket that collects the
// datagrams sent to it as readable lines, free ephemeral ports, a small group of controls and the
// log lines captured while a test runs.
#pragma once

#include "ofLog.h"
#include "ofParameter.h"

#include <osc/OscOutboundPacketStream.h>
#include <osc/OscReceivedElements.h>
#include <ip/IpEndpointName.h>

#include <arpa/inet.h>
#include <sched.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <cstdio>
#include <mutex>
#include <sstream>
#include <string>
#include <vector>

namespace osctest {

// One message with one float argument, as a datagram.
inline std::vector<char> floatPacket(const std::string& address, float value) {
    std::vector<char> buffer(1024);
    osc::OutboundPacketStream p(buffer.data(), buffer.size());
    p << osc::BeginMessage(address.c_str()) << value << osc::EndMessage;
    buffer.resize(p.Size());
    return buffer;
}

inline IpEndpointName loopbackEndpoint() {
    return IpEndpointName(IpEndpointName::ANY_ADDRESS, 9);
}

// A UDP socket on 127.0.0.1 and an ephemeral port.
class udpSocket {
public:
    udpSocket() {
        fd = ::socket(AF_INET, SOCK_DGRAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        a.sin_port = 0;
        ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
        socklen_t len = sizeof a;
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
        port = ntohs(a.sin_port);
        timeval tv{2, 0};
        ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
    }
    ~udpSocket() { close(); }
    void close() {
        if (fd >= 0) ::close(fd);
        fd = -1;
    }
    void sendTo(int toPort, const std::vector<char>& data) const {
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        a.sin_port = htons(uint16_t(toPort));
        ::sendto(fd, data.data(), data.size(), 0, reinterpret_cast<sockaddr*>(&a), sizeof a);
    }
    // The next datagram, empty when none came within the socket's timeout.
    std::vector<char> receive() const {
        std::vector<char> buffer(65536);
        ssize_t n = ::recv(fd, buffer.data(), buffer.size(), 0);
        buffer.resize(n > 0 ? size_t(n) : 0);
        return buffer;
    }
    int fd = -1;
    int port = 0;
};

// A port that was free a moment ago (bound, read and released).
inline int freePort() {
    udpSocket s;
    return s.port;
}

inline void describeMessage(const osc::ReceivedMessage& m, std::ostringstream& out) {
    out << m.AddressPattern() << " " << m.TypeTags();
    for (auto a = m.ArgumentsBegin(); a != m.ArgumentsEnd(); ++a) {
        if (a->IsFloat())
            out << " " << a->AsFloat();
        else if (a->IsString())
            out << " " << a->AsString();
        else
            out << " ?";
    }
}

// A datagram as "address tags args"; a datagram that is an immediate bundle of exactly one
// message reads as that message alone, anything else is marked so that the test fails.
inline std::string describe(const std::vector<char>& datagram) {
    std::ostringstream out;
    try {
        osc::ReceivedPacket p(datagram.data(), osc::osc_bundle_element_size_t(datagram.size()));
        if (!p.IsBundle()) return "NOT A BUNDLE";
        osc::ReceivedBundle b(p);
        if (b.TimeTag() != 1 || b.ElementCount() != 1) return "BUNDLE NOT IMMEDIATE OR NOT SINGLE";
        osc::ReceivedBundleElement e = *b.ElementsBegin();
        if (e.IsBundle()) return "NESTED BUNDLE";
        describeMessage(osc::ReceivedMessage(e), out);
    } catch (const std::exception& e) {
        return std::string("BAD DATAGRAM ") + e.what();
    }
    return out.str();
}

// Loopback datagrams sent from two CPUs can overtake each other; sending from the CPU the test runs
// on keeps a frame's datagrams ahead of the marker that ends them.
inline void sendFromOneCpu() {
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(sched_getcpu(), &one);
    sched_setaffinity(0, sizeof one, &one);
}

// What controller received from sender since the last call, as describe() lines: a marker "/end" goes
// out through sender last, so the lines before it are everything sent until now; a wait that ends
// with nothing gives the line "TIMEOUT" and ends the lines, and at most `most` lines are read.
template <class Message, class Sender>
std::vector<std::string> receivedUntilMarker(Sender& sender, const udpSocket& controller, int most) {
    Message end;
    end.setAddress("/end");
    sender.sendMessage(end);
    std::vector<std::string> lines;
    for (int i = 0; i < most; ++i) {
        std::vector<char> d = controller.receive();
        if (d.empty()) {
            lines.push_back("TIMEOUT");
            break;
        }
        std::string line = describe(d);
        if (line == "/end ") break;
        lines.push_back(line);
    }
    return lines;
}

// A small group as the remote control builds it: float controls named under "nuvix".
struct Group {
    Group() {
        group.setName("nuvix");
        par1.set("par1", 0.0f, -100, 100);
        rotary3.set("rotary3", 0.0f, -100, 100);
        group.add(par1);
        group.add(rotary3);
    }
    ofParameterGroup group;
    ofParameter<float> par1, rotary3;
};

// Log lines captured while a test runs, as "module: message" (the receive thread's lines come out
// with the drains).
struct LogCapture {
    LogCapture() {
        ofSetLogSink([this](ofLogLevel, const std::string& module, const std::string& message) {
            std::lock_guard<std::mutex> lock(mutex);
            lines.push_back(module + ": " + message);
        });
    }
    ~LogCapture() { ofSetLogSink(nullptr); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;
    std::vector<std::string> matching(const std::string& part) {
        std::lock_guard<std::mutex> lock(mutex);
        std::vector<std::string> out;
        for (auto& l : lines)
            if (l.find(part) != std::string::npos) out.push_back(l);
        return out;
    }
    int count(const std::string& part) { return int(matching(part).size()); }
    std::mutex mutex;
    std::vector<std::string> lines;
};

} // namespace osctest
