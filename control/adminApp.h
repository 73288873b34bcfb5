// The control window's application: clears with the control background, shows the splash while
// the countdown runs, hands typed keys to the keyboard commands and queues dropped preset files.
#pragma once

#include "nuvixWindowApp.h"

#include <string>

class Global;

class adminApp : public nuvixWindowApp {
public:
    explicit adminApp(Global* g) : gl(g) {}
    ~adminApp() override = default;

    void setup() override;
    void update() override;
    void draw() override;
    void keyPressed(int key) override;
    void keyReleased(int key) override {}
    void dragEvent(ofDragInfo info) override;

    // True for the paths the preset table imports: ending in "frag" or in "qtz".
    static bool isPresetFile(const std::string& path);

    Global* gl = nullptr;
};
