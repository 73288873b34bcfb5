// Test helpers shared by the chain and pass suites: buffer filling and read-back in image order.
#include <gtest/gtest.h>

#include "FxTestSupport.h"

#include "RenderPass.h"

#include "ofGraphics.h"
#include "ofTexture.h"

namespace fxtest {

void allocateColor(ofFbo& fbo, int w, int h) {
    ofFbo::Settings s;
    s.width = w;
    s.height = h;
    s.internalformat = GL_RGBA8;
    fbo.allocate(s);
}

// An empty `draw` leaves just the clear, which is how runPass blanks its target.
void drawInto(ofFbo& fbo, const ofColor& background, const std::function<void()>& draw) {
    fbo.begin(true);
    ofPushStyle();
    // Must come before the drawing so that source pixels replace the background, alpha included.
    // With alpha blending on, red 200 at alpha 128 over transparent black would land as about 100.
    ofDisableAlphaBlending();
    ofClear(background.r, background.g, background.b, background.a);
    if (draw) draw();
    ofPopStyle();
    fbo.end();
}

void uploadInto(ofFbo& fbo, const ofPixels& pixels) {
    ofTexture tex;
    tex.loadData(pixels);
    // Nearest filtering copies texels unmixed when picture and buffer have the same size, keeping
    // hard edges hard.
    tex.setTextureMinMagFilter(GL_NEAREST, GL_NEAREST);
    drawInto(fbo, ofColor(0, 0, 0, 0), [&] {
        // The current colour multiplies the texture, so anything but opaque white would tint the
        // upload.
        ofSetColor(255, 255, 255, 255);
        tex.draw(0, 0, fbo.getWidth(), fbo.getHeight());
    });
}

ofPixels flat(int w, int h, const ofColor& c) {
    ofPixels pix;
    pix.allocate(w, h, 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            pix.setColor(x, y, c);
    return pix;
}

ofPixels readBack(ofFbo& fbo) {
    ofPixels pix;
    fbo.readToPixels(pix);
    return pix;
}

ofPixels runPass(fx::RenderPass& pass, const ofPixels& input) {
    const int w = input.getWidth(), h = input.getHeight();
    ofFbo read, write;
    allocateColor(read, w, h);
    allocateColor(write, w, h);
    uploadInto(read, input);
    // A new buffer's content is undefined; clearing it makes pixels the pass leaves untouched read
    // as transparent black.
    drawInto(write, ofColor(0, 0, 0, 0));
    ofPushStyle();
    // Needed again here, since drawInto's style pop has restored the caller's blending.
    ofDisableAlphaBlending();
    ofTexture noDepth;
    pass.render(read, write, noDepth);
    ofPopStyle();
    return readBack(write);
}

int channel(const ofPixels& pix, int x, int y, int c) {
    // In an RGBA picture 8 wide, channel 1 of pixel (2, 1) is at (1 x 8 + 2) x 4 + 1 = 41.
    return pix[pix.getPixelIndex(x, y) + c];
}

::testing::AssertionResult near(const ofPixels& pix, int x, int y, int r, int g, int b, int tol) {
    const int got[3] = {channel(pix, x, y, 0), channel(pix, x, y, 1), channel(pix, x, y, 2)};
    const int want[3] = {r, g, b};
    // Alpha is not compared; tests that care about it read channel 3 themselves.
    for (int c = 0; c < 3; ++c) {
        // The tolerance is inclusive: 85 with a `tol` of 2 accepts 83 to 87.
        if (std::abs(got[c] - want[c]) > tol) {
            return ::testing::AssertionFailure()
                   << "pixel (" << x << ", " << y << ") is (" << got[0] << ", " << got[1] << ", " << got[2]
                   << "), expected (" << r << ", " << g << ", " << b << ") +-" << tol;
        }
    }
    return ::testing::AssertionSuccess();
}

} // namespace fxtest
