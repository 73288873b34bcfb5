// The XY pad: a press jumps the point to the pointer (its hit area reaches 5 pixels past the
// right and bottom edges), a drag moves it within the rectangle, and the two values are read
// from its offset to the centre. Leans on the input hub's events.
#include "doubleSlider.h"

#include "eventsObject.h"
#include "ofGraphics.h"

#include <algorithm>
#include <iostream>

namespace {
constexpr int kPriority = 200;
}

void doubleSlider::setSlider(int px, int py, int w, int h) {
    set(float(px), float(py), float(w), float(h));
    posX = px + w / 2;
    posY = py + h / 2;
}

void doubleSlider::setObj(eventsObject& hub) {
    events = &hub;
}

void doubleSlider::enable() {
    if (!events || !pointerListeners.empty()) return;
    pointerListeners.push(
        events->mouseMoveEvent.newListener([this](ofVec2f& p) { hover = inside(p); }, kPriority));
    pointerListeners.push(events->mouseClicEvent.newListener(this, &doubleSlider::mouseClic, kPriority));
    pointerListeners.push(
        events->mouseReleasedEvent.newListener([this](ofVec2f&) { dragging = false; }, kPriority));
    pointerListeners.push(events->mouseDragEvent.newListener(this, &doubleSlider::mouseDrag, kPriority));
}

void doubleSlider::disable() {
    pointerListeners.unsubscribeAll();
    hover = false;
    dragging = false;
}

float doubleSlider::getState1() {
    state1 = (float(posX) - x - 0.5f * width) * width / 98;
    return state1;
}

float doubleSlider::getState2() {
    state2 = (float(posY) - y - 0.5f * height) * height / -44;
    return state2;
}

void doubleSlider::setStates(int a, int b) {
    posX = int(float(a) * width / 200 + x + width * 0.5f);
    posY = int(float(-b) * height / 200 + y + height * 0.5f);
}

bool doubleSlider::inside(const ofVec2f& p) const {
    const int px = int(p.x), py = int(p.y);
    return x < px && px < x + width + 5 && y < py && py < y + height + 5;
}

void doubleSlider::mouseClic(ofVec2f& p) {
    if (!inside(p)) return;
    std::cout << "Clic " << name << std::endl;
    dragging = true;
    posX = int(p.x);
    posY = int(p.y);
}

void doubleSlider::mouseDrag(ofVec2f& p) {
    if (!dragging) return;
    posX = std::max(int(x), std::min(int(x + width), int(p.x)));
    posY = std::max(int(y), std::min(int(y + height), int(p.y)));
}

void doubleSlider::_draw() {
    ofSetHexColor(hover ? 0x888888 : 0x666666);
    ofSetCircleResolution(128);
    ofCircle(float(posX + 5), float(posY + 5), 10);
    ofSetHexColor(0x333333);
    ofCircle(float(posX + 5), float(posY + 5), 8);
}
