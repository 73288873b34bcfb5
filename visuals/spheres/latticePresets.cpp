// The lattice presets: 125 boxes or spheres in three colours, lit, turned by par1 and the audio
// magnitude along one of eight camera moves, drawn into an own pass-less chain and back over the
// frame. Leans on Global, the output chain's fx::PostProcessing, the framework's primitives and
// lights; light 0 is set through the renderer's light hooks, as the program keeps no light object
// for it.
#include "latticePresets.h"

#include "Global.h"
#include "noiseMeshCommon.h"
#include "of3dPrimitives.h"
#include "ofAppRunner.h"
#include "ofGLStateScopes.h"
#include "ofGraphics.h"
#include "ofLight.h"
#include "presetChain.h"

#include <algorithm>
#include <iostream>

void latticePreset::init() {
    spheres::publishIdentity(*this, id());
    angle = 0;
    fitChain();
    resize();
    ofSetSmoothLighting(true);
    if (variant == BOX02) ofSetSphereResolution(12);
}

void latticePreset::fitChain() {
    presets::fitChainToWindow(post);
}

void latticePreset::resize() {
    std::cout << "resize" << id() << std::endl;
    fitChain();
    if (variant == BOX02) {
        ofSetSmoothLighting(true);
        auto& r = ofGetCurrentRenderer();
        // A directional light: GL turns the direction by the model-view in force now.
        r->setLightPosition(0, ofVec4f(0, -0.2f, 0.5f, 0));
        r->setLightDiffuseColor(0, ofFloatColor(0.8f, 0.8f, 0.8f, 1));
        r->enableLight(0, true);
        ofSetGlobalAmbientColor(ofColor(30, 30, 30));
    } else {
        ofSetGlobalAmbientColor(ofColor(180, 180, 180));
    }
}

void latticePreset::kill() {
    std::cout << "kill" << id() << std::endl;
    if (variant == BOX02) ofGetCurrentRenderer()->enableLight(0, false);
}

void latticePreset::update() {
    spheres::takeOverMod(*this);
    spheres::takeOverBreak(*this);
    if (gl->breaker)
        angle += float(gl->par1 / 80.0 + 0.1);
    else
        angle += float(gl->magnitude / 10.0 + gl->par1 / 80.0);
    if (angle > 720)
        angle = 0;
    else if (angle < 0)
        angle = 720;
}

int latticePreset::spacing() const {
    const double c = lastBreaker ? gl->beatEnvelope[0] * -0.25 : gl->eq[1] * 0.125;
    const double divisor = variant == BOX01 ? 150 : 170;
    return spheres::truncInt((ofGetHeight() / 3) * (c + 0.6 + gl->par2 / divisor));
}

void latticePreset::cameraMove(int w, int h) {
    // Move 1 comes 200 nearer before it turns; the turns are those of the long fuzz ribbon.
    if (lastMod == 1) ofTranslate(0, 0, 200);
    spheres::turnByMod(lastMod, angle, w, h, gl->magnitude);
}

void latticePreset::drawLigne(int s, int kind) {
    const int alpha = variant == BOX01 ? 180 : 255;
    const float step = float(s);
    for (int r = 0; r < 5; ++r) {
        for (int c = 0; c < 5; ++c) {
            const bool inBlock = r >= 1 && r <= 3 && c >= 1 && c <= 3;
            int hex = gl->color1, radius = 20;
            if (kind == 3 && r == 2 && c == 2)
                hex = gl->color3, radius = 80;
            else if (inBlock && (kind == 2 || kind == 3))
                hex = gl->color2, radius = 45;
            presets::setHexColorAlpha(hex, alpha);
            if (variant == BOX02)
                ofDrawSphere(0, 0, 0, float(radius));
            else
                ofDrawBox(0, 0, 0, 80, 80, 80);
            if (c < 4)
                ofTranslate(step, 0, 0);
            else
                ofTranslate(-4 * step, step, 0);
        }
    }
}

void latticePreset::draw() {
    const int w = ofGetWidth(), h = ofGetHeight();
    // The buffer goes back over the frame as it is, not blended by its own alpha: blending is off
    // for the chain's draw-back and the caller's mode is put back afterwards.
    ofScopedBlendMode drawBack(OF_BLENDMODE_DISABLED);
    post.begin();
    // This push is popped after the chain's end: both sit on the one model-view stack, the chain's
    // own push and pop in between.
    ofPushMatrix();
    {
        ofScopedBlendMode blend(OF_BLENDMODE_ALPHA);
        ofScopedDepthTest depthTest(true);
        ofScopedLighting lit(true, false);
        ofTranslate(float(w / 2), float(h / 2), 0);
        cameraMove(w, h);
        const int s = spacing();
        const int layers[5][2] = {{-2 * s, 1}, {-s, 2}, {0, 3}, {s, 2}, {2 * s, 1}};
        for (const auto& layer : layers) {
            ofPushMatrix();
            ofTranslate(float(-2 * s), float(-2 * s), float(layer[0]));
            drawLigne(s, layer[1]);
            ofPopMatrix();
        }
    }
    post.end(true);
    ofSetColor(255, 255, 255);
    ofPopMatrix();
}
