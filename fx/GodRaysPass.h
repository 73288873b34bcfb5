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
    ~GodRaysPass() override;
    GodRaysPass(const GodRaysPass&) = delete;
    GodRaysPass& operator=(const GodRaysPass&) = delete;

    using RenderPass::render;
    void render(ofFbo& readFbo, ofFbo& writeFbo, ofTexture& depth) override;

    ofShader shader;
    ofVec3f lightPositionOnScreen;
    float lightDirDOTviewDir; // 0 or below: the picture passes unchanged

private:
    GLuint centreSampler = 0; // nearest filtering for the centre read, made on first use
};

} // namespace fx
