// The EQ fader: the cap's top follows 4 pixels above the dragged pointer within the travel
// height - width, and the value is read from its position. Leans on the input hub's events.
#include "simpleSlider.h"

#include "eventsObject.h"
#include "ofGraphics.h"

#include <iostream>

namespace {
constexpr int kPriority = 200;
}

void simpleSlider::setObj(eventsObject& hub) {
    events = &hub;
    // With y 100, height 100 and width 20 this is 100 + 50 - 10 = 140, the middle of the travel
    // from 100 to 180.
    pos = int(y + height * 0.5f - width * 0.5f);
}

void simpleSlider::enable() {
    if (!events || !pointerListeners.empty()) return;
    pointerListeners.push(
        events->mouseMoveEvent.newListener([this](ofVec2f& p) { hover = inside(p); }, kPriority));
    pointerListeners.push(events->mouseClicEvent.newListener(this, &simpleSlider::mouseClic, kPriority));
    pointerListeners.push(
        events->mouseReleasedEvent.newListener([this](ofVec2f&) { dragging = false; }, kPriority));
    pointerListeners.push(events->mouseDragEvent.newListener(this, &simpleSlider::mouseDrag, kPriority));
}

void simpleSlider::disable() {
    pointerListeners.unsubscribeAll();
    hover = false;
    dragging = false;
}

float simpleSlider::getState() {
    // The negative divisor makes up positive. With y 100, height 100 and width 20, pos 100 gives
    // 50, 140 gives 0 and 180 gives -50. Height and width must differ.
    state = (float(pos) - y) / (width - height) * 100 + 50;
    return state;
}

bool simpleSlider::inside(const ofVec2f& p) const {
    const int px = int(p.x), py = int(p.y);
    return x < px && px < x + width && y < py && py < y + height;
}

void simpleSlider::mouseClic(ofVec2f& p) {
    if (!inside(p)) return;
    if (events && events->midiLearn) return;
    std::cout << "Clic " << name << std::endl;
    // The click only arms the drag; the cap moves with the first drag event.
    dragging = true;
}

void simpleSlider::mouseDrag(ofVec2f& p) {
    if (!dragging) return;
    // No inside test here, so a drag goes on beyond the fader and the clamp below holds the cap at
    // the nearer end.
    pos = int(p.y - 4);
    const int top = int(y);
    const int bottom = int(y + height - width);
    if (pos < top)
        pos = top;
    else if (pos > bottom)
        pos = bottom;
}

void simpleSlider::_draw() {
    ofFill();
    ofSetColor(200, 200, 200, 255);
    // The negative height draws upward from pos + width / 4, so the cap's top edge lies at pos.
    ofRect(x, float(pos) + width / 4, width, -width / 4);
}
