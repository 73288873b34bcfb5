// The output window as the framework sees it in a benchmark: a fixed size, for the presets' and
// passes' ofGetWidth and ofGetHeight (set it with ofSetAppWindow).
#pragma once

#include "ofAppBaseWindow.h"

class benchOutputWindow : public ofAppBaseWindow {
public:
    benchOutputWindow(int width, int height) : width(width), height(height) {}
    ofPoint getWindowSize() override { return ofPoint(float(width), float(height)); }

private:
    int width, height;
};
