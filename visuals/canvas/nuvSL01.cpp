// Line motion stripes: vertical, horizontal or 45-degree stripes in colours 2, 3 and 1, as many as
// par1 says, scrolled by the low band at a speed par2 sets (steadily on a break); in preset mods 4 to
// 8 they are drawn on the echo canvas, covered opaquely each frame, and shown stretched over the
// window, mirrored or turned. Leans on Global's echo canvas and the framework's rectangles.
#include "nuvSL01.h"

#include "Global.h"
#include "canvasCommon.h"
#include "ofAppRunner.h"
#include "ofGraphics.h"
#include "waveCommon.h"

#include <algorithm>
#include <iostream>

void nuvSL01::init() {
    canvas::publishIdentity(*this, "SL01");
}

void nuvSL01::resize() {
    canvas::clearEcho(*gl);
}

void nuvSL01::update() {
    if (canvas::takeOverMod(*this)) std::cout << "Mod : " << lastMod << std::endl;
    canvas::takeOverBreak(*this);
    barCount = gl->par1 / 10 + 12;
    const int par2 = gl->par2;
    speed = float(par2 > 0 ? par2 / 40.0 : (par2 + 101) / 100.0);
    // The scroll uses the spacing of the previous frame.
    if (lastBreaker)
        offset1 = float(double(offset1) + speed);
    else
        offset1 = float(offset1 + double(speed) * (spacing * 0.5 * gl->eq[0] * 0.1));
    // par1 within -100..100 keeps n - 1 at 1 or more; a wilder value still divides by at least 1.
    spacing = std::max(ofGetWidth(), ofGetHeight()) / std::max(barCount - 1, 1);
    if (offset1 > 0) offset1 = float(-spacing);
    offset2 = float(offset1 - gl->eq[1] * 0.4 * spacing);
    offset3 = float(offset2 - gl->eq[2] * 0.4 * spacing);
}

void nuvSL01::draw() {
    const int w = ofGetWidth(), h = ofGetHeight();
    const bool onCanvas = lastMod >= 4;
    // Stripes meant for an unallocated canvas have nowhere to land.
    if (onCanvas && !canvas::echoReady(*gl)) return;
    ofFill();
    ofPushMatrix();
    if (onCanvas) {
        gl->echoFbo.begin(true);
        canvas::setHexColorAlpha(gl->color4, 255);
        ofRect(0, 0, w, h);
    }
    enum { none, vertical, horizontal, diagonal } orientation = none;
    if (lastMod == 1 || lastMod == 5) orientation = vertical;
    if (lastMod == 3 || lastMod == 7) orientation = horizontal;
    if (lastMod == 2 || lastMod == 4 || lastMod == 6 || lastMod == 8) orientation = diagonal;
    const int s = spacing, n = barCount;
    const float* eq = gl->eq.data();
    const int D = canvas::truncInt(2.0 * s + 1.5 * h);
    auto stripe = [&](double q, double t) {
        if (orientation == vertical) ofRect(float(q), 0, float(t), float(h));
        if (orientation == horizontal) ofRect(0, float(q), float(w), float(t));
        if (orientation == diagonal) {
            const int x = canvas::truncInt(q);
            ofRect(float(x), float(-(x + s)), float(t), float(D));
        }
    };
    for (int i = 0; orientation != none && i <= n + 15; ++i) {
        if (orientation == diagonal) ofRotate(45);
        const double is = double(i) * s;
        ofSetHexColor(gl->color2);
        if (lastBreaker) {
            stripe(is + offset2, (s / 2) * eq[0]);
        } else {
            const double t = (s / 2) * eq[2];
            stripe(is + offset1 - 0.5 * t - s / 3, t);
        }
        ofSetHexColor(gl->color3);
        if (lastBreaker) {
            // A negative thickness: the stripe extends toward smaller positions.
            stripe(is + offset3, -(s / 2) * eq[1] * 0.2);
        } else {
            const double t = (s / 2) * eq[1];
            stripe(is + offset1 - 0.5 * t - s / 1.5, t);
        }
        ofSetHexColor(gl->color1);
        if (lastBreaker) {
            stripe(is + offset1 - s / 2, s / 2);
        } else {
            const double t = (s / 2) * eq[0];
            stripe(is + offset1 - 0.5 * t, t);
        }
        if (orientation == diagonal) ofRotate(-45);
    }
    if (onCanvas) {
        ofSetColor(255, 255, 255);
        gl->echoFbo.end();
        if (lastMod == 4 || lastMod == 5) gl->echoFbo.draw(w, 0, -w, h);
        if (lastMod == 6) gl->echoFbo.draw(w, h, -w, -h);
        if (lastMod == 7 || lastMod == 8) gl->echoFbo.draw(0, h, w, -h);
    }
    ofPopMatrix();
}
