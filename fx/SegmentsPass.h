// Common ground of the mirror passes: one fragment shader over "tex" steered by a float `segments`.
#pragma once

#include "RenderPass.h"

namespace fx {

class SegmentsPass : public RenderPass {
public:
    SegmentsPass(const ofVec2f& aspect, bool arb, const std::string& name, float segments,
                 const std::string& fragmentSource);

    using RenderPass::render;
    void render(ofFbo& readFbo, ofFbo& writeFbo, ofTexture& depth) override;

    ofShader shader;
    float segments;

protected:
    // Uniforms a pass sets after "tex" and "segments".
    virtual void setExtraUniforms() {}
};

} // namespace fx
