// Forwards the framework's window functions to the current window, if there is one.
#include "ofAppRunner.h"

#include <atomic>

namespace {
// Holds one window pointer in an atomic and passes the calls of the free functions on to it. While
// the pointer is null, queries return a fixed value and commands have no effect. The window is
// neither created nor deleted here, so its owner must keep it alive while it is set and set null
// before destroying it.
std::atomic<ofAppBaseWindow*> g_window{nullptr};
}

void ofSetAppWindow(ofAppBaseWindow* window) { g_window = window; }
ofAppBaseWindow* ofGetAppWindow() { return g_window; }

// Asks the window's own getWidth, while ofGetWindowWidth reads getWindowSize; the two agree unless
// a window type overrides getWidth.
int ofGetWidth() { return g_window ? g_window.load()->getWidth() : 0; }
int ofGetHeight() { return g_window ? g_window.load()->getHeight() : 0; }
int ofGetWindowWidth() { return g_window ? int(g_window.load()->getWindowSize().x) : 0; }
int ofGetWindowHeight() { return g_window ? int(g_window.load()->getWindowSize().y) : 0; }
ofPoint ofGetWindowSize() { return g_window ? g_window.load()->getWindowSize() : ofPoint(); }
// Without a window this gives OF_WINDOW, the same answer as the base window's default.
int ofGetWindowMode() { return g_window ? g_window.load()->getWindowMode() : OF_WINDOW; }
int ofGetScreenWidth() { return g_window ? int(g_window.load()->getScreenSize().x) : 0; }
int ofGetScreenHeight() { return g_window ? int(g_window.load()->getScreenSize().y) : 0; }
int ofGetWindowPositionX() { return g_window ? int(g_window.load()->getWindowPosition().x) : 0; }
int ofGetWindowPositionY() { return g_window ? int(g_window.load()->getWindowPosition().y) : 0; }
void ofSetWindowPosition(int x, int y) {
    // One load gives the test and the call the same pointer, even if another thread sets a new
    // window in between.
    if (auto* w = g_window.load()) w->setWindowPosition(x, y);
}
void ofSetWindowShape(int width, int height) {
    if (auto* w = g_window.load()) w->setWindowShape(width, height);
}
void ofSetWindowTitle(const char* title) {
    if (auto* w = g_window.load()) w->setWindowTitle(title);
}
void ofToggleFullscreen() {
    if (auto* w = g_window.load()) w->toggleFullscreen();
}
void ofSetFullscreen(bool fullscreen) {
    if (auto* w = g_window.load()) w->setFullscreen(fullscreen);
}
void ofShowCursor() {
    if (auto* w = g_window.load()) w->showCursor();
}
void ofHideCursor() {
    if (auto* w = g_window.load()) w->hideCursor();
}
float ofGetFrameRate() { return g_window ? g_window.load()->getFrameRate() : 0.0f; }
void ofSetFrameRate(int targetRate) {
    if (auto* w = g_window.load()) w->setFrameRate(float(targetRate));
}
int ofGetFrameNum() { return g_window ? g_window.load()->getFrameNum() : 0; }
void ofSetVerticalSync(bool enabled) {
    if (auto* w = g_window.load()) w->setVerticalSync(enabled);
}
