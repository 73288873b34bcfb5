// Split pass: `segments` picks the mode (both axes scrolling, both still, x only, y only) and the
// tile size; each tiled coordinate is folded into its tile and mirrored back into 0..1.
#include "SplitPass.h"

#include "ofUtils.h"

namespace fx {
namespace {

// A tile size of 0 (segments 0.5 or 1.5) would make mod() divide by zero; the fold then gives 0,
// the limit of ever smaller tiles, so the axis shows the one colour at wrap(shift).
const char* const kFragmentSource = R"(#version 120
uniform sampler2D tex;
uniform float segments;
uniform float time;
float wrap(float x) {
    return abs(mod(x, 2.0) - 1.0);
}
float fold(float c, float size) {
    if (abs(size) < 1e-6) return 0.0;
    c = mod(c, size);
    return abs(c - size / 2.0);
}
void main() {
    vec2 p = gl_TexCoord[0].st;
    float size = segments;
    float shift = time / 6.0;
    if (size >= 1.5) {
        size = 2.0 * size - 3.0;
        p = vec2(wrap(fold(p.x, size) + shift), wrap(fold(p.y, size) + shift));
    } else if (size >= 1.0) {
        size = 3.0 - 2.0 * size;
        p = vec2(wrap(fold(p.x, size) + 0.5), wrap(fold(p.y, size) + 0.5));
    } else if (size >= 0.5) {
        size = 2.0 * size - 1.0;
        p.x = wrap(fold(p.x, size) + shift);
    } else {
        size = 1.0 - 2.0 * size;
        p.y = wrap(fold(p.y, size) + shift);
    }
    gl_FragColor = texture2D(tex, p);
}
)";

} // namespace

SplitPass::SplitPass(const ofVec2f& aspect, bool arb, float segments)
    : SegmentsPass(aspect, arb, "split", segments, kFragmentSource) {}

void SplitPass::setExtraUniforms() {
    shader.setUniform1f("time", ofGetElapsedTimef());
}

} // namespace fx
