// Kaleidoscope of large filled triangles: three triangles in colours 2, 3 and 1, grown by par2 and
// the bands and pulled about by the preset mod's motion rule, on the echo canvas faded each frame by
// a colour-4 cover whose alpha par1 sets, then mirrored four ways. Leans on Global's echo canvas
// and the shared kaleidoscope pieces.
#include "nuvP03.h"

#include "Global.h"
#include "canvasCommon.h"
#include "ofGraphics.h"
#include "waveCommon.h"

void nuvP03::init() {
    start("P03");
}

void nuvP03::draw() {
    drawTrails([this] {
        const int colours[3] = {gl->color2, gl->color3, gl->color1};
        const int bands[3] = {1, 2, 0};
        const int amplitude = 3 * gl->par2;
        for (int i = 0; i < triangleCount; ++i) {
            const KaleidoTriangle& t = triangles[i];
            const bool scaled = !lastBreaker || i == 2;
            const float r = scaled ? float(canvas::truncInt(amplitude + t.size * gl->eq[bands[i]]))
                                   : float(t.size + amplitude);
            // Filled: the cover's fill stays in force.
            kaleido::drawTriangle(t, float(t.tilt / 10), spin, colours[i], r, false, 0, 3);
        }
    });
}
