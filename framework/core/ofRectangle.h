// Axis-aligned rectangle with a position and a size (the size may be negative).
#pragma once

#include "ofVec3f.h"

#include <algorithm>

// Stores one corner and a signed size and works out the edges on request. The min/max getters sort
// the two corners, and inside, intersects and standardize rely on them, so a rectangle drawn right
// to left is tested like any other. Position and equality use the raw fields instead.
class ofRectangle {
public:
    float x = 0, y = 0, width = 0, height = 0;

    ofRectangle() = default;
    ofRectangle(float px, float py, float w, float h) { set(px, py, w, h); }
    ofRectangle(const ofPoint& p, float w, float h) { set(p.x, p.y, w, h); }
    virtual ~ofRectangle() = default;

    void set(float px, float py, float w, float h) {
        x = px;
        y = py;
        width = w;
        height = h;
    }
    void set(const ofPoint& p, float w, float h) { set(p.x, p.y, w, h); }
    void set(const ofRectangle& r) { set(r.x, r.y, r.width, r.height); }
    void setPosition(float px, float py) { set(px, py, width, height); }
    void setPosition(const ofPoint& p) { setPosition(p.x, p.y); }
    void setX(float px) { setPosition(px, y); }
    void setY(float py) { setPosition(x, py); }
    void setWidth(float w) { width = w; }
    void setHeight(float h) { height = h; }
    // The given point becomes the centre: centre (10, 10) with size 4 by 6 stores the corner (8,
    // 7).
    void setFromCenter(float cx, float cy, float w, float h) { set(cx - w / 2, cy - h / 2, w, h); }
    void translate(float dx, float dy) { setPosition(x + dx, y + dy); }
    // The stored corner stays put, so the centre moves with the size.
    void scale(float s) { width *= s; height *= s; }

    float getX() const { return x; }
    float getY() const { return y; }
    float getWidth() const { return width; }
    float getHeight() const { return height; }
    ofPoint getPosition() const { return {x, y, 0}; }
    ofPoint getCenter() const { return {x + width / 2, y + height / 2, 0}; }
    // With x = 10 and width = -4 the left edge is 6 and the right edge 10.
    float getMinX() const { return std::min(x, x + width); }
    float getMaxX() const { return std::max(x, x + width); }
    float getMinY() const { return std::min(y, y + height); }
    float getMaxY() const { return std::max(y, y + height); }
    float getLeft() const { return getMinX(); }
    float getRight() const { return getMaxX(); }
    float getTop() const { return getMinY(); }
    float getBottom() const { return getMaxY(); }
    float getArea() const { return std::fabs(width * height); }
    // Zero height gives 0 rather than a division by zero; the sign of the size is ignored.
    float getAspectRatio() const { return height != 0 ? std::fabs(width / height) : 0; }
    bool isEmpty() const { return width == 0 && height == 0; }

    // Inside test including the edges.
    bool inside(float px, float py) const { return px >= getMinX() && py >= getMinY() && px <= getMaxX() && py <= getMaxY(); }
    bool inside(const ofPoint& p) const { return inside(p.x, p.y); }
    bool intersects(const ofRectangle& r) const {
        // Strict comparisons: rectangles that merely share an edge do not intersect, although
        // inside accepts points on that edge.
        return getMinX() < r.getMaxX() && getMaxX() > r.getMinX() && getMinY() < r.getMaxY() && getMaxY() > r.getMinY();
    }
    // The arguments are computed before set overwrites the fields. (10, 0, -4, 3) becomes (6, 0,
    // 4, 3).
    void standardize() { set(getMinX(), getMinY(), std::fabs(width), std::fabs(height)); }

    // Two rectangles that cover the same area with opposite size signs are unequal; standardize
    // both first to compare areas.
    bool operator==(const ofRectangle& r) const { return x == r.x && y == r.y && width == r.width && height == r.height; }
    bool operator!=(const ofRectangle& r) const { return !(*this == r); }
};
