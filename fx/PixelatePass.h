// Coarse cells: every pixel takes the colour at its cell's top-left corner.
#pragma once

#include "RenderPass.h"

namespace fx {

class PixelatePass : public RenderPass {
public:
    using Ptr = std::shared_ptr<PixelatePass>;

    PixelatePass(const ofVec2f& aspect, bool arb, const ofVec2f& resolution = ofVec2f(100, 100));

    using RenderPass::render;
    void render(ofFbo& readFbo, ofFbo& writeFbo) override;

    ofShader shader;
    float xPixels; // cells across
    float yPixels; // cells down
};

} // namespace fx
