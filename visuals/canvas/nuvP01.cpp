// Kaleidoscope of outlined polygons: 3 to 10 records (the preset mod says how many) drawn as circles
// of 2 to 6 sides set by par1 on an opaque cover of the echo canvas, the first two sized by the
// middle and high bands, then the canvas mirrored into the four quarters of the window. Leans on
// Global's echo canvas and the shared kaleidoscope pieces.
#include "nuvP01.h"

#include "Global.h"
#include "canvasCommon.h"
#include "ofGraphics.h"
#include "waveCommon.h"

#include <iterator>

void nuvP01::init() {
    canvas::publishIdentity(*this, "P01");
    resize();
    spin = 0;
    randomTriangle();
    lastMod = 1;
    triangleCount = 3;
}

void nuvP01::resize() {
    kaleido::resizeCanvas(*gl, halfWidth, halfHeight);
}

void nuvP01::randomTriangle() {
    kaleido::throwAll(triangles, int(std::size(triangles)), halfWidth, halfHeight,
                      kaleido::throwKind::outline);
}

void nuvP01::update() {
    if (canvas::takeOverMod(*this)) randomTriangle();
    if (canvas::takeOverBreak(*this)) randomTriangle();
    lastMod = gl->presetMod;
    // Never more records than there are, whatever the preset mod holds.
    triangleCount = int(canvas::clampCount(gl->presetMod + 2LL, std::size(triangles)));
    if (!lastBreaker) spin += 1;
    spin = canvas::truncInt(spin + gl->eq[2]);
    for (int i = 0; i < triangleCount; ++i) {
        KaleidoTriangle& t = triangles[i];
        t.tilt = kaleido::wrapTilt(canvas::truncInt(t.tilt + t.tiltStep * gl->eq[2]), 1);
    }
    if (gl->banger == 100) spin -= 10;
    if (spin >= 361) spin = 0;
}

void nuvP01::draw() {
    if (!canvas::echoReady(*gl)) return;
    const int W = halfWidth, H = halfHeight;
    gl->echoFbo.begin(true);
    ofPushMatrix();
    const int resolution = canvas::truncInt(gl->par1 / 50.0 + 1.0) + 3;
    ofSetCircleResolution(resolution);
    kaleido::coverCanvas(gl->color4, 255, W, H);
    const int lineWidth = gl->par2 / 10 + 3;
    const int colours[2] = {gl->color2, gl->color3};
    for (int i = 0; i < triangleCount; ++i) {
        const KaleidoTriangle& t = triangles[i];
        float r = float(t.size);
        int colour = gl->color1;
        if (i < 2) {
            // In break the two band-scaled records are left out.
            if (lastBreaker) continue;
            r = float(canvas::truncInt(t.size * gl->eq[i + 1]));
            colour = colours[i];
        }
        kaleido::drawTriangle(t, float(t.tilt), spin, colour, r, true, lineWidth, resolution);
    }
    ofSetColor(255, 255, 255);
    ofPopMatrix();
    gl->echoFbo.end();
    kaleido::showMirrored(*gl, W, H);
}
