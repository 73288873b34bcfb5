// The framework's drawing functions: they go to the current renderer (a GL renderer made on first
// use unless one was set). Colours are in 0..255 units.
#pragma once

#include "ofBaseRenderer.h"
#include "ofColor.h"
#include "ofConstants.h"
#include "ofMatrix4x4.h"
#include "ofRectangle.h"
#include "ofTypes.h"
#include "ofVec3f.h"

// ---- renderer ----
void ofSetCurrentRenderer(ofPtr<ofBaseRenderer> renderer, bool setDefaults = false);
ofPtr<ofBaseRenderer>& ofGetCurrentRenderer();

// ---- views and matrices ----
void ofPushView();
void ofPopView();
void ofViewport(float x = 0, float y = 0, float w = -1, float h = -1); // w, h < 0: the window's size
void ofViewport(const ofRectangle& r);
ofRectangle ofGetCurrentViewport();
float ofGetViewportWidth();
float ofGetViewportHeight();
void ofSetupScreen();
void ofSetupScreenPerspective(float width = 0, float height = 0, float fov = 60, float nearDist = 0,
                              float farDist = 0);
void ofSetupScreenOrtho(float width = 0, float height = 0, float nearDist = -1, float farDist = 1);
void ofSetMatrixMode(ofMatrixMode mode);
void ofLoadIdentityMatrix();
void ofLoadMatrix(const ofMatrix4x4& m);
void ofLoadMatrix(const float* m);
void ofMultMatrix(const ofMatrix4x4& m);
void ofMultMatrix(const float* m);
ofMatrix4x4 ofGetCurrentMatrix(ofMatrixMode mode);

void ofPushMatrix();
void ofPopMatrix();
void ofTranslate(float x, float y, float z = 0);
void ofTranslate(const ofPoint& p);
void ofScale(float x, float y, float z = 1);
void ofRotate(float degrees); // about z
void ofRotate(float degrees, float axisX, float axisY, float axisZ);
void ofRotateX(float degrees);
void ofRotateY(float degrees);
void ofRotateZ(float degrees);

// ---- style ----
void ofSetColor(int r, int g, int b);
void ofSetColor(int r, int g, int b, int a); // a/255 reaches the backend unclamped
void ofSetColor(int gray);
void ofSetColor(int gray, int a);
void ofSetColor(const ofColor& c);
void ofSetColor(const ofColor& c, int a);
void ofSetHexColor(int hex);
void ofFill();
void ofNoFill();
bool ofGetFill();
void ofSetLineWidth(float width);
void ofSetCircleResolution(int res);
void ofSetCurveResolution(int res);
void ofSetRectMode(ofRectMode mode);
ofRectMode ofGetRectMode();
void ofSetPolyMode(ofPolyWindingMode mode);
void ofPushStyle();
void ofPopStyle();
ofStyle ofGetStyle();
void ofSetStyle(const ofStyle& style);

void ofEnableBlendMode(ofBlendMode mode);
void ofDisableBlendMode();
void ofEnableAlphaBlending();
void ofDisableAlphaBlending();
void ofEnableSmoothing();
void ofDisableSmoothing();
void ofEnableAntiAliasing();
void ofDisableAntiAliasing();
void ofEnableDepthTest();
void ofDisableDepthTest();
// Point size in pixels (a size that is not a positive finite number becomes 1) and round points.
void ofSetPointSize(float size);
float ofGetPointSize();
void ofEnablePointSmoothing();
void ofDisablePointSmoothing();

// ---- background ----
void ofBackground(int brightness, int alpha = 255);
void ofBackground(int r, int g, int b, int alpha = 255);
void ofBackground(const ofColor& c);
void ofBackgroundHex(int hex, int alpha = 255);
void ofBackgroundGradient(const ofColor& start, const ofColor& end,
                          ofGradientMode mode = OF_GRADIENT_CIRCULAR);
void ofSetBackgroundColor(int brightness, int alpha = 255);
void ofSetBackgroundColor(int r, int g, int b, int alpha = 255);
void ofSetBackgroundColor(const ofColor& c);
void ofSetBackgroundColorHex(int hex, int alpha = 255);
ofColor ofGetBackground();
void ofSetBackgroundAuto(bool automatic);
bool ofGetBackgroundAuto();
void ofClear(float r, float g, float b, float a = 0);
void ofClear(float brightness, float a = 0);
void ofClear(const ofColor& c);
void ofClearAlpha();

// ---- shapes ----
void ofRect(float x, float y, float w, float h);
void ofRect(float x, float y, float z, float w, float h);
void ofRect(const ofRectangle& r);
void ofRect(const ofPoint& p, float w, float h);
// A rectangle with corners rounded by r, `steps` segments per quarter circle, as one shape in the
// current fill or outline style; the outline starts at the right end of the top edge.
void ofRectRounded(float x, float y, float w, float h, float r, int steps = 4);
void ofCircle(float x, float y, float radius);
void ofCircle(float x, float y, float z, float radius);
void ofCircle(const ofPoint& p, float radius);
void ofEllipse(float x, float y, float width, float height);
void ofEllipse(float x, float y, float z, float width, float height);
void ofEllipse(const ofPoint& p, float width, float height);
void ofLine(float x1, float y1, float x2, float y2);
void ofLine(float x1, float y1, float z1, float x2, float y2, float z2);
void ofLine(const ofPoint& p1, const ofPoint& p2);
void ofTriangle(float x1, float y1, float x2, float y2, float x3, float y3);
void ofTriangle(float x1, float y1, float z1, float x2, float y2, float z2, float x3, float y3, float z3);
void ofTriangle(const ofPoint& p1, const ofPoint& p2, const ofPoint& p3);

// Shapes built vertex by vertex; filled shapes are tessellated with the poly (winding) mode.
void ofBeginShape();
void ofVertex(float x, float y);
void ofVertex(float x, float y, float z);
void ofVertex(const ofPoint& p);
void ofCurveVertex(float x, float y);
void ofCurveVertex(float x, float y, float z);
void ofCurveVertex(const ofPoint& p);
void ofBezierVertex(float cx1, float cy1, float cx2, float cy2, float x, float y);
void ofBezierVertex(float cx1, float cy1, float cz1, float cx2, float cy2, float cz2, float x, float y,
                    float z);
void ofBezierVertex(const ofPoint& cp1, const ofPoint& cp2, const ofPoint& to);
void ofNextContour(bool close = false);
void ofEndShape(bool close = false);
