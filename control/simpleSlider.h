// The vertical fader of the control tab's EQ gains: +50 with the cap at the top, -50 at the
// bottom; dragged only, no MIDI learn.
#pragma once

#include "ofEvents.h"
#include "ofRectangle.h"
#include "ofVec2f.h"

#include <string>

class eventsObject;

class simpleSlider : public ofRectangle {
public:
    simpleSlider() = default;
    simpleSlider(const simpleSlider&) = delete;
    simpleSlider& operator=(const simpleSlider&) = delete;

    // The owner sets the rectangle first; the cap starts in the middle (value 0).
    void setObj(eventsObject& hub);
    void enable();
    void disable();
    float getState();

    void mouseClic(ofVec2f& p);
    void mouseDrag(ofVec2f& p);

    void _draw();

    bool hover = false;
    bool dragging = false;
    int pos = 0; // y of the cap's top, y..y + height - width
    float state = 0;
    std::string name;
    eventsObject* events = nullptr;

private:
    bool inside(const ofVec2f& p) const;
    ofEventListeners pointerListeners; // the four pointer handlers while enabled
};
