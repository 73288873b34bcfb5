// The control window at its least: loads "presets.xml" at set-up, acknowledges the preset index,
// clears with the control background, shows the version caption during the splash countdown, passes
// keys to Global::setKey and queues dropped ".frag"/".qtz" paths for the output to import.
#include "adminApp.h"

#include "Global.h"
#include "ofBitmapFont.h"
#include "ofGraphics.h"

#include <iostream>

void adminApp::setup() {
    gl->presetsXml.loadFile(gl->basePath + "presets.xml");
}

void adminApp::update() {
    if (gl->presetsIndexed) gl->presetsIndexed = false;
}

void adminApp::draw() {
    ofBackgroundHex(gl->adminBackground, 255);
    if (gl->splashFrames >= 1) {
        ofSetColor(255, 255, 255);
        ofDrawBitmapString(gl->versionText, 20, 30);
        gl->splashFrames -= 1;
    }
}

void adminApp::keyPressed(int key) {
    gl->setKey(key);
}

bool adminApp::isPresetFile(const std::string& path) {
    auto endsWith = [&](const char* tail, size_t n) {
        return path.size() >= n && path.compare(path.size() - n, n, tail) == 0;
    };
    return endsWith("frag", 4) || endsWith("qtz", 3);
}

void adminApp::dragEvent(ofDragInfo info) {
    for (const std::string& path : info.files) {
        std::cout << "Drag in " << path << std::endl;
        if (isPresetFile(path)) gl->droppedFiles.push_back(path);
    }
}
