// Limb darkening: the picture times a falloff 2.5 (1 - r / radialScale)^3, capped at 1, mixed
// from the start colour (white) to the end colour (black).
#include "LimbDarkeningPass.h"

namespace fx {
namespace {

// A radialScale of 0 would divide by zero (0 / 0 at the exact centre); it gives the limit of an
// ever smaller bright disc: everything black.
const char* const kFragmentSource = R"(#version 110
uniform sampler2D myTexture;
uniform float fAspect;
uniform vec3 startColor;
uniform vec3 endColor;
uniform float radialScale;
void main() {
    vec2 d = gl_TexCoord[0].st - vec2(0.5, 0.5);
    d.x *= fAspect;
    float f = 0.0;
    if (abs(radialScale) > 1e-6) {
        float prop = length(d) / radialScale;
        float inv = 1.0 - prop;
        f = clamp(2.5 * inv * inv * inv, 0.0, 1.0);
    }
    vec3 color = mix(startColor, endColor, 1.0 - f);
    gl_FragColor = vec4(texture2D(myTexture, gl_TexCoord[0].st).rgb * color, 1.0);
}
)";

} // namespace

LimbDarkeningPass::LimbDarkeningPass(const ofVec2f& aspect, bool arb, float radialScale)
    : RenderPass(aspect, arb, "limbdarkening"), radialScale(radialScale) {
    buildShader(shader, kFragmentSource);
}

void LimbDarkeningPass::render(ofFbo& readFbo, ofFbo& writeFbo) {
    drawShaderQuad(shader, readFbo, writeFbo, "myTexture", [&] {
        shader.setUniform1f("fAspect", 1.0f);
        shader.setUniform3f("startColor", 1.0f, 1.0f, 1.0f);
        shader.setUniform3f("endColor", 0.0f, 0.0f, 0.0f);
        shader.setUniform1f("radialScale", radialScale);
    });
}

} // namespace fx
