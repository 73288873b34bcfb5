// Push button and colour swatch: strict hit tests on the truncated pointer, hover light, the
// fired flag, MIDI learn (learn while hovered in learn mode, fire on the learned key, forget on
// a click in learn mode) and their drawing. Leans on the input hub's events.
#include "simpleBtn.h"

#include "eventsObject.h"
#include "ofBitmapFont.h"
#include "ofGraphics.h"

#include <cmath>
#include <iostream>

namespace {
constexpr int kPriority = 200;
} // namespace

void simpleBtn::placeCaption() {
    // Half the width less 4 pixels per byte of the name: an 80 wide button with a 5 byte caption
    // starts its text at x + 20. It uses the current rectangle, so a later move or resize needs
    // another call.
    textX = float(width * 0.5 - 4.0 * double(name.size())) + x;
    textY = height * 0.5f + y + 4;
}

void simpleBtn::setObj(eventsObject& hub) {
    events = &hub;
    fired = 0;
    hover = false;
    hoverLight = true;
    pressed = false;
    placeCaption();
}

void simpleBtn::setName(std::string caption) {
    name = std::move(caption);
    placeCaption();
}

void simpleBtn::enable() {
    // Does nothing before setObj has bound a hub, and a second call adds no duplicate handlers.
    if (!events || !pointerListeners.empty()) return;
    pointerListeners.push(events->mouseMoveEvent.newListener(this, &simpleBtn::mouseMove, kPriority));
    pointerListeners.push(events->mouseClicEvent.newListener(this, &simpleBtn::mouseClic, kPriority));
    pointerListeners.push(events->mouseReleasedEvent.newListener(this, &simpleBtn::mouseReleased, kPriority));
}

// The MIDI listener stays subscribed, so a learned key can still set fired while the mouse
// handlers are off.
void simpleBtn::disable() {
    pointerListeners.unsubscribeAll();
    fired = 0;
    hover = false;
    pressed = false;
}

void simpleBtn::enableMidi() {
    if (!events) return;
    if (midiListener.empty())
        midiListener = events->midiKeyEvent.newListener(this, &simpleBtn::midiEvent, kPriority);
    midiOn = true;
}

bool simpleBtn::hitTest(const ofVec2f& p) const {
    const int px = int(p.x), py = int(p.y);
    // With x = 10 and width = 20, pointer columns 11 to 29 hit, while 10 and 30 miss.
    return x < px && px < x + width && y < py && py < y + height;
}

void simpleBtn::mouseMove(ofVec2f& p) {
    mouseY = int(p.y);
    bool inside = hitTest(p);
    // A redraw is requested only when the pointer crosses the edge, not on each move.
    if (inside != hover) {
        hover = inside;
        if (events) events->redraw = true;
    }
}

void simpleBtn::mouseClic(ofVec2f& p) {
    if (!hitTest(p)) return;
    // In learn mode the click only forgets the key; returning here keeps it from also firing the
    // button.
    if (events && events->midiLearn && midiOn) {
        midiKey.clear();
        return;
    }
    pressed = true;
    fired = 1;
}

void simpleBtn::mouseReleased(ofVec2f&) {
    pressed = false;
}

void simpleBtn::midiEvent(std::string& key) {
    // The part before " =" identifies the key; without that separator find gives npos and the
    // whole text is kept.
    std::string part = key.substr(0, key.find(" ="));
    if (events && events->midiLearn && hover) {
        midiKey = part;
        std::cout << "Learn " << name << " > " << part << std::endl;
        return;
    }
    // The empty test keeps a button that has learned nothing from matching an empty part.
    if (!midiKey.empty() && part == midiKey) fired = 1;
}

void simpleBtn::_draw() {
    bool lit = false;
    if (hover && hoverLight) {
        ofSetColor(255, 255, 255, 40);
        ofRect(x, y, width, height);
        lit = true;
    }
    ofSetColor(255, 255, 255, fill);
    if (style == 2) {
        ofSetColor((hover && hoverLight) ? 120 : 30);
        lit = true;
    }
    // The learn tint replaces the colour set above, blue while no key is learned and green once
    // one is.
    if (midiOn && events && events->midiLearn) {
        if (midiKey.empty())
            ofSetColor(100, 100, 200, 140);
        else
            ofSetColor(100, 200, 100, 140);
        ofRect(x, y, width, height);
    } else if (lit || fill != 0) {
        ofRect(x, y, width, height);
    }
    if (!name.empty()) {
        ofSetHexColor(0xAAAAAA);
        ofDrawBitmapString(name, textX, textY);
    }
    ofSetColor(255);
}

// Not virtual: a call through a simpleBtn reference draws the plain button instead.
void simpleBtnColor::_draw() {
    if (selected) {
        ofSetColor(0, 0, 0, 180);
        ofRectRounded(x - 3, y - 3, width + 6, height + 6, 3);
    }
    ofSetHexColor(fill);
    ofRectRounded(x, y, width, height, 3);
    ofSetColor(0, 0, 0, 40);
    ofRect(x, y, width, 2);
    ofRect(x, y, 2, height);
    // These second, 1 pixel strips overlap the 2 pixel ones, so with blending on the outermost
    // line is darker.
    ofRect(x, y, width, 1);
    ofRect(x, y, 1, height);
}

simpleBtn& placeButton(simpleBtn& b, eventsObject& hub, float x, float y, float w, float h,
                       const std::string& caption, int fill) {
    // The rectangle comes first because setName and setObj both place the caption from it. The
    // mouse handlers still need enable().
    b.set(x, y, w, h);
    b.setName(caption);
    b.setObj(hub);
    b.fill = fill;
    return b;
}

bool takePress(simpleBtn& b) {
    // fired is a flag, not a count: two clicks between calls are taken as one press.
    if (b.fired != 1) return false;
    b.fired = 0;
    return true;
}
