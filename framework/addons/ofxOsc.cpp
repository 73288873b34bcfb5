// OSC messages, sender and receiver: oscpack's packet streams, its UDP socket for sending, and a
// receive socket of our own (oscpack's cuts every datagram at 4098 bytes), polled by the receive
// thread together with an eventfd that stops it. Every datagram passes our structural check
// (ofxOscValidate) before oscpack parses it, and is parsed inside a catch-all, so that malformed
// input is dropped with a counted, throttled line and the loop goes on.
#include "ofxOsc.h"
#include "ofxOscValidate.h"

#include "ofLog.h"
#include "ofUtils.h"

#include <osc/OscOutboundPacketStream.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <sstream>

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {
const std::size_t kOutputBufferSize = 16384;

std::string trimmedError(const std::exception& e) {
    std::string s = e.what();
    while (!s.empty() && (s.back() == '\n' || s.back() == ' '))
        s.pop_back();
    return s;
}

uint64_t steadyMillis() {
    return static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                     std::chrono::steady_clock::now().time_since_epoch())
                                     .count());
}

std::string plural(std::size_t n, const char* one, const char* many) {
    return std::to_string(n) + " " + (n == 1 ? one : many);
}

std::string numberText(double v) {
    std::ostringstream out;
    out << v;
    return out.str();
}

void appendMessage(osc::OutboundPacketStream& p, const ofxOscMessage& m) {
    p << osc::BeginMessage(m.getAddress().c_str());
    for (int i = 0; i < m.getNumArgs(); ++i) {
        switch (m.getArgType(i)) {
        case OFXOSC_TYPE_INT32:
            p << static_cast<osc::int32>(m.getArgAsInt32(i));
            break;
        case OFXOSC_TYPE_INT64:
            p << static_cast<osc::int64>(m.getArgAsInt64(i));
            break;
        case OFXOSC_TYPE_FLOAT:
            p << m.getArgAsFloat(i);
            break;
        case OFXOSC_TYPE_STRING:
            p << m.getArgAsString(i).c_str();
            break;
        default:
            break;
        }
    }
    p << osc::EndMessage;
}

void appendBundle(osc::OutboundPacketStream& p, const ofxOscBundle& b) {
    p << osc::BeginBundleImmediate;
    for (int i = 0; i < b.getBundleCount(); ++i)
        appendBundle(p, b.getBundleAt(i));
    for (int i = 0; i < b.getMessageCount(); ++i)
        appendMessage(p, b.getMessageAt(i));
    p << osc::EndBundle;
}
} // namespace

// ---------------------------------------------------------------------------------------------
// ofxOscMessage

void ofxOscMessage::clear() {
    address.clear();
    args.clear();
    remoteHost.clear();
    remotePort = 0;
}

void ofxOscMessage::addIntArg(int32_t value) {
    Arg a;
    a.type = OFXOSC_TYPE_INT32;
    a.i = value;
    args.push_back(a);
}

void ofxOscMessage::addInt64Arg(int64_t value) {
    Arg a;
    a.type = OFXOSC_TYPE_INT64;
    a.i = value;
    args.push_back(a);
}

void ofxOscMessage::addFloatArg(float value) {
    Arg a;
    a.type = OFXOSC_TYPE_FLOAT;
    a.f = value;
    args.push_back(a);
}

void ofxOscMessage::addStringArg(const std::string& value) {
    Arg a;
    a.type = OFXOSC_TYPE_STRING;
    a.s = value;
    args.push_back(a);
}

ofxOscArgType ofxOscMessage::getArgType(int index) const {
    if (index < 0 || index >= getNumArgs()) return OFXOSC_TYPE_INDEXOUTOFBOUNDS;
    return args[index].type;
}

std::string ofxOscMessage::getArgTypeName(int index) const {
    switch (getArgType(index)) {
    case OFXOSC_TYPE_INT32:
        return "int32";
    case OFXOSC_TYPE_INT64:
        return "int64";
    case OFXOSC_TYPE_FLOAT:
        return "float";
    case OFXOSC_TYPE_STRING:
        return "string";
    case OFXOSC_TYPE_INDEXOUTOFBOUNDS:
        return "INDEX OUT OF BOUNDS";
    default:
        return "none";
    }
}

const ofxOscMessage::Arg* ofxOscMessage::argAt(int index, const char* getter) const {
    if (index < 0 || index >= getNumArgs()) {
        ofLogError("ofxOscMessage") << getter << ": index " << index << " out of bounds in "
                                    << ofPrintable(address);
        return nullptr;
    }
    return &args[index];
}

int32_t ofxOscMessage::getArgAsInt32(int index) const {
    const Arg* a = argAt(index, "getArgAsInt32");
    if (!a) return 0;
    switch (a->type) {
    case OFXOSC_TYPE_INT32:
        return static_cast<int32_t>(a->i);
    case OFXOSC_TYPE_INT64:
        ofLogWarning("ofxOscMessage") << "getArgAsInt32: converting int64 to int32 for argument " << index;
        return static_cast<int32_t>(a->i);
    case OFXOSC_TYPE_FLOAT:
        ofLogWarning("ofxOscMessage") << "getArgAsInt32: converting float to int32 for argument " << index;
        return static_cast<int32_t>(a->f);
    default:
        ofLogError("ofxOscMessage") << "getArgAsInt32: argument " << index << " is not a number";
        return 0;
    }
}

int64_t ofxOscMessage::getArgAsInt64(int index) const {
    const Arg* a = argAt(index, "getArgAsInt64");
    if (!a) return 0;
    switch (a->type) {
    case OFXOSC_TYPE_INT32:
    case OFXOSC_TYPE_INT64:
        return a->i;
    case OFXOSC_TYPE_FLOAT:
        ofLogWarning("ofxOscMessage") << "getArgAsInt64: converting float to int64 for argument " << index;
        return static_cast<int64_t>(a->f);
    default:
        ofLogError("ofxOscMessage") << "getArgAsInt64: argument " << index << " is not a number";
        return 0;
    }
}

float ofxOscMessage::getArgAsFloat(int index) const {
    const Arg* a = argAt(index, "getArgAsFloat");
    if (!a) return 0;
    switch (a->type) {
    case OFXOSC_TYPE_FLOAT:
        return a->f;
    case OFXOSC_TYPE_INT32:
    case OFXOSC_TYPE_INT64:
        ofLogWarning("ofxOscMessage")
            << "getArgAsFloat: converting " << getArgTypeName(index) << " to float for argument " << index;
        return static_cast<float>(a->i);
    default:
        ofLogError("ofxOscMessage") << "getArgAsFloat: argument " << index << " is not a number";
        return 0;
    }
}

std::string ofxOscMessage::getArgAsString(int index) const {
    const Arg* a = argAt(index, "getArgAsString");
    if (!a) return "";
    switch (a->type) {
    case OFXOSC_TYPE_STRING:
        return a->s;
    case OFXOSC_TYPE_FLOAT:
        ofLogWarning("ofxOscMessage") << "getArgAsString: converting float to string for argument " << index;
        return numberText(a->f);
    case OFXOSC_TYPE_INT32:
    case OFXOSC_TYPE_INT64:
        ofLogWarning("ofxOscMessage")
            << "getArgAsString: converting " << getArgTypeName(index) << " to string for argument " << index;
        return std::to_string(a->i);
    default:
        ofLogError("ofxOscMessage") << "getArgAsString: argument " << index << " is not a string";
        return "";
    }
}

// ---------------------------------------------------------------------------------------------
// Addresses

bool ofxOscParseDottedDecimal(const std::string& text, uint32_t& address) {
    uint32_t result = 0;
    int parts = 0;
    size_t i = 0;
    while (parts < 4) {
        int digits = 0;
        unsigned value = 0;
        while (i < text.size() && text[i] >= '0' && text[i] <= '9' && digits < 4) {
            value = value * 10 + unsigned(text[i] - '0');
            ++digits;
            ++i;
        }
        if (digits == 0 || digits > 3 || value > 255) return false;
        result = (result << 8) | value;
        ++parts;
        if (parts < 4) {
            if (i >= text.size() || text[i] != '.') return false;
            ++i;
        }
    }
    if (i != text.size()) return false;
    address = result;
    return true;
}

// Dotted decimals are read here (the C resolver reads zero-padded octets as octal); other text is
// looked up as a host name.
bool ofxOscResolveHost(const std::string& host, uint32_t& address, std::string& reason) {
    if (ofxOscParseDottedDecimal(host, address)) return true;
    if (host.empty()) {
        reason = "empty host address";
        return false;
    }
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_DGRAM;
    addrinfo* res = nullptr;
    int rc = getaddrinfo(host.c_str(), nullptr, &hints, &res);
    if (rc != 0 || !res) {
        reason = gai_strerror(rc);
        return false;
    }
    address = ntohl(reinterpret_cast<sockaddr_in*>(res->ai_addr)->sin_addr.s_addr);
    freeaddrinfo(res);
    return true;
}

// ---------------------------------------------------------------------------------------------
// ofxOscSender

ofxOscSender::~ofxOscSender() {
    close();
}

void ofxOscSender::close() {
    socket.reset();
}

bool ofxOscSender::setup(const std::string& host, int port) {
    close();
    lastError.clear();
    uint32_t address = 0;
    if (port < 1 || port > 65535) {
        lastError = "port " + std::to_string(port) + " out of range";
    } else if (std::string reason; !ofxOscResolveHost(host, address, reason)) {
        lastError = host.empty() ? reason : "unable to resolve host " + host + ": " + reason;
    } else {
        try {
            socket = std::make_unique<UdpTransmitSocket>(
                IpEndpointName(static_cast<unsigned long>(address), port));
        } catch (const std::exception& e) {
            lastError = trimmedError(e);
        }
    }
    if (!socket) {
        ofLogError("ofxOscSender") << "setup(): " << ofPrintable(host) << ":" << port << ": "
                                   << ofPrintable(lastError) << "; nothing will be sent";
        return false;
    }
    return true;
}

void ofxOscSender::sendPacket(const char* data, std::size_t size) {
    try {
        socket->Send(data, size);
    } catch (const std::exception& e) {
        ofLogError("ofxOscSender") << "send failed: " << trimmedError(e);
    }
}

void ofxOscSender::sendMessage(const ofxOscMessage& message) {
    if (!socket) return;
    std::vector<char> buffer(kOutputBufferSize);
    try {
        osc::OutboundPacketStream p(buffer.data(), buffer.size());
        p << osc::BeginBundleImmediate;
        appendMessage(p, message);
        p << osc::EndBundle;
        sendPacket(p.Data(), p.Size());
    } catch (const std::exception& e) {
        ofLogError("ofxOscSender") << "sendMessage(" << message.getAddress() << "): " << trimmedError(e);
    }
}

void ofxOscSender::sendBundle(const ofxOscBundle& bundle) {
    if (!socket) return;
    std::vector<char> buffer(kOutputBufferSize);
    try {
        osc::OutboundPacketStream p(buffer.data(), buffer.size());
        appendBundle(p, bundle);
        sendPacket(p.Data(), p.Size());
    } catch (const std::exception& e) {
        ofLogError("ofxOscSender") << "sendBundle(): " << trimmedError(e);
    }
}

// ---------------------------------------------------------------------------------------------
// ofxOscReceiver

// The receive thread's lines go out under "ofxOscReceiver" on the error stream, when it takes them.
ofxOscReceiver::ofxOscReceiver()
    : reports([](const std::string& line) {
          if (!ofReportQueue::ready(STDERR_FILENO)) return false;
          ofLogError("ofxOscReceiver") << line;
          return true;
      }) {}

ofxOscReceiver::~ofxOscReceiver() {
    shutdown();
}

bool ofxOscReceiver::setup(int listenPort) {
    shutdown();
    lastError.clear();
    port = listenPort;
    if (listenPort < 1 || listenPort > 65535) {
        lastError = "port " + std::to_string(listenPort) + " out of range";
    } else if ((socketFd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0)) < 0) {
        lastError = std::string("unable to create udp socket: ") + std::strerror(errno);
    } else {
        sockaddr_in any{};
        any.sin_family = AF_INET;
        any.sin_addr.s_addr = htonl(INADDR_ANY);
        any.sin_port = htons(uint16_t(listenPort));
        if (bind(socketFd, reinterpret_cast<sockaddr*>(&any), sizeof any) < 0) {
            const std::string cause = std::strerror(errno); // "Address already in use"
            lastError = "unable to bind udp socket on port " + std::to_string(listenPort) + ": " + cause;
        } else if ((wakeFd = eventfd(0, EFD_CLOEXEC)) < 0) {
            lastError = std::string("unable to make the receive thread's wake-up: ") + std::strerror(errno);
        }
    }
    if (!lastError.empty()) {
        if (socketFd >= 0) ::close(socketFd);
        socketFd = -1;
        ofLogError("ofxOscReceiver") << "setup(): " << lastError
                                     << "; nothing will be received until it is set up again";
        return false;
    }
    thread = std::thread(&ofxOscReceiver::receiveLoop, this);
    return true;
}

void ofxOscReceiver::shutdown() {
    if (socketFd < 0) return;
    const uint64_t one = 1;
    if (write(wakeFd, &one, sizeof one) < 0)
        ofLogError("ofxOscReceiver") << "shutdown: " << std::strerror(errno);
    if (thread.joinable()) thread.join();
    ::close(wakeFd);
    ::close(socketFd);
    wakeFd = -1;
    socketFd = -1;
    flushReports(true);
}

void ofxOscReceiver::receiveLoop() {
    // One byte more than the largest payload, so that a cut one (MSG_TRUNC gives its whole length)
    // cannot pass for a whole one.
    std::vector<char> buffer(kLargestDatagram + 1);
    for (;;) {
        pollfd waits[2] = {{socketFd, POLLIN, 0}, {wakeFd, POLLIN, 0}};
        if (poll(waits, 2, -1) < 0) {
            if (errno == EINTR) continue;
            report(receiveErrorReports, std::string("receive loop: ") + std::strerror(errno));
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            continue;
        }
        if (waits[1].revents != 0) return;
        if (!(waits[0].revents & POLLIN)) continue;
        sockaddr_in from{};
        socklen_t fromSize = sizeof from;
        const ssize_t n = recvfrom(socketFd, buffer.data(), buffer.size(), MSG_TRUNC | MSG_DONTWAIT,
                                   reinterpret_cast<sockaddr*>(&from), &fromSize);
        if (n < 0) {
            if (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)
                report(receiveErrorReports, std::string("receive loop: ") + std::strerror(errno));
            continue;
        }
        const IpEndpointName sender(static_cast<unsigned long>(ntohl(from.sin_addr.s_addr)),
                                    ntohs(from.sin_port));
        if (std::size_t(n) > kLargestDatagram) {
            dropMalformed(n, sender,
                          "longer than the " + std::to_string(kLargestDatagram) +
                              " bytes the receiver takes");
            continue;
        }
        ProcessPacket(buffer.data(), int(n), sender);
    }
}

void ofxOscReceiver::report(ofReportThrottle& throttle, const std::string& line) {
    if (throttle.admit(steadyMillis())) reports.post(line);
}

void ofxOscReceiver::flushReports(bool all) {
    const uint64_t now = steadyMillis();
    if (std::size_t n = malformedReports.due(now, all))
        reports.post("dropped " + std::to_string(n) +
                     (n == 1 ? " more datagram that is" : " more datagrams that are") + " not OSC; " +
                     plural(malformedCount.load(), "malformed datagram", "malformed datagrams") +
                     " dropped so far");
    if (std::size_t n = argumentReports.due(now, all))
        reports.post("ProcessMessage: skipped " + plural(n, "more argument", "more arguments") +
                     " of a type other than int, float, or string");
    if (std::size_t n = queueFullReports.due(now, all))
        reports.post("receive queue full " + plural(n, "more time", "more times") + "; " +
                     plural(getDroppedCount(), "message", "messages") + " dropped so far");
    if (std::size_t n = receiveErrorReports.due(now, all))
        reports.post("receive loop: " + plural(n, "more error", "more errors"));
    reports.flush();
}

void ofxOscReceiver::setQueueLimit(std::size_t maxMessages) {
    std::lock_guard<std::mutex> lock(queueMutex);
    queueLimit = maxMessages;
    while (queueLimit != 0 && queue.size() > queueLimit) {
        queue.pop_front();
        ++droppedCount;
    }
}

std::size_t ofxOscReceiver::getDroppedCount() {
    std::lock_guard<std::mutex> lock(queueMutex);
    return droppedCount;
}

bool ofxOscReceiver::hasWaitingMessages() {
    std::lock_guard<std::mutex> lock(queueMutex);
    return !queue.empty();
}

bool ofxOscReceiver::getNextMessage(ofxOscMessage* message) {
    std::unique_ptr<ofxOscMessage> front;
    {
        std::lock_guard<std::mutex> lock(queueMutex);
        if (queue.empty()) return false;
        front = std::move(queue.front());
        queue.pop_front();
        if (queue.empty()) dropReported = false;
    }
    if (message) *message = std::move(*front);
    return true;
}

std::size_t ofxOscReceiver::getMalformedCount() const {
    return malformedCount.load();
}

void ofxOscReceiver::dropMalformed(long long size, const IpEndpointName& remoteEndpoint,
                                   const std::string& reason) {
    const std::size_t count = ++malformedCount;
    if (!malformedReports.admit(steadyMillis())) return;
    char host[IpEndpointName::ADDRESS_STRING_LENGTH];
    remoteEndpoint.AddressAsString(host);
    reports.post("dropped a datagram of " + std::to_string(size) + " bytes from " + host + ":" +
                 std::to_string(remoteEndpoint.port) + " that is not OSC (" + reason + "); " +
                 plural(count, "malformed datagram", "malformed datagrams") + " dropped so far");
}

void ofxOscReceiver::ProcessPacket(const char* data, int size, const IpEndpointName& remoteEndpoint) {
    // oscpack follows the sizes written inside a packet without bounds, so it only sees what the
    // check has walked completely.
    std::string reason;
    if (size < 0 || !ofxOscValidatePacket(data, std::size_t(size), &reason)) {
        dropMalformed(size, remoteEndpoint, reason.empty() ? "negative size" : reason);
        return;
    }
    try {
        osc::ReceivedPacket p(data, size);
        if (p.IsBundle())
            ProcessBundle(osc::ReceivedBundle(p), remoteEndpoint);
        else
            ProcessMessage(osc::ReceivedMessage(p), remoteEndpoint);
    } catch (const std::exception& e) {
        dropMalformed(size, remoteEndpoint, e.what());
    } catch (...) {
        dropMalformed(size, remoteEndpoint, "unknown error");
    }
}

void ofxOscReceiver::ProcessMessage(const osc::ReceivedMessage& m, const IpEndpointName& remoteEndpoint) {
    enqueueMessage(convertMessage(m, remoteEndpoint));
}

std::unique_ptr<ofxOscMessage> ofxOscReceiver::convertMessage(const osc::ReceivedMessage& m,
                                                              const IpEndpointName& remoteEndpoint) {
    auto out = std::make_unique<ofxOscMessage>();
    out->setAddress(m.AddressPattern());
    char host[IpEndpointName::ADDRESS_STRING_LENGTH];
    remoteEndpoint.AddressAsString(host);
    out->setRemoteEndpoint(host, remoteEndpoint.port);
    for (auto arg = m.ArgumentsBegin(); arg != m.ArgumentsEnd(); ++arg) {
        switch (arg->TypeTag()) {
        case 'f':
            out->addFloatArg(arg->AsFloat());
            break;
        case 'i':
            out->addIntArg(arg->AsInt32());
            break;
        case 'h':
            out->addInt64Arg(arg->AsInt64());
            break;
        case 's':
            out->addStringArg(arg->AsString());
            break;
        default:
            report(argumentReports, "ProcessMessage: argument in message " + ofPrintable(m.AddressPattern()) +
                                        " is not an int, float, or string");
            break;
        }
    }
    return out;
}

void ofxOscReceiver::enqueueMessage(std::unique_ptr<ofxOscMessage> message,
                                    const std::function<void(ofxOscMessage&)>& underLock) {
    if (!message) return;
    std::lock_guard<std::mutex> lock(queueMutex);
    if (underLock) underLock(*message);
    if (queueLimit != 0 && queue.size() >= queueLimit) {
        queue.pop_front();
        ++droppedCount;
        if (!dropReported) {
            report(queueFullReports, "receive queue full at " + std::to_string(queueLimit) +
                                         " messages: dropping the oldest until it is drained");
            dropReported = true;
        }
    }
    queue.push_back(std::move(message));
}
