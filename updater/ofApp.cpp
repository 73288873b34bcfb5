// The updater's window application: set-up (background, own bundle path, picture), drawing of the
// picture, title and shadowed status (every dropped bundle with its result, long lines wrapped at
// the window's edge), and the drop, which bundleUpdate carries out. Leans on the
// framework's image, bitmap string and drop event and on the bundle path of the running program.
#include "ofApp.h"

#include "Bundle.h"
#include "bundleUpdate.h"
#include "ofBitmapFont.h"
#include "ofAppRunner.h"
#include "ofGraphics.h"

#include <algorithm>
#include <iostream>

namespace {
// The right edge of the well the updater's picture draws behind the status lines.
constexpr int kStatusRight = 266;
} // namespace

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
    // A bundle's line that would run past the picture's status well (x 34 to 266) goes on below it.
    const int columns = std::max(8, (std::min(ofGetWidth(), kStatusRight) - 44) / OF_BITMAP_CHAR_WIDTH);
    const std::string shown = wrapStatusLines(status, size_t(columns));
    ofSetColor(0);
    ofDrawBitmapString(shown, 45, 120);
    ofDrawBitmapString(shown, 45, 121);
    ofSetColor(255);
    ofDrawBitmapString(shown, 44, 120);
}

void ofApp::dragEvent(ofDragInfo dragInfo) {
    updateDroppedBundles(dragInfo.files, appPath, status, std::cout);
}
