// The noise grid and point cloud presets: a grid rebuilt at every activation, heights from ofNoise,
// four passes through the preset's own camera with linear fog, point sizes and round points for the
// clouds. Leans on Global, the framework's noise, meshes, camera, fog and point state.
#include "noiseGridPresets.h"

#include "Global.h"
#include "noiseMeshCommon.h"
#include "ofAppRunner.h"
#include "ofGLStateScopes.h"
#include "ofGraphics.h"
#include "ofMath.h"

#include <iostream>

const char* noiseGridPreset::id() const {
    return variant == RIB04 ? "RIB04" : variant == RIBPT01 ? "RIBPT01" : "RIBPT02";
}

void noiseGridPreset::init() {
    spheres::publishIdentity(*this, id());
    noiseTime = 0;
    spheres::buildGrid(mesh, columns(), rows());
    spheres::addGridIndices(mesh, columns(), rows());
    resize();
}

void noiseGridPreset::resize() {
    std::cout << "resize " << id() << std::endl;
}

void noiseGridPreset::kill() {
    std::cout << "kill " << id() << std::endl;
}

void noiseGridPreset::update() {
    if (spheres::takeOverMod(*this)) {
        if (variant == RIB04) {
            angle = ofRandom(200);
            depth = ofRandom(250, 600);
        } else {
            angle = float(int(ofRandom(200)));
            tilt = int(ofRandom(60, 120));
            depth = float(int(variant == RIBPT01 ? ofRandom(250, 600) : ofRandom(150, 800)));
        }
    }
    spheres::takeOverBreak(*this);
    const Global& g = *gl;
    // An output of width 0 gives a scale of 0 (ofMap of an empty input range): a flat grid.
    const float w = float(ofGetWidth());
    float s;
    if (!lastBreaker)
        s = ofMap(400, 0, w, 0, 0.8f);
    else if (variant == RIBPT02)
        s = ofMap(600, 0, w, 0, float(g.beatEnvelope[0] * 0.8));
    else
        s = ofMap(600, 0, w, 0, float(g.beatEnvelope[2] * 0.5));
    noiseTime = float((noiseTime + 0.004) + g.eq[0] * 0.04);
    if (variant == RIB04) ofSetLineWidth(3);
    const double factor = g.eq[0] * 0.2 + (variant == RIB04 ? 1 : 4) + g.par1 / 20.0;
    const float dx = variant == RIB04 ? 10.0f : 20.0f;
    const float dy = variant == RIBPT02 ? 20.0f : 10.0f;
    const int C = columns(), R = rows();
    std::vector<ofVec3f>& v = mesh.getVertices();
    for (int r = 0; r < R; ++r) {
        for (int c = 0; c < C; ++c) {
            const float n = ofNoise(float(c) * s, float(r) * s, noiseTime);
            const float h = float(factor * n);
            v[size_t(r * C + c)] = ofVec3f(dx * float(c), dy * float(r), 10 * h);
        }
    }
}

int noiseGridPreset::tiltOfFrame() const {
    if (variant == RIB04) return spheres::truncInt(gl->par2 * 0.125 + 80);
    if (variant == RIBPT01) return tilt;
    return spheres::truncInt(tilt + gl->par2 * 0.5);
}

float noiseGridPreset::passPointSize(int pass) const {
    if (variant != RIBPT02) return 0;
    const float* eq = gl->eq.data();
    const float level = pass == 1 ? eq[1] : pass == 3 ? eq[2] : eq[0];
    return float(level * 20.0 + 6);
}

void noiseGridPreset::draw() {
    ofPushMatrix();
    ofPushStyle();
    drawPasses();
    ofPopStyle();
    ofPopMatrix();
    ofSetColor(255, 255, 255, 255);
}

// Blending, the depth test, fog and RIBPT02's round points last as long as the passes: all end off
// before the style is popped.
void noiseGridPreset::drawPasses() {
    const Global& g = *gl;
    const bool points = variant != RIB04;
    ofScopedBlendMode blend(OF_BLENDMODE_ALPHA, OF_BLENDMODE_DISABLED);
    ofScopedDepthTest depthTest(true, false);
    cam.begin(ofGetCurrentViewport());
    cam.setPosition(0, 0, 0);
    const float fogEnd = variant == RIBPT02 ? 500.0f : 300.0f;
    spheres::setLinearFog(60, fogEnd, g.color4);
    ofScopedFog fog(true);
    ofTranslate(0, 0, -(variant == RIB04 ? depth : float(int(depth))));
    const float turn = variant == RIB04 ? angle : float(int(angle));
    switch (lastMod) {
    case 1:
        ofRotateZ(0);
        break;
    case 4:
        ofRotateZ(120);
        break;
    case 5:
        ofRotateZ(180);
        break;
    case 6:
        ofRotateZ(220);
        break;
    case 2:
    case 3:
    case 7:
    case 8:
        ofRotateZ(turn);
        break;
    default:
        break;
    }
    const int T = tiltOfFrame();
    ofTranslate(-500, 0, 0);
    ofRotateX(float(T));
    // A size at or below 0 (a negative band level) is not passed to GL: ofSetPointSize makes it 1.
    if (variant == RIBPT01) ofSetPointSize(float(g.par2 / 3.0 + 36));
    ofScopedPointSmoothing round(variant == RIBPT02);

    const float sideAlpha = variant == RIBPT02 ? 1.0f : 120.0f; // 120 on the 0..1 scale: opaque
    const float tenth = float(T / 10.0);
    auto pass = [&](int n, int hex, float alpha) {
        const bool colourOne = n == 2 || n == 4; // passes 2 and 4
        if (variant == RIBPT02) ofSetPointSize(passPointSize(n));
        if (points && colourOne) ofRotateX(-tenth);
        mesh.setMode(points ? OF_PRIMITIVE_POINTS : colourOne ? OF_PRIMITIVE_LINES : OF_PRIMITIVE_TRIANGLES);
        spheres::fillColors(mesh, spheres::rawFloatColor(hex, alpha));
        // Through the index list a point is drawn once for every index naming it, up to six times
        // at one spot in one colour; with the depth test the repeats change no pixel. RIBPT01's large
        // square points draw each vertex once, which keeps the picture at a sixth of the fill cost.
        // RIBPT02's round points blend their edges, so it keeps the repeats. Opaque in the frame's
        // own fog colour, what lies past the fog's end is left out (most of a grid far away).
        static const std::vector<ofIndexType> eachVertexOnce;
        std::vector<ofIndexType>& indices = mesh.getIndices();
        spheres::primitivesWithinFog(mesh.getVertices(), variant == RIBPT01 ? eachVertexOnce : indices,
                                     points ? 1 : colourOne ? 2 : 3, ofGetCurrentMatrix(OF_MATRIX_MODELVIEW),
                                     fogEnd, withinFog);
        if (withinFog.empty()) return;
        indices.swap(withinFog);
        mesh.draw();
        indices.swap(withinFog);
        if (points && colourOne) ofRotateX(tenth);
    };
    pass(1, g.color2, sideAlpha);
    pass(2, g.color1, 1);
    ofTranslate(500, 0, 0);
    ofRotateX(float(-T));
    ofRotateZ(180);
    ofRotateX(float(T));
    ofTranslate(-500, 0, 0);
    pass(3, g.color3, sideAlpha);
    pass(4, g.color1, 1);

    cam.end();
}
