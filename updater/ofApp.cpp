// The updater's window application: set-up (background, own bundle path, picture), drawing of the
// picture, title and shadowed status (every dropped bundle with its result, long lines wrapped at
// the window's edge and long names shortened in the middle, the window and the picture's panel as
// tall as the lines need, within the screen), and the drop, which bundleUpdate carries out. Leans on
// the framework's image, bitmap string and drop event and on the bundle path of the running program.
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
// The status lines: the first one's baseline and the bitmap font's line height; a line's glyph cells
// reach 3 pixels below its baseline.
constexpr int kStatusBaseline = 120, kLineHeight = 13, kCellsBelowBaseline = 3;
constexpr int kWindowWidth = 300, kWindowHeight = 300;
// In the picture, the status lines' glyph cells end by row 280, 3 rows above the lower edge of the
// panel (the well at rows 104 to 283) they are drawn on.
constexpr int kPanelLinesEnd = 280;
// A taller window repeats the picture's rows 156 to 168 below themselves: a stretch of the panel's
// straight sides and one period of the drop frame's dashes (8 rows drawn, 5 left out).
constexpr int kBandTop = 156, kBandRows = 13;
} // namespace

int ofApp::statusColumns() const {
    return std::max(8, (std::min(ofGetWidth(), kStatusRight) - 44) / OF_BITMAP_CHAR_WIDTH);
}

std::string ofApp::shownStatus() const {
    return wrapStatusLines(status, size_t(statusColumns()));
}

// The window is as tall as the status needs on the panel (12 refused bundles take two lines each,
// three with names that fill a line), with the picture's rows below the panel under it: never less
// than the picture's 300 pixels, and at most what the screen holds below the window's top.
int ofApp::windowHeight() const {
    const std::string shown = shownStatus();
    const int lines =
        int(std::count(shown.begin(), shown.end(), '\n')) + (!shown.empty() && shown.back() != '\n' ? 1 : 0);
    const int cellsEnd = kStatusBaseline + kCellsBelowBaseline + 1 + kLineHeight * (lines - 1);
    int height = std::max(kWindowHeight, cellsEnd + kWindowHeight - kPanelLinesEnd);
    if (ofGetScreenHeight() > 0)
        height = std::min(height,
                          std::max(kWindowHeight, ofGetScreenHeight() - std::max(0, ofGetWindowPositionY())));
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

// The picture at the window's height: its top down to the band, the band as many times as the window
// is taller than the picture (a part of it first where that is no whole number of bands), then the
// rest of the picture, the panel's lower edge and the frame's foot at the window's foot.
void ofApp::drawPicture() {
    if (!picture.isAllocated()) return;
    ofTexture& texture = picture.getTextureReference();
    const float width = picture.getWidth();
    const int extra = std::max(0, ofGetHeight() - int(picture.getHeight()));
    if (extra == 0 || picture.getHeight() < kBandTop + kBandRows) {
        picture.draw(0, 0);
        return;
    }
    auto rows = [&](int at, int from, int count) {
        texture.drawSubsection(0, float(at), width, float(count), 0, float(from), width, float(count));
    };
    rows(0, 0, kBandTop);
    int y = kBandTop;
    if (const int part = extra % kBandRows) {
        rows(y, kBandTop, part);
        y += part;
    }
    for (; y < kBandTop + extra; y += kBandRows)
        rows(y, kBandTop, kBandRows);
    rows(y, kBandTop, int(picture.getHeight()) - kBandTop);
}

void ofApp::draw() {
    ofSetColor(255);
    drawPicture();
    ofDrawBitmapString("Nuvix Live Updater 1.02", 55, 90);
    // A bundle's line that would run past the picture's status well (x 34 to 266) goes on below it.
    const std::string shown = shownStatus();
    ofSetColor(0);
    ofDrawBitmapString(shown, 45, 120);
    ofDrawBitmapString(shown, 45, 121);
    ofSetColor(255);
    ofDrawBitmapString(shown, 44, 120);
}

// A bundle's name longer than a line of the well is shortened in the middle, so that each of twelve
// results keeps its own lines in a window that fits on the screen.
void ofApp::dragEvent(ofDragInfo dragInfo) {
    updateDroppedBundles(dragInfo.files, appPath, status, std::cout, size_t(statusColumns()));
}
