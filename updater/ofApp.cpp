// The updater's window application: set-up (background, own bundle path, picture), drawing of the
// picture, title and shadowed status (every dropped bundle with its result, long lines wrapped at
// the window's edge, the window as tall as the lines need), and the drop, which bundleUpdate carries
// out. Leans on the framework's image, bitmap string and drop event and on the bundle path of the
// running program.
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
// The status lines: the first one's baseline, the bitmap font's line height, and the room kept
// under the last one's glyph cells (which reach 3 pixels below its baseline).
constexpr int kStatusBaseline = 120, kLineHeight = 13, kBottomMargin = 10;
constexpr int kWindowWidth = 300, kWindowHeight = 300;
} // namespace

std::string ofApp::shownStatus() const {
    const int columns = std::max(8, (std::min(ofGetWidth(), kStatusRight) - 44) / OF_BITMAP_CHAR_WIDTH);
    return wrapStatusLines(status, size_t(columns));
}

// The window is as tall as the status needs (12 refused bundles take two lines each), never less
// than the picture's 300 pixels, and at most the screen's height.
int ofApp::windowHeight() const {
    const std::string shown = shownStatus();
    const int lines = int(std::count(shown.begin(), shown.end(), '\n')) +
                      (!shown.empty() && shown.back() != '\n' ? 1 : 0);
    int height = std::max(kWindowHeight, kStatusBaseline + 3 + kLineHeight * (lines - 1) + kBottomMargin);
    if (ofGetScreenHeight() > 0) height = std::min(height, std::max(kWindowHeight, ofGetScreenHeight()));
    return height;
}

void ofApp::update() {
    const int height = windowHeight();
    if (ofGetHeight() != height) ofSetWindowShape(kWindowWidth, height);
}

void ofApp::setup() {
    status = "";
    ofSetBackgroundColor(0, 255);
    appPath = platform::bundlePath();
    // A missing picture, or one larger than the window's 300 by 300 it is drawn in, is reported by
    // the loader and leaves the window black behind the texts.
    if (picture.loadImage(appPath + "/Contents/Resources/updater.png", kWindowWidth, kWindowHeight))
        picture.setUseTexture(true);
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
    const std::string shown = shownStatus();
    ofSetColor(0);
    ofDrawBitmapString(shown, 45, 120);
    ofDrawBitmapString(shown, 45, 121);
    ofSetColor(255);
    ofDrawBitmapString(shown, 44, 120);
}

void ofApp::dragEvent(ofDragInfo dragInfo) {
    updateDroppedBundles(dragInfo.files, appPath, status, std::cout);
}
