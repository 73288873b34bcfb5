// Edges of the picture (a Sobel operator at an adjustable distance) tinted with its own colour.
#pragma once

#include "RenderPass.h"

namespace fx {

class EdgePass : public RenderPass {
public:
    using Ptr = std::shared_ptr<EdgePass>;

    EdgePass(const ofVec2f& aspect, bool arb);

    using RenderPass::render;
    void render(ofFbo& readFbo, ofFbo& writeFbo) override;
    bool hasArbShader() override { return true; }

    ofShader shader;
    int lineWidth; // neighbours are lineWidth + 1 pixels away
};

} // namespace fx
