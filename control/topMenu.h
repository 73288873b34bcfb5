// The tab bar at the top of the control window: its background strip, the three tab buttons
// that choose the shown tab, the three-band EQ meter and the control-frame time meter.
#pragma once

#include "ofImage.h"
#include "simpleBtn.h"

class Global;
class eventsObject;

class topMenu {
public:
    topMenu() = default;
    topMenu(const topMenu&) = delete;
    topMenu& operator=(const topMenu&) = delete;

    void setup(eventsObject& events, Global* gl);
    void _update();
    void _draw();
    void drawEq();
    void drawPerf();

    Global* gl = nullptr;
    simpleBtn controlTabButton;
    simpleBtn presetTabButton;
    simpleBtn optionsTabButton;
    int selectedTab = 1;
    int lastMillis = 0;
    int frameTime = 30;
    ofImage barImage;

private:
    void selectTab(int tab);
};
