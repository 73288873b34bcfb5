// Cartoon shading: dark lines where the picture changes fast, lighting quantised to thirds.
#pragma once

#include "RenderPass.h"

#include "ofVec4f.h"

namespace fx {

// Keeps the shader and its lighting settings as public members, and re-exposes the base's render
// overloads, which the override declared here would otherwise hide.
class ToonPass : public RenderPass {
public:
    using Ptr = std::shared_ptr<ToonPass>;

    // Defaults drop only from the end: passing isSpecular means spelling out all three colours
    // before it.
    ToonPass(const ofVec2f& aspect, bool arb, const ofVec4f& ambientColor = ofVec4f(0.1f, 0.1f, 0.1f, 1.0f),
             const ofVec4f& diffuseColor = ofVec4f(0.9f, 0.9f, 0.9f, 1.0f),
             const ofVec4f& specularColor = ofVec4f(1.0f, 1.0f, 1.0f, 1.0f), bool isSpecular = false,
             float shinyness = 100.0f);

    using RenderPass::render;
    void render(ofFbo& readFbo, ofFbo& writeFbo, ofTexture& depth) override;

    ofShader shader;
    ofVec4f ambientColor;
    ofVec4f diffuseColor;
    ofVec4f specularColor;
    bool isSpecular;
    float shinyness;

private:
    void cover(ofFbo& readFbo, ofFbo& writeFbo);
};

} // namespace fx
