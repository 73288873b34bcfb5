// A two-step Gaussian blur at a fixed resolution, drawn back over opaque black.
#pragma once

#include "ConvolutionPass.h"
#include "RenderPass.h"

namespace fx {

class BloomPass : public RenderPass {
public:
    using Ptr = std::shared_ptr<BloomPass>;

    BloomPass(const ofVec2f& aspect, bool arb, const ofVec2f& xBlur = ofVec2f(0.001953125f, 0),
              const ofVec2f& yBlur = ofVec2f(0, 0.001953125f), unsigned resolution = 512,
              bool aspectCorrection = true);

    // Sets both blur steps to b × 0.05 of the texture (no aspect correction).
    void setBlur(float b);

    using RenderPass::render;
    void render(ofFbo& readFbo, ofFbo& writeFbo) override;
    bool hasArbShader() override { return true; }

    ConvolutionPass::Ptr xConvolution;
    ConvolutionPass::Ptr yConvolution;
    ofFbo blurFbos[2];

private:
    ofShader compositeShader; // the blur over black, as two alpha-blended drawings would leave it
};

} // namespace fx
