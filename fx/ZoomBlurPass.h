// Radial blur towards a centre: light smears outward from it.
#pragma once

#include "RenderPass.h"

namespace fx {

// Builds its shader once, in the constructor, and uploads the public fields at each render, so a
// changed field shows in the next draw; depth goes unused.
class ZoomBlurPass : public RenderPass {
public:
    using Ptr = std::shared_ptr<ZoomBlurPass>;

    ZoomBlurPass(const ofVec2f& aspect, bool arb, float centerX = 0.5f, float centerY = 0.5f,
                 float exposure = 0.48f, float decay = 0.9f, float density = 0.25f, float weight = 0.25f,
                 float clamp = 1.0f);

    using RenderPass::render;
    void render(ofFbo& readFbo, ofFbo& writeFbo, ofTexture& depth) override;

    ofShader shader;
    float centerX;
    float centerY;
    float exposure;
    float decay;
    // Share of the way to the centre that the 20 samples span: 0.25 makes each step 0.0125 of it.
    float density;
    float weight;
    float clamp;
};

} // namespace fx
