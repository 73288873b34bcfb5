// Trails: the picture drawn with partial opacity over what the write buffer held before.
#pragma once

#include "RenderPass.h"

namespace fx {

class EchoPass : public RenderPass {
public:
    using Ptr = std::shared_ptr<EchoPass>;

    EchoPass(const ofVec2f& aspect, bool arb);

    // The next render restarts the echo.
    void setStart();

    using RenderPass::render;
    void render(ofFbo& readFbo, ofFbo& writeFbo) override;
    bool hasArbShader() override { return true; }
    void warmUp(ofFbo& readFbo, ofFbo& writeFbo, ofTexture& depth) override;

    int amount;    // up to 255 the opacity of each new frame; from 256 on the pulsed mode
    int alpha;     // opacity of the latest frame, on the 0..255 scale, possibly outside it
    float counter; // frames since the last opaque one in the pulsed mode
    bool start;
};

} // namespace fx
