// Echo pass: no shader; draws the read buffer with alpha blending over the write buffer without
// clearing it. Alphas above 255 draw opaque and below 0 draw nothing: the renderer passes
// alpha / 255 unclamped and GL clamps the drawing colour.
#include "EchoPass.h"

#include "ofGLStateScopes.h"
#include "ofGLUtils.h"
#include "ofGraphics.h"

namespace fx {

EchoPass::EchoPass(const ofVec2f& aspect, bool arb)
    : RenderPass(aspect, arb, "bloom"), amount(255), alpha(255), counter(0), start(true) {}

void EchoPass::setStart() {
    start = true;
}

void EchoPass::render(ofFbo& readFbo, ofFbo& writeFbo) {
    if (start) {
        alpha = 255;
        counter = 0;
        start = false;
    } else {
        alpha = amount;
    }
    if (amount >= 256) {
        if ((amount - 255) / 20.0 > counter)
            alpha = 430 - amount;
        else
            counter = 0;
        counter = counter + 1;
    }
    writeFbo.begin(true);
    {
        ofScopedBlendMode blend(OF_BLENDMODE_ALPHA, OF_BLENDMODE_DISABLED);
        if (ofGLObjectsCanUseGL()) glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        ofSetColor(255, 255, 255, alpha);
        readFbo.draw(0, 0);
        ofSetColor(255, 255, 255, 255);
    }
    writeFbo.end();
}

// The opacity sequence goes on from where it was.
void EchoPass::warmUp(ofFbo& readFbo, ofFbo& writeFbo, ofTexture&) {
    const int savedAlpha = alpha;
    const float savedCounter = counter;
    const bool savedStart = start;
    render(readFbo, writeFbo);
    alpha = savedAlpha;
    counter = savedCounter;
    start = savedStart;
}

} // namespace fx
