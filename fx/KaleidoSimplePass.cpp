// Kaleido simple pass: below 25 segments the angle folds into half a sector of tau / segments;
// from 25 on there are 52 - segments sides and the fold keeps the whole sector (tau is 3.1416).
#include "KaleidoSimplePass.h"

namespace fx {
namespace {

// A side count of 0 (segments 0, or 52) would make the sector infinite and mod() undefined; it
// folds like one side, the count of the neighbouring amounts. The exact centre, where atan(0, 0)
// is undefined, takes the angle 0 (its radius is 0, so any angle gives the same point).
const char* const kFragmentSource = R"(#version 120
uniform sampler2D tex;
uniform float segments;
float soundSides(float sides) {
    return abs(sides) < 1e-4 ? 1.0 : sides;
}
void main() {
    vec2 p = gl_TexCoord[0].st - 0.5;
    float r = length(p);
    float a = r > 0.0 ? atan(p.y, p.x) : 0.0;
    float tau = 1.0 * 3.1416;
    if (segments < 25.0) {
        float sides = soundSides(segments);
        a = mod(a, tau / sides);
        a = abs(a - tau / sides / 2.0);
    } else {
        float sides = soundSides(52.0 - segments);
        a = mod(a, tau / sides);
        a = abs(a - tau / sides);
    }
    gl_FragColor = texture2D(tex, r * vec2(cos(a), sin(a)) + 0.5);
}
)";

} // namespace

KaleidoSimplePass::KaleidoSimplePass(const ofVec2f& aspect, bool arb, float segments)
    : SegmentsPass(aspect, arb, "kaleido", segments, kFragmentSource) {}

} // namespace fx
