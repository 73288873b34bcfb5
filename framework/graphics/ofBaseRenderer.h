// The renderer interface every drawing call goes through: a GL backend (ofGLRenderer) and a recording
// backend for tests (ofRecordingRenderer).
//
// Shapes, meshes and textured quads are given in local coordinates; the renderer applies its current
// model-view and projection. The drawing style (colour, fill, line width, circle and curve resolution,
// blend mode, smoothing, rect and winding mode, background colour) lives in this base class, so there is
// one style state per renderer and the current renderer is shared by every window. Style setters store
// the value and hand it to the backend (the protected apply* hooks); pushStyle/popStyle save and
// re-apply colour, fill, line width, circle resolution, blend mode and smoothing.
//
// Colours given to setColor are in 0..255 units and are not clamped: an alpha of 257 or -75 reaches
// the backend as 257/255 or -75/255.
//
// Views: pushView/popView save and restore viewport, projection, model-view, matrix mode and the
// vertical flip. With setVFlip(true) every projection the renderer sets or loads is flipped in clip
// space, so that y = 0 of the drawing lands on row 0 of the target: ofFbo::begin calls
//   pushView(); setVFlip(true); viewport(0, 0, w, h); [setupScreenPerspective(w, h);]
// and ofFbo::end calls popView(). Viewports are in the target's own pixel coordinates, GL style
// (origin bottom-left), exactly as given to and returned by viewport()/getCurrentViewport().
//
// State hooks for 3D code (lights, fog): enableLighting, enableLight, setLightPosition,
// setLightDiffuseColor, setSmoothLighting, setGlobalAmbientColor, enableFog, setFog, and notifyState
// for anything else a backend should see.
#pragma once

#include "ofColor.h"
#include "ofConstants.h"
#include "ofMatrix4x4.h"
#include "ofRectangle.h"
#include "ofTypes.h"
#include "ofVec2f.h"
#include "ofVec3f.h"
#include "ofVec4f.h"

#include <string>
#include <vector>

class ofMesh;
class ofPolyline;

enum ofFogMode { OF_FOG_LINEAR = 0, OF_FOG_EXP, OF_FOG_EXP2 };

struct ofFogSettings {
    ofFogMode mode = OF_FOG_LINEAR;
    float density = 1.0f;
    float start = 0.0f;
    float end = 1.0f;
    ofFloatColor color{0, 0, 0, 1};
};

class ofBaseRenderer {
public:
    virtual ~ofBaseRenderer() = default;

    // True for a backend that issues GL calls (GL objects may then touch GL).
    virtual bool usesGL() const = 0;
    virtual std::string getType() const = 0;

    // ---- 2D / 3D shapes, local coordinates; filled or outlined by the style's fill mode ----
    // Spans x..x+w and y..y+h whatever the signs of w and h.
    virtual void drawRectangle(float x, float y, float z, float w, float h) = 0;
    // Circle and ellipse: getCircleResolution() vertices around the centre.
    virtual void drawCircle(float x, float y, float z, float radius) = 0;
    virtual void drawEllipse(float x, float y, float z, float width, float height) = 0;
    virtual void drawLine(float x1, float y1, float z1, float x2, float y2, float z2) = 0;
    virtual void drawTriangle(float x1, float y1, float z1, float x2, float y2, float z2, float x3, float y3,
                              float z3) = 0;
    // A shape of one or more contours. Filled: tessellated with the style's winding mode (the
    // triangles cover the odd-winding area by default). Outlined: each contour as a line strip, a loop
    // when it is closed.
    virtual void drawPolygon(const std::vector<ofPolyline>& contours) = 0;
    virtual void draw(const ofPolyline& poly) = 0;
    virtual void draw(const ofMesh& mesh, ofPolyRenderMode renderType, bool useColors, bool useTextures,
                      bool useNormals) = 0;
    // A textured quad: corner (x, y) gets texture coordinate (s0, t0), (x + w, y + h) gets (s1, t1).
    // A negative h (or swapped t0/t1) mirrors. Modulated by the current colour.
    virtual void drawTexture(unsigned int textureId, unsigned int textureTarget, float x, float y, float z,
                             float w, float h, float s0, float t0, float s1, float t1) = 0;
    // A gradient over the whole viewport that writes no depth.
    virtual void drawBackgroundGradient(const ofColor& start, const ofColor& end, ofGradientMode mode) = 0;

    // ---- matrices (on the current matrix mode's stack) ----
    virtual void pushMatrix() = 0;
    virtual void popMatrix() = 0;
    virtual void translate(float x, float y, float z) = 0;
    virtual void rotate(float degrees, float axisX, float axisY, float axisZ) = 0;
    virtual void scale(float x, float y, float z) = 0;
    virtual void matrixMode(ofMatrixMode mode) = 0;
    virtual ofMatrixMode getMatrixMode() const = 0;
    virtual void loadIdentityMatrix() = 0;
    virtual void loadMatrix(const ofMatrix4x4& m) = 0;
    virtual void multMatrix(const ofMatrix4x4& m) = 0;
    virtual ofMatrix4x4 getCurrentMatrix(ofMatrixMode mode) const = 0;

    // ---- views ----
    virtual void pushView() = 0;
    virtual void popView() = 0;
    virtual void viewport(float x, float y, float w, float h) = 0;
    void viewport(const ofRectangle& r) { viewport(r.x, r.y, r.width, r.height); }
    virtual ofRectangle getCurrentViewport() const = 0;
    // 60-degree screen set-up: one unit per pixel at z = 0, origin top-left, y down; eye distance
    // d = (h/2)/tan(fov/2), clip planes d/10 and d*10 unless given. w or h <= 0 means the viewport's.
    virtual void setupScreenPerspective(float w = 0, float h = 0, float fov = 60, float nearDist = 0,
                                        float farDist = 0) = 0;
    // Orthographic screen set-up: origin top-left, y down, model-view identity.
    virtual void setupScreenOrtho(float w = 0, float h = 0, float nearDist = -1, float farDist = 1) = 0;
    void setupScreen() { setupScreenPerspective(); }
    // Flips the current and every later projection vertically (see the header comment).
    virtual void setVFlip(bool flip) = 0;
    virtual bool isVFlipped() const = 0;

    // ---- clearing (colours in 0..255 units) ----
    virtual void clear(float r, float g, float b, float a) = 0; // colour and depth
    virtual void clearAlpha() = 0;                              // alpha channel to 255 only

    // ---- depth and anti-aliasing (not part of the style) ----
    void setDepthTest(bool on);
    bool getDepthTest() const { return depthTest; }
    virtual void enableAntiAliasing(bool on) = 0;

    // ---- points (GL state, not part of the style: a size stays in force until set again) ----
    // A size that is not a positive finite number becomes 1, the smallest size every GL draws.
    void setPointSize(float size);
    float getPointSize() const { return pointSize; }
    // Round (smoothed) points; an enable bit, so GL's saved enable state restores it.
    virtual void enablePointSmoothing(bool on) { notifyState("pointSmooth", on); }

    // ---- 3D state hooks ----
    virtual void enableLighting(bool on) = 0; // also colour material and normalisation
    virtual void enableLight(int index, bool on) = 0;
    // Light `index`'s position (w 1) or the direction towards it (w 0), as GL takes it: turned by
    // the model-view in force now.
    virtual void setLightPosition(int index, const ofVec4f& position) = 0;
    virtual void setLightDiffuseColor(int index, const ofFloatColor& c) = 0;
    virtual void setSmoothLighting(bool smooth) = 0;
    virtual void setGlobalAmbientColor(const ofFloatColor& c) = 0;
    virtual void enableFog(bool on) = 0;
    virtual void setFog(const ofFogSettings& fog) = 0;
    // Any other state change a backend should know of (the recording backend logs it).
    virtual void notifyState(const std::string& what, bool on) {}
    bool getLighting() const { return lighting; }
    bool getFog() const { return fog; }

    // ---- style ----
    void setColor(float r, float g, float b, float a = 255); // 0..255 units, unclamped
    void setColor(const ofColor& c) { setColor(c.r, c.g, c.b, c.a); }
    void setHexColor(int hex);
    ofVec4f getColorRaw() const { return style.colorRaw; }
    void setFillMode(ofFillFlag fill);
    ofFillFlag getFillMode() const { return style.bFill ? OF_FILLED : OF_OUTLINE; }
    void setLineWidth(float width);
    float getLineWidth() const { return style.lineWidth; }
    void setCircleResolution(int res);
    int getCircleResolution() const { return style.circleResolution; }
    void setCurveResolution(int res) { style.curveResolution = res < 2 ? 2 : res; }
    int getCurveResolution() const { return style.curveResolution; }
    void setBlendMode(ofBlendMode mode);
    ofBlendMode getBlendMode() const { return style.blendingMode; }
    void setLineSmoothing(bool on);
    bool getLineSmoothing() const { return style.smoothing; }
    void setRectMode(ofRectMode mode) { style.rectMode = mode; }
    ofRectMode getRectMode() const { return style.rectMode; }
    void setPolyMode(ofPolyWindingMode mode) { style.polyMode = mode; }
    ofPolyWindingMode getPolyMode() const { return style.polyMode; }
    void setBackgroundColor(const ofColor& c) { style.bgColor = c; }
    ofColor getBackgroundColor() const { return style.bgColor; }

    const ofStyle& getStyle() const { return style; }
    // Sets every style field and hands each to the backend.
    void setStyle(const ofStyle& s);
    void pushStyle();
    void popStyle();
    // The framework's defaults: white, filled, alpha blending, line width 1, resolution 20.
    void setupGraphicDefaults();

protected:
    virtual void applyColor(float r, float g, float b, float a) = 0; // 0..1, unclamped
    virtual void applyLineWidth(float width) = 0;
    virtual void applyBlendMode(ofBlendMode mode) = 0;
    virtual void applyLineSmoothing(bool on) = 0;
    virtual void applyDepthTest(bool on) = 0;
    virtual void applyPointSize(float) {}

    ofStyle style;
    std::vector<ofStyle> styleStack;
    bool depthTest = false;
    bool lighting = false;
    bool fog = false;
    float pointSize = 1;
};
