// Light rays streaming from a point on the screen.
#pragma once

#include "RenderPass.h"

#include "ofVec3f.h"

namespace fx {

class GodRaysPass : public RenderPass {
public:
    using Ptr = std::shared_ptr<GodRaysPass>;

    GodRaysPass(const ofVec2f& aspect, bool arb,
                const ofVec3f& lightPositionOnScreen = ofVec3f(0.5f, 0.5f, 0.5f),
                float lightDirDOTviewDir = 0.3f);

    using RenderPass::render;
    void render(ofFbo& readFbo, ofFbo& writeFbo, ofTexture& depth) override;

    ofShader shader;
    ofVec3f lightPositionOnScreen;
    float lightDirDOTviewDir; // 0 or below: the picture passes unchanged
};

} // namespace fx
