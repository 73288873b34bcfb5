// Edge pass: Sobel gradients at a distance of lineWidth + 1 pixels; the picture is scaled by the
// gradient energy to the power 0.7, so flat areas go black and edges keep their colour. The
// uniform "hue" carries the line width. Rectangle textures sample in pixels instead of fractions.
#include "EdgePass.h"

#include "ofGLStateScopes.h"

#include <optional>

namespace fx {
namespace {

const char* const kFragmentSource = R"(
uniform SAMPLER_TYPE tex;
uniform int hue;
uniform vec2 size;
vec3 sampleAt(float x, float y) {
    return TEXTURE_FN(tex, TO_TEXCOORD(gl_FragCoord.xy + vec2(x, y))).rgb;
}
void main() {
    float s = float(hue + 1);
    // The nine distinct neighbours, each fetched once.
    vec3 tl = sampleAt(-s, -s), tc = sampleAt(0.0, -s), tr = sampleAt(s, -s);
    vec3 ml = sampleAt(-s, 0.0), mc = sampleAt(0.0, 0.0), mr = sampleAt(s, 0.0);
    vec3 bl = sampleAt(-s, s), bc = sampleAt(0.0, s), br = sampleAt(s, s);
    vec3 h = tl + 2.0 * tc + tr - bl - 2.0 * bc - br;
    vec3 v = tl + 2.0 * ml + bl - tr - 2.0 * mr - br;
    float e = dot(v * v + h * h, vec3(0.09));
    gl_FragColor = vec4(mc * pow(e, 0.7), 1.0);
}
)";

} // namespace

EdgePass::EdgePass(const ofVec2f& aspect, bool arb) : RenderPass(aspect, arb, "edge"), lineWidth(1) {
    std::string fragment =
        arb ? "#version 120\n#extension GL_ARB_texture_rectangle : enable\n"
              "#define SAMPLER_TYPE sampler2DRect\n#define TEXTURE_FN texture2DRect\n"
              "#define TO_TEXCOORD(p) (p)\n"
            : "#version 120\n#define SAMPLER_TYPE sampler2D\n#define TEXTURE_FN texture2D\n"
              "#define TO_TEXCOORD(p) ((p) / size)\n";
    buildShader(shader, fragment + kFragmentSource);
}

// Every sample lands on a texel centre of the read buffer when it has the write buffer's size, so
// nearest filtering there gives the same values as linear filtering, at a quarter of the fetches.
void EdgePass::render(ofFbo& readFbo, ofFbo& writeFbo) {
    const bool sameSize =
        readFbo.getWidth() == writeFbo.getWidth() && readFbo.getHeight() == writeFbo.getHeight();
    std::optional<ofScopedNearestFilter> nearest;
    if (sameSize) nearest.emplace(readFbo.getTextureReference());
    drawShaderQuad(shader, readFbo, writeFbo, "tex", [&] {
        shader.setUniform1i("hue", lineWidth);
        shader.setUniform2f("size", writeFbo.getWidth(), writeFbo.getHeight());
    });
}

} // namespace fx
