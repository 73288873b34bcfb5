// The one-line text field of the control window: a click gives it the keyboard; typed characters
// (no control codes: Return, Tab and Escape insert nothing) go in at a cursor while it raises
// Global::textEditing so the shortcuts stay quiet.
#pragma once

#include "ofEvents.h"
#include "ofRectangle.h"
#include "ofVec2f.h"

#include <string>

class Global;
class eventsObject;

class simpleText : public ofRectangle {
public:
    simpleText() = default;
    simpleText(const simpleText&) = delete;
    simpleText& operator=(const simpleText&) = delete;

    void setObj(eventsObject& hub, Global* gl);
    void enable();
    void disable();

    void mouseMove(ofVec2f& p);
    void mouseClic(ofVec2f& p);
    void mouseReleased(ofVec2f& p) {}
    void keyEvent(int& key);

    void _draw();
    // The characters the field takes: one more goes in while the text is narrower than the field
    // less 10 pixels.
    int capacity() const;

    bool hover = false;
    bool focus = false;
    std::string text;
    int cursor = 0;
    // Characters typed while the field was full, which it did not take.
    int refusedKeys = 0;
    int color = 0;
    eventsObject* events = nullptr;
    Global* gl = nullptr;

private:
    bool inside(const ofVec2f& p) const;
    ofEventListeners listeners; // the mouse and key handlers while enabled
};
