// Preview thumbnails: the frame drawn through a chain of RGB frame buffers (halving, then the final
// scale to 160 by 120) with blending, depth, lighting, fog and the other per-fragment tests off, and
// read back. Leans on ofFbo, ofTexture and the GL state scopes.
#include "previewThumbnail.h"

#include "ofFbo.h"
#include "ofGLStateScopes.h"
#include "ofGLUtils.h"
#include "ofGraphics.h"

#include <GL/glew.h>

#include <memory>
#include <vector>

namespace {

// Plain texture copies, whatever the caller left enabled: blending and the eight capabilities a copy
// must not meet are switched off by scopes, which put each back as found.
struct plainCopyState {
    ofScopedBlendMode blendMode{OF_BLENDMODE_DISABLED};
    ofScopedGLEnable depth{GL_DEPTH_TEST, false}, lighting{GL_LIGHTING, false},
        fog{GL_FOG, false}, culling{GL_CULL_FACE, false}, alphaTest{GL_ALPHA_TEST, false},
        scissor{GL_SCISSOR_TEST, false}, stencil{GL_STENCIL_TEST, false}, logicOp{GL_COLOR_LOGIC_OP, false};
};

void drawScaled(ofTexture& source, ofFbo& target) {
    target.begin();
    ofClear(0, 0, 0, 255);
    source.draw(0, 0, target.getWidth(), target.getHeight());
    target.end();
}

} // namespace

bool previewThumbnail(ofTexture& frame, ofPixels& out) {
    if (!ofGLContextIsCurrent() || !frame.isAllocated() || frame.getWidth() < 1 || frame.getHeight() < 1)
        return false;
    ofScopedStyle style;
    // The polygon mode, the colour mask and the current colour have no scope of their own: the
    // attribute stack keeps them.
    ofScopedGLAttributes attributes(GL_COLOR_BUFFER_BIT | GL_CURRENT_BIT | GL_POLYGON_BIT);
    plainCopyState plain;
    if (ofGLObjectsCanUseGL()) {
        glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    }
    ofSetColor(255, 255, 255, 255);
    std::vector<std::unique_ptr<ofFbo>> steps;
    ofTexture* source = &frame;
    int w = int(frame.getWidth()), h = int(frame.getHeight());
    while (w >= 2 * PREVIEW_WIDTH && h >= 2 * PREVIEW_HEIGHT) {
        w /= 2;
        h /= 2;
        steps.push_back(std::make_unique<ofFbo>());
        steps.back()->allocate(w, h, GL_RGB);
        drawScaled(*source, *steps.back());
        source = &steps.back()->getTextureReference();
    }
    ofFbo thumb;
    thumb.allocate(PREVIEW_WIDTH, PREVIEW_HEIGHT, GL_RGB);
    drawScaled(*source, thumb);
    if (!thumb.readToPixels(out) || out.getWidth() != PREVIEW_WIDTH || out.getHeight() != PREVIEW_HEIGHT)
        return false;
    out.setNumChannels(3);
    return true;
}
