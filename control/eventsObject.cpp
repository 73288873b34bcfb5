// The input hub: window events, the MIDI-learn filter and the hand-over of MIDI messages from
// the input's thread to the main thread through a single-slot mailbox under a mutex (only the
// latest message matters; the poll copies it whole). Leans on ofEvents and ofxMidi.
#include "eventsObject.h"

#include <iostream>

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
    std::cout << "MIDI " << key << std::endl;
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
