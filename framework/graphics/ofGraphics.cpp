// The framework's free drawing functions: thin forwards to the current renderer, plus the shape
// builder of ofBeginShape/ofEndShape (contours as polylines, curves sampled at the style's curve
// resolution). A GL renderer is made on first use when none was set.
#include "ofGraphics.h"

#include "ofAppRunner.h"
#include "ofGLRenderer.h"
#include "ofPolyline.h"

#include <cmath>
#include <vector>

namespace {
// Forwards each free drawing call through R() to one shared renderer, which is made on first use.
// The renderer pointer, the background flag and the list of contours are state for the whole
// process. A shape starts in ofBeginShape, grows as the vertex functions append to the last
// contour, gains contours through ofNextContour, and reaches the renderer as one drawPolygon call
// in ofEndShape. Only one shape can be in progress: ofRectRounded uses the same builder, so
// calling it between ofBeginShape and ofEndShape discards the contours gathered so far.
ofPtr<ofBaseRenderer> currentRenderer;
// Held here and not in the renderer, so it survives a change of renderer.
bool backgroundAuto = true;

// The shape being built between ofBeginShape and ofEndShape: one polyline per contour.
std::vector<ofPolyline> shapeContours;

// Looks the renderer up again on every call, so a swap takes effect with the next drawing
// function. The reference does not own the renderer; don't keep it across ofSetCurrentRenderer.
ofBaseRenderer& R() {
    return *ofGetCurrentRenderer();
}

// Adds a contour when the list is empty, so vertex calls work even without ofBeginShape. The
// reference becomes invalid once another contour is added.
ofPolyline& currentContour() {
    if (shapeContours.empty()) shapeContours.emplace_back();
    return shapeContours.back();
}
} // namespace

// A null renderer is ignored and the present one stays. On the very first call without setDefaults
// neither branch runs, so the renderer keeps the style it came with.
void ofSetCurrentRenderer(ofPtr<ofBaseRenderer> renderer, bool setDefaults) {
    if (!renderer) return;
    // Defaults take precedence: with setDefaults the previous renderer's style is not carried
    // over.
    if (setDefaults) {
        renderer->setupGraphicDefaults();
    } else if (currentRenderer && currentRenderer != renderer) {
        // One style for the whole process: the new backend carries on with the current one.
        renderer->setStyle(currentRenderer->getStyle());
    }
    // Has to come last, because it may release the old renderer, whose style is read above.
    currentRenderer = std::move(renderer);
}

// Returns the shared pointer itself by reference, so assigning to the result replaces the current
// renderer. If it is reset to null, the next call makes a new ofGLRenderer.
ofPtr<ofBaseRenderer>& ofGetCurrentRenderer() {
    if (!currentRenderer) currentRenderer = std::make_shared<ofGLRenderer>();
    return currentRenderer;
}

// ---- views and matrices ----
void ofPushView() {
    R().pushView();
}
void ofPopView() {
    R().popView();
}
void ofViewport(float x, float y, float w, float h) {
    // Width and height are replaced independently: w = -1 with h = 200 gives the window's width
    // and a height of 200. Zero is passed on as it is.
    if (w < 0) w = float(ofGetWindowWidth());
    if (h < 0) h = float(ofGetWindowHeight());
    R().viewport(x, y, w, h);
}
void ofViewport(const ofRectangle& r) {
    R().viewport(r);
}
ofRectangle ofGetCurrentViewport() {
    return R().getCurrentViewport();
}
float ofGetViewportWidth() {
    return R().getCurrentViewport().width;
}
float ofGetViewportHeight() {
    return R().getCurrentViewport().height;
}
void ofSetupScreen() {
    R().setupScreen();
}
void ofSetupScreenPerspective(float width, float height, float fov, float nearDist, float farDist) {
    R().setupScreenPerspective(width, height, fov, nearDist, farDist);
}
void ofSetupScreenOrtho(float width, float height, float nearDist, float farDist) {
    R().setupScreenOrtho(width, height, nearDist, farDist);
}
void ofSetMatrixMode(ofMatrixMode mode) {
    R().matrixMode(mode);
}
void ofLoadIdentityMatrix() {
    R().loadIdentityMatrix();
}
void ofLoadMatrix(const ofMatrix4x4& m) {
    R().loadMatrix(m);
}
void ofLoadMatrix(const float* m) {
    // The pointer must supply a full 4x4 matrix, 16 floats.
    R().loadMatrix(ofMatrix4x4(m));
}
void ofMultMatrix(const ofMatrix4x4& m) {
    R().multMatrix(m);
}
void ofMultMatrix(const float* m) {
    R().multMatrix(ofMatrix4x4(m));
}
ofMatrix4x4 ofGetCurrentMatrix(ofMatrixMode mode) {
    return R().getCurrentMatrix(mode);
}

void ofPushMatrix() {
    R().pushMatrix();
}
void ofPopMatrix() {
    R().popMatrix();
}
void ofTranslate(float x, float y, float z) {
    R().translate(x, y, z);
}
void ofTranslate(const ofPoint& p) {
    R().translate(p.x, p.y, p.z);
}
void ofScale(float x, float y, float z) {
    R().scale(x, y, z);
}
// Same rotation as ofRotateZ: the axis is (0, 0, 1).
void ofRotate(float degrees) {
    R().rotate(degrees, 0, 0, 1);
}
void ofRotate(float degrees, float axisX, float axisY, float axisZ) {
    R().rotate(degrees, axisX, axisY, axisZ);
}
void ofRotateX(float degrees) {
    R().rotate(degrees, 1, 0, 0);
}
void ofRotateY(float degrees) {
    R().rotate(degrees, 0, 1, 0);
}
void ofRotateZ(float degrees) {
    R().rotate(degrees, 0, 0, 1);
}

// ---- style ----
void ofSetColor(int r, int g, int b) {
    R().setColor(float(r), float(g), float(b), 255.0f);
}
void ofSetColor(int r, int g, int b, int a) {
    R().setColor(float(r), float(g), float(b), float(a));
}
void ofSetColor(int gray) {
    // The grey and ofColor overloads all end in the four-int one, so a change there reaches them
    // too.
    ofSetColor(gray, gray, gray, 255);
}
void ofSetColor(int gray, int a) {
    ofSetColor(gray, gray, gray, a);
}
void ofSetColor(const ofColor& c) {
    ofSetColor(c.r, c.g, c.b, c.a);
}
void ofSetColor(const ofColor& c, int a) {
    // The alpha argument replaces c.a, which is not used.
    ofSetColor(c.r, c.g, c.b, a);
}
void ofSetHexColor(int hex) {
    R().setHexColor(hex);
}
void ofFill() {
    R().setFillMode(OF_FILLED);
}
void ofNoFill() {
    R().setFillMode(OF_OUTLINE);
}
bool ofGetFill() {
    return R().getFillMode() == OF_FILLED;
}
void ofSetLineWidth(float width) {
    R().setLineWidth(width);
}
void ofSetCircleResolution(int res) {
    R().setCircleResolution(res);
}
void ofSetCurveResolution(int res) {
    R().setCurveResolution(res);
}
void ofSetRectMode(ofRectMode mode) {
    R().setRectMode(mode);
}
ofRectMode ofGetRectMode() {
    return R().getRectMode();
}
void ofSetPolyMode(ofPolyWindingMode mode) {
    R().setPolyMode(mode);
}
void ofPushStyle() {
    R().pushStyle();
}
void ofPopStyle() {
    R().popStyle();
}
ofStyle ofGetStyle() {
    return R().getStyle();
}
void ofSetStyle(const ofStyle& style) {
    R().setStyle(style);
}

void ofEnableBlendMode(ofBlendMode mode) {
    R().setBlendMode(mode);
}
void ofDisableBlendMode() {
    R().setBlendMode(OF_BLENDMODE_DISABLED);
}
void ofEnableAlphaBlending() {
    R().setBlendMode(OF_BLENDMODE_ALPHA);
}
// Switches off whichever blend mode is active, not just alpha, exactly as ofDisableBlendMode does;
// the earlier mode is not restored.
void ofDisableAlphaBlending() {
    R().setBlendMode(OF_BLENDMODE_DISABLED);
}
void ofEnableSmoothing() {
    R().setLineSmoothing(true);
}
void ofDisableSmoothing() {
    R().setLineSmoothing(false);
}
void ofEnableAntiAliasing() {
    R().enableAntiAliasing(true);
}
void ofDisableAntiAliasing() {
    R().enableAntiAliasing(false);
}
void ofEnableDepthTest() {
    R().setDepthTest(true);
}
void ofDisableDepthTest() {
    R().setDepthTest(false);
}
void ofSetPointSize(float size) {
    R().setPointSize(size);
}
float ofGetPointSize() {
    return R().getPointSize();
}
void ofEnablePointSmoothing() {
    R().enablePointSmoothing(true);
}
void ofDisablePointSmoothing() {
    R().enablePointSmoothing(false);
}

// ---- background ----
void ofBackground(int brightness, int alpha) {
    ofBackground(brightness, brightness, brightness, alpha);
}
// Stores the colour and also clears at once; ofSetBackgroundColor only stores it.
void ofBackground(int r, int g, int b, int alpha) {
    R().setBackgroundColor(ofColor(float(r), float(g), float(b), float(alpha)));
    R().clear(float(r), float(g), float(b), float(alpha));
}
void ofBackground(const ofColor& c) {
    ofBackground(c.r, c.g, c.b, c.a);
}
void ofBackgroundHex(int hex, int alpha) {
    // Splits 0xRRGGBB into bytes: 0xff8000 gives 255, 128, 0. Bits above the low 24 are masked
    // off, so alpha comes only from its own argument.
    ofBackground((hex >> 16) & 0xff, (hex >> 8) & 0xff, hex & 0xff, alpha);
}
void ofBackgroundGradient(const ofColor& start, const ofColor& end, ofGradientMode mode) {
    R().drawBackgroundGradient(start, end, mode);
}
void ofSetBackgroundColor(int brightness, int alpha) {
    ofSetBackgroundColor(brightness, brightness, brightness, alpha);
}
void ofSetBackgroundColor(int r, int g, int b, int alpha) {
    R().setBackgroundColor(ofColor(float(r), float(g), float(b), float(alpha)));
}
void ofSetBackgroundColor(const ofColor& c) {
    R().setBackgroundColor(c);
}
void ofSetBackgroundColorHex(int hex, int alpha) {
    ofSetBackgroundColor((hex >> 16) & 0xff, (hex >> 8) & 0xff, hex & 0xff, alpha);
}
ofColor ofGetBackground() {
    return R().getBackgroundColor();
}
// Only records the choice; nothing is sent to the renderer.
void ofSetBackgroundAuto(bool automatic) {
    backgroundAuto = automatic;
}
bool ofGetBackgroundAuto() {
    return backgroundAuto;
}
// The ofClear overloads pass their colour straight to the clear and, unlike ofBackground, do not
// call setBackgroundColor.
void ofClear(float r, float g, float b, float a) {
    R().clear(r, g, b, a);
}
void ofClear(float brightness, float a) {
    R().clear(brightness, brightness, brightness, a);
}
void ofClear(const ofColor& c) {
    R().clear(c.r, c.g, c.b, c.a);
}
void ofClearAlpha() {
    R().clearAlpha();
}

// ---- shapes ----
void ofRect(float x, float y, float w, float h) {
    ofRect(x, y, 0, w, h);
}
// The other ofRect overloads end here, so the rect mode is applied exactly once.
void ofRect(float x, float y, float z, float w, float h) {
    // In centre mode x, y is the middle and is moved to the corner: a 100 by 40 rectangle at (200,
    // 100) is drawn from (150, 80). z is not shifted.
    if (R().getRectMode() == OF_RECTMODE_CENTER) {
        x -= w * 0.5f;
        y -= h * 0.5f;
    }
    R().drawRectangle(x, y, z, w, h);
}
void ofRect(const ofRectangle& r) {
    ofRect(r.x, r.y, 0, r.width, r.height);
}
void ofRect(const ofPoint& p, float w, float h) {
    ofRect(p.x, p.y, p.z, w, h);
}
// Ignores the rect mode: x, y is the corner even in centre mode. Each corner contributes steps + 1
// points, 20 in all for steps = 4, and the straight sides arise from joining the end of one arc to
// the start of the next. steps is a divisor and must be at least 1.
void ofRectRounded(float x, float y, float w, float h, float r, int steps) {
    // Arc centres in the order top right, bottom right, bottom left, top left, with y growing
    // downwards. The start angles below must keep the same order, or the outline would cross
    // itself.
    const float cx[4] = {x + w - r, x + w - r, x + r, x + r};
    const float cy[4] = {y + r, y + h - r, y + h - r, y + r};
    const float start[4] = {-90, 0, 90, 180};
    ofBeginShape();
    for (int c = 0; c < 4; ++c)
        for (int s = 0; s <= steps; ++s) {
            // For a 100 by 50 rectangle at the origin with r = 10 and steps = 4, c = 0 and s = 2
            // give -45 degrees, so the vertex lies near (97.07, 2.93).
            float a = (start[c] + 90.0f * float(s) / float(steps)) * float(3.14159265358979 / 180.0);
            ofVertex(cx[c] + std::cos(a) * r, cy[c] + std::sin(a) * r);
        }
    // Closing supplies the top edge, from the last point (x + r, y) back to the first (x + w - r,
    // y).
    ofEndShape(true);
}
void ofCircle(float x, float y, float radius) {
    R().drawCircle(x, y, 0, radius);
}
void ofCircle(float x, float y, float z, float radius) {
    R().drawCircle(x, y, z, radius);
}
void ofCircle(const ofPoint& p, float radius) {
    R().drawCircle(p.x, p.y, p.z, radius);
}
void ofEllipse(float x, float y, float width, float height) {
    R().drawEllipse(x, y, 0, width, height);
}
void ofEllipse(float x, float y, float z, float width, float height) {
    R().drawEllipse(x, y, z, width, height);
}
void ofEllipse(const ofPoint& p, float width, float height) {
    R().drawEllipse(p.x, p.y, p.z, width, height);
}
void ofLine(float x1, float y1, float x2, float y2) {
    R().drawLine(x1, y1, 0, x2, y2, 0);
}
void ofLine(float x1, float y1, float z1, float x2, float y2, float z2) {
    R().drawLine(x1, y1, z1, x2, y2, z2);
}
void ofLine(const ofPoint& p1, const ofPoint& p2) {
    R().drawLine(p1.x, p1.y, p1.z, p2.x, p2.y, p2.z);
}
void ofTriangle(float x1, float y1, float x2, float y2, float x3, float y3) {
    R().drawTriangle(x1, y1, 0, x2, y2, 0, x3, y3, 0);
}
void ofTriangle(float x1, float y1, float z1, float x2, float y2, float z2, float x3, float y3, float z3) {
    R().drawTriangle(x1, y1, z1, x2, y2, z2, x3, y3, z3);
}
void ofTriangle(const ofPoint& p1, const ofPoint& p2, const ofPoint& p3) {
    R().drawTriangle(p1.x, p1.y, p1.z, p2.x, p2.y, p2.z, p3.x, p3.y, p3.z);
}

void ofBeginShape() {
    shapeContours.clear();
    shapeContours.emplace_back();
}
void ofVertex(float x, float y) {
    // lineTo also drops the contour's pending curve control points, so a curve begun after a
    // straight vertex needs four new ones.
    currentContour().lineTo(x, y, 0);
}
void ofVertex(float x, float y, float z) {
    currentContour().lineTo(x, y, z);
}
void ofVertex(const ofPoint& p) {
    currentContour().lineTo(p);
}
void ofCurveVertex(float x, float y) {
    ofCurveVertex(ofPoint(x, y, 0));
}
void ofCurveVertex(float x, float y, float z) {
    ofCurveVertex(ofPoint(x, y, z));
}
// The first three calls on a contour add no points. Six calls at resolution 20 give three
// segments, 60 points. The resolution is read on each call, so changing it mid-shape affects later
// segments only.
void ofCurveVertex(const ofPoint& p) {
    currentContour().curveTo(p, R().getCurveResolution());
}
void ofBezierVertex(float cx1, float cy1, float cx2, float cy2, float x, float y) {
    ofBezierVertex(ofPoint(cx1, cy1, 0), ofPoint(cx2, cy2, 0), ofPoint(x, y, 0));
}
void ofBezierVertex(float cx1, float cy1, float cz1, float cx2, float cy2, float cz2, float x, float y,
                    float z) {
    ofBezierVertex(ofPoint(cx1, cy1, cz1), ofPoint(cx2, cy2, cz2), ofPoint(x, y, z));
}
// Starts from the contour's last point and does nothing on an empty contour, so place an ofVertex
// first.
void ofBezierVertex(const ofPoint& cp1, const ofPoint& cp2, const ofPoint& to) {
    currentContour().bezierTo(cp1, cp2, to, R().getCurveResolution());
}
void ofNextContour(bool close) {
    // Closes the contour just finished, not the one opened next.
    if (close) currentContour().close();
    shapeContours.emplace_back();
}
// close applies to the last contour only; earlier ones keep what ofNextContour gave them.
void ofEndShape(bool close) {
    if (close) currentContour().close();
    std::vector<ofPolyline> contours;
    for (auto& c : shapeContours)
        if (c.size() > 0) contours.push_back(std::move(c));
    // Emptied before drawing, so the polygon call works on a local list and the builder is already
    // free for the next shape.
    shapeContours.clear();
    if (!contours.empty()) R().drawPolygon(contours);
}
