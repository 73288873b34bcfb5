// The knob: drag on the dial (one radius across is 100, one radius up 30), a click on the outer
// ring sets the value from the distance to the dial's top, the step areas under it add or take
// one, and a learned MIDI controller maps 0..127 onto -100..100. Leans on the input hub.
#include "simpleKnob.h"

#include "eventsObject.h"
#include "interfacePictures.h"
#include "ofBitmapFont.h"
#include "ofGraphics.h"
#include "ofUtils.h"

#include <algorithm>
#include <cmath>
#include <iostream>

namespace {
constexpr int kPriority = 200;

int limit100(int v) {
    return std::max(-100, std::min(100, v));
}
} // namespace

// Comes before setName, which centres the caption from this rectangle. The value returns to 0, and
// an odd diameter rounds the radius down: 41 gives 20.
void simpleKnob::setSlider(int px, int py, int diameter) {
    set(float(px), float(py), float(diameter), float(diameter));
    knobState = 0;
    radius = diameter / 2;
}

void simpleKnob::setName(std::string caption) {
    name = std::move(caption);
    // Centres the caption at 8 pixels a character: width 60 and 5 letters give 30 - 20 = 10 pixels
    // from x. Computed once, so moving the knob needs another call.
    double d = std::trunc(width * 0.5 - 4.0 * double(name.size()));
    textX = int(d + x);
    textY = int(y - 12);
}

void simpleKnob::setObj(eventsObject& hub, std::string folder) {
    events = &hub;
    image = sharedInterfacePicture(folder, interfacePictures::knob);
}

void simpleKnob::enable() {
    if (!events || !pointerListeners.empty()) return;
    pointerListeners.push(events->mouseMoveEvent.newListener(this, &simpleKnob::mouseMove, kPriority));
    pointerListeners.push(events->mouseClicEvent.newListener(this, &simpleKnob::mouseClic, kPriority));
    pointerListeners.push(events->mouseReleasedEvent.newListener(
        [this](ofVec2f& p) {
            dragging = false;
            // mouseMove holds hover on during a drag even off the dial, so the release has to work
            // it out afresh.
            hover = centreDistance(p.x, p.y) < float(radius);
        },
        kPriority));
    pointerListeners.push(events->mouseDragEvent.newListener(this, &simpleKnob::mouseDrag, kPriority));
}

// The MIDI listener stays subscribed, so a learned controller still moves a disabled knob; with
// hover cleared the knob can't learn a new one.
void simpleKnob::disable() {
    pointerListeners.unsubscribeAll();
    hover = false;
    dragging = false;
}

void simpleKnob::enableMidi() {
    if (!events) return;
    if (midiListener.empty())
        midiListener = events->midiKeyEvent.newListener(this, &simpleKnob::midiEvent, kPriority);
    midiOn = true;
}

float simpleKnob::centreDistance(float px, float py) const {
    const float r = float(radius);
    return std::hypot(px - (x + r), py - (y + r));
}

void simpleKnob::mouseMove(ofVec2f& p) {
    if (centreDistance(float(int(p.x)), float(int(p.y))) < float(radius))
        hover = true;
    else if (!dragging)
        hover = false;
}

void simpleKnob::mouseClic(ofVec2f& p) {
    const float r = float(radius);
    const float dist = centreDistance(p.x, p.y);
    if (dist < r) {
        if (events && events->midiLearn) {
            // While learning, a click on the dial forgets the assigned controller instead of
            // starting a drag.
            midiKey.clear();
        } else {
            std::cout << "Clic " << name << std::endl;
            pressX = int(p.x);
            pressY = int(p.y);
            pressState = knobState;
            dragging = true;
        }
    } else if (r + 2 < dist && dist < r + 8) {
        std::cout << "Clic Large " << name << std::endl;
        // Distance from the top of the dial: 0 at the top, largest at the bottom of the ring.
        const float e = std::hypot(p.x - (x + r), p.y - y);
        const float sign = p.x > x + r ? 100.0f : -100.0f;
        // The right half gives positive values, the left negative. With diameter 60, a click 33
        // pixels right of the centre has e = 44.6, and 44.6 / 66 * 100 is cut to 67.
        knobState = limit100(int(e / (width + 6) * sign));
    }
    // Runs for every click; the step areas start 10 pixels below the dial, past the ring's 8, so
    // one click never does both.
    hitButtons(p.x, p.y);
}

void simpleKnob::mouseDrag(ofVec2f& p) {
    if (!dragging) return;
    const float r = float(radius);
    // Measured from the press rather than the last event, so rounding does not build up and
    // returning to the press point restores the value. With radius 30, 15 pixels right and 10 up
    // add 50 + 10 = 60.
    float v = float(pressState) + (float(pressX) - p.x) / r * -100.0f + (float(pressY) - p.y) / r * 30.0f;
    // Saturate before the conversion: a far drag on a tiny knob must not overflow the int.
    v = std::max(-1000.0f, std::min(1000.0f, v));
    knobState = limit100(int(v));
}

void simpleKnob::hitButtons(float px, float py) {
    const float top = y + float(2 * radius + 10);
    const float bottom = y + float(2 * radius + 22);
    if (!(top < py && py < bottom)) return;
    // For radius 30 the minus area spans x + 6 to x + 24 and the plus area x + 51 to x + 67.
    if (x + float(radius - 36) < px && px < x + float(radius - 18)) {
        std::cout << "hit -" << std::endl;
        knobState = std::max(-100, knobState - 1);
    } else if (x + float(radius + 21) < px && px < x + float(radius + 37)) {
        std::cout << "hit +" << std::endl;
        knobState = std::min(100, knobState + 1);
    }
}

void simpleKnob::midiEvent(std::string& key) {
    // The text before the first " =" names the controller, and the hex number after it, up to a
    // second " =", is the value: "a =40" gives "a" and 64. Without a separator the whole text is
    // the name and the value is 0.
    const size_t cut = key.find(" =");
    std::string part = key.substr(0, cut);
    int value = 0;
    if (cut != std::string::npos) {
        std::string rest = key.substr(cut + 2);
        value = ofHexToInt(rest.substr(0, rest.find(" =")));
    }
    if (events && events->midiLearn && hover) {
        midiKey = part;
        std::cout << "Learn " << name << " > " << part << std::endl;
        // The message that teaches the controller does not also move the knob.
        return;
    }
    if (!midiKey.empty() && part == midiKey)
        knobState = limit100(int(float(value) / 127.0f * 200.0f - 100.0f));
}

void simpleKnob::_draw() {
    // knobState is public, so a value written from outside is brought into range before it is
    // drawn.
    knobState = limit100(knobState);
    const float r = float(radius);
    ofPushMatrix();
    ofPushStyle();
    ofSetCircleResolution(128);
    ofEnableSmoothing();
    ofFill();
    ofTranslate(x + r, y + r);
    ofSetHexColor(0xAAAAAA);
    // The band covers 0.4 percent of a turn per unit: 50 gives 20 percent, or 72 degrees.
    drawRing(0, 0, radius + 6, 6, int(knobState * 0.4), false);
    ofNoFill();
    ofSetLineWidth(1);
    ofSetColor(0);
    ofCircle(0, 0, r);
    if (hover) ofSetHexColor(0x444444);
    ofCircle(0, 0, r + 6);
    ofFill();
    if (midiOn && events && events->midiLearn) {
        if (midiKey.empty())
            ofSetColor(100, 100, 200, 140);
        else
            ofSetColor(100, 200, 100, 140);
        ofCircle(0, 0, width * 0.5f);
    }
    // Turns about the dial's centre, thanks to the translation above, and comes after the ring so
    // that only the pointer rotates: 50 gives 68 degrees.
    ofRotate(knobState * 1.36f);
    ofSetColor(200);
    ofSetLineWidth(3);
    ofLine(0, -4, 0, 4 - r);
    ofPopStyle();
    // Restored before the texts, which are placed in window coordinates and must stay upright.
    ofPopMatrix();
    ofSetColor(200);
    const std::string value = std::to_string(knobState);
    ofDrawBitmapString(value, x + r - 4.0f * float(value.size()), y + height + 21);
    if (!name.empty()) ofDrawBitmapString(name, float(textX), float(textY));
    ofSetColor(255);
}

void simpleKnob::drawRing(int cx, int cy, int outerRadius, int thickness, int percent, bool outline) {
    constexpr int kAngles = 120;
    // 120 points leave 119 gaps. Angles start at a quarter turn, the top, and a positive percent
    // makes the step negative, which runs clockwise because point subtracts the sine for a
    // downward y.
    const float step = float(percent / 100.0 * -6.2832) / 119.0f;
    auto point = [&](int k, int R) {
        const float a = 1.5708f + float(k) * step;
        return ofVec3f(float(cx) + std::cos(a) * float(R), float(cy) - std::sin(a) * float(R), 0);
    };
    ring.clear();
    if (!outline) {
        ring.setMode(OF_PRIMITIVE_TRIANGLE_STRIP);
        for (int k = 0; k < kAngles; ++k) {
            ring.addVertex(point(k, outerRadius));
            ring.addVertex(point(k, outerRadius - thickness));
        }
    } else {
        ring.setMode(OF_PRIMITIVE_LINE_LOOP);
        for (int k = 0; k < kAngles; ++k)
            ring.addVertex(point(k, outerRadius));
        for (int k = kAngles - 1; k >= 0; --k)
            ring.addVertex(point(k, outerRadius));
    }
    ring.draw();
}
