// The post-processing chain: draws a scene into a buffer with a 24-bit depth texture, runs it
// through the enabled passes (ping-ponging between two buffers) and draws the latest result.
// Leans on ofFbo (which pushes and pops binding, viewport and matrices, so chains nest), the
// framework's matrix and style stacks, and ofCamera for camera scenes.
#include "PostProcessing.h"

#include "ofAppRunner.h"
#include "ofCamera.h"
#include "ofGLUtils.h"
#include "ofGraphics.h"
#include "ofLog.h"

namespace fx {
namespace {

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
    pingPongFbos[0].allocate(bufferSettings(w, h, arb, false));
    pingPongFbos[1].allocate(bufferSettings(w, h, arb, false));
    sceneFbo.allocate(bufferSettings(w, h, arb, true));
    processedCount = 0;
    readIndex = 0;
}

void PostProcessing::begin() {
    sceneFbo.begin(false);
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
    sceneFbo.begin(false);
    ofSetMatrixMode(OF_MATRIX_PROJECTION);
    ofPushMatrix();
    ofLoadMatrix(camera.getProjectionMatrix(ofRectangle(0, 0, float(width), float(height))));
    ofSetMatrixMode(OF_MATRIX_MODELVIEW);
    ofPushMatrix();
    ofLoadMatrix(camera.getModelViewMatrix());
    beginSceneCommon();
}

void PostProcessing::beginSceneCommon() {
    ofViewport(0, 0, float(int(sceneFbo.getWidth())), float(int(sceneFbo.getHeight())));
    if (ofGLObjectsCanUseGL()) glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    ofPushStyle();
    sceneEnables.push();
}

void PostProcessing::end(bool autoDraw) {
    sceneEnables.pop();
    ofPopStyle();
    ofViewport(0, 0, float(ofGetWidth()), float(ofGetHeight()));
    ofSetMatrixMode(OF_MATRIX_PROJECTION);
    ofPopMatrix();
    ofSetMatrixMode(OF_MATRIX_MODELVIEW);
    ofPopMatrix();
    sceneFbo.end();

    ofPushStyle();
    EnableState drawEnables;
    drawEnables.push();
    ofGetCurrentRenderer()->enableLighting(false);
    ofSetColor(255, 255, 255);
    process(sceneFbo, true);
    if (autoDraw) draw(0, 0);
    drawEnables.pop();
    ofPopStyle();
}

void PostProcessing::process(ofFbo& scene, bool withDepth) {
    processedCount = 0;
    for (auto& pass : passes) {
        if (!pass->enabled) continue;
        if (arbTextures && !pass->hasArbShader()) {
            ofLogError("") << "Arb mode is enabled but pass " << pass->name
                           << " does not have an arb shader.";
            continue;
        }
        ofFbo& read = processedCount == 0 ? scene : pingPongFbos[readIndex];
        ofFbo& write = pingPongFbos[1 - readIndex];
        if (withDepth)
            pass->render(read, write, scene.getDepthTexture());
        else
            pass->render(read, write);
        readIndex = 1 - readIndex;
        ++processedCount;
    }
}

ofFbo& PostProcessing::getOutputFbo() {
    return processedCount > 0 ? pingPongFbos[readIndex] : sceneFbo;
}

void PostProcessing::draw(float x, float y) {
    draw(x, y, float(width), float(height));
}

// The translation is undone afterwards, so repeated draws at an offset do not accumulate.
void PostProcessing::draw(float x, float y, float w, float h) {
    ofPushMatrix();
    ofTranslate(x, y, 0);
    getOutputFbo().draw(0, 0, w, h);
    ofPopMatrix();
}

} // namespace fx
