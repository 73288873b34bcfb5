// The drawing-state scopes: each reads the renderer's record and, under GL with a current context,
// GL's own state when made, and puts either back (or the end state it was given) when it ends.
// Leans on the current renderer and raw GL for what the renderer does not record.
#include "ofGLStateScopes.h"

#include "ofBaseRenderer.h"
#include "ofGraphics.h"
#include "ofTexture.h"

namespace {
ofBaseRenderer* renderer() {
    // The pointer owns nothing and no scope stores it. Each step asks again, so a destructor acts
    // on whichever renderer is current by then and tests it for null once more.
    return ofGetCurrentRenderer().get();
}

// GL state may be read and written here: the renderer draws with GL and a context is current.
bool glLive() {
    // The renderer is tested as well because ofGLObjectsCanUseGL() alone answers true when a
    // context is current and no renderer is set.
    return renderer() && ofGLObjectsCanUseGL();
}

bool glEnabled(GLenum cap) {
    return glIsEnabled(cap) == GL_TRUE;
}

void glSwitch(GLenum cap, bool on) {
    if (on)
        glEnable(cap);
    else
        glDisable(cap);
}
} // namespace

ofScopedBlendMode::ofScopedBlendMode() {
    save();
    // The mode found becomes the end mode, so the destructor needs only `end`, whichever
    // constructor ran.
    if (active) end = renderer()->getBlendMode();
}

// Delegating first saves the mode and blend function before setBlendMode() can change them.
ofScopedBlendMode::ofScopedBlendMode(ofBlendMode mode) : ofScopedBlendMode() {
    if (active) renderer()->setBlendMode(mode);
}

ofScopedBlendMode::ofScopedBlendMode(ofBlendMode mode, ofBlendMode after) : restoreFound(false) {
    save();
    if (!active) return;
    end = after;
    renderer()->setBlendMode(mode);
}

// Reads the raw function and equation only; the mode is left to the constructors, since one of
// them ends in a given mode and has no use for the one found. The indices follow the argument
// order of glBlendFuncSeparate and glBlendEquationSeparate, which the destructor relies on.
void ofScopedBlendMode::save() {
    active = renderer() != nullptr;
    gl = glLive();
    if (!gl) return;
    glGetIntegerv(GL_BLEND_SRC_RGB, &func[0]);
    glGetIntegerv(GL_BLEND_DST_RGB, &func[1]);
    glGetIntegerv(GL_BLEND_SRC_ALPHA, &func[2]);
    glGetIntegerv(GL_BLEND_DST_ALPHA, &func[3]);
    glGetIntegerv(GL_BLEND_EQUATION_RGB, &equation[0]);
    glGetIntegerv(GL_BLEND_EQUATION_ALPHA, &equation[1]);
}

ofScopedBlendMode::~ofScopedBlendMode() {
    if (!active || !renderer()) return;
    // The mode found comes back with the very function found; a given end mode with its own.
    if (restoreFound) renderer()->setBlendMode(end);
    // The order around this block decides which function wins. If the mode found was alpha but a
    // raw GL_ONE, GL_ONE was in force, setBlendMode(end) runs first and GL_ONE, GL_ONE is laid
    // over it. With a given end mode the saved function goes in first and the mode is applied
    // last.
    if (gl && glLive()) {
        glBlendFuncSeparate(GLenum(func[0]), GLenum(func[1]), GLenum(func[2]), GLenum(func[3]));
        glBlendEquationSeparate(GLenum(equation[0]), GLenum(equation[1]));
    }
    if (!restoreFound) renderer()->setBlendMode(end);
}

namespace {
GLenum capOf(int k) {
    // Depends on the order of the enumerators in `kind`: depthTest is 0, lighting 1, and fog takes
    // what remains. Reordering them would make GL's bit be read and restored for the wrong
    // capability.
    return k == 0 ? GL_DEPTH_TEST : k == 1 ? GL_LIGHTING : GL_FOG;
}
} // namespace

ofScopedSwitch::ofScopedSwitch(kind k, bool on) : what(k) {
    save();
    set(on);
}

ofScopedSwitch::ofScopedSwitch(kind k, bool on, bool end) : what(k), restoreFound(false), after(end) {
    save();
    set(on);
}

// Keeps two answers to the same question, the renderer's flag and GL's enable bit, because they
// can disagree. Must run before set(), which changes the state being saved.
void ofScopedSwitch::save() {
    ofBaseRenderer* r = renderer();
    active = r != nullptr;
    if (!active) return;
    rendererFound = what == kind::depthTest  ? r->getDepthTest()
                    : what == kind::lighting ? r->getLighting()
                                             : r->getFog();
    gl = glLive();
    if (gl) glFound = glEnabled(capOf(int(what)));
}

// Shared by the constructors and the destructor; it goes through the renderer only, never to raw
// GL.
void ofScopedSwitch::set(bool on) const {
    ofBaseRenderer* r = renderer();
    if (!active || !r) return;
    switch (what) {
    case kind::depthTest:
        r->setDepthTest(on);
        break;
    case kind::lighting:
        r->enableLighting(on);
        break;
    case kind::fog:
        r->enableFog(on);
        break;
    }
}

ofScopedSwitch::~ofScopedSwitch() {
    if (!restoreFound) {
        set(after);
        // A given end state ends here: the GL bit found is deliberately not put back, as it could
        // contradict `after`.
        return;
    }
    set(rendererFound);
    // GL may have had the bit otherwise than the renderer recorded (after a popped attribute stack).
    if (active && gl && glLive() && glFound != rendererFound) glSwitch(capOf(int(what)), glFound);
}

ofScopedLineWidth::ofScopedLineWidth(float width) {
    ofBaseRenderer* r = renderer();
    active = r != nullptr;
    if (!active) return;
    // The style's width and GL's are saved apart. With a style width of 1 and a GL width of 3, the
    // destructor first gives the renderer 1 and then GL 3; the other way round, the renderer's
    // call could overwrite the 3.
    styleFound = r->getLineWidth();
    gl = glLive();
    if (gl) glGetFloatv(GL_LINE_WIDTH, &glFound);
    r->setLineWidth(width);
}

ofScopedLineWidth::~ofScopedLineWidth() {
    ofBaseRenderer* r = renderer();
    if (!active || !r) return;
    r->setLineWidth(styleFound);
    if (gl && glLive()) glLineWidth(glFound);
}

ofScopedPointSmoothing::ofScopedPointSmoothing(bool on) {
    ofBaseRenderer* r = renderer();
    active = r != nullptr;
    if (!active) return;
    // The && keeps glIsEnabled from being called without a current context.
    found = glLive() && glEnabled(GL_POINT_SMOOTH);
    r->enablePointSmoothing(on);
}

ofScopedPointSmoothing::~ofScopedPointSmoothing() {
    if (active && renderer()) renderer()->enablePointSmoothing(found);
}

ofScopedFaceCulling::ofScopedFaceCulling() {
    active = glLive();
    if (!active) return;
    // `foundOn` and `foundFace` stay fixed for the destructor, while `on` and `face` follow each
    // set().
    foundOn = on = glEnabled(GL_CULL_FACE);
    glGetIntegerv(GL_CULL_FACE_MODE, &foundFace);
    face = foundFace;
}

ofScopedFaceCulling::ofScopedFaceCulling(bool cull, GLenum culled) : ofScopedFaceCulling() {
    set(cull, culled);
}

void ofScopedFaceCulling::set(bool cull, GLenum culled) {
    if (!active) return;
    // The face matters only while culling is on. From off with GL_BACK, set(true, GL_BACK) only
    // enables; a following set(false, GL_FRONT) only disables and `face` stays GL_BACK.
    if (cull && GLint(culled) != face) {
        glCullFace(culled);
        face = GLint(culled);
    }
    if (cull != on) {
        glSwitch(GL_CULL_FACE, cull);
        on = cull;
    }
}

// Both go back whatever the scope last set: drawing inside it may have changed them by hand.
ofScopedFaceCulling::~ofScopedFaceCulling() {
    if (!active || !glLive()) return;
    glCullFace(GLenum(foundFace));
    glSwitch(GL_CULL_FACE, foundOn);
}

ofScopedGLEnable::ofScopedGLEnable(GLenum capability) : cap(capability) {
    active = glLive();
    // `now` starts as the state found, so a first set() with that same value makes no GL call.
    if (active) found = now = glEnabled(cap);
}

ofScopedGLEnable::ofScopedGLEnable(GLenum capability, bool on) : ofScopedGLEnable(capability) {
    if (!active) return;
    glSwitch(cap, on);
    now = on;
}

void ofScopedGLEnable::set(bool on) {
    if (!active || on == now) return;
    glSwitch(cap, on);
    now = on;
}

ofScopedGLEnable::~ofScopedGLEnable() {
    // Restores without comparing with `now`, so a raw glEnable or glDisable inside the scope is
    // undone too.
    if (active && glLive()) glSwitch(cap, found);
}

// `test` is built before this body and records the enable bit without changing it. At the end the
// destructor's body puts the box back first, and then `test`, destroyed as a member, restores the
// bit.
ofScopedScissor::ofScopedScissor(int x, int y, int w, int h) : test(GL_SCISSOR_TEST) {
    if (!glLive()) return;
    glGetIntegerv(GL_SCISSOR_BOX, found);
    test.set(true);
    set(x, y, w, h);
}

void ofScopedScissor::set(int x, int y, int w, int h) {
    if (glLive()) glScissor(x, y, w, h);
}

ofScopedScissor::~ofScopedScissor() {
    if (glLive()) glScissor(found[0], found[1], found[2], found[3]);
}

ofScopedGLAttributes::ofScopedGLAttributes(GLbitfield bits) {
    pushed = glLive();
    // `pushed` keeps push and pop paired: a pop without its push would raise GL_STACK_UNDERFLOW or
    // take an outer scope's entry.
    if (pushed) glPushAttrib(bits);
}

ofScopedGLAttributes::~ofScopedGLAttributes() {
    if (pushed) glPopAttrib();
}

ofScopedStyle::ofScopedStyle() {
    active = renderer() != nullptr;
    if (active) renderer()->pushStyle();
}

ofScopedStyle::~ofScopedStyle() {
    if (active && renderer()) renderer()->popStyle();
}

// Holds a reference to the texture, which must therefore outlive the scope. The filters are copied
// in the initialiser list, before the body replaces them.
ofScopedNearestFilter::ofScopedNearestFilter(ofTexture& t)
    : tex(t), minFound(t.getTextureData().minFilter), magFound(t.getTextureData().magFilter) {
    tex.setTextureMinMagFilter(GL_NEAREST, GL_NEAREST);
}

ofScopedNearestFilter::~ofScopedNearestFilter() {
    tex.setTextureMinMagFilter(minFound, magFound);
}
