// Kaleidoscope of drifting outlined triangles: three triangles in colours 2, 3 and 1 sized by the
// middle, high and low bands and pulled about by the preset mod's motion rule, on the echo canvas
// faded each frame by a colour-4 cover whose alpha par1 sets, then mirrored four ways. Leans on
// Global's echo canvas and the shared kaleidoscope pieces.
#include "nuvP02.h"

#include "Global.h"
#include "canvasCommon.h"
#include "ofGraphics.h"
#include "waveCommon.h"

void nuvP02::init() {
    start("P02");
}

void nuvP02::draw() {
    drawTrails([this] {
        const int lineWidth = gl->par2 / 10 + 3;
        const int colours[3] = {gl->color2, gl->color3, gl->color1};
        const int bands[3] = {1, 2, 0};
        for (int i = 0; i < triangleCount; ++i) {
            const KaleidoTriangle& t = triangles[i];
            const bool scaled = !lastBreaker || i == 2;
            const float r = scaled ? float(canvas::truncInt(t.size * gl->eq[bands[i]])) : float(t.size);
            kaleido::drawTriangle(t, float(t.tilt), spin, colours[i], r, true, lineWidth, 3);
        }
    });
}
