// The text field: focus by a click inside (its area reaches 5 pixels below the drawn field),
// typed characters (never a control code) inserted at the cursor while there is room (counted when
// there is none), delete, arrows, and the outline and blinking cursor that keep Global::textEditing
// raised while it has the keyboard.
#include "simpleText.h"

#include "Global.h"
#include "eventsObject.h"
#include "ofBitmapFont.h"
#include "ofConstants.h"
#include "ofGraphics.h"
#include "ofUtils.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr int kPriority = 200;
// Left and right as the framework numbers them on its other desktops, taken besides OF_KEY_LEFT/RIGHT.
constexpr int kFrameworkLeft = 356, kFrameworkRight = 358;
} // namespace

void simpleText::setObj(eventsObject& hub, Global* g) {
    events = &hub;
    gl = g;
}

void simpleText::enable() {
    if (!events || !listeners.empty()) return;
    listeners.push(events->mouseMoveEvent.newListener(this, &simpleText::mouseMove, kPriority));
    listeners.push(events->mouseClicEvent.newListener(this, &simpleText::mouseClic, kPriority));
    listeners.push(events->mouseReleasedEvent.newListener(this, &simpleText::mouseReleased, kPriority));
    listeners.push(events->keyPressedEvent.newListener(this, &simpleText::keyEvent, kPriority));
}

void simpleText::disable() {
    listeners.unsubscribeAll();
    hover = false;
    focus = false;
}

bool simpleText::inside(const ofVec2f& p) const {
    const int px = int(p.x), py = int(p.y);
    return x < px && px < x + width && y < py && py < y + height + 5;
}

void simpleText::mouseMove(ofVec2f& p) {
    hover = inside(p);
}

void simpleText::mouseClic(ofVec2f& p) {
    if (inside(p)) {
        focus = true;
        cursor = int(text.size());
    } else {
        focus = false;
        if (gl) gl->textEditing = false;
    }
}

void simpleText::keyEvent(int& key) {
    if (!focus) return;
    // The owner may have replaced the text since the cursor was placed.
    cursor = std::max(0, std::min(cursor, int(text.size())));
    // Characters from the blank to 'z' (the braces, the bar, the tilde and everything past ASCII are
    // not taken); Return, Tab, Escape and the other control codes insert nothing, so what the field
    // shows is all it holds.
    if (key >= ' ' && key <= 'z') {
        if (width - 10 > 8.0f * float(text.size())) {
            text.insert(size_t(cursor), 1, char(key));
            ++cursor;
        } else {
            ++refusedKeys; // no room for a character typed: its owner says so
        }
    }
    // The platform's delete key, and the control code of a backspace.
    if ((key == OF_KEY_BACKSPACE || key == 8) && cursor >= 1) {
        text.erase(size_t(cursor - 1), 1);
        --cursor;
    }
    if ((key == kFrameworkLeft || key == OF_KEY_LEFT) && cursor > 0) --cursor;
    if ((key == kFrameworkRight || key == OF_KEY_RIGHT) && cursor < int(text.size())) ++cursor;
}

int simpleText::capacity() const {
    return std::max(0, int(std::ceil((width - 10) / 8.0f)));
}

void simpleText::_draw() {
    ofPushMatrix();
    ofFill();
    ofSetHexColor(color);
    ofRect(x, y, width, height);
    ofSetHexColor(0xFFFFFF);
    ofDrawBitmapString(text, x + 4, y + height - 4);
    if (focus) {
        if (gl) gl->textEditing = true;
        ofNoFill();
        ofSetLineWidth(1);
        ofSetColor(200);
        ofRect(x, y, width, height);
        const float b = float(std::sin(3 * ofGetElapsedTimef()) * 0.5 + 0.5);
        const int level = int(200 * b);
        ofSetColor(level, level, level);
        const float cx = x + 8 * float(cursor) + 4;
        ofLine(cx, y + height - 2, cx, y + 2);
    }
    ofSetColor(255);
    ofPopMatrix();
    ofFill();
}
