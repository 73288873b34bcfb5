// The control window's push button and the colour-bank swatch built on it: a rectangle that
// listens to the input hub, lights while hovered, raises `fired` on a click or a learned MIDI key
// and draws an optional caption. Owners place it and take its presses with the helpers below.
#pragma once

#include "ofEvents.h"
#include "ofRectangle.h"
#include "ofVec2f.h"

#include <string>

class eventsObject;

class simpleBtn : public ofRectangle {
public:
    simpleBtn() = default;
    simpleBtn(const simpleBtn&) = delete;
    simpleBtn& operator=(const simpleBtn&) = delete;

    // Binds the button to the hub and resets its state; the owner has placed it before.
    void setObj(eventsObject& hub);
    void setName(std::string caption);
    // Subscribes (or removes) the three mouse handlers at priority 200.
    void enable();
    void disable();
    // Subscribes the MIDI-learn handler for the rest of the button's life.
    void enableMidi();

    void mouseMove(ofVec2f& p);
    void mouseClic(ofVec2f& p);
    void mouseReleased(ofVec2f& p);
    void midiEvent(std::string& key);

    void _update() {}
    void _draw();

    // Strict inside test on the pointer truncated toward zero: edge pixels are outside.
    bool hitTest(const ofVec2f& p) const;

    bool hover = false;
    bool hoverLight = true;
    bool pressed = false;
    int fired = 0;
    int style = 1; // 2: a drop-down list entry
    std::string name;
    int mouseY = 0;
    float textX = 0;
    float textY = 0;
    // simpleBtn: opacity 0..255 of the white background; simpleBtnColor: the swatch's 0xRRGGBB.
    int fill = 0x222228;
    eventsObject* events = nullptr;
    bool midiOn = false;
    std::string midiKey;

private:
    void placeCaption();
    ofEventListeners pointerListeners; // the three mouse handlers while enabled
    ofEventListener midiListener;      // from enableMidi on
};

// A colour swatch of the colour-bank editor: `fill` holds the colour; no hover light, learn
// tint or caption.
class simpleBtnColor : public simpleBtn {
public:
    void _draw();

    bool selected = false;
};

// Places b at (x, y, w, h), binds it to the hub with its caption and the opacity of its white
// background (0: none) and clears any press it held; the tabs place their buttons so. Returns b,
// for a caller to go on with b.enableMidi().
simpleBtn& placeButton(simpleBtn& b, eventsObject& hub, float x, float y, float w, float h,
                       const std::string& caption = "", int fill = 0);

// Whether b fired since the last call: reads its press and clears it, so that one press acts once.
bool takePress(simpleBtn& b);
