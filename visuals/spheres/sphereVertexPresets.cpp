// The sphere vertex presets: a sphere's vertex set rebuilt at random at every preset mod change,
// drawn as separate triangles or one fan in three stretched, coloured copies through a fixed camera
// with linear fog. Leans on Global, the framework's VBO meshes, camera and fog.
#include "sphereVertexPresets.h"

#include "Global.h"
#include "noiseMeshCommon.h"
#include "ofAppRunner.h"
#include "ofGLStateScopes.h"
#include "ofGraphics.h"
#include "ofMath.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iostream>

void sphereVertexPreset::init() {
    spheres::publishIdentity(*this, id());
    // Fills restMesh as well, which preparePass needs before the first draw.
    buildSphereMesh(radius, resolution, mesh);
    angle = 0;
    resize();
}

void sphereVertexPreset::resize() {
    std::cout << "resize " << id() << std::endl;
}

void sphereVertexPreset::kill() {
    std::cout << "kill " << id() << std::endl;
}

void sphereVertexPreset::update() {
    if (spheres::takeOverMod(*this)) {
        const bool fan = variant == SPHE01;
        // The casts cut off the fraction, so the fan's resolution is 4 to 7 and the triangles' 3
        // or 4. Radius and resolution stay local: the next init builds from the members again.
        twist = int(fan ? ofRandom(4, 90) : ofRandom(4, 180));
        const int r = int(fan ? ofRandom(20, 200) : ofRandom(30, 300));
        const int q = int(fan ? ofRandom(4, 8) : ofRandom(3, 5));
        buildSphereMesh(r, q, mesh);
    }
    spheres::takeOverBreak(*this);
    // Degrees per frame: par1 = 50 adds 0.6, par1 = -10 stops the spin, and anything lower
    // reverses it.
    angle = float(angle + 0.1 + gl->par1 / 100.0);
}

// Walks from the south pole to the north in P bands, adding a lower and an upper vertex at each of
// A + 1 steps around. Resolution 4 gives 4 bands of 9 steps, 72 vertices. No indices are added, so
// the mode set in draw alone decides how the vertices join: 24 separate triangles, or one fan
// around the first vertex.
void sphereVertexPreset::buildSphereMesh(int r, int q, ofMesh& m) {
    m.clear();
    // The program passes resolutions 3 to 7; a resolution below 1 would divide by zero and is
    // built as 1.
    q = std::max(q, 1);
    const int d = 2 * q;
    // The minimums take effect only at q = 1, where d is 2; from q = 2 on, P equals q and A equals
    // d.
    const int P = d < 4 ? 2 : q;
    const int A = std::max(d, 4);
    const float pi = float(M_PI);
    const float azimuthStep = 2 * pi / float(d);
    const float polarStep = pi / float(q);
    const float uStep = 1.0f / float(d);
    const float vStep = 1.0f / float(q);
    const float R = float(std::abs(r));
    float phi = -pi / 2;
    float c0 = std::cos(-pi / 2);
    float v = 0;
    ofFloatColor white;
    white.r = white.g = white.b = 255;
    white.a = 1;
    const bool jitter = variant == SPHE02;
    for (int i = 0; i < P; ++i) {
        const float s0 = std::sin(phi);
        phi += polarStep;
        const float s1 = std::sin(phi);
        const float c1 = std::cos(phi);
        const float vNext = v + vStep;
        // Starts one step back because the loop adds the step first. The last step lands on a full
        // circle and repeats the first position with u = 1, which closes the seam.
        float theta = -azimuthStep;
        float u = 0;
        for (int j = 0; j <= A; ++j) {
            theta += azimuthStep;
            const float c = std::cos(theta);
            const float s = std::sin(theta);
            m.addNormal(ofVec3f(c0 * c, s0, c0 * s));
            m.addTexCoord(ofVec2f(u, v));
            ofVec3f lower(c0 * c * R, s0 * R, c0 * s * R);
            // Only the lower vertex moves, and only in x and y. The upper ring of the band beneath
            // stays put, so neighbouring bands tear apart instead of meeting. The normals remain
            // those of the plain sphere.
            if (jitter) {
                lower.x += ofRandom(-100, 100);
                lower.y += ofRandom(-100, 100);
            }
            m.addVertex(lower);
            m.addColor(white);
            m.addNormal(ofVec3f(c * c1, s1, s * c1));
            m.addTexCoord(ofVec2f(u, vNext));
            m.addVertex(ofVec3f(c * c1 * R, s1 * R, s * c1 * R));
            m.addColor(white);
            u += uStep;
        }
        c0 = c1;
        v = vNext;
    }
    // Keeps the unstretched shape, which preparePass reads while it overwrites the vertices of
    // mesh.
    restMesh = m;
}

// Stretches from the rest shape each time, so the factors of successive passes do not multiply up.
// All passes share one mesh, so each call must come directly before its own draw and after the
// previous one.
void sphereVertexPreset::preparePass(double factor, const ofColor& colour) {
    const std::vector<ofVec3f>& rest = restMesh.getVertices();
    std::vector<ofVec3f>& out = mesh.getVertices();
    const size_t n = std::min(rest.size(), out.size());
    for (size_t k = 0; k < n; ++k) {
        const ofVec3f& p = rest[k];
        out[k] = ofVec3f(p.x, float(p.y * factor), p.z);
    }
    spheres::fillColors(mesh, spheres::rawFloatColor(colour, 1));
}

void sphereVertexPreset::draw() {
    const Global& g = *gl;
    const bool fan = variant == SPHE01;
    const bool breaking = g.breaker;
    const float* eq = g.eq.data();
    const float* env = g.beatEnvelope.data();
    ofPushMatrix();
    ofPushStyle();
    ofScopedDepthTest depthTest(true, false);
    cam.begin(ofGetCurrentViewport());
    cam.setPosition(0, 0, 0);
    // A positive par2 starts the fog behind the eye. At par2 = 50 it runs from -60 to 150, so even
    // at distance 0 it is already 60 / 210, about 29 percent, thick.
    if (fan)
        spheres::setLinearFog(float(-1.2 * g.par2), 150, g.color4);
    else
        spheres::setLinearFog(0, 400, g.color4);
    ofScopedFog fog(true);
    // Band 0 pulls the shape closer: from 80 away in silence to 60 at level 1. For the fan, par2 =
    // 40 brings it another 20 nearer.
    ofTranslate(0, 0, float(fan ? eq[0] * 20.0 + g.par2 * 0.5 - 80 : eq[0] * 20.0 - 80));
    if (breaking) ofTranslate(0, 0, -20);
    ofRotate(angle);
    mesh.setMode(fan ? OF_PRIMITIVE_TRIANGLE_FAN : OF_PRIMITIVE_TRIANGLES);
    // Tips the poles onto the viewing axis, so the spin set above turns the sphere about its own
    // poles and the stretch in y runs toward and away from the eye.
    ofRotateX(90);

    // Pass j's colour: pass 1 bright, and the beat envelopes (high band first) while breaking.
    auto passColour = [&](int hex, int pass) {
        ofColor c = spheres::hexColor(hex);
        if (pass == 1) c.setBrightness(250);
        if (breaking) c.setBrightness(env[3 - pass] * 255.0f);
        return c;
    };
    const float par2 = float(g.par2);
    if (fan) {
        // In silence the factors are 1, 1.4 and 2, so each copy reaches farther than the last. The
        // twists add up: the second copy is turned by twist, the third by twice that.
        preparePass(eq[2] * 3.0 + 1, passColour(g.color3, 1));
        mesh.draw();
        preparePass(eq[1] * 2.0 + 1.4, passColour(g.color2, 2));
        ofRotateY(float(twist));
        mesh.draw();
        preparePass(eq[0] * 1.4 + 2, passColour(g.color1, 3));
        ofRotateY(float(twist));
        mesh.draw();
    } else {
        // The bands run in the opposite order to the fan's. The par2 turns accumulate over the
        // passes, and the last copy is also moved by twist along all three axes, already turned by
        // then.
        preparePass(eq[0] * 3.0 + 1, passColour(g.color1, 1));
        ofRotateX(par2);
        mesh.draw();
        ofRotateX(par2);
        preparePass(eq[1] * 2.0 + 1.4, passColour(g.color2, 2));
        ofRotateY(float(twist));
        mesh.draw();
        ofRotateX(par2);
        preparePass(eq[2] * 1.4 + 1, passColour(g.color3, 3));
        ofTranslate(float(twist), float(twist), float(twist));
        ofRotateY(float(twist));
        mesh.draw();
    }
    cam.end();
    ofPopStyle();
    ofPopMatrix();
    ofSetColor(255, 255, 255, 255);
}
