// The input hub: window events, the MIDI-learn filter and the hand-over of MIDI messages from
// the input's thread to the main thread through a single-slot mailbox under a mutex (only the
// latest message matters; the poll copies it whole), and the pointer hold of a widget that lies
// over others. Leans on ofEvents and ofxMidi.
#include "eventsObject.h"

#include "ofUtils.h"

#include <iostream>
#include <limits>

namespace {
// Before every widget, so that a held press reaches nothing else.
constexpr int kHoldPriority = std::numeric_limits<int>::min();
} // namespace

eventsObject::eventsObject() : midiIn("ofxMidiIn Client") {}

eventsObject::~eventsObject() {
    // Closing the port stops the input's thread, so no message lands in a mailbox being freed.
    midiIn.removeListener(this);
    midiIn.closePort();
}

void eventsObject::newMidiMessage(ofxMidiMessage& message) {
    std::lock_guard<std::mutex> lock(mailboxMutex);
    mailbox = message;
}

ofxMidiMessage eventsObject::midiMessage() const {
    std::lock_guard<std::mutex> lock(mailboxMutex);
    return mailbox;
}

void eventsObject::setMIDI(std::string key) {
    if (key.find(" Off ") != std::string::npos) return;
    if (key.find(" = 00") != std::string::npos) return;
    std::cout << "MIDI " << ofPrintable(key) << std::endl;
    ofNotifyEvent(midiKeyEvent, key);
    redraw = true;
}

void eventsObject::pollMidi() {
    std::string key = midiMessage().toNuvix();
    if (key != lastMidiKey) setMIDI(key);
    lastMidiKey = key;
}

bool eventsObject::openMidi(unsigned int port) {
    midiIn.addListener(this);
    return midiIn.openPort(port);
}

void eventsObject::holdPointer(const void* owner, const ofRectangle& area,
                               std::function<void(ofVec2f&)> onPress, std::function<void()> onLeave) {
    if (holder != nullptr && holder != owner) leaveHold();
    // Listening only while held, so the pointer events carry nothing extra otherwise.
    if (holdListeners.empty()) {
        holdListeners.push(mouseClicEvent.newListener(this, &eventsObject::routePress, kHoldPriority));
        holdListeners.push(mouseMoveEvent.newListener(this, &eventsObject::watchMove, kHoldPriority));
    }
    holder = owner;
    heldArea = area;
    heldPress = std::move(onPress);
    heldLeave = std::move(onLeave);
}

void eventsObject::releasePointer(const void* owner) {
    if (holder == nullptr || holder != owner) return;
    holdListeners.unsubscribeAll();
    holder = nullptr;
    heldPress = nullptr;
    heldLeave = nullptr;
}

void eventsObject::leaveHold() {
    std::function<void()> leave = std::move(heldLeave);
    holdListeners.unsubscribeAll();
    holder = nullptr;
    heldPress = nullptr;
    heldLeave = nullptr;
    redraw = true;
    if (leave) leave();
}

void eventsObject::routePress(ofVec2f& p) {
    if (holder == nullptr) return;
    if (!heldArea.inside(p.x, p.y)) {
        leaveHold();
        return;
    }
    // The handler may end the hold (a chosen entry closes its list): keep it alive while it runs.
    std::function<void(ofVec2f&)> press = heldPress;
    if (press) press(p);
    redraw = true;
    throw ofEventAttendedException();
}

void eventsObject::watchMove(ofVec2f& p) {
    if (holder != nullptr && !heldArea.inside(p.x, p.y)) leaveHold();
}
