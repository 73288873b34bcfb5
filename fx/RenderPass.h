// Base class of the image passes that the post-processing chain runs in order.
#pragma once

#include "ofFbo.h"
#include "ofShader.h"
#include "ofTexture.h"
#include "ofVec2f.h"

#include <memory>
#include <string>

namespace fx {

class RenderPass {
public:
    using Ptr = std::shared_ptr<RenderPass>;

    RenderPass(const ofVec2f& aspect, bool arb, const std::string& name);
    virtual ~RenderPass() = default;

    // Draws `readFbo` through the pass into `writeFbo`; the base ignores the depth texture.
    virtual void render(ofFbo& readFbo, ofFbo& writeFbo, ofTexture& depth);
    virtual void render(ofFbo& readFbo, ofFbo& writeFbo);
    virtual bool hasArbShader();
    // Renders once so that what the GL pays at the first use of the pass's programs is paid now; a
    // pass with state that carries from frame to frame keeps it as it was.
    virtual void warmUp(ofFbo& readFbo, ofFbo& writeFbo, ofTexture& depth) {
        render(readFbo, writeFbo, depth);
    }

    // One quad at z 0 with texture coordinates (0,0), (s,0), (s,t), (0,t) from its top-left corner on.
    void texturedQuad(float x, float y, float w, float h, float s = 1, float t = 1);

    ofVec2f aspect; // the chain's size when the pass was created
    bool arb;
    std::string name;
    bool enabled;

protected:
    // Compiles the fragment text (and the vertex text unless it is empty) into `shader` and links it.
    static void buildShader(ofShader& shader, const std::string& fragment, const std::string& vertex = "");

    // The usual shader-pass sequence: bind `write` with screen set-up, start `shader`, put the read
    // buffer's colour texture on unit 0 as `sampler`, let `uniforms` set the rest, cover `write`.
    template <class SetUniforms>
    void drawShaderQuad(ofShader& shader, ofFbo& read, ofFbo& write, const char* sampler,
                        SetUniforms uniforms) {
        drawShaderQuad(shader, read, write, sampler, uniforms,
                       [&] { texturedQuad(0, 0, write.getWidth(), write.getHeight(), 1, 1); });
    }

    // The same sequence with `cover` drawing in place of the one quad.
    template <class SetUniforms, class Cover>
    void drawShaderQuad(ofShader& shader, ofFbo& read, ofFbo& write, const char* sampler,
                        SetUniforms uniforms, Cover cover) {
        write.begin(true);
        shader.begin();
        shader.setUniformTexture(sampler, read.getTextureReference(), 0);
        uniforms();
        cover();
        shader.end();
        write.end();
    }

    // Covers a w by h write buffer with the usual quad twice over, cut by the scissor box: inside a
    // frame `marginX` by `marginY` pixels wide with `tex` sampled nearest, on the frame as it is
    // set. Both drawings share one quad, so every fragment gets the interpolants the single quad
    // would give it. For shaders whose reads all land on texel centres away from the border (where
    // nearest and linear filtering agree, and nearest costs a fraction on a software rasteriser).
    void coverNearestInside(ofTexture& tex, int w, int h, int marginX, int marginY);
};

} // namespace fx
