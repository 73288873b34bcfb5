// The colour wheel: layout of wheel, brightness bar and preview inside a drawing area, the
// hue/saturation/value conversions in both directions, and its drawing with the framework's
// immediate-mode shapes and two coloured meshes (the wheel cached until its inputs change).
#include "colorPicker.h"

#include "ofGraphics.h"

#include <algorithm>
#include <cmath>
#include <iostream>

namespace {
constexpr double kTwoPi = 6.283185307179586;
constexpr double kDegrees = 57.29577951308232;

// A NaN fails both comparisons and comes back as it is.
float clamp01(float v) {
    if (v < 0) return 0;
    if (v > 1) return 1;
    return v;
}

// Keeps the low 8 bits of a truncated channel.
unsigned char channel(float v) {
    // For a brightness of 0 to 1 the mask changes nothing (127.5 becomes 127); a value of 256
    // would wrap to 0 instead of saturating.
    return static_cast<unsigned char>(static_cast<int>(v) & 255);
}

// The source's alpha is dropped: the result is opaque.
ofFloatColor unitColor(const ofColor& c) {
    return ofFloatColor(float(c.r / 255.0), float(c.g / 255.0), float(c.b / 255.0), 1.0f);
}
} // namespace

colorPicker::colorPicker() {
    // A first layout, so that sizes and rectangles are usable before anything is drawn.
    checkDimensions(0, 0, 150, 300);
}

void colorPicker::draw(float x, float y) {
    draw(x, y, dimensions.width, dimensions.height);
}

void colorPicker::draw(float x, float y, float w, float h) {
    // The layout comes first because all four drawing steps read its rectangles; fractions of the
    // position and size are cut off here.
    checkDimensions(int(x), int(y), int(w), int(h));
    ofPushStyle();
    drawColorWheel();
    drawColorPoint();
    drawColorScaleBar();
    drawColorRect();
    ofPopStyle();
}

bool colorPicker::checkDimensions(int x, int y, int w, int h) {
    if (dimensions.x == float(x) && dimensions.y == float(y) && dimensions.width == float(w) &&
        dimensions.height == float(h))
        return false;
    dimensions.set(float(x), float(y), float(w), float(h));
    // The shorter side sizes the wheel, leaving about a tenth of it as margin: for 150 by 300 the
    // radius is 67 (67.5 cut) and the pad 8.
    const int m = std::min(w, h);
    wheelRadius = int(m * 0.5 * 0.9);
    wheelPad = int((m - 2 * wheelRadius) * 0.5);
    wheelRect.set(float(int(x + wheelPad)), float(int(y + wheelPad)), float(2 * wheelRadius),
                  float(2 * wheelRadius));

    // The bar starts under the wheel and its height is a fifth of its width: the default area
    // gives y 154, width 134 and height 26.
    const int barWidth = int(w - 2 * wheelPad);
    scaleBarRect.set(float(int(x + wheelPad)), float(int(y + 2 * wheelPad + 2 * wheelRadius) + 4),
                     float(barWidth), float(int(barWidth * 0.2)));

    colorRect.x = float(int(x + wheelPad));
    colorRect.y = float(int(scaleBarRect.y + scaleBarRect.height + wheelPad) + 5);
    colorRect.width = float(int(w - 2 * wheelPad));
    colorRect.height = float(int(h - (colorRect.y - y) - wheelPad) + 39);
    return true;
}

ofColor colorPicker::getCircularColor(float angle, float radius, float scale) {
    const float r = clamp01(radius);
    // Subtracting whole turns by floor also brings negative angles into range: -90 becomes 270. A
    // tiny negative angle can round to exactly 360, which is why the last sector below includes
    // it.
    float a = angle - std::floor(angle / 360) * 360;
    if (a < 0) a = a + 360;

    // White survives if no sector matches, which takes a NaN or infinite angle.
    ofColor c(255, 255, 255, 255);
    const float high = scale * 255;
    // The weakest channel: equal to the strongest at radius 0, giving a grey, and 0 at radius 1.
    const float low = (1 - r) * 255 * scale;
    // Runs linearly from the weakest level at t = 0 to the strongest at t = 1.
    auto mix = [&](float t) { return ((1 - t) * (1 - r) + t) * 255 * scale; };
    auto put = [&](float red, float green, float blue) {
        c.r = channel(red);
        c.g = channel(green);
        c.b = channel(blue);
    };
    // In each 60 degree sector one channel is strongest, one weakest and the third ramps between
    // them. Angle 30 with radius and scale 1 gives t = 0.5, so (255, 127, 0).
    if (a < 60)
        put(high, mix(a / 60), low);
    else if (a < 120)
        put(mix((120 - a) / 60), high, low);
    else if (a < 180)
        put(low, high, mix((180 - a) / -60 + 1));
    else if (a < 240)
        put(low, mix((240 - a) / 60), high);
    else if (a < 300)
        put(mix((300 - a) / -60 + 1), low, high);
    else if (a <= 360)
        put(high, low, mix((360 - a) / 60));
    return c;
}

void colorPicker::updateColor(int x, int y) {
    const float dx = float(x) - wheelRect.x - float(wheelRadius);
    const float dy = float(y) - wheelRect.y - float(wheelRadius);
    // With dx passed first, atan2 measures from straight down; taking off 90 puts 0 (red) at the
    // right and 90 at the top, as the wheel is drawn. Straight down gives -90, which
    // getCircularColor wraps to 270.
    const float degrees = float(double(std::atan2(dx, dy)) * kDegrees);
    colorAngle = degrees - 90.0f;
    // A pointer beyond the rim still sets the hue, with the saturation held at 1.
    colorRadius = clamp01(std::sqrt(dx * dx + dy * dy) / float(wheelRadius));
    color = getCircularColor(colorAngle, colorRadius, colorScale);
}

void colorPicker::updateColorScale(int x, int) {
    // The offset is measured against the wheel's diameter, 134 in the default layout, where 67
    // pixels give 0.5. Positions past either end are clamped.
    colorScale = clamp01(float(int(float(x) - scaleBarRect.x)) / float(2 * wheelRadius));
    color = getCircularColor(colorAngle, colorRadius, colorScale);
}

void colorPicker::setColor(int rgb) {
    const int red = (rgb >> 16) & 255, green = (rgb >> 8) & 255, blue = rgb & 255;
    // Greys have no hue, and handling them here keeps the divisions below away from a zero V
    // (black) and a zero radius.
    if (red == green && green == blue) {
        colorScale = float(red / 255.0);
        colorRadius = 0;
        colorAngle = 0;
    } else {
        const float R = float(red), G = float(green), B = float(blue);
        const int largest = std::max(red, std::max(green, blue));
        colorScale = float(largest) / 255.0f;
        const float V = colorScale * 255.0f;
        // Ties for the largest channel go to red before green and green before blue.
        if (red == largest) {
            // Undoes the ramp of getCircularColor: the weakest channel gives the radius, the
            // middle one the place in the sector. For (200, 150, 100) V is 200, the radius 0.5 and
            // the angle (0.75 - 0.5) / 0.5 * 60 = 30.
            if (green > blue) {
                colorRadius = 1 - B / V;
                colorAngle = (G / V - (1 - colorRadius)) / colorRadius * 60;
            } else {
                colorRadius = 1 - G / V;
                // Blue pulls the hue back from 360; with green equal to blue the angle is 360
                // itself, the same red as 0.
                colorAngle = (B / V - (1 - colorRadius)) / colorRadius * -60 + 360;
            }
        } else if (green == largest) {
            // Green sits at 120: a stronger red pulls the angle toward 60, a stronger blue toward
            // 180.
            if (red > blue) {
                colorRadius = 1 - B / V;
                colorAngle = (R / V - (1 - colorRadius)) / colorRadius * -60 + 120;
            } else {
                colorRadius = 1 - R / V;
                colorAngle = (B / V - (1 - colorRadius)) / colorRadius * 60 + 120;
            }
        } else {
            // Blue sits at 240: a stronger green pulls the angle toward 180, a stronger red toward
            // 300.
            if (green > red) {
                colorRadius = 1 - R / V;
                colorAngle = (G / V - (1 - colorRadius)) / colorRadius * -60 + 240;
            } else {
                colorRadius = 1 - G / V;
                colorAngle = (R / V - (1 - colorRadius)) / colorRadius * 60 + 240;
            }
        }
    }
    // The colour is rebuilt from the triple, so rounding and truncation may leave a channel
    // slightly off the one passed in; both values are printed.
    color = getCircularColor(colorAngle, colorRadius, colorScale);
    std::cout << " setColor " << rgb << std::endl;
    std::cout << " setColor " << getColor() << std::endl;
}

void colorPicker::drawColorWheel() {
    const float radius = float(wheelRadius);
    // The vertices hold absolute positions, so a move rebuilds the mesh as well as a new size or
    // brightness. Picking another hue or saturation does not.
    if (!wheelBuilt || radius != wheelCache[1] || colorScale != wheelCache[0] ||
        wheelRect.x != wheelCache[2] || wheelRect.y != wheelCache[3]) {
        wheelCache = {colorScale, radius, wheelRect.x, wheelRect.y};
        wheelBuilt = true;
        ++wheelBuilds;
        const float cx = float(wheelRadius + int(wheelRect.x));
        const float cy = float(wheelRadius + int(wheelRect.y));
        wheelMesh.clear();
        wheelMesh.setMode(OF_PRIMITIVE_TRIANGLE_STRIP);
        for (int i = 0; i <= 200; ++i) {
            // The modulo makes pair 200 repeat pair 0 exactly, closing the ring; the 201 pairs
            // fill the 402 array entries.
            const float theta = float(double(float(i % 200) / 200.0f) * kTwoPi);
            // Sine is subtracted because y grows downward, so hues run anticlockwise as in
            // updateColor.
            wheelPoints[2 * i] = ofVec2f(cx + std::cos(theta) * radius, cy - radius * std::sin(theta));
            wheelPoints[2 * i + 1] = ofVec2f(cx, cy);
            // The rim is fully saturated and the centre white; the mesh blends the two along each
            // spoke.
            wheelColors[2 * i] = unitColor(getCircularColor(float(theta * kDegrees), 1, wheelCache[0]));
            wheelColors[2 * i + 1] = ofFloatColor(1, 1, 1, 1);
        }
        for (size_t k = 0; k < wheelPoints.size(); ++k) {
            wheelMesh.addVertex(ofVec3f(wheelPoints[k].x, wheelPoints[k].y, 0));
            wheelMesh.addColor(wheelColors[k]);
        }
    }
    wheelMesh.draw();

    ofNoFill();
    ofSetColor(100);
    ofEnableSmoothing();
    ofSetLineWidth(3);
    ofSetCircleResolution(128);
    const int w = int(wheelRect.width);
    ofCircle(float(int(wheelRect.x) + w / 2), float(int(wheelRect.y) + w / 2), float(w / 2 + 1));
}

void colorPicker::drawColorPoint() {
    // Negative radians per degree, again for the downward y: angle 90 puts the point above the
    // centre.
    const double phi = colorAngle * -0.017453292519943295;
    const double R = wheelRadius;
    const double d = R * colorRadius;
    const int left = int(wheelRect.x), top = int(wheelRect.y);
    const double px = std::cos(phi) * d + R + left;
    const double py = std::sin(phi) * d + R + top;
    // setColorRadius stores its value unclamped, so the marker is kept within the wheel's bounding
    // square here.
    colorPoint.x = float(std::min(std::max(px, double(left)), double(left + int(wheelRect.width))));
    colorPoint.y = float(std::min(std::max(py, double(top)), double(top + int(wheelRect.height))));
    colorPoint.z = 0;

    ofFill();
    ofSetColor(0);
    ofCircle(colorPoint.x, colorPoint.y, 4);
    // White inside black keeps the marker visible on light and dark hues alike.
    ofSetColor(255);
    ofCircle(colorPoint.x, colorPoint.y, 2);
    ofNoFill();
    ofSetColor(0);
    ofCircle(colorPoint.x, colorPoint.y, 4);
    ofSetColor(255);
    ofCircle(colorPoint.x, colorPoint.y, 2);
}

void colorPicker::drawColorScaleBar() {
    const int bx = int(scaleBarRect.x), by = int(scaleBarRect.y), bw = int(scaleBarRect.width);
    const int bh = int(scaleBarRect.height + 1);
    ofFill();
    ofSetColor(149, 149, 149);
    ofRect(float(bx), float(by), float(bw), float(bh));
    ofSetColor(255);
    ofRect(float(bx + 1), float(by + 1), float(bw - 2), float(bh - 2));

    // The right end shows the picked hue and saturation at full brightness, whatever the current
    // scale.
    const ofFloatColor c = unitColor(getCircularColor(colorAngle, colorRadius, 1));
    const ofFloatColor black(0, 0, 0, 1);
    // Corners go round the perimeter from the top left, as the fan needs, and the colours below
    // follow the same order: black on the left, the hue on the right.
    scaleBarPoints = {ofVec2f(float(bx + 2), float(by + 2)), ofVec2f(float(bx + 2), float(by + bh - 2)),
                      ofVec2f(float(bx + bw - 2), float(by + bh - 2)),
                      ofVec2f(float(bx + bw - 2), float(by + 2))};
    scaleBarColors = {black, black, c, c};
    scaleBarMesh.clear();
    scaleBarMesh.setMode(OF_PRIMITIVE_TRIANGLE_FAN);
    for (size_t k = 0; k < 4; ++k) {
        scaleBarMesh.addVertex(ofVec3f(scaleBarPoints[k].x, scaleBarPoints[k].y, 0));
        scaleBarMesh.addColor(scaleBarColors[k]);
    }
    scaleBarMesh.draw();

    // The marker is 7 wide, so its travel is shortened by that: on a 134 wide bar scale 1 gives
    // 127 and it ends flush with the bar.
    const int u = int((bw - 7) * colorScale);
    ofSetColor(149, 149, 149);
    ofRect(float(bx + u), float(by + 1), 7, float(bh - 2));
    ofSetColor(255);
    ofRect(float(bx + 1 + u), float(by), 5, float(bh));
}

void colorPicker::drawColorRect() {
    const int x = int(colorRect.x), y = int(colorRect.y), w = int(colorRect.width);
    const int h = int(colorRect.height - 1);
    ofFill();
    ofSetColor(149, 149, 149);
    // Grey, white and the colour are nested rectangles, each one pixel further in, which leaves
    // two thin borders.
    ofRect(float(x), float(y), float(w), float(h));
    ofSetColor(255);
    ofRect(float(x + 1), float(y + 1), float(w - 2), float(h - 2));
    ofSetColor(color);
    ofRect(float(x + 2), float(y + 2), float(w - 4), float(h - 4));
}
