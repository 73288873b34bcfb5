// The start-up draw of the presets that warm the driver: a window-sized RGBA8 buffer with a 24-bit
// depth texture, as the output chain's scene buffer, drawn into with the caller's drawing between
// saved and restored state. Leans on the framework's frame buffers, style stack and fog.
#include "unseenDraw.h"

#include "ofAppRunner.h"
#include "ofFbo.h"
#include "ofFog.h"
#include "ofGLUtils.h"
#include "ofGraphics.h"

#include <algorithm>

namespace canvas {

void drawUnseen(const std::function<void()>& draw) {
    auto& r = ofGetCurrentRenderer();
    if (!r || !r->usesGL() || !ofGLContextIsCurrent()) return;
    ofFbo::Settings s;
    s.width = std::max(1, ofGetWidth());
    s.height = std::max(1, ofGetHeight());
    s.internalformat = GL_RGBA8;
    s.useDepth = true;
    s.depthStencilAsTexture = true;
    s.depthStencilInternalFormat = GL_DEPTH_COMPONENT24;
    ofFbo target;
    target.allocate(s);
    const ofFogSettings fog = ofGetFog();
    const bool depthTest = r->getDepthTest();
    ofPushStyle();
    target.begin();
    glPushAttrib(GL_ENABLE_BIT);
    draw();
    glPopAttrib();
    target.end();
    // The driver draws in the background: its share of the work belongs to the start-up too.
    glFinish();
    ofPopStyle();
    if (r->getDepthTest() != depthTest) r->setDepthTest(depthTest);
    ofSetFog(fog);
}

} // namespace canvas
