// Solar composition with a grid: a burst of random vertical lines in colour 2 behind a turning
// 11 x 11 grid of circles in colour 1 sized by par1 and the low band; a break first punches nine
// circles into the frame's alpha, which then weights everything drawn after. Leans on Global, the
// framework's gradient and shapes, and raw GL for the colour mask and blend function.
#include "nuvSOL02.h"

#include "Global.h"
#include "canvasCommon.h"
#include "ofAppRunner.h"
#include "ofGLUtils.h"
#include "ofGLStateScopes.h"
#include "ofGraphics.h"
#include "ofMath.h"
#include "waveCommon.h"

namespace {
bool glReady() {
    return ofGetCurrentRenderer()->usesGL() && ofGLContextIsCurrent();
}

// Only the alpha channel is written while the punch circles are drawn (to 1); afterwards colours
// are weighted by one minus the frame's alpha and the frame keeps the weight of its own alpha.
// Blending is on already: the draw keeps alpha blending throughout.
void beginAlphaPunch() {
    ofGetCurrentRenderer()->notifyState("alphaPunch", true);
    if (!glReady()) return;
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_TRUE);
    glBlendFunc(GL_SRC_ALPHA, GL_ZERO);
}

void endAlphaPunch() {
    ofGetCurrentRenderer()->notifyState("alphaPunch", false);
    if (!glReady()) return;
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glBlendFunc(GL_ONE_MINUS_DST_ALPHA, GL_DST_ALPHA);
}
} // namespace

void nuvSOL02::init() {
    canvas::publishIdentity(*this, "SOL02");
    angle = 0;
}

void nuvSOL02::resize() {}

void nuvSOL02::update() {
    if (canvas::takeOverMod(*this)) {
        const int W = ofGetWidth();
        speed = canvas::truncInt(ofRandom(-2, 2));
        angle = canvas::truncInt(ofRandom(230));
        lineCount = canvas::truncInt(ofRandom(6, 64));
        circleResolution = canvas::solarResolution();
        lineScale = canvas::truncInt(ofRandom(-10, 140));
        cellSize = canvas::truncInt(ofRandom(W / 10, W / 4));
    }
    canvas::takeOverBreak(*this);
    angle = canvas::solarAngle(angle, speed, gl->banger);
}

void nuvSOL02::draw() {
    const int W = ofGetWidth(), H = ofGetHeight();
    // Alpha blending to the end of the drawing, under which the punch changes the function; the
    // scope puts back the mode and function found.
    ofScopedBlendMode blend(OF_BLENDMODE_ALPHA);
    ofFill();
    ofPushMatrix();
    ofSetCircleResolution(circleResolution);
    const float centreAlpha = lastBreaker ? float(gl->beatInterval[0]) : gl->eq[2] * 400;
    canvas::solarBackground(gl->color3, centreAlpha, gl->color4);
    ofTranslate(W / 2, H / 2, 10);

    const float swell = gl->eq[0] * 0.1f + 1;
    if (lastBreaker) {
        beginAlphaPunch();
        ofSetColor(255, 255, 255, 255);
        ofRotate(-angle);
        const int s = canvas::truncInt(cellSize * swell);
        for (int u = -1; u <= 1; ++u)
            for (int v = -1; v <= 1; ++v)
                ofCircle(u * 2.4f * s, v * 2.4f * s, float(s));
        ofRotate(angle);
        endAlphaPunch();
    }

    ofSetHexColor(gl->color2);
    ofRotate(gl->par2 * 0.9f);
    ofSetLineWidth(3);
    drawLine(canvas::truncInt(lineScale * gl->eq[0]));

    ofTranslate(0, 0, 20);
    ofFill();
    ofRotate(angle);
    ofSetHexColor(gl->color1);
    const int cs = canvas::truncInt(cellSize * (gl->eq[0] * 0.05 + 1.2 + gl->par1 * 0.01));
    const int step = canvas::truncInt((gl->par1 * 0.004 + 1.9) * cs);
    for (int i = -5; i <= 5; ++i)
        for (int j = -5; j <= 5; ++j)
            ofCircle(float(i * step), float(j * step), cs * 0.5f);
    ofPopMatrix();
}

void nuvSOL02::drawLine(int height) {
    ofNoFill();
    // No mod change seen yet leaves no lines to spread: all of them stand on the axis.
    const int dx = lineCount > 0 ? canvas::truncInt(ofGetWidth() / 1.6 / lineCount) : 0;
    for (int i = -lineCount; i <= lineCount; ++i) {
        const float x = float(i * dx);
        const float y1 = ofRandom(height);
        const float y2 = ofRandom(height);
        ofLine(x, y1, x, -y2);
    }
}
