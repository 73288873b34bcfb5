// The style state every renderer shares: setters store the value and hand it to the backend, and the
// style stack saves and re-applies it.
#include "ofBaseRenderer.h"

#include "ofLog.h"

// Setters write the value first and then call the backend's apply hook where there is one.
// popStyle and setupGraphicDefaults both go through setStyle, which replays the setters. Depth
// test and point size live outside style, so pushStyle and popStyle leave them alone.
void ofBaseRenderer::setColor(float r, float g, float b, float a) {
    style.colorRaw = ofVec4f(r, g, b, a);
    style.color = ofColor(r, g, b, a);
    applyColor(r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f);
}

void ofBaseRenderer::setHexColor(int hex) {
    setColor(float((hex >> 16) & 0xff), float((hex >> 8) & 0xff), float(hex & 0xff), 255.0f);
}

void ofBaseRenderer::setFillMode(ofFillFlag fill) {
    style.bFill = fill == OF_FILLED;
}

void ofBaseRenderer::setLineWidth(float width) {
    style.lineWidth = width;
    applyLineWidth(width);
}

void ofBaseRenderer::setCircleResolution(int res) {
    style.circleResolution = res < 3 ? 3 : res;
}

void ofBaseRenderer::setBlendMode(ofBlendMode mode) {
    style.blendingMode = mode;
    applyBlendMode(mode);
}

void ofBaseRenderer::setLineSmoothing(bool on) {
    style.smoothing = on;
    applyLineSmoothing(on);
}

void ofBaseRenderer::setDepthTest(bool on) {
    depthTest = on;
    applyDepthTest(on);
}

void ofBaseRenderer::setPointSize(float size) {
    // NaN fails the first comparison and infinity the second, so both become 1.
    pointSize = size > 0 && size <= 1e30f ? size : 1.0f;
    applyPointSize(pointSize);
}

void ofBaseRenderer::setStyle(const ofStyle& s) {
    const ofVec4f c = s.colorRaw;
    // Carries over the fields without a setter call below, such as rect mode, winding mode and
    // background colour.
    style = s;
    // Replays the raw colour, so an alpha of 257 reaches the backend as 257/255 again after a pop.
    setColor(c.x, c.y, c.z, c.w);
    setFillMode(s.bFill ? OF_FILLED : OF_OUTLINE);
    setLineWidth(s.lineWidth);
    setCircleResolution(s.circleResolution);
    setCurveResolution(s.curveResolution);
    setBlendMode(s.blendingMode);
    setLineSmoothing(s.smoothing);
}

void ofBaseRenderer::pushStyle() {
    styleStack.push_back(style);
}

void ofBaseRenderer::popStyle() {
    if (styleStack.empty()) {
        ofLogWarning("ofBaseRenderer") << "popStyle without a matching pushStyle";
        return;
    }
    // Copied out because pop_back destroys the stacked element.
    ofStyle s = styleStack.back();
    styleStack.pop_back();
    setStyle(s);
}

void ofBaseRenderer::setupGraphicDefaults() {
    setStyle(ofStyle());
    setDepthTest(false);
}
