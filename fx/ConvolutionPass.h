// One direction of a separable Gaussian blur: 25 weighted samples along a fixed step.
#pragma once

#include "RenderPass.h"

#include <vector>

namespace fx {

class ConvolutionPass : public RenderPass {
public:
    using Ptr = std::shared_ptr<ConvolutionPass>;

    ConvolutionPass(const ofVec2f& aspect, bool arb, const ofVec2f& imageIncrement = ofVec2f(0.001953125f, 0),
                    float sigma = 5, unsigned kernelSize = 25);

    // Fills `kernel` with normalised Gaussian weights (at most 25 of them).
    void buildKernel(float sigma);

    using RenderPass::render;
    void render(ofFbo& readFbo, ofFbo& writeFbo) override;
    bool hasArbShader() override { return true; }

    ofVec2f imageIncrement;
    std::vector<float> kernel;
    ofShader shader;
};

} // namespace fx
