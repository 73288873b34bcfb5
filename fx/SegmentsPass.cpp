// The shared render of the kaleidoscope and split passes: the standard shader sequence with the
// picture on "tex" and the float "segments".
#include "SegmentsPass.h"

namespace fx {

SegmentsPass::SegmentsPass(const ofVec2f& aspect, bool arb, const std::string& name, float segments,
                           const std::string& fragmentSource)
    : RenderPass(aspect, arb, name), segments(segments) {
    buildShader(shader, fragmentSource);
}

void SegmentsPass::render(ofFbo& readFbo, ofFbo& writeFbo, ofTexture& depth) {
    drawShaderQuad(shader, readFbo, writeFbo, "tex", [&] {
        shader.setUniform1f("segments", segments);
        setExtraUniforms();
    });
}

} // namespace fx
