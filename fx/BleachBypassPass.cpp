// Bleach bypass: blends the picture with its own luminance (multiply in the darks, screen in the
// lights) and mixes the result in by `opacity`; a negative opacity pushes away from it.
#include "BleachBypassPass.h"

namespace fx {
namespace {

const char* const kFragmentSource = R"(#version 120
uniform sampler2D tDiffuse;
uniform float opacity;
void main() {
    vec4 base = texture2D(tDiffuse, gl_TexCoord[0].st);
    float lum = dot(vec3(0.25, 0.65, 0.1), base.rgb);
    vec3 blend = vec3(lum);
    float L = min(1.0, max(0.0, 10.0 * (lum - 0.45)));
    vec3 result1 = 2.0 * base.rgb * blend;
    vec3 result2 = 1.0 - 2.0 * (1.0 - blend) * (1.0 - base.rgb);
    vec3 newColor = mix(result1, result2, L);
    float A2 = opacity * base.a;
    vec3 rgb = A2 * newColor + (1.0 - A2) * base.rgb;
    gl_FragColor = vec4(rgb, base.a);
}
)";

} // namespace

BleachBypassPass::BleachBypassPass(const ofVec2f& aspect, bool arb, float opacity)
    : RenderPass(aspect, arb, "bleachbypass"), opacity(opacity) {
    buildShader(shader, kFragmentSource);
}

void BleachBypassPass::render(ofFbo& readFbo, ofFbo& writeFbo, ofTexture& depth) {
    drawShaderQuad(shader, readFbo, writeFbo, "tDiffuse", [&] { shader.setUniform1f("opacity", opacity); });
}

} // namespace fx
