// The tab bar: tab buttons that set selectedTab and their fills, the frame-time meter (a running
// average of the control-frame interval with weight 1/9, capped at 100 ms) and the EQ meter.
// Leans on simpleBtn, the framework's elapsed-time clock and Global's band levels.
#include "topMenu.h"

#include "Global.h"
#include "eventsObject.h"
#include "interfacePictures.h"
#include "ofBitmapFont.h"
#include "ofGraphics.h"
#include "ofMath.h"
#include "ofUtils.h"

#include <cstdint>
#include <iostream>

// Needs a non-null g, since the strip picture is loaded through its basePath. The fills given here
// match what selectTab(1) sets.
void topMenu::setup(eventsObject& events, Global* g) {
    gl = g;
    selectedTab = 1;
    struct Placement {
        simpleBtn* button;
        float x;
        int fill;
    };
    for (const Placement& p : {Placement{&controlTabButton, 252, 80}, Placement{&presetTabButton, 344, 0},
                               Placement{&optionsTabButton, 434, 0}}) {
        placeButton(*p.button, events, p.x, 22, 74, 28, "", p.fill).enable();
    }
    frameTime = 30;
    loadInterfacePicture(barImage, gl->basePath, interfacePictures::topBar);
}

// For tabs 1 to 3 exactly one button ends with fill 80; another number would clear all three and
// still be stored.
void topMenu::selectTab(int tab) {
    controlTabButton.fill = tab == 1 ? 80 : 0;
    presetTabButton.fill = tab == 2 ? 80 : 0;
    optionsTabButton.fill = tab == 3 ? 80 : 0;
    selectedTab = tab;
}

// When several presses are pending in one frame, the last button tested decides the tab.
void topMenu::_update() {
    if (takePress(controlTabButton)) {
        std::cout << "Pressed active tab preset" << std::endl;
        selectTab(1);
    }
    if (takePress(presetTabButton)) {
        std::cout << "Pressed active tab color" << std::endl;
        selectTab(2);
    }
    if (takePress(optionsTabButton)) {
        std::cout << "Pressed active tab options" << std::endl;
        selectTab(3);
    }
    const int now = int(int32_t(ofGetElapsedTimeMillis()));
    // Integer division drops the remainder: an average of 30 and an interval of 16 ms give b =
    // 256, so 28. On the first call lastMillis is still 0, so the interval counts from the clock's
    // start.
    const int b = (now - lastMillis) + 8 * frameTime;
    frameTime = b / 9;
    lastMillis = now;
    // 909 is the smallest b whose ninth exceeds 100.
    if (b >= 909) frameTime = 100;
}

void topMenu::_draw() {
    if (barImage.isAllocated()) barImage.draw(0, 0);
    controlTabButton._draw();
    presetTabButton._draw();
    optionsTabButton._draw();
    ofPushMatrix();
    ofTranslate(188, 46);
    drawEq();
    ofPopMatrix();
    ofPushMatrix();
    ofTranslate(546, 46);
    drawPerf();
    ofPopMatrix();
}

void topMenu::drawPerf() {
    const int t = frameTime;
    ofDisableSmoothing();
    ofSetColor(2 * t + 50, 200 - 2 * t, 0);
    ofFill();
    ofRect(1, -4, t * 0.25f, 4);
    const std::string text = std::to_string(t);
    const float tx = text.size() == 2 ? 5 : text.size() == 1 ? 7 : 2;
    ofDrawBitmapString(text, tx, -8);
}

void topMenu::drawEq() {
    ofSetColor(100, 100, 100);
    ofFill();
    for (int i = 0; i < 3; ++i) {
        // The negative height makes a bar grow upwards from the baseline: level 0 gives -2, level
        // 4 gives -13 and level 8 gives -24.
        const float h = ofMap(gl->eq[i] * -5, 0, -40, -2, -24);
        ofRect(float(9 * i), 0, 8, h);
    }
}
