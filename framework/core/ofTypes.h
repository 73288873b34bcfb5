// Small shared types: smart pointer alias, drag information, drawable interfaces and the drawing style.
#pragma once

#include "ofColor.h"
#include "ofConstants.h"
#include "ofVec2f.h"
#include "ofVec3f.h"
#include "ofVec4f.h"

#include <memory>
#include <string>
#include <vector>

template <class T> using ofPtr = std::shared_ptr<T>;

class ofDragInfo {
public:
    std::vector<std::string> files;
    ofPoint position;
};

class ofTexture;

class ofBaseDraws {
public:
    virtual ~ofBaseDraws() = default;
    virtual void draw(float x, float y) = 0;
    virtual void draw(float x, float y, float w, float h) = 0;
    virtual void draw(const ofPoint& p) { draw(p.x, p.y); }
    virtual void draw(const ofPoint& p, float w, float h) { draw(p.x, p.y, w, h); }
    virtual float getHeight() = 0;
    virtual float getWidth() = 0;
};

class ofBaseHasTexture {
public:
    virtual ~ofBaseHasTexture() = default;
    virtual ofTexture& getTextureReference() = 0;
    virtual void setUseTexture(bool use) = 0;
};

// The drawing style shared by every window. `colorRaw` keeps the colour as set (0..255 units, not
// clamped: alpha above 255 or below 0 reaches GL as given); `color` is its 8-bit clamped form.
class ofStyle {
public:
    ofColor color{255, 255, 255, 255};
    ofVec4f colorRaw{255, 255, 255, 255};
    ofColor bgColor{200, 200, 200, 255};
    bool bFill = true;
    ofBlendMode blendingMode = OF_BLENDMODE_ALPHA;
    bool smoothing = false;
    int circleResolution = 20;
    int sphereResolution = 20;
    int curveResolution = 20;
    float lineWidth = 1.0f;
    ofRectMode rectMode = OF_RECTMODE_CORNER;
    ofPolyWindingMode polyMode = OF_POLY_WINDING_ODD;
    ofDrawBitmapMode drawBitmapMode = OF_BITMAPMODE_SIMPLE;
};
