// Shared helpers of the canvas presets: mod and break take-over, identity publishing, band colours
// and defined truncation. Leans on Global for the colours and captions and on the framework's style.
#include "canvasCommon.h"

#include "Global.h"
#include "ofGraphics.h"
#include "ofMath.h"

#include <climits>
#include <cmath>

namespace canvas {

bool takeOverMod(Preset& p) {
    if (p.gl->presetMod == p.lastMod) return false;
    p.lastMod = p.gl->presetMod;
    return true;
}

bool takeOverBreak(Preset& p) {
    if (p.gl->breaker == p.lastBreaker) return false;
    p.lastBreaker = p.gl->breaker;
    return true;
}

void publishIdentity(Preset& p, const char* id, const char* title, const char* par1Label,
                     const char* par2Label) {
    p.name = id;
    p.title = title;
    p.image = std::string("data/images/") + id + ".png";
    p.gl->par1Label = par1Label;
    p.gl->par2Label = par2Label;
}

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

void setHexColorAlpha(int hex, int alpha) {
    ofSetColor((hex >> 16) & 0xff, (hex >> 8) & 0xff, hex & 0xff, alpha);
}

int truncInt(double v) {
    if (std::isnan(v)) return 0;
    if (v >= double(INT_MAX)) return INT_MAX;
    if (v <= double(INT_MIN)) return INT_MIN;
    return int(v);
}

unsigned clampCount(long long wanted, size_t store) {
    if (wanted <= 0) return 0;
    return unsigned(size_t(wanted) < store ? size_t(wanted) : store);
}

int modRow(int mod) {
    return mod >= 1 && mod <= 8 ? mod : 1;
}

scopedAlphaBlending::scopedAlphaBlending() {
    ofEnableAlphaBlending();
}

scopedAlphaBlending::~scopedAlphaBlending() {
    ofDisableAlphaBlending();
}

} // namespace canvas
