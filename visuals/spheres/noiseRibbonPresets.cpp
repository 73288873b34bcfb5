// The noise ribbon presets: grids rebuilt at every activation, heights from ofNoise at a scale set
// by par1 (a beat envelope on a break), band colours from the levels, eight orientations from the
// preset mod, linear fog in colour 4. Leans on Global, the framework's noise, meshes, camera and fog.
#include "noiseRibbonPresets.h"

#include "Global.h"
#include "noiseMeshCommon.h"
#include "ofAppRunner.h"
#include "ofGLStateScopes.h"
#include "ofGraphics.h"
#include "ofMath.h"
#include "ofUtils.h"

#include <iostream>
#include <optional>

const char* noiseRibbonPreset::id() const {
    return variant == RIB01 ? "RIB01" : variant == RIB02 ? "RIB02" : "RIB03";
}

// RIB01 alone carries its noise time over from one activation to the next, so its surface resumes
// where it stopped; the other two start again from 0.
void noiseRibbonPreset::init() {
    spheres::publishIdentity(*this, id());
    if (variant != RIB01) noiseTime = 0;
    // Indexed by variant, then by band, so the rows must stay in the order of the Variant enum.
    const ofPrimitiveMode modes[3][3] = {
        {OF_PRIMITIVE_TRIANGLES, OF_PRIMITIVE_TRIANGLES, OF_PRIMITIVE_TRIANGLES},
        {OF_PRIMITIVE_LINES, OF_PRIMITIVE_TRIANGLES, OF_PRIMITIVE_TRIANGLES},
        {OF_PRIMITIVE_LINES, OF_PRIMITIVE_LINES, OF_PRIMITIVE_LINES}};
    ofMesh* meshes[3] = {&mesh1, &mesh2, &mesh3};
    // The grid is built first because building clears the mesh, indices included. Heights stay 0
    // until the first update fills them.
    for (int j = 0; j < 3; ++j) {
        spheres::buildGrid(*meshes[j], columns(), rows());
        spheres::addGridIndices(*meshes[j], columns(), rows());
        meshes[j]->setMode(modes[variant][j]);
    }
    // Set outside any pushed style, so it stays the current width and draw inherits it. RIB03 sets
    // its own width in every update instead.
    if (variant == RIB02) ofSetLineWidth(4);
    resize();
}

void noiseRibbonPreset::resize() {
    std::cout << "resize " << id() << std::endl;
}

void noiseRibbonPreset::kill() {
    std::cout << "kill " << id() << std::endl;
}

// An output of width 0 maps every scale to 0 (the framework's ofMap returns the low end of the
// output range for an empty input range): a flat surface rather than a division by zero.
float nuvRIB01::noiseScale(int w) const {
    // The map is 300 / w times the upper value, with no clamping. At w = 1200, par1 = 0 and an
    // envelope of 0.5 that is 0.25 * 0.1 = 0.025. When the envelope falls to 0 the surface goes
    // flat.
    if (lastBreaker) return ofMap(300, 0, float(w), 0, float((gl->par1 / 100.0 + 0.2) * gl->beatEnvelope[1]));
    return ofMap(400, 0, float(w), 0, float(gl->par1 / 200.0 + 0.03));
}

// Outside a break par1 moves the input rather than the upper value. At w = 1600, par1 = 0 gives
// 400 / 1600 * 0.1 = 0.025, par1 = 100 gives 0.05, and par1 = -100 gives 0, a flat surface.
float nuvRIB02::noiseScale(int w) const {
    if (lastBreaker) return ofMap(300, 0, float(w), 0, float((gl->par1 / 100.0 + 0.2) * gl->beatEnvelope[2]));
    return ofMap(float(4 * gl->par1 + 400), 0, float(w), 0, 0.1f);
}

// Coarser than the other two: at w = 2000 and par1 = 0 the scale is 0.2 * 0.4 = 0.08 outside a
// break, and 0.5 times the envelope during one.
float nuvRIB03::noiseScale(int w) const {
    if (lastBreaker) return ofMap(2000, 0, float(w), 0, float((gl->par1 / 10.0 + 0.5) * gl->beatEnvelope[2]));
    return ofMap(400, 0, float(w), 0, float(gl->par1 * 0.01 + 0.4));
}

void noiseRibbonPreset::update() {
    // A new mod brings a new random tilt and, except for RIB03, a new distance. RIB03 draws no
    // depth here; drawBands gives it a fixed extra 600 instead.
    if (spheres::takeOverMod(*this)) {
        angle = ofRandom(variant == RIB01 ? 300 : 200);
        if (variant == RIB01) depth = ofRandom(200, 600);
        if (variant == RIB02) depth = ofRandom(200, 1200);
    }
    // Has to come before noiseScale, which chooses its formula by lastBreaker.
    spheres::takeOverBreak(*this);
    const float s = noiseScale(ofGetWidth());
    // RIB01 flows only as fast as the level of band 0 and stands still in silence. The others
    // advance 0.01 per frame, so their speed follows the frame rate.
    if (variant == RIB01)
        noiseTime = float(noiseTime + gl->eq[0] * 0.04);
    else
        noiseTime = float(noiseTime + 0.01);
    if (variant == RIB03) ofSetLineWidth(4);

    const Global& g = *gl;
    ofFloatColor c1, c2, c3;
    if (variant == RIB01) {
        c1 = spheres::rawFloatColor(g.color1, 1);
        c2 = spheres::rawFloatColor(g.color2, 1);
        c3 = spheres::rawFloatColor(g.color3, 1);
    } else if (variant == RIB02) {
        // The added constants keep the bands visible in silence: at level 0 the first asks for
        // brightness 20, the other two for 100.
        c1 = spheres::rawFloatColor(spheres::hexColor(g.color1, g.eq[0] * 300.0 + 20), 1);
        c2 = spheres::rawFloatColor(spheres::hexColor(g.color2, g.eq[1] * 255.0 + 100), 1);
        c3 = spheres::rawFloatColor(spheres::hexColor(g.color3, g.eq[2] * 255.0 + 100), 1);
    } else {
        c1 = spheres::rawFloatColor(spheres::hexColor(g.color1, g.eq[0] * 300.0 + 20), 1);
        c2 = spheres::rawFloatColor(spheres::hexColor(g.color2, g.eq[1] * 300.0 + 20), 1);
        c3 = spheres::rawFloatColor(spheres::hexColor(g.color3, g.eq[2] * 300.0 + 20), 1);
    }
    const int C = columns(), R = rows();
    // At par2 = 100 the rows lie 20 apart; at par2 = -100 the spacing is 0 and they fall onto one
    // line.
    const double rowStep = g.par2 / 10.0 + 10;     // RIB01's row spacing
    // Runs from 1 at par1 = 0 to 6 at par1 = 100. It reaches 0 at par1 = -20, and below that the
    // heights flip to the other side.
    const double heightFactor = g.par1 / 20.0 + 1; // RIB03's
    std::vector<ofVec3f>& v1 = mesh1.getVertices();
    std::vector<ofVec3f>& v2 = mesh2.getVertices();
    std::vector<ofVec3f>& v3 = mesh3.getVertices();
    for (int r = 0; r < R; ++r) {
        for (int c = 0; c < C; ++c) {
            const size_t k = size_t(r * C + c);
            // One sample serves all three bands, so they ripple together. Neighbouring vertices
            // lie s apart in the noise, so a larger s gives rougher bands. The noise runs from 0
            // to 1, so RIB01's heights stay between 0 and 200.
            const float n = ofNoise(float(c) * s, float(r) * s, noiseTime);
            if (variant == RIB01) {
                v1[k] = ofVec3f(float(10 * c), float(r * rowStep), 200 * n);
                v2[k] = v1[k];
            } else if (variant == RIB02) {
                v1[k] = ofVec3f(float(10 * c), float(20 * r), 100 * n);
                v2[k] = ofVec3f(float(30 * c), float(10 * r), 200 * n);
            } else {
                const float hh = float(heightFactor * n);
                v1[k] = ofVec3f(float(100 * c), float(200 * r), 100 * hh);
                v2[k] = ofVec3f(float(100 * c), float(100 * r), 100 * hh);
            }
            v3[k] = v2[k];
        }
    }
    spheres::fillColors(mesh1, c1);
    spheres::fillColors(mesh2, c2);
    spheres::fillColors(mesh3, c3);
}

void noiseRibbonPreset::draw() {
    ofPushMatrix();
    ofPushStyle();
    drawBands();
    ofPopStyle();
    ofPopMatrix();
    // Back to opaque white, so that whatever is drawn next is not tinted.
    ofSetColor(255, 255, 255, 255);
}

// Blending, the depth test (not in RIB02) and fog last as long as the bands: all end off before the
// style is popped.
void noiseRibbonPreset::drawBands() {
    const int w = ofGetWidth();
    const bool depthTested = variant != RIB02;
    ofScopedBlendMode blend(OF_BLENDMODE_ALPHA, OF_BLENDMODE_DISABLED);
    // Left empty for RIB02, which therefore keeps the depth state it finds; filled, it holds the
    // test on until the function returns.
    std::optional<ofScopedDepthTest> depthTest;
    if (depthTested) depthTest.emplace(true, false);
    cam.begin(ofGetCurrentViewport());
    cam.setPosition(0, 0, 0);
    spheres::setLinearFog(60, variant == RIB01 ? 1000 : 2000, gl->color4);
    ofScopedFog fog(true);
    ofTranslate(0, 0, -depth);
    if (variant == RIB03) ofTranslate(0, 0, -600);

    const int mod = lastMod;
    // Each Z turn is shared by one odd and one even mod, and the odd flag below then picks the
    // order of the X and Y turns. Together they give mods 1 to 8 distinct orientations.
    if (mod == 1 || mod == 8) ofRotateZ(60);
    if (mod == 3 || mod == 6) ofRotateZ(120);
    if (mod == 4 || mod == 5) ofRotateZ(180);
    if (mod == 2 || mod == 7) ofRotateZ(240);
    const bool odd = mod == 1 || mod == 3 || mod == 5 || mod == 7;
    const double P = 2.0 * gl->par2 + angle; // RIB02's turn
    // Scales RIB03's spin: par2 = 20 gives 4 degrees per second for odd mods and 12 for even ones,
    // 0 stops it, and a negative par2 reverses it.
    const double par2Turn = gl->par2 / 20.0; // RIB03's
    if (variant == RIB01) {
        // The order matters: odd mods spin about an axis already tilted by the fixed angle, even
        // mods tilt within the spinning frame. The spin uses elapsed time, so it does not depend
        // on the frame rate.
        if (odd) {
            ofRotateX(angle);
            ofRotateY(4 * ofGetElapsedTimef());
        } else {
            ofRotateX(4 * ofGetElapsedTimef());
            ofRotateY(-angle);
        }
    } else if (variant == RIB02) {
        if (odd) {
            ofRotateX(float(P));
            ofRotateY(4 * ofGetElapsedTimef());
        } else {
            ofRotateX(12 * ofGetElapsedTimef());
            ofRotateY(float(-P));
        }
    } else {
        if (odd) {
            ofRotateX(angle);
            ofRotateY(float(par2Turn * 4 * ofGetElapsedTimef()));
        } else {
            ofRotateX(float(par2Turn * 12 * ofGetElapsedTimef()));
            ofRotateY(-angle);
        }
    }

    // The transformations accumulate from band to band.
    const int par2 = gl->par2;
    // The second shift undoes the first and goes as far the other way. With par2 = 30 band two
    // sits at -150 and band three at -150 + 300 = 150, on either side of band one.
    if (variant == RIB01) {
        ofTranslate(float(-(w / 2)), 0, 0);
        mesh1.draw();
        ofTranslate(0, float(-120 - par2), 0);
        mesh2.draw();
        ofTranslate(0, float(2 * par2 + 240), 0);
        mesh3.draw();
    } else if (variant == RIB02) {
        ofTranslate(float(-(w / 2)), 0, 0);
        mesh1.draw();
        ofTranslate(0, float(-120 - par2), 0);
        // These turns stay in force for the third band, so its shift of 2 * par2 + 240 runs along
        // the turned axes, not the window's.
        ofRotateX(float(P));
        ofRotateY(float(-P));
        mesh2.draw();
        ofTranslate(0, float(2 * par2 + 240), 0);
        ofRotateY(-4 * ofGetElapsedTimef());
        ofRotateX(float(-P));
        ofRotateY(float(P));
        mesh3.draw();
    } else {
        // Every band is drawn 500 to the left and the shift is then undone, so the turns between
        // bands pivot about x = 500 of the grid instead of its edge.
        ofTranslate(-500, 0, 0);
        mesh1.draw();
        ofTranslate(500, 0, 0);
        ofTranslate(0, -120, 0);
        ofRotateX(angle);
        ofRotateY(-angle);
        ofTranslate(-500, 0, 0);
        mesh2.draw();
        ofTranslate(500, 0, 0);
        ofTranslate(0, 240, 0);
        ofRotateY(-4 * ofGetElapsedTimef());
        ofRotateX(-angle);
        ofRotateY(angle);
        ofTranslate(-500, 0, 0);
        mesh3.draw();
        ofTranslate(500, 0, 0);
    }
    cam.end();
}
