// Scopes for the drawing state that presets, passes and the output window change for a stretch of
// drawing and must not leave behind: blend mode, depth test, lighting, fog, line width, point
// smoothing, face culling, one raw GL capability, a texture's filters, the style and GL's attribute
// stack.
//
// Each scope sets its state when made and, at its end, either puts back what it found or, when it is
// given an end state, leaves that one (the form for drawing that must leave the state off whatever it
// was before). The renderer's own record (its style, depth, lighting and fog flags) goes through the
// renderer, so the recording backend sees every change; under GL with a current context the scopes
// also read what GL itself had enabled and put that back, since a popped attribute stack can leave GL
// and the renderer's record apart. Without a current renderer a scope does nothing.
#pragma once

#include "ofGLUtils.h"
#include "ofConstants.h"

class ofTexture;

// Blend mode `mode` for the scope. At its end the mode found comes back with GL's blend function and
// equation as they were found (a raw glBlendFunc inside the scope is undone); a given end mode
// `after` is applied over the function and equation found, so an enabled one brings its own.
class ofScopedBlendMode {
public:
    // Changes nothing now; puts back the mode and function found.
    ofScopedBlendMode();
    explicit ofScopedBlendMode(ofBlendMode mode);
    ofScopedBlendMode(ofBlendMode mode, ofBlendMode after);
    ~ofScopedBlendMode();
    ofScopedBlendMode(const ofScopedBlendMode&) = delete;
    ofScopedBlendMode& operator=(const ofScopedBlendMode&) = delete;

private:
    void save();
    bool active = false;
    bool gl = false;
    bool restoreFound = true;
    ofBlendMode end = OF_BLENDMODE_DISABLED;
    int func[4] = {0, 0, 0, 0}; // source and destination, colour and alpha
    int equation[2] = {0, 0};   // colour and alpha
};

// What the three on/off scopes below share: the renderer's flag and GL's bit found, and the end.
class ofScopedSwitch {
public:
    ofScopedSwitch(const ofScopedSwitch&) = delete;
    ofScopedSwitch& operator=(const ofScopedSwitch&) = delete;

protected:
    enum class kind { depthTest, lighting, fog };
    ofScopedSwitch(kind k, bool on);
    ofScopedSwitch(kind k, bool on, bool after);
    ~ofScopedSwitch();

private:
    void save();
    void set(bool on) const;
    kind what;
    bool active = false;
    bool gl = false;
    bool restoreFound = true;
    bool rendererFound = false;
    bool glFound = false;
    bool after = false;
};

// Depth test on or off for the scope.
class ofScopedDepthTest : public ofScopedSwitch {
public:
    explicit ofScopedDepthTest(bool on) : ofScopedSwitch(kind::depthTest, on) {}
    ofScopedDepthTest(bool on, bool after) : ofScopedSwitch(kind::depthTest, on, after) {}
};

// Lighting (with colour material and normalisation, as the renderer switches them) for the scope.
class ofScopedLighting : public ofScopedSwitch {
public:
    explicit ofScopedLighting(bool on) : ofScopedSwitch(kind::lighting, on) {}
    ofScopedLighting(bool on, bool after) : ofScopedSwitch(kind::lighting, on, after) {}
};

// Fog on or off for the scope; its settings (mode, range, colour) are not touched.
class ofScopedFog : public ofScopedSwitch {
public:
    explicit ofScopedFog(bool on) : ofScopedSwitch(kind::fog, on) {}
    ofScopedFog(bool on, bool after) : ofScopedSwitch(kind::fog, on, after) {}
};

// Line width `width` for the scope; the style's width and GL's found are put back.
class ofScopedLineWidth {
public:
    explicit ofScopedLineWidth(float width);
    ~ofScopedLineWidth();
    ofScopedLineWidth(const ofScopedLineWidth&) = delete;
    ofScopedLineWidth& operator=(const ofScopedLineWidth&) = delete;

private:
    bool active = false;
    bool gl = false;
    float styleFound = 1;
    float glFound = 1;
};

// Round points (GL_POINT_SMOOTH, an enable bit the renderer does not record) on or off for the
// scope, switched through the renderer so that a recording sees it. At its end GL's bit found comes
// back; without GL the point smoothing found is taken as off, the default.
class ofScopedPointSmoothing {
public:
    explicit ofScopedPointSmoothing(bool on);
    ~ofScopedPointSmoothing();
    ofScopedPointSmoothing(const ofScopedPointSmoothing&) = delete;
    ofScopedPointSmoothing& operator=(const ofScopedPointSmoothing&) = delete;

private:
    bool active = false;
    bool found = false;
};

// Face culling for the scope: on or off and, while on, the faces culled (GL_BACK, GL_FRONT or
// GL_FRONT_AND_BACK). At its end culling and the culled face come back as found. Drawing that
// switches culling shape by shape keeps one scope over the shapes and calls set(), which goes to
// GL only where the state differs from what the scope last set. GL state the renderer does not
// track: does nothing where GL is not drawn with.
class ofScopedFaceCulling {
public:
    // Changes nothing now; puts back what it found.
    ofScopedFaceCulling();
    explicit ofScopedFaceCulling(bool on, GLenum face = GL_BACK);
    ~ofScopedFaceCulling();
    ofScopedFaceCulling(const ofScopedFaceCulling&) = delete;
    ofScopedFaceCulling& operator=(const ofScopedFaceCulling&) = delete;
    // Culling on, culling `face`, or off; switching it off leaves the culled face as it is.
    void set(bool on, GLenum face = GL_BACK);

private:
    bool active = false;
    bool foundOn = false, on = false;
    GLint foundFace = GL_BACK, face = GL_BACK;
};

// A raw GL capability on or off for the scope, put back as found: one the renderer does not track
// (the scissor test ...), or blending switched behind the style's back for a stretch (off under
// shapes whose colour replaces what lies behind, the style's mode left as it is). set() switches it
// within the scope, going to GL only where it differs from what the scope last set. Does nothing
// where GL is not drawn with.
class ofScopedGLEnable {
public:
    // Changes nothing now; puts back what it found.
    explicit ofScopedGLEnable(GLenum cap);
    ofScopedGLEnable(GLenum cap, bool on);
    ~ofScopedGLEnable();
    ofScopedGLEnable(const ofScopedGLEnable&) = delete;
    ofScopedGLEnable& operator=(const ofScopedGLEnable&) = delete;
    void set(bool on);

private:
    GLenum cap;
    bool active = false;
    bool found = false;
    bool now = false;
};

// The scissor test on, cutting drawing to a box, for the scope; set() moves the box within it. At its
// end the test and the box come back as found. Does nothing where GL is not drawn with.
class ofScopedScissor {
public:
    ofScopedScissor(int x, int y, int w, int h);
    ~ofScopedScissor();
    ofScopedScissor(const ofScopedScissor&) = delete;
    ofScopedScissor& operator=(const ofScopedScissor&) = delete;
    // The box, in the bound framebuffer's pixels from its bottom-left.
    void set(int x, int y, int w, int h);

private:
    ofScopedGLEnable test;
    GLint found[4] = {0, 0, 0, 0};
};

// GL's attribute groups `bits` pushed for the scope and popped at its end (GL backends with a
// current context only). The renderer's own record is not touched.
class ofScopedGLAttributes {
public:
    explicit ofScopedGLAttributes(GLbitfield bits);
    ~ofScopedGLAttributes();
    ofScopedGLAttributes(const ofScopedGLAttributes&) = delete;
    ofScopedGLAttributes& operator=(const ofScopedGLAttributes&) = delete;

private:
    bool pushed = false;
};

// The style pushed for the scope and popped at its end.
class ofScopedStyle {
public:
    ofScopedStyle();
    ~ofScopedStyle();
    ofScopedStyle(const ofScopedStyle&) = delete;
    ofScopedStyle& operator=(const ofScopedStyle&) = delete;

private:
    bool active = false;
};

// Samples `tex` with nearest filtering for the scope and puts its own filters back afterwards.
class ofScopedNearestFilter {
public:
    explicit ofScopedNearestFilter(ofTexture& tex);
    ~ofScopedNearestFilter();
    ofScopedNearestFilter(const ofScopedNearestFilter&) = delete;
    ofScopedNearestFilter& operator=(const ofScopedNearestFilter&) = delete;

private:
    ofTexture& tex;
    GLint minFound, magFound;
};
