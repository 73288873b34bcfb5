// Circle beat motion: three concentric regular polygons (mod + 2 corners) eased towards radii set
// by the beat intervals, pulsing on a break, flipped by par2 and turned by par1; an output more
// than three times as wide as high also gets two side circles. Leans on Global and the framework.
#include "nuv02.h"

#include "Global.h"
#include "canvasCommon.h"
#include "ofAppRunner.h"
#include "ofGraphics.h"

#include <cmath>

void nuv02::init() {
    canvas::publishIdentity(*this, "02");
    radius1 = 10;
    radius2 = 20;
    radius3 = 30;
}

void nuv02::update() {
    canvas::takeOverMod(*this);
    canvas::takeOverBreak(*this);
    // The bracketed integer terms are worked in 64 bits: a long silence gives beat intervals large
    // enough to overflow an int product with the window size.
    const long long W = ofGetWidth(), H = ofGetHeight();
    const long long b0 = gl->beatInterval[0], b1 = gl->beatInterval[1], b2 = gl->beatInterval[2];
    if (!gl->breaker) {
        radius1 = (radius1 + float(b0 * H / 400) + float(H / 8)) * 0.5f;
        radius2 = (radius2 * 3 + float(b1 * H / 200) + float(H / 4)) * 0.25f;
        radius3 = (radius3 * 9 + float(b2 * H / 200) + float(H / 3)) / 10;
        pulse = 1;
        pulseFrame = 0;
    } else {
        pulse = std::sin(pulseFrame * 0.02f) + 1;
        radius3 = (radius3 * 9 + float(b2 * W / 200) + float(W / 3)) / 10;
        ++pulseFrame;
    }
}

void nuv02::draw() {
    ofFill();
    ofPushMatrix();
    const int W = ofGetWidth(), H = ofGetHeight();
    ofSetCircleResolution(lastMod + 2);
    ofTranslate(float(W / 2), float(H / 2), 0);
    const int a = gl->par2 * 180 / 50;
    if (gl->par2 > 0)
        ofRotateX(float(a));
    else
        ofRotateY(float(a));
    ofRotate(float(gl->par1 * 180 / 100 - 90));

    ofSetHexColor(gl->color3);
    ofCircle(0, 0, radius3);
    // An output of height 0 has no aspect ratio: no side circles rather than a division by zero.
    if (H > 0 && W / H > 3) {
        const float x = W / 1.8f, r = radius3 * 1.4f;
        ofRotate(90);
        ofCircle(x, 0, r);
        ofRotate(180);
        ofCircle(x, 0, r);
        ofRotate(90);
    }
    ofSetHexColor(gl->color2);
    ofCircle(0, 0, radius2 * pulse);
    ofSetHexColor(gl->color1);
    ofCircle(0, 0, radius1 * pulse * 0.4f);
    ofPopMatrix();
}
