// Kaleidoscope pass: the angle from the horizontal axis (measured the same way on both sides) is
// multiplied by `segments`; at -25 and below the multiplier is -50 - segments and the picture is
// drawn at two thirds of its size.
#include "KaleidoscopePass.h"

namespace fx {
namespace {

// abs(q.x) is kept away from 0 so the column through the centre gets the angle +-pi/2 (and the
// centre itself 0) instead of a division by zero.
const char* const kFragmentSource = R"(#version 120
uniform sampler2D tex;
uniform float segments;
void main() {
    vec2 q = 2.0 * gl_TexCoord[0].st - 1.0;
    float r = length(q);
    float theta = atan(q.y / max(abs(q.x), 1e-6));
    vec2 coord;
    if (segments > -25.0) {
        theta = theta * segments;
        coord = (vec2(r * cos(theta), r * sin(theta)) + 1.0) / 2.0;
    } else {
        theta = theta * (-50.0 - segments);
        coord = (vec2(r * cos(theta), r * sin(theta)) + 1.0) / 3.0;
    }
    gl_FragColor = texture2D(tex, coord);
}
)";

} // namespace

KaleidoscopePass::KaleidoscopePass(const ofVec2f& aspect, bool arb, float segments)
    : SegmentsPass(aspect, arb, "kaleido", segments, kFragmentSource) {}

} // namespace fx
