// Pixelate pass: snaps the sampling coordinate down to a grid of xPixels by yPixels cells.
#include "PixelatePass.h"

namespace fx {
namespace {

const char* const kFragmentSource = R"(#version 120
uniform sampler2D tex;
uniform float xPixels;
uniform float yPixels;
void main() {
    vec2 uv = gl_TexCoord[0].st;
    vec2 coord = vec2(floor(uv.s * xPixels) / xPixels, floor(uv.t * yPixels) / yPixels);
    gl_FragColor = texture2D(tex, coord);
}
)";

// A cell count of 0 (or below, or NaN) would divide by zero; the limit of ever fewer cells is a
// single cell, which every count up to 1 already gives.
float cellCount(float n) {
    return n > 0 ? n : 1.0f;
}

} // namespace

PixelatePass::PixelatePass(const ofVec2f& aspect, bool arb, const ofVec2f& resolution)
    : RenderPass(aspect, arb, "pixelate"), xPixels(resolution.x), yPixels(resolution.y) {
    buildShader(shader, kFragmentSource);
}

void PixelatePass::render(ofFbo& readFbo, ofFbo& writeFbo) {
    drawShaderQuad(shader, readFbo, writeFbo, "tex", [&] {
        shader.setUniform1f("xPixels", cellCount(xPixels));
        shader.setUniform1f("yPixels", cellCount(yPixels));
    });
}

} // namespace fx
