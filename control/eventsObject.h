// The control window's input hub: the window events every widget and tab subscribes to, the
// MIDI input with the hand-over of its latest message to the main thread, the MIDI-learn filter
// and the two flags shared by all widgets (learn mode and the shown tab's redraw request).
#pragma once

#include "ofEvents.h"
#include "ofRectangle.h"
#include "ofVec2f.h"
#include "ofxMidi.h"

#include <functional>
#include <mutex>
#include <string>

class eventsObject : public ofxMidiListener {
public:
    eventsObject();
    // Closes the MIDI port (which stops the input's thread) before any member goes.
    ~eventsObject() override;
    eventsObject(const eventsObject&) = delete;
    eventsObject& operator=(const eventsObject&) = delete;

    // Window events, raised by the control application only; positions are control-window
    // coordinates (origin top-left, y down).
    ofEvent<ofVec2f> mouseMoveEvent;     // pointer moved; also raised after every drag step
    ofEvent<ofVec2f> mouseClicEvent;     // button pressed
    ofEvent<ofVec2f> mouseReleasedEvent; // button released
    ofEvent<ofVec2f> mouseDragEvent;     // pointer moved with a button held
    ofEvent<ofVec2f> mouseScrollEvent;   // (dx, dy), each truncated toward zero
    ofEvent<int> keyPressedEvent;        // platform character code
    // A new MIDI-learn key text that passed setMIDI.
    ofEvent<std::string> midiKeyEvent;

    bool midiLearn = false;
    ofxMidiIn midiIn;
    std::string lastMidiKey;
    bool redraw = true;

    // MIDI thread: keeps a copy of the message as the one the next poll sees.
    void newMidiMessage(ofxMidiMessage& message) override;
    // A whole copy of the latest message, taken at one moment (the default message before any).
    ofxMidiMessage midiMessage() const;

    // The filter between the MIDI input and the widgets: drops note-offs and zero values, then
    // prints the key, raises midiKeyEvent and requests a redraw.
    void setMIDI(std::string key);
    // Once per control frame: the latest message's key text goes to setMIDI when it differs
    // from the previous frame's, and becomes lastMidiKey either way.
    void pollMidi();

    // Registers the hub as the listener of its input and opens the given port.
    bool openMidi(unsigned int port);

    // A widget that lies over others (an open drop-down list) holds the pointer: while it does, a
    // press inside its area (edges included) goes to onPress alone, and the first move or press
    // outside the area ends the hold and calls onLeave before anything else hears that event.
    // A new hold replaces the previous one, whose onLeave is called.
    void holdPointer(const void* owner, const ofRectangle& area, std::function<void(ofVec2f&)> onPress,
                     std::function<void()> onLeave);
    // Ends the owner's hold without calling its onLeave; nothing when another owner holds it.
    void releasePointer(const void* owner);
    bool pointerHeldBy(const void* owner) const { return holder != nullptr && holder == owner; }

private:
    void routePress(ofVec2f& p);
    void watchMove(ofVec2f& p);
    // Ends the hold and calls its onLeave.
    void leaveHold();

    const void* holder = nullptr;
    ofEventListeners holdListeners; // routePress and watchMove while a widget holds the pointer
    ofRectangle heldArea;
    std::function<void(ofVec2f&)> heldPress;
    std::function<void()> heldLeave;
    mutable std::mutex mailboxMutex;
    ofxMidiMessage mailbox;
};
