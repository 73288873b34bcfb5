// Bleach-bypass colour blend, mixed with the picture by `opacity`.
#pragma once

#include "RenderPass.h"

namespace fx {

class BleachBypassPass : public RenderPass {
public:
    using Ptr = std::shared_ptr<BleachBypassPass>;

    BleachBypassPass(const ofVec2f& aspect, bool arb, float opacity = 1.0f);

    using RenderPass::render;
    void render(ofFbo& readFbo, ofFbo& writeFbo, ofTexture& depth) override;

    ofShader shader;
    float opacity;
};

} // namespace fx
