// The sphere and triangle tunnels on the shared tunnel frame: element arrays reset at every
// activation, the scattered motion rows with the "explode" fan, the colour cycle, light 0 and fog in
// colour 4. Leans on Global (its echo canvas too), fx::PostProcessing, the sphere runs and the
// framework's primitives.
#include "sphereTunnels.h"

#include "Global.h"
#include "sphereRun.h"
#include "tunnelFrame.h"

#include "of3dPrimitives.h"
#include "ofAppRunner.h"
#include "ofFog.h"
#include "ofGLStateScopes.h"
#include "ofGraphics.h"
#include "ofLight.h"
#include "ofMath.h"
#include "ofUtils.h"
#include "presetChain.h"

#include <algorithm>
#include <iostream>

using namespace tunnels;

namespace {

// Spread positions grow without bound while an element nears the camera; far beyond any view they
// are held, so no coordinate ever reaches infinity.
constexpr double kSpreadLimit = 1.0e7;

// The product is taken in double and clamped before it is narrowed, so a large coordinate is held
// at plus or minus 1.0e7 instead of overflowing the float. The limits are symmetric, so the sign
// survives, and a zero coordinate stays at zero.
float spread(float v, double factor) {
    return float(std::clamp(double(v) * factor, -kSpreadLimit, kSpreadLimit));
}

// The scattered rows with the "explode" fan about x and y.
turn fannedTurn(const Preset& p, float z, float t, float a1, float a2) {
    // The fan adds to the table's motion in proportion to par2, and at par2 0 the rows are left as
    // they are. With par2 100, an a1 of 180 adds 45 to x and an a2 of 360 adds 45 to y, so both
    // starting ranges open equally wide.
    turn r = motion(motionTable::scattered, p.lastMod, z, t);
    const int par2 = p.gl->par2;
    r.x = float(r.x + par2 * double(a1) / 400.0);
    r.y = float(r.y + double(a2) * par2 / 800.0);
    return r;
}

} // namespace

void nuv3DM06::init() {
    publishIdentity(*this, "3DP03");
    const size_t n = 80;
    // All arrays get the same length here, and update and draw rely on it: they loop to
    // posZ.size() and index the others unchecked.
    for (auto* a : {&posX, &posY, &posZ, &size, &angle1, &angle2, &drive})
        a->assign(n, 0.0f);
    color.assign(n, 0);
    for (size_t e = 0; e < n; ++e) {
        posX[e] = ofRandom(-200, 200);
        posY[e] = ofRandom(-200, 200);
        // The elements start 12 apart, from 0 down to -948, one spacing short of the -960 where
        // update puts an element back, so the row stays evenly filled as it cycles.
        posZ[e] = -12.0f * float(e);
        size[e] = ofRandom(20);
        angle1[e] = ofRandom(180);
        angle2[e] = ofRandom(360);
        drive[e] = ofRandom(1);
    }
    ofSetSphereResolution(24);
    resize();
}

void nuv3DM06::resize() {
    std::cout << "resize 3DM06" << std::endl;
    setUpLight0(-40, -40, 30, 0.7f);
    setAmbientGrey(80);
}

void nuv3DM06::kill() {
    std::cout << "kill 3DM06" << std::endl;
    switchOffLight0();
}

void nuv3DM06::update() {
    takeOverMod(*this);
    takeOverBreak(*this);
    const auto& eq = gl->eq;
    setLight0Diffuse(0.6f * eq[0]);
    // The step is per update, not per second: 0.35 with par1 and banger at 0, and 2.35 with par1
    // at 50.
    const float step = float(gl->par1 / 25.0 + 0.35 + gl->banger / 10.0);
    const double drives[3] = {1.4 * eq[1], 1.4 * eq[2], 0.8 * eq[0]};
    for (size_t e = 0; e < posZ.size(); ++e) {
        posZ[e] += step;
        // The overshoot past 0 is dropped, while x, y, size and angles are kept, so the same
        // sphere comes round again.
        if (posZ[e] > 0) posZ[e] = -960;
        color[e] = cycleColor(*gl, int(e), false);
        // Elements 0, 3, 6 and so on follow eq[1], the next ones eq[2], and those at 2, 5, 8
        // follow eq[0].
        drive[e] = float(drives[e % 3]);
    }
}

void nuv3DM06::draw() {
    litFrame frame;
    camera.setPosition(0, 0, 0);
    camera.begin(ofGetCurrentViewport());
    // The fog's far end matches the depth at which spheres re-enter, so they emerge from color4
    // instead of popping into view.
    setLinearFog(900, 960, gl->color4);
    ofScopedFog fog(true, false);
    // The time is read once, before the run, because the run may call the lambda twice for a
    // sphere and both calls must give the same matrix.
    const float t = ofGetElapsedTimef();
    sphereRun spheres;
    spheres.draw(int(posZ.size()), [&](int i) {
        const size_t e = size_t(i);
        const turn r = fannedTurn(*this, posZ[e], t, angle1[e], angle2[e]);
        rotateIn(r);
        ofSetHexColor(color[e]);
        // Outside a break a size of 10 with a drive of 0.7 gives radius 7; during a break the
        // stored size is used unscaled.
        spheres.sphere(posX[e], posY[e], posZ[e], lastBreaker ? size[e] : size[e] * drive[e]);
        // The turn is undone with the same r, or the next sphere would inherit this one's
        // rotation.
        rotateOut(r);
    });
    camera.end();
}

void spreadingTunnel::init() {
    publishIdentity(*this, id());
    // Count times spacing equals the wrap depth used in update: 60 x 40 = 2400 for spheres and 40
    // x 80 = 3200 for triangles. Change them together, or a gap or a bunch travels through the
    // field.
    const size_t n = variant == spheres ? 60 : 40;
    const float spacing = variant == spheres ? 40 : 80;
    for (auto* a : {&posX, &posY, &posZ, &envelope, &angle1, &angle2, &size})
        a->assign(n, 0.0f);
    color.assign(n, 0);
    for (size_t e = 0; e < n; ++e) {
        posX[e] = ofRandom(-600, 600);
        posY[e] = ofRandom(-600, 600);
        posZ[e] = -spacing * float(e);
        envelope[e] = ofRandom(10, 400);
        angle1[e] = ofRandom(180);
        angle2[e] = ofRandom(360);
        size[e] = variant == spheres ? ofRandom(10, 400) : ofRandom(100, 1200);
    }
    if (variant == spheres) ofSetSphereResolution(24);
    // This call is virtual, so activation also runs the derived resize: nuv3DM07 fits its chain
    // and nuv3DM08 clears its echo canvas.
    resize();
}

void spreadingTunnel::resize() {
    std::cout << "resize" << id() << std::endl;
    setUpLight0(0, 0, 20, variant == spheres ? 0.49f : 0.2f);
    if (variant == spheres) setAmbientGrey(80);
}

void spreadingTunnel::kill() {
    std::cout << "kill" << id() << std::endl;
    switchOffLight0();
}

void spreadingTunnel::update() {
    takeOverMod(*this);
    takeOverBreak(*this);
    const auto& eq = gl->eq;
    const int par1 = gl->par1, banger = gl->banger;
    float step;
    double spin = 0;
    if (variant == spheres) {
        setLight0Diffuse(eq[0]);
        // With par1 and banger at 0 the spheres advance 11 units per update; the triangles below
        // advance 1.1 and turn by 0.44.
        step = float(10 * (par1 / 100.0 + 1.1 + banger / 30.0));
    } else {
        setAmbientGrey(truncInt(255.0 * eq[0]));
        step = float(par1 / 100.0 + 1.1 + banger / 60.0);
        spin = 0.4 * step;
    }
    const float wrapTo = variant == spheres ? -2400 : -3200;
    for (size_t e = 0; e < posZ.size(); ++e) {
        posZ[e] += step;
        if (variant == triangles) angle1[e] = float(angle1[e] + spin);
        if (posZ[e] > -800) {
            // The factor grows from 1 at z -800 to 1.8 at 0 for x, and to 1.4 for y. It multiplies
            // the already spread position at each update, so the growth compounds, which is why
            // spread needs its limit.
            posX[e] = spread(posX[e], (posZ[e] + 800) * 0.001 + 1);
            posY[e] = spread(posY[e], (posZ[e] + 800) * 0.0005 + 1);
        }
        // The wrap comes after the spreading, so the fresh random place replaces the spread one
        // and starts unscaled.
        if (posZ[e] > 0) {
            posZ[e] = wrapTo;
            posX[e] = ofRandom(-600, 600);
            posY[e] = ofRandom(-600, 600);
        }
        color[e] = cycleColor(*gl, int(e), false);
        envelope[e] = gl->beatEnvelope[size_t(cycleBand(int(e)))];
    }
}

void nuv3DM07::init() {
    presets::fitChainToWindow(post);
    spreadingTunnel::init();
    ofSetSmoothLighting(true);
}

void nuv3DM07::resize() {
    spreadingTunnel::resize();
    presets::fitChainToWindow(post);
}

void nuv3DM07::draw() {
    litFrame frame;
    post.begin(camera);
    camera.setPosition(0, 0, 0);
    setLinearFog(300, 2400, gl->color4);
    {
        // The inner block ends the run and the fog before post.end, so the chain's own drawing is
        // not fogged.
        ofScopedFog fog(true, false);
        const float t = ofGetElapsedTimef();
        sphereRun spheres;
        spheres.draw(int(posZ.size()), [&](int i) {
            const size_t e = size_t(i);
            const turn r = fannedTurn(*this, posZ[e], t, angle1[e], angle2[e]);
            rotateIn(r);
            if (lastBreaker)
                presets::setHexColorAlpha(color[e], truncInt(envelope[e] * 200.0));
            else
                ofSetHexColor(color[e]);
            spheres.sphere(posX[e], posY[e], posZ[e], size[e]);
            rotateOut(r);
        });
    }
    post.end(true);
}

void nuv3DM08::resize() {
    spreadingTunnel::resize();
    // Every activation starts the trails afresh on a transparent white canvas.
    if (gl->echoFbo.isAllocated()) {
        gl->echoFbo.begin(true);
        ofClear(255, 255, 255, 0);
        gl->echoFbo.end();
    }
}

void nuv3DM08::drawModel(int index) {
    const size_t i = size_t(index);
    ofPushMatrix();
    // Only x and y are translated; the depth goes to ofCircle after the two turns. The triangle
    // therefore swings around (x, y, 0) at a distance of posZ instead of turning in place.
    ofTranslate(posX[i], posY[i], 0);
    ofRotateX(angle1[i]);
    ofRotateY(angle2[i]);
    if (lastBreaker)
        presets::setHexColorAlpha(color[i], truncInt(envelope[i] * 255.0));
    else
        ofSetHexColor(color[i]);
    ofSetCircleResolution(3);
    ofCircle(0, 0, posZ[i], size[i]);
    ofPopMatrix();
}

void nuv3DM08::draw() {
    ofFbo& canvas = gl->echoFbo;
    // Leaving here, before any state is touched, means there is nothing to restore.
    if (!canvas.isAllocated()) return;
    const int w = ofGetWidth(), h = ofGetHeight();
    canvas.begin(true);
    // Alpha blending for the models and the draw-back (the style pop below brings it back after the
    // models' own style), off afterwards.
    ofScopedBlendMode blend(OF_BLENDMODE_ALPHA, OF_BLENDMODE_DISABLED);
    {
        ofScopedLighting lit(true, false);
        ofSetSmoothLighting(true);
        // The veil covers about 3% of the canvas's old content per frame (8 of 255), so a trail
        // fades to half in roughly 22 frames. A higher alpha shortens the trails.
        presets::setHexColorAlpha(gl->color4, 8);
        ofRect(0, 0, float(w), float(h));
        ofPushMatrix();
        ofPushStyle();
        ofPushView();
        setLinearFog(300, 3200, gl->color4);
        {
            ofScopedFog fog(true, false);
            const float t = ofGetElapsedTimef();
            for (size_t e = 0; e < posZ.size(); ++e) {
                const turn r = fannedTurn(*this, posZ[e], t, angle1[e], angle2[e]);
                rotateIn(r);
                drawModel(int(e));
                rotateOut(r);
            }
        }
        ofPopView();
        ofPopStyle();
        ofPopMatrix();
    }
    canvas.end();
    // Full white keeps the last model's colour and alpha from tinting the canvas as it is drawn
    // back.
    ofSetColor(255, 255, 255, 255);
    canvas.draw(0, 0, float(w), float(h));
}
