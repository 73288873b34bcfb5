// The interface of a window application: set-up, one update and draw per frame, and the input of
// its window in window coordinates (origin at the top-left, y down). Every operation is optional.
#pragma once

#include "ofBaseApp.h"
#include "ofTypes.h"

class nuvixWindow;

class nuvixWindowApp : public ofBaseSoundInput, public ofBaseSoundOutput {
public:
    ~nuvixWindowApp() override = default;

    virtual void setup() {}
    virtual void update() {}
    virtual void draw() {}
    // After the frame's buffers were swapped (the swap returns once the frame no longer runs too far
    // ahead of the graphics card).
    virtual void frameSwapped() {}
    virtual void close() {}
    virtual void keyPressed(int key) {}
    virtual void keyReleased(int key) {}
    virtual void mouseMoved(int x, int y) {}
    virtual void mouseDragged(int x, int y, int button) {}
    virtual void mousePressed(int x, int y, int button) {}
    virtual void mouseReleased() {}
    virtual void mouseReleased(int x, int y, int button) {}
    virtual void mouseScrolled(float dx, float dy) {}
    virtual void dragEvent(ofDragInfo info) {}
    // The window took a size the application did not ask for (one a window manager gave, or a
    // display's when full screen comes or goes on its own): what it draws is fitted to it.
    virtual void windowResized(int width, int height) {}

    int mouseX = 0;
    int mouseY = 0;
    nuvixWindow* window = nullptr;
};
