// Three-band equalizer: three bars rising, hanging, centred or meeting from the edges as the preset
// mod says, driven by the band levels (or the beat envelopes on a break). Widths and offsets are
// integer fractions of the window; leans on Global and the framework's rectangles.
#include "nuv01.h"

#include "Global.h"
#include "canvasCommon.h"
#include "ofAppRunner.h"
#include "ofGraphics.h"

void nuv01::init() {
    canvas::publishIdentity(*this, "01");
    for (float& l : level)
        l = 0;
}

void nuv01::update() {
    canvas::takeOverMod(*this);
    canvas::takeOverBreak(*this);
    for (int i = 0; i < 3; ++i)
        level[i] = gl->breaker ? gl->beatEnvelope[i] : gl->eq[i] / 3.0f;
}

void nuv01::draw() {
    ofFill();
    ofPushMatrix();
    const float W = float(ofGetWidth()), H = float(ofGetHeight());
    const long long w3 = ofGetWidth() / 3, h3 = ofGetHeight() / 3;
    const long long par1 = gl->par1, par2 = gl->par2;
    const bool vertical = lastMod == 1 || lastMod == 2 || lastMod == 5 || lastMod == 8;
    const long long o = vertical ? par2 * w3 / 50 : par2 * h3 / 50;
    const float e = float(par1 * w3 / 100 + w3);        // vertical bar width
    const float f = float(par1 * h3 / 100 + h3);        // horizontal bar thickness
    auto xk = [&](int k) { return float(o + k * w3); }; // left edge of vertical bar k
    auto yk = [&](int k) { return float(o + k * h3); }; // top edge of horizontal bar k
    auto colour = [&](int k) { ofSetHexColor(canvas::bandColor(*gl, k)); };

    for (int k = 0; k < 3; ++k) {
        colour(k);
        const float l = level[k];
        switch (lastMod) {
        case 1:
            ofRect(xk(k), H, e, -H * l);
            break;
        case 2:
            ofRect(xk(k), 0, e, H * l);
            break;
        case 3:
            ofRect(0, yk(k), W * l, f);
            break;
        case 4:
            ofRect(W, yk(k), -W * l, f);
            break;
        case 5:
            ofRect(xk(k), (H - H * l) * 0.5f, e, H * l);
            break;
        case 6:
            ofRect((W - W * l) * 0.5f, yk(k), W * l, f);
            break;
        case 7:
            ofRect(0, yk(k), W * l * 0.5f, f);
            break;
        case 8:
            ofRect(xk(k), H, e, -H * l * 0.5f);
            break;
        default:
            break;
        }
    }
    // The two half-length layouts draw their second set of bars from the opposite edge.
    if (lastMod == 7 || lastMod == 8) {
        for (int k = 0; k < 3; ++k) {
            colour(k);
            if (lastMod == 7)
                ofRect(W, yk(k), -W * level[k] * 0.5f, f);
            else
                ofRect(xk(k), 0, e, H * level[k] * 0.5f);
        }
    }
    ofPopMatrix();
}
