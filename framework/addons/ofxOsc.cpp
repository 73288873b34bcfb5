// OSC messages, sender and receiver over oscpack's packet streams and UDP sockets.
// The receiver's thread runs oscpack's receive loop; every datagram passes our structural check
// (ofxOscValidate) before oscpack parses it, and is parsed inside a catch-all, so that malformed
// input is dropped with a counted log line and the loop goes on.
#include "ofxOsc.h"
#include "ofxOscValidate.h"

#include "ofLog.h"

#include <osc/OscOutboundPacketStream.h>

#include <chrono>
#include <cstdio>
#include <sstream>

#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>

namespace {
const std::size_t kOutputBufferSize = 16384;

std::string trimmedError(const std::exception& e) {
    std::string s = e.what();
    while (!s.empty() && (s.back() == '\n' || s.back() == ' '))
        s.pop_back();
    return s;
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
        ofLogError("ofxOscMessage") << getter << ": index " << index << " out of bounds in " << address;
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
        ofLogError("ofxOscSender") << "setup(): " << host << ":" << port << ": " << lastError
                                   << "; nothing will be sent";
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

ofxOscReceiver::~ofxOscReceiver() {
    shutdown();
}

bool ofxOscReceiver::setup(int listenPort) {
    shutdown();
    lastError.clear();
    port = listenPort;
    if (listenPort < 1 || listenPort > 65535) {
        lastError = "port " + std::to_string(listenPort) + " out of range";
    } else {
        try {
            socket = std::make_unique<UdpListeningReceiveSocket>(
                IpEndpointName(IpEndpointName::ANY_ADDRESS, listenPort), this);
        } catch (const std::exception& e) {
            lastError = trimmedError(e);
        }
    }
    if (!socket) {
        ofLogError("ofxOscReceiver") << "setup(): port " << listenPort << ": " << lastError
                                     << "; nothing will be received";
        return false;
    }
    UdpListeningReceiveSocket* s = socket.get();
    loopEnded = std::make_shared<std::atomic<bool>>(false);
    auto ended = loopEnded;
    thread = std::thread([s, ended] {
        struct MarkEnd {
            std::atomic<bool>& flag;
            ~MarkEnd() { flag = true; }
        } markEnd{*ended};
        // Run returns when asked to stop; anything it throws is reported and the loop resumes.
        while (true) {
            try {
                s->Run();
                return;
            } catch (const std::exception& e) {
                ofLogError("ofxOscReceiver") << "receive loop: " << trimmedError(e);
            } catch (...) {
                ofLogError("ofxOscReceiver") << "receive loop: unknown error";
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    });
    return true;
}

void ofxOscReceiver::shutdown() {
    if (!socket) return;
    if (thread.joinable()) {
        // A break that lands before the loop has started is forgotten by it, so repeat until it ends.
        while (!loopEnded->load()) {
            socket->AsynchronousBreak();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        thread.join();
    }
    socket.reset();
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

void ofxOscReceiver::dropMalformed(int size, const IpEndpointName& remoteEndpoint,
                                   const std::string& reason) {
    const std::size_t count = ++malformedCount;
    char host[IpEndpointName::ADDRESS_STRING_LENGTH];
    remoteEndpoint.AddressAsString(host);
    ofLogError("ofxOscReceiver") << "dropped a datagram of " << size << " bytes from " << host << ":"
                                 << remoteEndpoint.port << " that is not OSC (" << reason << "); " << count
                                 << " malformed datagram" << (count == 1 ? "" : "s") << " dropped so far";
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
            ofLogError("ofxOscReceiver") << "ProcessMessage: argument in message " << m.AddressPattern()
                                         << " is not an int, float, or string";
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
            ofLogError("ofxOscReceiver") << "receive queue full at " << queueLimit
                                         << " messages: dropping the oldest until it is drained";
            dropReported = true;
        }
    }
    queue.push_back(std::move(message));
}
