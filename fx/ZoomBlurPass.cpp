// Zoom blur: 20 decaying samples from the pixel towards the centre, scaled by the exposure and
// clamped; a negative density samples away from the centre.
#include "ZoomBlurPass.h"

#include <string>

namespace fx {
namespace {

// The 20 samples are written out one after another (no loop), which the software rasteriser runs
// noticeably faster; each sample does exactly what one loop iteration would.
std::string fragmentSource() {
    std::string src = R"(#version 120
uniform sampler2D tDiffuse;
uniform float fX;
uniform float fY;
uniform float fExposure;
uniform float fDecay;
uniform float fDensity;
uniform float fWeight;
uniform float fClamp;
void main() {
    vec2 uv = gl_TexCoord[0].st;
    vec2 delta = (uv - vec2(fX, fY)) * (1.0 / 20.0 * fDensity);
    vec2 coord = uv;
    float illumination = 1.0;
    vec4 sum = vec4(0.0);
)";
    for (int i = 0; i < 20; ++i)
        src += "    coord -= delta;\n    sum += texture2D(tDiffuse, coord) * illumination * fWeight;\n"
               "    illumination *= fDecay;\n";
    src += "    gl_FragColor = clamp(sum * fExposure, 0.0, fClamp);\n}\n";
    return src;
}

} // namespace

ZoomBlurPass::ZoomBlurPass(const ofVec2f& aspect, bool arb, float centerX, float centerY, float exposure,
                           float decay, float density, float weight, float clamp)
    : RenderPass(aspect, arb, "zoomblur"), centerX(centerX), centerY(centerY), exposure(exposure),
      decay(decay), density(density), weight(weight), clamp(clamp) {
    buildShader(shader, fragmentSource());
}

void ZoomBlurPass::render(ofFbo& readFbo, ofFbo& writeFbo, ofTexture& depth) {
    drawShaderQuad(shader, readFbo, writeFbo, "tDiffuse", [&] {
        shader.setUniform1f("fX", centerX);
        shader.setUniform1f("fY", centerY);
        shader.setUniform1f("fExposure", exposure);
        shader.setUniform1f("fDecay", decay);
        shader.setUniform1f("fDensity", density);
        shader.setUniform1f("fWeight", weight);
        shader.setUniform1f("fClamp", clamp);
    });
}

} // namespace fx
