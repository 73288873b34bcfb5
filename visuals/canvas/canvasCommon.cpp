// Shared helpers of the canvas presets: band colours and levels, counts held to a store and the
// alpha-blending scope. Leans on Global for the colours and on the framework's style.
#include "canvasCommon.h"

#include "Global.h"
#include "ofGraphics.h"
#include "ofMath.h"

namespace canvas {

int bandIndex(int band) {
    return band == 1 ? 0 : band == 2 ? 1 : 2;
}

int bandColor(const Global& g, int index) {
    return index == 0 ? g.color1 : index == 1 ? g.color2 : g.color3;
}

bandValues bandOf(const Global& g, int band) {
    const int i = bandIndex(band);
    return {bandColor(g, i), g.eq[i], g.beatEnvelope[i], g.beatInterval[i]};
}

int bandAlpha(const bandValues& b, bool breakOn) {
    return breakOn ? b.interval : truncInt(b.eq * 200.0);
}

int randomBand() {
    return truncInt(ofRandom(1, 4));
}

unsigned clampCount(long long wanted, size_t store) {
    if (wanted <= 0) return 0;
    return unsigned(size_t(wanted) < store ? size_t(wanted) : store);
}

int modRow(int mod) {
    return mod >= 1 && mod <= 8 ? mod : 1;
}

} // namespace canvas
