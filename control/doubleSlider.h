// The XY pad of the control tab ("par 1 & 2"): a point dragged inside a rectangle, read as two
// values, across and up.
#pragma once

#include "ofEvents.h"
#include "ofRectangle.h"
#include "ofVec2f.h"

#include <string>

class eventsObject;

class doubleSlider : public ofRectangle {
public:
    doubleSlider() = default;
    doubleSlider(const doubleSlider&) = delete;
    doubleSlider& operator=(const doubleSlider&) = delete;

    void setSlider(int x, int y, int width, int height);
    void setObj(eventsObject& hub);
    void enable();
    void disable();
    float getState1();
    float getState2();
    // Moves the point to the values a (across) and b (up), each -100..100 over the full pad.
    void setStates(int a, int b);

    void mouseClic(ofVec2f& p);
    void mouseDrag(ofVec2f& p);

    void _draw();

    bool hover = false;
    bool dragging = false;
    int posX = 0;
    int posY = 0;
    float state1 = 0;
    float state2 = 0;
    std::string name;
    eventsObject* events = nullptr;

private:
    bool inside(const ofVec2f& p) const;
    ofEventListeners pointerListeners; // the four pointer handlers while enabled
};
