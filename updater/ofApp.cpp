// The updater's window application: set-up (background, own bundle path, picture), drawing of the
// picture, title and shadowed status, and the drop, which bundleUpdate carries out. Leans on the
// framework's image, bitmap string and drop event and on the bundle path of the running program.
#include "ofApp.h"

#include "Bundle.h"
#include "bundleUpdate.h"
#include "ofBitmapFont.h"
#include "ofGraphics.h"

#include <iostream>

void ofApp::setup() {
    status = "";
    ofSetBackgroundColor(0, 255);
    appPath = platform::bundlePath();
    // A missing picture is reported by the loader and leaves the window black behind the texts.
    if (picture.loadImage(appPath + "/Contents/Resources/updater.png")) picture.setUseTexture(true);
    if (!launchFiles.empty()) {
        ofDragInfo drop;
        drop.files = launchFiles;
        dragEvent(drop);
    }
}

void ofApp::draw() {
    ofSetColor(255);
    if (picture.isAllocated()) picture.draw(0, 0);
    ofDrawBitmapString("Nuvix Live Updater 1.02", 55, 90);
    ofSetColor(0);
    ofDrawBitmapString(status, 45, 120);
    ofDrawBitmapString(status, 45, 121);
    ofSetColor(255);
    ofDrawBitmapString(status, 44, 120);
}

void ofApp::dragEvent(ofDragInfo dragInfo) {
    updateDroppedBundles(dragInfo.files, appPath, status, std::cout);
}
