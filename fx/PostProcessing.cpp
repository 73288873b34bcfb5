// The post-processing chain: draws a scene into a buffer with a 24-bit depth texture (its own or
// one shared with other chains), runs it through the enabled passes (ping-ponging between two
// buffers, made only for a chain that has passes) and draws the latest result.
// Leans on ofFbo (which pushes and pops binding, viewport and matrices, so chains nest), the
// framework's matrix and style stacks, and ofCamera for camera scenes.
#include "PostProcessing.h"

#include "ofAppRunner.h"
#include "ofCamera.h"
#include "ofGLContext.h"
#include "ofGLStateScopes.h"
#include "ofGLUtils.h"
#include "ofGraphics.h"
#include "ofLog.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace fx {
namespace {

// Window coordinates of a quad's corners (0, 0) and (w, h).
struct PixelRect {
    int x0, y0, x1, y1;
};

ofFbo::Settings bufferSettings(unsigned width, unsigned height, bool arb, bool depth) {
    ofFbo::Settings s;
    s.width = int(width);
    s.height = int(height);
    s.numColorbuffers = 1;
    s.internalformat = GL_RGBA8;
    s.textureTarget = arb ? GL_TEXTURE_RECTANGLE_ARB : GL_TEXTURE_2D;
    s.minFilter = GL_LINEAR;
    s.maxFilter = GL_LINEAR;
    s.wrapModeHorizontal = GL_CLAMP_TO_EDGE;
    s.wrapModeVertical = GL_CLAMP_TO_EDGE;
    s.numSamples = 0;
    s.useStencil = false;
    s.useDepth = depth;
    s.depthStencilAsTexture = depth;
    s.depthStencilInternalFormat = GL_DEPTH_COMPONENT24;
    return s;
}

// Allocates `fbo` with `want` unless it has that size and texture target already.
void fitBuffer(ofFbo& fbo, const ofFbo::Settings& want) {
    const ofFbo::Settings& has = fbo.getSettings();
    if (fbo.isAllocated() && has.width == want.width && has.height == want.height &&
        has.textureTarget == want.textureTarget)
        return;
    fbo.allocate(want);
}

// Where the quad (0, 0)-(w, h) at z 0, under the current GL matrices and viewport, lands when it
// covers whole pixels one texel per pixel (corners on the pixel grid, axis-aligned, unscaled, flat in
// depth, inside the near and far planes): the window coordinates of its corners (0, 0) and (w, h).
// Then every fragment samples a texel centre, where nearest and linear filtering agree.
std::optional<PixelRect> texelForPixelRect(float w, float h) {
    GLfloat p[16], m[16];
    GLint vp[4];
    glGetFloatv(GL_PROJECTION_MATRIX, p);
    glGetFloatv(GL_MODELVIEW_MATRIX, m);
    glGetIntegerv(GL_VIEWPORT, vp);
    const float corners[4][2] = {{0, 0}, {w, 0}, {w, h}, {0, h}};
    double win[4][2];
    double firstW = 0;
    for (int i = 0; i < 4; ++i) {
        double eye[4], clip[4];
        for (int r = 0; r < 4; ++r)
            eye[r] = double(m[r]) * corners[i][0] + double(m[4 + r]) * corners[i][1] + double(m[12 + r]);
        for (int r = 0; r < 4; ++r)
            clip[r] = p[r] * eye[0] + p[4 + r] * eye[1] + p[8 + r] * eye[2] + p[12 + r] * eye[3];
        if (!(clip[3] > 0) || std::abs(clip[2]) > clip[3]) return std::nullopt;
        if (i == 0) firstW = clip[3];
        if (std::abs(clip[3] - firstW) > 1e-6 * firstW) return std::nullopt;
        win[i][0] = vp[0] + (clip[0] / clip[3] + 1) * 0.5 * vp[2];
        win[i][1] = vp[1] + (clip[1] / clip[3] + 1) * 0.5 * vp[3];
        for (double c : win[i])
            if (std::abs(c - std::round(c)) > 1e-3) return std::nullopt;
    }
    auto same = [](double a, double b) { return std::abs(a - b) < 1e-3; };
    if (!(same(win[0][1], win[1][1]) && same(win[2][1], win[3][1]) && same(win[0][0], win[3][0]) &&
          same(win[1][0], win[2][0]) && same(std::abs(win[1][0] - win[0][0]), w) &&
          same(std::abs(win[3][1] - win[0][1]), h)))
        return std::nullopt;
    return PixelRect{int(std::lround(win[0][0])), int(std::lround(win[0][1])), int(std::lround(win[2][0])),
                     int(std::lround(win[2][1]))};
}

// Whether the rectangle lies inside the viewport, where the GL clips what is drawn.
bool insideViewport(const PixelRect& r) {
    GLint vp[4];
    glGetIntegerv(GL_VIEWPORT, vp);
    return std::min(r.x0, r.x1) >= vp[0] && std::max(r.x0, r.x1) <= vp[0] + vp[2] &&
           std::min(r.y0, r.y1) >= vp[1] && std::max(r.y0, r.y1) <= vp[1] + vp[3];
}

// Whether the rectangle is all of the window's framebuffer, and that (framebuffer 0) is the one
// drawn into.
bool coversTheWindow(const PixelRect& r, GLint drawFbo) {
    if (drawFbo != 0) return false;
    int fbw = 0, fbh = 0;
    ofGetCurrentGLFramebufferSize(fbw, fbh);
    return fbw > 0 && fbh > 0 && std::min(r.x0, r.x1) == 0 && std::max(r.x0, r.x1) == fbw &&
           std::min(r.y0, r.y1) == 0 && std::max(r.y0, r.y1) == fbh;
}

// Whether the buffer is a complete framebuffer in the current context (its framebuffer object is
// made and attached here if it was not yet).
bool isComplete(ofFbo& fbo) {
    const GLuint id = fbo.getFbo();
    if (!id) return false;
    GLint previousDraw = 0, previousRead = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &previousDraw);
    glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &previousRead);
    glBindFramebuffer(GL_FRAMEBUFFER, id);
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, GLuint(previousDraw));
    glBindFramebuffer(GL_READ_FRAMEBUFFER, GLuint(previousRead));
    return complete;
}

} // namespace

// Pushes GL's enable bits (where the renderer draws with GL) and remembers the renderer's own
// depth-test and lighting flags, so that both agree again after the pop.
void PostProcessing::EnableState::push() {
    auto& renderer = ofGetCurrentRenderer();
    depthTest = renderer->getDepthTest();
    lighting = renderer->getLighting();
    if (ofGLObjectsCanUseGL()) glPushAttrib(GL_ENABLE_BIT);
}

void PostProcessing::EnableState::pop() {
    if (ofGLObjectsCanUseGL()) glPopAttrib();
    auto& renderer = ofGetCurrentRenderer();
    if (renderer->getDepthTest() != depthTest) renderer->setDepthTest(depthTest);
    if (renderer->getLighting() != lighting) renderer->enableLighting(lighting);
}

PostProcessing::~PostProcessing() {
    passes.clear();
    sceneFbo.destroy();
    pingPongFbos[0].destroy();
    pingPongFbos[1].destroy();
}

void PostProcessing::init(unsigned w, unsigned h, bool arb) {
    width = w;
    height = h;
    arbTextures = arb;
    if (!passes.empty()) {
        pingPongFbos[0].allocate(bufferSettings(w, h, arb, false));
        pingPongFbos[1].allocate(bufferSettings(w, h, arb, false));
    }
    if (!sharedScene) sceneFbo.allocate(bufferSettings(w, h, arb, true));
    processedCount = 0;
    readIndex = 0;
}

bool PostProcessing::buffersReady() {
    if (!ofGLObjectsCanUseGL()) return true;
    bool complete = true;
    for (ofFbo* fbo : {&pingPongFbos[0], &pingPongFbos[1], &sceneFbo})
        if (fbo->isAllocated()) complete = isComplete(*fbo) && complete;
    const GLenum error = ofGLClearErrors();
    if (error == GL_OUT_OF_MEMORY)
        ofLogError("PostProcessing") << "out of GL memory for buffers at " << width << "x" << height;
    return complete && error != GL_OUT_OF_MEMORY;
}

void PostProcessing::release() {
    for (ofFbo* fbo : {&pingPongFbos[0], &pingPongFbos[1], &sceneFbo})
        fbo->destroy();
    processedCount = 0;
}

unsigned PostProcessing::bytesPerPixel() const {
    unsigned bytes = 0;
    for (const ofFbo* fbo : {&pingPongFbos[0], &pingPongFbos[1], &sceneFbo})
        if (fbo->isAllocated()) bytes += fbo->getSettings().useDepth ? 8 : 4; // RGBA8, 24-bit depth in 32
    return bytes;
}

void PostProcessing::shareScene(std::shared_ptr<ofFbo> buffer) {
    sharedScene = std::move(buffer);
    processedCount = 0;
    if (sharedScene) sceneFbo.destroy();
}

// Buffers are made the way init makes them, so a pair made for a pass added later is the same.
void PostProcessing::allocatePingPong() {
    for (ofFbo& fbo : pingPongFbos)
        fitBuffer(fbo, bufferSettings(width, height, arbTextures, false));
}

void PostProcessing::fitSharedScene() {
    if (!sharedScene || width == 0 || height == 0) return;
    fitBuffer(*sharedScene, bufferSettings(width, height, arbTextures, true));
}

void PostProcessing::begin() {
    fitSharedScene();
    scene().begin(false);
    ofSetMatrixMode(OF_MATRIX_PROJECTION);
    ofPushMatrix();
    ofSetMatrixMode(OF_MATRIX_MODELVIEW);
    ofPushMatrix();
    beginSceneCommon();
}

void PostProcessing::begin(ofCamera& camera) {
    // Bring the camera's matrices up to date without drawing anything.
    camera.begin(ofGetCurrentViewport());
    camera.end();
    fitSharedScene();
    scene().begin(false);
    ofSetMatrixMode(OF_MATRIX_PROJECTION);
    ofPushMatrix();
    ofLoadMatrix(camera.getProjectionMatrix(ofRectangle(0, 0, float(width), float(height))));
    ofSetMatrixMode(OF_MATRIX_MODELVIEW);
    ofPushMatrix();
    ofLoadMatrix(camera.getModelViewMatrix());
    beginSceneCommon();
}

void PostProcessing::beginSceneCommon() {
    ofViewport(0, 0, float(int(scene().getWidth())), float(int(scene().getHeight())));
    if (ofGLObjectsCanUseGL()) glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    ofPushStyle();
    sceneEnables.push();
}

void PostProcessing::end(bool autoDraw) {
    finish(autoDraw, nullptr);
}

void PostProcessing::endOver(const ofColor& background) {
    finish(true, &background);
}

// The caller's style and enable state, with lighting off and the colour white: what the passes run
// in and the result is drawn with; both are put back afterwards.
template <class F> void PostProcessing::inPassState(F&& f) {
    ofPushStyle();
    EnableState enables;
    enables.push();
    ofGetCurrentRenderer()->enableLighting(false);
    ofSetColor(255, 255, 255);
    f();
    enables.pop();
    ofPopStyle();
}

void PostProcessing::finish(bool autoDraw, const ofColor* clearTo) {
    sceneEnables.pop();
    ofPopStyle();
    ofViewport(0, 0, float(ofGetWidth()), float(ofGetHeight()));
    ofSetMatrixMode(OF_MATRIX_PROJECTION);
    ofPopMatrix();
    ofSetMatrixMode(OF_MATRIX_MODELVIEW);
    ofPopMatrix();
    ofFbo& drawn = scene();
    drawn.end();

    inPassState([&] {
        process(drawn, true);
        if (autoDraw) drawResult(0, 0, float(width), float(height), clearTo);
    });
}

void PostProcessing::process(ofFbo& input, bool withDepth) {
    processedCount = 0;
    for (auto& pass : passes) {
        if (!pass->enabled) continue;
        if (arbTextures && !pass->hasArbShader()) {
            ofLogError("") << "Arb mode is enabled but pass " << pass->name
                           << " does not have an arb shader.";
            continue;
        }
        // A pass added straight to the list finds its buffers here.
        if (!pingPongFbos[1 - readIndex].isAllocated()) allocatePingPong();
        ofFbo& read = processedCount == 0 ? input : pingPongFbos[readIndex];
        ofFbo& write = pingPongFbos[1 - readIndex];
        if (withDepth)
            pass->render(read, write, input.getDepthTexture());
        else
            pass->render(read, write);
        readIndex = 1 - readIndex;
        ++processedCount;
    }
}

void PostProcessing::warmUpPass(size_t index, ofFbo (&scratch)[2]) {
    if (index >= passes.size() || width == 0 || height == 0) return;
    for (ofFbo& fbo : scratch)
        fitBuffer(fbo, bufferSettings(width, height, arbTextures, false));
    RenderPass& pass = *passes[index];
    if (arbTextures && !pass.hasArbShader()) return;
    inPassState([&] { pass.warmUp(scratch[0], scratch[1], scene().getDepthTexture()); });
}

ofFbo& PostProcessing::getOutputFbo() {
    return processedCount > 0 ? pingPongFbos[readIndex] : scene();
}

void PostProcessing::draw(float x, float y) {
    draw(x, y, float(width), float(height));
}

// The translation is undone afterwards, so repeated draws at an offset do not accumulate.
void PostProcessing::draw(float x, float y, float w, float h) {
    drawResult(x, y, w, h, nullptr);
}

// A draw that lands texel for pixel, with nothing in the GL state that changes what a textured quad
// writes, is a copy of the buffer (the same pixels, and on a software rasteriser markedly cheaper
// than a draw); one that lands texel for pixel otherwise samples with nearest filtering (the same
// picture as bilinear filtering there, and cheaper). `clearTo` clears the target first unless the
// copy replaces every pixel of it.
void PostProcessing::drawResult(float x, float y, float w, float h, const ofColor* clearTo) {
    replacedTarget = false;
    ofPushMatrix();
    ofTranslate(x, y, 0);
    ofFbo& out = getOutputFbo();
    ofTexture& tex = out.getTextureReference();
    std::optional<PixelRect> rect;
    if (ofGLObjectsCanUseGL() && tex.getTextureData().textureID && w == out.getWidth() &&
        h == out.getHeight())
        rect = texelForPixelRect(w, h);
    GLint drawFbo = 0;
    if (rect) glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &drawFbo);
    const GLuint source = rect ? out.getFbo() : 0;
    const bool copy = source && GLint(source) != drawFbo && insideViewport(*rect) && ofGLDrawCopiesTexels();
    replacedTarget = copy && coversTheWindow(*rect, drawFbo);
    if (clearTo && !replacedTarget)
        ofGetCurrentRenderer()->clear(clearTo->r, clearTo->g, clearTo->b, clearTo->a);
    if (copy) {
        GLint previousRead = 0;
        glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &previousRead);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, source);
        glBlitFramebuffer(0, 0, int(w), int(h), rect->x0, rect->y0, rect->x1, rect->y1, GL_COLOR_BUFFER_BIT,
                          GL_NEAREST);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, GLuint(previousRead));
    } else {
        std::optional<ofScopedNearestFilter> nearest;
        if (rect) nearest.emplace(tex);
        out.draw(0, 0, w, h);
    }
    ofPopMatrix();
}

} // namespace fx
