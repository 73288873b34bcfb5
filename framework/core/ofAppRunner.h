// The current-window hook: the framework's window queries and commands act on the window set with
// ofSetAppWindow. With no window they do nothing and report zero.
#pragma once

#include "ofAppBaseWindow.h"
#include "ofVec3f.h"

void ofSetAppWindow(ofAppBaseWindow* window);
ofAppBaseWindow* ofGetAppWindow();

int ofGetWidth();
int ofGetHeight();
int ofGetWindowWidth();
int ofGetWindowHeight();
ofPoint ofGetWindowSize();
int ofGetWindowMode();
int ofGetScreenWidth();
int ofGetScreenHeight();
int ofGetWindowPositionX();
int ofGetWindowPositionY();
void ofSetWindowPosition(int x, int y);
void ofSetWindowShape(int width, int height);
void ofSetWindowTitle(const char* title);
void ofToggleFullscreen();
void ofSetFullscreen(bool fullscreen);
void ofShowCursor();
void ofHideCursor();
float ofGetFrameRate();
void ofSetFrameRate(int targetRate);
int ofGetFrameNum();
void ofSetVerticalSync(bool enabled);
