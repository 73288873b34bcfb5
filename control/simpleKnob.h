// The rotary control of the control tab: an integer -100..100 set by dragging on the dial,
// clicking its outer ring, the minus and plus areas under it, or a learned MIDI controller.
#pragma once

#include "ofEvents.h"
#include "ofImage.h"
#include "ofMesh.h"
#include "ofRectangle.h"
#include "ofVec2f.h"

#include <memory>
#include <string>

class eventsObject;

class simpleKnob : public ofRectangle {
public:
    simpleKnob() = default;
    simpleKnob(const simpleKnob&) = delete;
    simpleKnob& operator=(const simpleKnob&) = delete;

    void setSlider(int x, int y, int diameter);
    void setName(std::string caption);
    // folder: the application folder, base of "Contents/Resources/knob.png".
    void setObj(eventsObject& hub, std::string folder);
    void enable();
    void disable();
    void enableMidi();
    float getState() const { return float(knobState); }

    void mouseMove(ofVec2f& p);
    void mouseClic(ofVec2f& p);
    void mouseDrag(ofVec2f& p);
    void midiEvent(std::string& key);
    // The minus and plus step areas under the knob.
    void hitButtons(float px, float py);

    void _draw();
    // An arc band of percent/100 of a turn from the top, clockwise on screen for positive values.
    void drawRing(int cx, int cy, int outerRadius, int thickness, int percent, bool outline);

    bool hover = false;
    bool dragging = false;
    std::string name;
    int textX = 0;
    int textY = 0;
    int knobState = 0;
    int pressX = 0;
    int pressY = 0;
    int pressState = 0;
    int radius = 0;
    eventsObject* events = nullptr;
    bool midiOn = false;
    std::string midiKey;
    // "Contents/Resources/knob.png", one decode held by every knob of the folder.
    std::shared_ptr<ofImage> image;

private:
    float centreDistance(float px, float py) const;
    ofMesh ring; // reused by drawRing, so drawing allocates nothing after the first frame
    ofEventListeners pointerListeners; // the four pointer handlers while enabled
    ofEventListener midiListener;      // from enableMidi on
};
