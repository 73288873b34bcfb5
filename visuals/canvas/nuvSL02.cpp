// Line motion lattice: crosses of a tall and a wide bar in colours 3, 2 and 1, as many as par1 says,
// scrolled by the low band (slower on a break) at three speeds and turned about the window centre
// toward the par2 setting; the preset mod picks the layout. Leans on Global and the framework's
// rectangles.
#include "nuvSL02.h"

#include "Global.h"
#include "canvasCommon.h"
#include "ofAppRunner.h"
#include "ofGraphics.h"
#include "ofMath.h"
#include "waveCommon.h"

#include <algorithm>
#include <iostream>

namespace {
// A tall and a wide rectangle from the corner point (p, p).
void cross(float p, float t, float L) {
    ofRect(p, p, t, L);
    ofRect(p, p, L, t);
}
} // namespace

void nuvSL02::init() {
    canvas::publishIdentity(*this, "SL02");
}

void nuvSL02::resize() {
    canvas::clearEcho(*gl);
}

void nuvSL02::update() {
    if (canvas::takeOverMod(*this)) std::cout << "Mod : " << lastMod << std::endl;
    canvas::takeOverBreak(*this);
    barCount = gl->par1 / 20 + 8;
    speed = lastBreaker ? gl->eq[0] * 0.5f + 0.2f : gl->eq[0] + 1.0f;
    // par1 within -100..100 keeps n - 1 at 2 or more; a wilder value still divides by at least 1.
    spacing = std::max(ofGetWidth(), ofGetHeight()) / std::max(barCount - 1, 1);
    const float s = float(spacing);
    offset1 -= speed;
    offset2 -= 2 * speed;
    offset3 -= 3 * speed;
    for (float* o : {&offset1, &offset2, &offset3})
        if (*o < -s) *o = 0;
    rotation = canvas::truncInt((rotation * 10.0f + ofMap(gl->par2, -100, 100, -190, 190)) / 11);
}

void nuvSL02::draw() {
    ofFill();
    ofPushMatrix();
    ofTranslate(ofGetWidth() / 2, ofGetHeight() / 2, 0);
    ofRotate(rotation + 45);
    const int n = barCount, s = spacing;
    const float* eq = gl->eq.data();
    const int colours[3] = {gl->color3, gl->color2, gl->color1};
    if (lastMod == 1 || lastMod == 2) {
        const float L = 1.2f * n * s;
        const float offsets[3] = {offset3, offset2, offset1};
        const float t3 = eq[2] * (s / 2), t2 = eq[1] * (s / 2);
        if (lastMod == 1) {
            const int first = -((n + 4) / 2);
            const float thick[3] = {t3, t2, float(s / 2)};
            for (int pass = 0; pass < 3; ++pass) {
                ofSetHexColor(colours[pass]);
                for (int i = first; i < first + n + 4; ++i)
                    cross(i * s + offsets[pass] - s / 2, thick[pass], L);
            }
        } else {
            const int first = -(n / 2);
            for (int i = first; i < first + n; ++i) {
                ofSetHexColor(colours[0]);
                cross(i * s + offset3 - s / 2, t3, L);
                ofSetHexColor(colours[1]);
                cross(i * s + offset2 - s / 2, t2, L);
                ofSetHexColor(colours[2]);
                cross(2 * offset1 + i * s - s / 2, eq[0] * (s / 2), L);
            }
        }
    } else if (lastMod >= 3 && lastMod <= 8) {
        const float k = lastMod == 4 ? 0.4f : lastMod == 5 ? 1.4f : 1.2f;
        const int L = canvas::truncInt(k * n * s);
        const int first = -(n / 2);
        const int mod = lastMod;
        // Thickness and length of each pass (colour 3, 2, 1) in this layout.
        const float half = float(s / 2), quarter = float(s / 4);
        float thick[3] = {half, half, half};
        float len[3] = {float(L), float(L), L * eq[0]};
        if (mod == 4) len[0] = L * eq[2], len[1] = L * eq[1];
        if (mod == 7) thick[0] = thick[1] = thick[2] = quarter;
        if (mod == 8) thick[1] = thick[2] = quarter, len[2] = float(L);
        // The extra half turn before one pass holds for the rest of the frame.
        const int turnBefore = mod == 6 || mod == 8 ? 2 : mod == 7 ? 1 : -1;
        for (int pass = 0; pass < 3; ++pass) {
            if (pass == turnBefore) ofRotate(rotation + 180);
            ofSetHexColor(colours[pass]);
            for (int i = first; i < first + n; ++i) {
                const float base = float(i * s) - s / 2;
                const int p = pass == 0   ? canvas::truncInt(base + offset3)
                              : pass == 1 ? canvas::truncInt(base + offset2 + eq[1])
                                          : canvas::truncInt(base + offset1 + eq[0]);
                if (mod == 5 && pass == 0) {
                    ofRect(p, 2 * p, half, float(L));
                    ofRect(2 * p, p, float(L), half);
                } else if (mod == 5 && pass == 1) {
                    ofRect(2 * p, p, half, float(L));
                    ofRect(p, 2 * p, float(L), half);
                } else {
                    cross(float(p), thick[pass], len[pass]);
                }
            }
        }
    }
    ofPopMatrix();
}
