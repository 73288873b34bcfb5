// Darkening towards the edges: full brightness in the middle, black beyond radialScale.
#pragma once

#include "RenderPass.h"

namespace fx {

class LimbDarkeningPass : public RenderPass {
public:
    using Ptr = std::shared_ptr<LimbDarkeningPass>;

    LimbDarkeningPass(const ofVec2f& aspect, bool arb, float radialScale = 1.2f);

    using RenderPass::render;
    void render(ofFbo& readFbo, ofFbo& writeFbo) override;

    ofShader shader;
    float radialScale;
};

} // namespace fx
