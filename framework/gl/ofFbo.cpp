// ofFbo: colour and depth textures shared by every context, one framebuffer object per context made
// on first bind there, a binding stack so begin/end pairs nest, and the renderer's vertical flip so
// the drawing is stored with its top in texture row 0. Leans on ofTexture, the current renderer's
// view stack and the current GL context (ofGLContext.h); makes no GL call without a context or with
// the recorder.
#include "ofFbo.h"

#include "ofGraphics.h"
#include "ofLog.h"

#include <algorithm>
#include <set>

namespace {
// What begin() managed to set up, and so what end() has to undo. Renderer and GL both push a
// flipped view, but only GL binds a framebuffer object. Masked blocks writes because no usable
// buffer exists, and Nothing means no state was changed. The mode travels from begin() to end() in
// a Binding on one stack, while the framebuffer names come from getFbo(), which creates and
// re-attaches them per context.
enum class BindMode { Nothing, Renderer, Masked, GL };

// One begin() awaiting its end(). The context stays null in the Nothing and Renderer modes, and
// the two previous names are filled in only for GL.
struct Binding {
    const ofFbo* fbo;
    ofGLContextHandle context;
    BindMode mode;
    GLint previousDraw;
    GLint previousRead;
};

// Shared by all ofFbos and contexts, so the order of end() calls is checked across all of them.
std::vector<Binding>& bindingStack() {
    static std::vector<Binding> stack;
    return stack;
}

// Every live ofFbo, so that a context's release or a pending delete can look into each one's
// contextFbos.
std::set<ofFbo*>& registry() {
    static std::set<ofFbo*> all;
    return all;
}

// Framebuffer objects of destroyed ofFbos, waiting for their context to be current again.
std::map<ofGLContextHandle, std::vector<GLuint>>& pendingDeletes() {
    static std::map<ofGLContextHandle, std::vector<GLuint>> pending;
    return pending;
}

} // namespace

// Deletes the waiting names of `ctx` (current). A name a live ofFbo holds in this context is kept:
// it can only be there if an earlier context at the same address went away unannounced.
static void flushPendingDeletes(ofGLContextHandle ctx) {
    auto& pending = pendingDeletes();
    auto it = pending.find(ctx);
    if (it == pending.end()) return;
    for (GLuint id : it->second) {
        bool live = false;
        for (ofFbo* fbo : registry())
            live = live || fbo->holdsFramebuffer(ctx, id);
        // glIsFramebuffer skips names this context does not know.
        if (!live && glIsFramebuffer(id)) glDeleteFramebuffers(1, &id);
    }
    // The whole list goes, including names that were kept, so a kept name is not examined again on
    // the next flush.
    pending.erase(it);
}

ofFbo::ofFbo() {
    registry().insert(this);
}

ofFbo::~ofFbo() {
    destroy();
    registry().erase(this);
}

// Delegating to the default constructor registers the copy; the source's framebuffer names stay
// its own.
ofFbo::ofFbo(const ofFbo& other) : ofFbo() {
    if (other.allocated) allocate(other.settings);
}

ofFbo& ofFbo::operator=(const ofFbo& other) {
    // Without this, assigning a buffer to itself would allocate it anew.
    if (this == &other) return *this;
    if (other.allocated)
        allocate(other.settings);
    else
        destroy();
    return *this;
}

void ofFbo::allocate(int width, int height, int internalformat, int numSamples) {
    Settings s;
    s.width = width;
    s.height = height;
    s.internalformat = internalformat;
    s.numSamples = numSamples;
    s.useDepth = true;
    s.depthStencilAsTexture = true;
    allocate(s);
}

// An invalid size also destroys what was allocated before. Otherwise the textures are set up here,
// but no framebuffer object is touched: getFbo() attaches them later.
void ofFbo::allocate(Settings s) {
    if (s.width <= 0 || s.height <= 0) {
        ofLogError("ofFbo") << "allocate(): invalid size " << s.width << "x" << s.height;
        destroy();
        return;
    }
    // Forced to the supported values, so getSettings() reports what is in use and not what was
    // asked for.
    s.numColorbuffers = 1;
    s.depthStencilAsTexture = true;
    settings = s;
    const bool arb = s.textureTarget == GL_TEXTURE_RECTANGLE;
    colorTexture.allocate(s.width, s.height, s.internalformat, arb);
    colorTexture.setTextureMinMagFilter(s.minFilter, s.maxFilter);
    colorTexture.setTextureWrap(s.wrapModeHorizontal, s.wrapModeVertical);
    if (s.useDepth) {
        // With useStencil the packed format wins over depthStencilInternalFormat. Without
        // useDepth, useStencil has no effect here.
        depthTexture.allocate(s.width, s.height,
                              s.useStencil ? GL_DEPTH24_STENCIL8 : s.depthStencilInternalFormat, arb);
        depthTexture.setTextureMinMagFilter(GL_NEAREST, GL_NEAREST);
        depthTexture.setTextureWrap(GL_CLAMP_TO_EDGE, GL_CLAMP_TO_EDGE);
    } else {
        // Drops the depth texture that an earlier allocation may have left.
        depthTexture.clear();
    }
    // Every context's framebuffer object is re-attached to the new textures when next bound.
    ++generation;
    allocated = true;
}

// Also resets the settings, so width and height read 0 afterwards. Safe to repeat, as
// forgetContextObjects() returns at once when no names are held.
void ofFbo::destroy() {
    forgetContextObjects();
    colorTexture.clear();
    depthTexture.clear();
    settings = Settings();
    allocated = false;
}

// Framebuffer names are valid only in the context that made them. Those of the current context are
// deleted now, the others queued for flushPendingDeletes().
void ofFbo::forgetContextObjects() {
    if (contextFbos.empty()) return;
    ofGLContextHandle current = ofGetCurrentGLContext();
    for (auto& entry : contextFbos) {
        if (!entry.second.id) continue;
        if (entry.first == current)
            glDeleteFramebuffers(1, &entry.second.id);
        else
            pendingDeletes()[entry.first].push_back(entry.second.id);
    }
    contextFbos.clear();
}

// Attaches the present textures to id, which must belong to the current context. Both bindings are
// saved and put back because binding GL_FRAMEBUFFER replaces the draw and read ones together, and
// getFbo() must not disturb its caller.
void ofFbo::attach(GLuint id) {
    GLint prevDraw = 0, prevRead = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &prevDraw);
    glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &prevRead);
    glBindFramebuffer(GL_FRAMEBUFFER, id);
    const ofTextureData& c = colorTexture.getTextureData();
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, c.textureTarget, c.textureID, 0);
    const ofTextureData& d = depthTexture.getTextureData();
    if (settings.useDepth && d.textureID) {
        GLenum point = settings.useStencil ? GL_DEPTH_STENCIL_ATTACHMENT : GL_DEPTH_ATTACHMENT;
        glFramebufferTexture2D(GL_FRAMEBUFFER, point, d.textureTarget, d.textureID, 0);
    } else {
        // Detaches both depth and stencil, which matters when a buffer once allocated with depth
        // is re-allocated without it.
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_TEXTURE_2D, 0, 0);
    }
    // Must run before the bindings are restored, since it examines whichever framebuffer is bound.
    checkStatus();
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, GLuint(prevDraw));
    glBindFramebuffer(GL_READ_FRAMEBUFFER, GLuint(prevRead));
}

bool ofFbo::checkStatus() {
    if (!ofGLContextIsCurrent()) return false;
    GLint bound = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
    // With 0 bound GL is not asked: the status is taken as undefined, so the result is false and
    // an error is logged.
    GLenum status = bound ? glCheckFramebufferStatus(GL_FRAMEBUFFER) : GLenum(GL_FRAMEBUFFER_UNDEFINED);
    if (status == GL_FRAMEBUFFER_COMPLETE) return true;
    ofLogError("ofFbo") << "framebuffer incomplete (status 0x" << std::hex << status << std::dec << ") at "
                        << settings.width << "x" << settings.height;
    return false;
}

// Every GL path to the framebuffer object comes through here. It returns 0 when unallocated, when
// GL cannot be used or when the colour texture cannot be made.
GLuint ofFbo::getFbo() {
    if (!allocated || !ofGLObjectsCanUseGL() || !colorTexture.ensureTexture()) return 0;
    if (settings.useDepth) depthTexture.ensureTexture();
    ofGLContextHandle ctx = ofGetCurrentGLContext();
    flushPendingDeletes(ctx);
    ContextFbo& e = contextFbos[ctx];
    // A name that is no framebuffer here belongs to a context that went away unannounced.
    if (e.id && !glIsFramebuffer(e.id)) e.id = 0;
    if (!e.id) {
        glGenFramebuffers(1, &e.id);
        // Any value other than the current generation forces the attach below. With generation 3
        // the entry starts at 2, attach() runs, and 3 is stored; later calls skip it until
        // allocate() raises the count to 4.
        e.generation = generation - 1;
    }
    if (e.generation != generation) {
        attach(e.id);
        e.generation = generation;
    }
    return e.id;
}

// Pushes exactly one Binding whatever happens, so each begin() needs its own end() even when
// nothing could be bound.
void ofFbo::begin(bool setupScreen) {
    auto& r = ofGetCurrentRenderer();
    Binding b{this, nullptr, BindMode::Nothing, 0, 0};
    const float w = float(settings.width), h = float(settings.height);
    if (r && !r->usesGL()) {
        if (allocated) {
            r->pushView();
            r->setVFlip(true);
            r->viewport(0, 0, w, h);
            if (setupScreen) r->setupScreenPerspective(w, h);
            b.mode = BindMode::Renderer;
        }
    } else if (r && ofGLContextIsCurrent()) {
        b.context = ofGetCurrentGLContext();
        GLuint id = allocated ? getFbo() : 0;
        if (!id) {
            // Nothing may land anywhere while an unusable buffer is "bound", and view changes are undone.
            r->pushView();
            // These three groups hold the colour, depth and stencil write masks changed below, so
            // glPopAttrib() in end() brings them back.
            glPushAttrib(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
            glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
            glDepthMask(GL_FALSE);
            glStencilMask(0);
            b.mode = BindMode::Masked;
        } else {
            // Read after getFbo(), which leaves the bindings as they were, and before the new one
            // is bound.
            glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &b.previousDraw);
            glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &b.previousRead);
            r->pushView();
            glBindFramebuffer(GL_FRAMEBUFFER, id);
            r->setVFlip(true);
            r->viewport(0, 0, w, h);
            if (setupScreen) r->setupScreenPerspective(w, h);
            b.mode = BindMode::GL;
        }
    }
    bindingStack().push_back(b);
}

// Calls must nest: after A.begin() and B.begin(), A.end() only logs an error and leaves the stack
// alone, so B.end() and then A.end() still work.
void ofFbo::end() {
    auto& stack = bindingStack();
    if (stack.empty() || stack.back().fbo != this) {
        ofLogError("ofFbo") << "end(): this ofFbo is not the one begun last";
        return;
    }
    Binding b = stack.back();
    stack.pop_back();
    auto& r = ofGetCurrentRenderer();
    switch (b.mode) {
    case BindMode::Nothing:
        break;
    case BindMode::Renderer:
        if (r) r->popView();
        break;
    case BindMode::Masked:
        // The attribute stack belongs to the context, so popping it in another one would take an
        // entry begin() did not push.
        if (ofGetCurrentGLContext() == b.context) glPopAttrib();
        if (r) r->popView();
        break;
    case BindMode::GL:
        // The saved names mean nothing in another context, so they are not bound here; only the
        // renderer's view is popped.
        if (ofGetCurrentGLContext() != b.context) {
            ofLogError("ofFbo") << "end(): called in another context than begin()";
            if (r) r->popView();
            break;
        }
        // Restored separately, because the draw and read framebuffers may have differed before
        // begin().
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, GLuint(b.previousDraw));
        glBindFramebuffer(GL_READ_FRAMEBUFFER, GLuint(b.previousRead));
        if (r) r->popView();
        break;
    }
}

void ofFbo::draw(float x, float y) {
    colorTexture.draw(x, y, getWidth(), getHeight());
}

void ofFbo::draw(float x, float y, float w, float h) {
    colorTexture.draw(x, y, w, h);
}

bool ofFbo::readToPixels(ofPixels& pixels) const {
    return colorTexture.readToPixels(pixels);
}

void ofFbo::copyTo(ofFbo& target) const {
    // getFbo() may create or re-attach the framebuffer object, which changes bookkeeping but not
    // the picture.
    ofFbo& self = const_cast<ofFbo&>(*this);
    // Both names are fetched before the bindings are saved; if either is 0, nothing is copied.
    GLuint from = self.getFbo(), to = target.getFbo();
    if (!from || !to) return;
    GLint prevDraw = 0, prevRead = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &prevDraw);
    glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &prevRead);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, from);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, to);
    // A 640x480 source fills a 320x240 target whole, with linear filtering. Depth is not copied.
    glBlitFramebuffer(0, 0, settings.width, settings.height, 0, 0, target.settings.width,
                      target.settings.height, GL_COLOR_BUFFER_BIT, GL_LINEAR);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, GLuint(prevDraw));
    glBindFramebuffer(GL_READ_FRAMEBUFFER, GLuint(prevRead));
}

// Only the read binding is switched, as that is where the texture copy takes its pixels from; the
// draw target stays as it was.
void ofFbo::copyTo(ofTexture& target) {
    const GLuint from = getFbo();
    if (!from) return;
    GLint prevRead = 0;
    glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &prevRead);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, from);
    target.loadScreenData(0, 0, settings.width, settings.height);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, GLuint(prevRead));
}

// Does nothing when getFbo() gives 0. No Binding is recorded, so the previous framebuffer is not
// remembered, and unbind() goes to 0 even between a begin() and its end().
void ofFbo::bind() {
    if (GLuint id = getFbo()) glBindFramebuffer(GL_FRAMEBUFFER, id);
}

void ofFbo::unbind() {
    if (ofGLObjectsCanUseGL()) glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

// Names can be deleted only while their context is current; otherwise they are just dropped, so
// that they cannot be mistaken for names in a later context with the same handle.
void ofFboReleaseContext(ofGLContextHandle context) {
    if (!context) return;
    const bool current = ofGetCurrentGLContext() == context;
    for (ofFbo* fbo : registry()) {
        auto it = fbo->contextFbos.find(context);
        if (it == fbo->contextFbos.end()) continue;
        if (current && it->second.id) glDeleteFramebuffers(1, &it->second.id);
        fbo->contextFbos.erase(it);
    }
    // Comes after the loop: with the entries erased, no ofFbo claims a name here any more, so the
    // flush keeps none back.
    if (current)
        flushPendingDeletes(context);
    else
        pendingDeletes().erase(context);
}

// Uses find() rather than [], so asking does not add an entry for the context.
bool ofFbo::holdsFramebuffer(ofGLContextHandle ctx, GLuint id) const {
    auto it = contextFbos.find(ctx);
    return it != contextFbos.end() && it->second.id == id;
}

// Includes begins that bound nothing or were masked, since those are stacked too.
int ofFboGetBindingDepth() {
    return int(bindingStack().size());
}
