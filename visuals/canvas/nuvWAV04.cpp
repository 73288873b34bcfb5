// Fogged sampled wave system: 40 copies of one wave stacked along z and turned a little further
// each, with a line and two circles on every sample, sized by the smoothed middle and high bands
// (the hi-hat interval and the raw middle band on a break). The copies share one wave, so its meshes
// are built once a frame and drawn from GL buffers by every copy. Leans on Global, the framework's
// polyline, buffered meshes, depth test and linear fog.
#include "nuvWAV04.h"

#include "Global.h"
#include "canvasCommon.h"
#include "ofAppRunner.h"
#include "ofFog.h"
#include "ofGLUtils.h"
#include "ofGLStateScopes.h"
#include "ofGraphics.h"
#include "ofMath.h"
#include "ofMesh.h"
#include "waveCommon.h"

#include <algorithm>
#include <cmath>
#include <iostream>

void nuvWAV04::init() {
    canvas::publishIdentity(*this, "WAV04");
    phase = 0;
}

void nuvWAV04::resize() {}

void nuvWAV04::update() {
    if (canvas::takeOverMod(*this)) {
        std::cout << "Mod : " << lastMod << std::endl;
        phase = ofRandom(180);
        depth = canvas::truncInt(ofRandom(80));
    }
    canvas::takeOverBreak(*this);
    phase = float(phase + 0.03 + gl->par1 * 0.004);
    canvas::smoothBands(bandLevel, 10, 20, 20, gl->eq);
}

void nuvWAV04::draw() {
    ofFill();
    ofPushMatrix();
    {
        ofScopedBlendMode blend(OF_BLENDMODE_ALPHA, OF_BLENDMODE_DISABLED);
        ofScopedDepthTest depthTest(true, false);
        ofTranslate(ofGetWidth() / 2, ofGetHeight() / 2, depth);
        ofSetFogMode(OF_FOG_LINEAR);
        ofSetFogStart(780 - depth);
        ofSetFogEnd(860 - depth);
        const int c4 = gl->color4;
        ofSetFogColor(ofMap((c4 >> 16) & 0xff, 0, 255, 0, 1), ofMap((c4 >> 8) & 0xff, 0, 255, 0, 1),
                      ofMap(c4 & 0xff, 0, 255, 0, 1), 1);
        // The fog settings stay for whoever draws next; only the switch goes back off.
        ofScopedFog fog(true, false);
        buildWave(depth, float(bandLevel[0]));
        for (int copy = 0; copy < 40; ++copy) {
            ofTranslate(0, gl->par2 * 0.2f, 2);
            ofRotate(12 * std::cos(0.01 * phase));
            drawWave(0, depth);
        }
    }
    ofPopMatrix();
}

void nuvWAV04::drawBlob(int x, int y, float c) {
    buildWave(y, c);
    drawWave(x, y);
}

void nuvWAV04::buildWave(int y, float c) {
    const float Lw = float(canvas::truncInt(ofGetWidth() / 3 + 40 * std::sin(0.25 * phase)));
    const float lift = float(2 * std::sin(0.1 * (y + double(phase))) - 1);
    const std::vector<ofVec3f> v =
        canvas::sampleWave({-2 * Lw, 0, 0}, {-2 * Lw, 0, 0}, {-Lw, 10 * c * lift, 0}, {0, 0, 0});
    // The buffers change every frame; the draws of the copies between reuse them.
    for (ofVboMesh* m : {&lines, &highMesh, &middleMesh}) {
        m->clear();
        m->setUsage(GL_DYNAMIC_DRAW);
    }
    lines.setMode(OF_PRIMITIVE_LINES);
    for (size_t i = 0; i + 1 < v.size(); ++i) {
        lines.addVertex(v[i]);
        lines.addVertex(v[i + 1]);
    }
    const float high = lastBreaker ? 0.02f * gl->beatInterval[2] : 0.6f * bandLevel[2];
    const float middle = lastBreaker ? 5 * gl->eq[1] : 0.3f * bandLevel[1];
    const int resolution = ofGetCurrentRenderer()->getCircleResolution();
    for (ofVboMesh* m : {&highMesh, &middleMesh}) {
        m->setMode(OF_PRIMITIVE_TRIANGLES);
        m->enableIndices();
    }
    for (const ofVec3f& p : v) {
        canvas::addDisc(highMesh, p.x, p.y, 0, high, resolution);
        canvas::addDisc(middleMesh, p.x, p.y, 1, middle, resolution);
    }
}

void nuvWAV04::drawWave(int x, int y) {
    ofPushMatrix();
    ofTranslate(x, y, 0);
    ofFill();
    // The marks of one wave go in one draw per kind and half: 40 copies of 21 samples would
    // otherwise cost thousands of separate draws a frame. With the depth test on, drawing all high
    // circles before the middle ones (one unit nearer) gives the same picture as alternating them.
    ofSetHexColor(gl->color1);
    ofSetLineWidth(2);
    canvas::mirrored([&] {
        if (!lastBreaker) lines.draw();
    });
    ofTranslate(0, 0, 1);
    canvas::mirrored([&] {
        ofSetHexColor(gl->color3);
        highMesh.draw();
        ofSetHexColor(gl->color2);
        middleMesh.draw();
    });
    ofPopMatrix();
}
