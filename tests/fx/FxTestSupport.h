// Helpers for the chain and pass tests: small buffers filled from pixels or drawings, read back
// in image order, and a stand-in output window for ofGetWidth/ofGetHeight.
#pragma once

#include <gtest/gtest.h>

#include "ofAppBaseWindow.h"
#include "ofColor.h"
#include "ofFbo.h"
#include "ofPixels.h"

#include <functional>

namespace fx {
class RenderPass;
}

namespace fxtest {

// An output window of a fixed size for the framework's window queries.
class FakeWindow : public ofAppBaseWindow {
public:
    FakeWindow(int w, int h) : w(w), h(h) {}
    ofPoint getWindowSize() override { return ofPoint(float(w), float(h)); }
    int w, h;
};

// RGBA buffer without depth, as the chain's ping-pong buffers are.
void allocateColor(ofFbo& fbo, int w, int h);

// Clears `fbo` to `background` and runs `draw` inside it with the screen set-up, no blending.
void drawInto(ofFbo& fbo, const ofColor& background, const std::function<void()>& draw = {});

// Puts the pixels (RGBA, top row first) into `fbo`, replacing its content, alpha included.
void uploadInto(ofFbo& fbo, const ofPixels& pixels);

// A w by h RGBA picture of one colour.
ofPixels flat(int w, int h, const ofColor& c);

ofPixels readBack(ofFbo& fbo);

// Draws `input` through `pass` into a fresh buffer of the same size, blending off.
ofPixels runPass(fx::RenderPass& pass, const ofPixels& input);

// Channel c of pixel (x, y).
int channel(const ofPixels& pix, int x, int y, int c);

// True when pixel (x, y) matches (r, g, b) within `tol` per channel; prints the pixel otherwise.
::testing::AssertionResult near(const ofPixels& pix, int x, int y, int r, int g, int b, int tol = 2);

} // namespace fxtest
