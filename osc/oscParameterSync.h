// The OSC link of the remote control: a sender to the controller, a receiver, and the drain that
// folds the controller's three layout prefixes onto one group and applies the messages to it.
#pragma once

#include "ofParameter.h"
#include "ofxOsc.h"

#include <cstddef>
#include <string>

// Binds a sender and a receiver and applies received messages to a parameter group. It works in
// one direction: nothing is sent when a parameter changes; the feedback sends through getSender().
class oscParameterSync {
public:
    // Messages the receive queue holds at most between two drains (the oldest are dropped).
    static constexpr std::size_t queueLimit = 4096;

    oscParameterSync();
    ~oscParameterSync();
    oscParameterSync(const oscParameterSync&) = delete;
    oscParameterSync& operator=(const oscParameterSync&) = delete;

    // Keeps the group, connects the sender to host:remotePort, then binds the receiver to
    // localPort, each replacing an earlier binding. On failure returns false with the reason in
    // error and leaves both closed: nothing drains the receiver nor sends while OSC is off.
    bool setup(ofParameterGroup& group, int localPort, const std::string& host, int remotePort,
               std::string& error);
    // Closes the receiver and the sender: nothing is received nor sent until the next setup.
    void close();
    // Writes what the receive thread has to say (ofxOscReceiver::flushReports), then applies every
    // queued message to the group, in order of arrival, its address folded first (foldAddress).
    void update();

    // Replaces every "nuvix2", then every "nuvix3", by "nuvix", left to right, so that all layouts
    // of the controller reach the same group.
    static std::string foldAddress(std::string address);

    // Applies one message: the part after the first "nuvix" part of its address names the
    // parameter; a finite float, or a string that reads as a finite number, sets it.
    // False (nothing changed) for anything else.
    bool apply(const ofxOscMessage& message);

    ofxOscSender& getSender() { return sender; }
    ofxOscReceiver& getReceiver() { return receiver; }

private:
    ofxOscSender sender;
    ofxOscReceiver receiver;
    ofParameterGroup* group = nullptr;
};
