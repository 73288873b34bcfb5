// Open Sound Control over UDP on oscpack: messages with int, float and string arguments, bundles,
// a sender connected to one peer, and a receiver whose thread queues messages for the main thread.
#pragma once

#include "ofReportQueue.h"

#include <osc/OscPacketListener.h>
#include <osc/OscReceivedElements.h>
#include <ip/UdpSocket.h>

#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

enum ofxOscArgType {
    OFXOSC_TYPE_NONE,
    OFXOSC_TYPE_INT32,
    OFXOSC_TYPE_INT64,
    OFXOSC_TYPE_FLOAT,
    OFXOSC_TYPE_STRING,
    OFXOSC_TYPE_INDEXOUTOFBOUNDS
};

class ofxOscMessage {
public:
    ofxOscMessage() = default;

    void clear();
    void setAddress(const std::string& address) { this->address = address; }
    const std::string& getAddress() const { return address; }

    void setRemoteEndpoint(const std::string& host, int port) {
        remoteHost = host;
        remotePort = port;
    }
    const std::string& getRemoteIp() const { return remoteHost; }
    int getRemotePort() const { return remotePort; }

    void addIntArg(int32_t value);
    void addInt64Arg(int64_t value);
    void addFloatArg(float value);
    void addStringArg(const std::string& value);

    int getNumArgs() const { return static_cast<int>(args.size()); }
    ofxOscArgType getArgType(int index) const;
    std::string getArgTypeName(int index) const;

    // Getters convert between the numeric types (with a warning) and from numbers to text;
    // an argument that cannot be converted, or an index out of range, logs an error and gives 0 or "".
    int32_t getArgAsInt32(int index) const;
    int64_t getArgAsInt64(int index) const;
    float getArgAsFloat(int index) const;
    std::string getArgAsString(int index) const;

private:
    struct Arg {
        ofxOscArgType type = OFXOSC_TYPE_NONE;
        int64_t i = 0;
        float f = 0;
        std::string s;
    };
    const Arg* argAt(int index, const char* getter) const;

    std::string address;
    std::vector<Arg> args;
    std::string remoteHost;
    int remotePort = 0;
};

class ofxOscBundle {
public:
    void clear() {
        messages.clear();
        bundles.clear();
    }
    void addMessage(const ofxOscMessage& message) { messages.push_back(message); }
    void addBundle(const ofxOscBundle& bundle) { bundles.push_back(bundle); }
    int getMessageCount() const { return static_cast<int>(messages.size()); }
    int getBundleCount() const { return static_cast<int>(bundles.size()); }
    const ofxOscMessage& getMessageAt(int i) const { return messages.at(i); }
    const ofxOscBundle& getBundleAt(int i) const { return bundles.at(i); }

private:
    std::vector<ofxOscMessage> messages;
    std::vector<ofxOscBundle> bundles;
};

// Reads an IPv4 address written as four dotted decimal numbers 0..255 (leading zeros are decimal,
// so "169.254.000.010" is 169.254.0.10); the result is in host byte order. False for other text.
bool ofxOscParseDottedDecimal(const std::string& text, uint32_t& address);
// An IPv4 address from dotted decimals or a host name; on failure, why (the resolver's message).
bool ofxOscResolveHost(const std::string& host, uint32_t& address, std::string& reason);

class ofxOscSender {
public:
    ofxOscSender() = default;
    ~ofxOscSender();
    ofxOscSender(const ofxOscSender&) = delete;
    ofxOscSender& operator=(const ofxOscSender&) = delete;

    // Connects to host (dotted decimals, or a name to look up) and port, closing an earlier
    // connection first. On failure it logs, stays unbound (sending does nothing) and returns false;
    // getLastError() then holds the reason.
    bool setup(const std::string& host, int port);
    void close();
    bool isConnected() const { return socket != nullptr; }

    // Each message goes alone inside a bundle with the immediate time tag, as one datagram.
    void sendMessage(const ofxOscMessage& message);
    void sendBundle(const ofxOscBundle& bundle);

    const std::string& getLastError() const { return lastError; }

private:
    void sendPacket(const char* data, std::size_t size);

    std::unique_ptr<UdpTransmitSocket> socket;
    std::string lastError;
};

// Receives on a UDP port on every local address, whole datagrams up to the largest UDP payload.
// The receive thread converts each message (ProcessMessage, which subclasses may replace) and
// queues it under a mutex; the main thread takes them out with getNextMessage. Each datagram is
// checked completely (ofxOscValidatePacket) before oscpack parses it; one that fails is dropped
// unparsed and counted. What the receive thread has to say (a dropped datagram, a skipped argument,
// a full queue) never waits on the terminal: each kind keeps its first few lines, then a count at
// most every few seconds (ofReportThrottle), and the lines wait in a bounded queue until the main
// thread's flushReports() writes them, as far as the terminal takes them at once.
class ofxOscReceiver : public osc::OscPacketListener {
public:
    // The largest UDP payload over IPv4; a datagram is never cut below it.
    static constexpr std::size_t kLargestDatagram = 65507;

    ofxOscReceiver();
    ~ofxOscReceiver() override;
    ofxOscReceiver(const ofxOscReceiver&) = delete;
    ofxOscReceiver& operator=(const ofxOscReceiver&) = delete;

    // Binds the port (stopping and closing an earlier binding first) and starts the receive thread.
    // A port that cannot be bound logs a line, leaves the receiver unbound and returns false.
    // Messages still queued from an earlier binding stay queued.
    bool setup(int listenPort);
    // Stops the receive thread, closes the socket and says what is still counted (flushReports(true)).
    void shutdown();
    bool isListening() const { return socketFd >= 0; }
    int getPort() const { return port; }
    const std::string& getLastError() const { return lastError; }

    // Bounds the queue to maxMessages (0: unbounded, the default). When it is full the oldest
    // message is dropped, with one log line per run of drops, so a flood cannot grow memory.
    void setQueueLimit(std::size_t maxMessages);
    // Messages dropped because the queue was full, since the receiver was made.
    std::size_t getDroppedCount();

    bool hasWaitingMessages();
    // Moves the oldest queued message into *message; false when the queue is empty.
    bool getNextMessage(ofxOscMessage* message);
    bool getNextMessage(ofxOscMessage& message) { return getNextMessage(&message); }

    // Datagrams dropped as not OSC (failing the check, or refused by oscpack), since the receiver was made.
    std::size_t getMalformedCount() const;

    // Main thread: adds the counts that are due (all: every count) and writes the waiting lines
    // while the terminal takes them without waiting. Called with every drain (oscParameterSync).
    void flushReports(bool all = false);

    // Called by oscpack's receive loop for each datagram; never lets an exception reach the loop.
    void ProcessPacket(const char* data, int size, const IpEndpointName& remoteEndpoint) override;

protected:
    // Converts one received message and queues it; runs on the receive thread. Override to
    // change messages before they are queued (convertMessage and enqueueMessage do the parts).
    // A subclass that overrides it calls shutdown() in its own destructor, so that the thread
    // has stopped before the subclass is torn down.
    void ProcessMessage(const osc::ReceivedMessage& m, const IpEndpointName& remoteEndpoint) override;

    // A new message with the address, the float/int32/int64/string arguments (others are skipped
    // with an error line under "ofxOscReceiver", throttled) and the sender's address and port.
    std::unique_ptr<ofxOscMessage> convertMessage(const osc::ReceivedMessage& m,
                                                  const IpEndpointName& remoteEndpoint);
    // Appends to the queue. When given, underLock runs on the message while the queue's mutex is held.
    void enqueueMessage(std::unique_ptr<ofxOscMessage> message,
                        const std::function<void(ofxOscMessage&)>& underLock = nullptr);

private:
    void dropMalformed(long long size, const IpEndpointName& remoteEndpoint, const std::string& reason);
    // The receive thread: waits on the socket and the wake descriptor, hands each datagram on.
    void receiveLoop();
    // A line of the receive thread when throttle admits it (it counts the others).
    void report(ofReportThrottle& throttle, const std::string& line);

    int socketFd = -1;
    int wakeFd = -1; // an eventfd written by shutdown()
    std::thread thread;
    ofReportQueue reports;
    ofReportThrottle malformedReports, argumentReports, queueFullReports, receiveErrorReports;
    std::mutex queueMutex;
    std::deque<std::unique_ptr<ofxOscMessage>> queue;
    std::size_t queueLimit = 0;
    std::size_t droppedCount = 0;
    std::atomic<std::size_t> malformedCount{0};
    bool dropReported = false;
    int port = 0;
    std::string lastError;
};
