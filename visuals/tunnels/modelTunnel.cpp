// The model tunnel frame and its nine members' tables: elements laid out on the z axis or scattered,
// moved and wrapped every frame, coloured by the cycle, turned by the motion rows and drawn one by
// one through the preset's one loader into a pass-less chain seen from the origin. Leans on Global,
// fx::PostProcessing, the colour-override loader and the shared tunnel frame.
#include "modelTunnel.h"

#include "Global.h"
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

namespace tunnels {

namespace {

// The axis tunnels' speed step: only par1 = +-100 changes the whole-number part.
int speedStep(int par1) {
    // Integer division drops the fraction toward zero, so 99 and -99 both give 0. At par1 = -100
    // the result is -1, and the tables' 1.1 still leaves a forward step of 0.1.
    return par1 / 100;
}

} // namespace

void modelTunnel::fitChain() {
    presets::fitChainToWindow(post);
}

// Can run repeatedly: the model is loaded the first time, while the element arrays are rebuilt at
// every call. Light 0 is set up through the resize call near the end.
void modelTunnel::init() {
    publishIdentity(*this, params.id);
    fitChain();
    if (firstInit) {
        loader.loadModel(gl->basePath + params.model, 1.0f);
        firstInit = false;
    }
    // All eight arrays get the same length here. update and draw loop over posZ.size() and index
    // the others without a check, so they must stay equally long.
    const size_t n = size_t(params.count);
    for (auto* a : {&posX, &posY, &posZ, &tilt, &angle1, &angle2, &size})
        a->assign(n, 0.0f);
    color.assign(n, 0);
    for (int e = 0; e < params.count; ++e) {
        const size_t i = size_t(e);
        if (params.kind == layout::axis) {
            size[i] = params.size;
            posX[i] = 0;
            posY[i] = params.startY;
        } else {
            // randomSize wins over bandSize here, but update rewrites the size of every bandSize
            // member, so a table should set one or the other.
            if (params.randomSize)
                size[i] = ofRandom(params.size);
            else if (params.bandSize)
                size[i] = params.bandFactor[size_t(cycleBand(e))] * gl->eq[size_t(cycleBand(e))];
            else
                size[i] = params.size;
            posX[i] = ofRandom(-params.range, params.range);
            posY[i] = ofRandom(-params.range, params.range);
        }
        // In all nine tables count * spacing equals nearWrap, e.g. 60 * 20 = 1200. An element that
        // wraps therefore rejoins one spacing behind the last one instead of leaving a gap; change
        // the three values together.
        posZ[i] = -params.spacing * float(e);
        angle1[i] = ofRandom(180);
        angle2[i] = ofRandom(360);
        tilt[i] = ofRandom(180);
    }
    resize();
    ofSetSmoothLighting(true);
}

// Scatters the field anew from z = 0 (the ring-cage field does it at every preset mod change).
void modelTunnel::layOut() {
    // Sizes, angles and tilts are kept. The 600 and 30 repeat range and spacing of the 3DP07
    // table, the one with ownTable, so a change there has to be made here too.
    for (int e = 0; e < params.count; ++e) {
        const size_t i = size_t(e);
        posX[i] = ofRandom(-600, 600);
        posY[i] = ofRandom(-600, 600);
        posZ[i] = -30.0f * float(e);
    }
}

void modelTunnel::resize() {
    std::cout << params.resizeLine << std::endl;
    fitChain();
    setUpLight0(params.lightDir[0], params.lightDir[1], params.lightDir[2], params.diffuse);
    // Tables with an ambient function leave ambientGrey at -1, and update sets their grey every
    // frame instead.
    if (params.ambientGrey >= 0) setAmbientGrey(params.ambientGrey);
}

// Model and arrays stay in memory, which is why a later init can skip loading.
void modelTunnel::kill() {
    std::cout << params.killLine << std::endl;
    switchOffLight0();
}

// Moves, wraps, spins and colours the elements for the next draw. The step is per call and not
// scaled by elapsed time, so the speed follows the frame rate.
void modelTunnel::update() {
    // takeOverMod has to stay the left operand: behind ownTable, the short circuit would skip the
    // call for the eight members without that flag.
    if (takeOverMod(*this) && params.ownTable) layOut();
    takeOverBreak(*this);
    const float eq0 = gl->eq[0];
    if (params.lightLevel > 0) setLight0Diffuse(params.lightLevel * eq0);
    if (params.ambient) setAmbientGrey(params.ambient(eq0));

    // One step serves all elements, which keeps their spacing. The pointer is called without a
    // null test, so every table has to name a step.
    const double step = params.step(gl->par1, gl->banger);
    const float stepF = float(step);
    for (int e = 0; e < int(posZ.size()); ++e) {
        const size_t i = size_t(e);
        if (params.doubleAdd)
            posZ[i] = float(double(posZ[i]) + step);
        else
            posZ[i] += stepF;
        // constant adds spinValue per frame whatever the speed; stepFactor ties the spin to the
        // travel; stepTimesAngle also multiplies by angle1, so elements spin at different rates.
        // For 3DP05 with par1 and banger 0 the step is 4, and an angle1 of 90 adds 0.002 * 4 * 90
        // = 0.72 degrees.
        if (params.spin != spinKind::none) {
            if (params.spin == spinKind::constant)
                tilt[i] += params.spinValue;
            else if (params.spin == spinKind::stepFactor)
                tilt[i] = float(double(tilt[i]) + double(params.spinValue) * stepF);
            else
                tilt[i] = float(double(tilt[i]) + double(params.spinValue) * stepF * angle1[i]);
            if (tilt[i] > 360) tilt[i] = 0;
        }
        // Both wraps set a fixed depth and drop the overshoot: at step 1.1 an element at -0.5
        // reaches 0.6 and goes to -nearWrap. The far wrap serves negative steps; it puts the
        // element at 0, which the near test does not catch, so it can go on backwards.
        if (posZ[i] > 0)
            posZ[i] = -params.nearWrap;
        else if (params.farWrap > 0 && posZ[i] < -params.farWrap)
            posZ[i] = 0;
        // init leaves the colours at 0, so update has to run before draw for the cycle's colours
        // to show.
        color[i] = cycleColor(*gl, e, lastBreaker);
        if (params.bandSize) {
            const size_t band = size_t(cycleBand(e));
            // The size follows the level directly: factor 200 at level 0.5 gives 100, and a silent
            // band shrinks its models to nothing.
            size[i] = params.bandFactor[band] * gl->eq[band];
        }
    }
}

// All elements share one loader, so scale, position and colour are set again before every draw.
void modelTunnel::drawModel(int index) {
    const size_t i = size_t(index);
    const int par2 = gl->par2;
    float s = size[i];
    // par2 scales from 0.1 times the size at -100 to 2.1 times at 100. The result is cut to a
    // whole number: par2 = 0 and size 25 give 27.5, drawn as 27.
    if (params.ownTable) s = float(truncInt((par2 / 100.0 + 1.1) * size[i]));
    loader.setScale(s, s, s);
    loader.setPosition(posX[i], posY[i], posZ[i]);
    loader.setColor(color[i]);
    // The rotation stays on the loader between calls, so the other branch writes a zero angle;
    // without it an old tilt would remain once par2 is no longer negative. With par2 = -50 a tilt
    // of 120 turns the frame by -60 degrees.
    if (params.kind == layout::axis) {
        // A negative "explode" tilts each frame about its own diagonal by up to its random tilt.
        if (par2 < 0)
            loader.setRotation(1, float(par2 / 100.0 * tilt[i]), 0.1f, 0.1f, 0);
        else
            loader.setRotation(1, 0, 0, 0, 0);
    } else if (params.tilted) {
        loader.setRotation(1, tilt[i], params.tiltX, params.tiltY, 0);
    }
    // Faces without a material take the current colour: the same as the override.
    ofSetHexColor(color[i]);
    loader.draw();
}

void modelTunnel::draw() {
    // Lives until draw returns, so it still holds while post.end runs.
    litFrame frame;
    post.begin(camera);
    camera.setPosition(0, 0, 0);
    setLinearFog(params.fogStart, params.fogEnd, gl->color4);
    {
        // The inner block ends before post.end, which confines this fog scope to the models.
        ofScopedFog fog(true, false);
        const float t = ofGetElapsedTimef();
        const int par2 = gl->par2;
        for (int e = 0; e < int(posZ.size()); ++e) {
            const size_t i = size_t(e);
            // r is a fresh local for every element, so the par2 angles added below do not build up
            // from frame to frame.
            turn r = motion(params.motion, lastMod, posZ[i], t);
            if (params.kind == layout::axis) {
                // Negative par2 is handled in drawModel. Here par2 = 50 and angle1 = 90 add 45
                // degrees of roll.
                if (par2 > 0) {
                    float& roll = params.rollAboutX ? r.x : r.z;
                    roll = float(roll + par2 * double(angle1[i]) / 100.0);
                }
            } else if (!params.ownTable) {
                // Both signs of par2 count here: at 100, an angle1 of 120 and an angle2 of 240 add
                // 30 degrees each.
                r.x = float(r.x + par2 * double(angle1[i]) / 400.0);
                r.y = float(r.y + double(angle2[i]) * par2 / 800.0);
            }
            // The turn comes before the loader's position, so it swings an element around the
            // origin rather than on the spot. rotateOut takes the same r, which must not change in
            // between.
            rotateIn(r);
            drawModel(e);
            rotateOut(r);
        }
    }
    post.end(true);
}

namespace {

// The members: each names its constants that differ from the defaults of modelTunnelParams.
const modelTunnelParams k3DT04 = {
    .id = "3DT04",
    .model = "data/3d/ring.3ds",
    .count = 30,
    .spacing = 20,
    .size = 60,
    .step = [](int par1, int banger) { return 0.8 * double(float(banger / 200.0 + speedStep(par1) + 1.1)); },
    .doubleAdd = true,
    .nearWrap = 600,
    .lightLevel = 0.8f,
    .lightDir = {-1, 0, 10},
    .diffuse = 0.5f,
    .ambientGrey = 50,
    .fogStart = 300,
    .fogEnd = 600,
    .motion = motionTable::ringAxis,
    .resizeLine = "resize3DT04",
    .killLine = "kill3DT04",
};
const modelTunnelParams k3DT03 = {
    .id = "3DT03",
    .model = "data/3d/hexa.3ds",
    .count = 30,
    .spacing = 20,
    .size = 60,
    .step = [](int par1, int banger) { return banger / 100.0 + speedStep(par1) + 1.1; },
    .nearWrap = 600,
    .lightLevel = 0.8f,
    .lightDir = {-1, 0, 10},
    .diffuse = 0.5f,
    .ambientGrey = 80,
    .fogStart = 300,
    .fogEnd = 600,
    .motion = motionTable::hexaAxis,
    .resizeLine = "resize3DT03",
    .killLine = "kill3DT03",
};
const modelTunnelParams k3DT02 = {
    .id = "3DT02",
    .model = "data/3d/square.3ds",
    .count = 30,
    .spacing = 20,
    .size = 30,
    .step = [](int par1, int banger) { return banger / 100.0 + speedStep(par1) + 1.1; },
    .nearWrap = 600,
    .lightLevel = 0.5f,
    .lightDir = {-40, 60, 20},
    .diffuse = 0.49f,
    .ambientGrey = 100,
    .fogStart = 300,
    .fogEnd = 600,
    .motion = motionTable::axis,
    .resizeLine = "resize 3DM03",
    .killLine = "kill 3DM03",
};
// This step ignores banger. fogEnd equals nearWrap, so elements reappear where the fog is already
// full.
const modelTunnelParams k3DT01 = {
    .id = "3DT01",
    .model = "data/3d/triangle.3ds",
    .count = 60,
    .spacing = 20,
    .startY = -10,
    .size = 20,
    .step = [](int par1, int) { return speedStep(par1) + 1.1; },
    .nearWrap = 1200,
    .rollAboutX = true,
    .lightLevel = 0.6f,
    .lightDir = {-10, 60, 20},
    .diffuse = 0.69f,
    .ambientGrey = 120,
    .fogStart = 900,
    .fogEnd = 1200,
    .motion = motionTable::axis,
    .resizeLine = "resize 3DM01",
    .killLine = "kill 3DM01",
};

// The level is cut to a whole number before halving: 0.5 gives 127, then 63.5.
const modelTunnelParams k3DP01 = {
    .id = "3DP01",
    .model = "data/3d/cube.3ds",
    .kind = layout::scattered,
    .count = 80,
    .spacing = 16,
    .range = 200,
    .size = 140,
    .randomSize = true,
    .step = [](int par1, int banger) { return par1 / 25.0 + 0.35 + banger / 10.0; },
    .nearWrap = 1280,
    .spin = spinKind::stepFactor,
    .spinValue = 0.1f,
    .tilted = true,
    .tiltX = 0.1f,
    .tiltY = 0.2f,
    .ambient = [](float eq0) { return truncInt(255.0 * eq0) * 0.5; },
    .lightDir = {40, 40, 100},
    .diffuse = 0.99f,
    .fogStart = 900,
    .fogEnd = 1280,
    .motion = motionTable::scattered,
    .resizeLine = "resize 3DM02",
    .killLine = "kill 3DM02",
};
// par1 also weights banger: par1 = 50 and banger = 10 give 2.5 + 0.5 + 1 * 1.1 = 4.1. Below par1 =
// -5 the weight is negative and banger pushes backwards.
const modelTunnelParams k3DP02 = {
    .id = "3DP02",
    .model = "data/3d/cube.3ds",
    .kind = layout::scattered,
    .count = 40,
    .spacing = 30,
    .range = 200,
    .bandSize = true,
    .bandFactor = {150, 200, 200},
    .step = [](int par1, int banger) { return par1 / 20.0 + 0.5 + (banger / 10.0) * (par1 / 50.0 + 0.1); },
    .nearWrap = 1200,
    .farWrap = 1200,
    .spin = spinKind::stepFactor,
    .spinValue = 0.1f,
    .tilted = true,
    .tiltX = 0.1f,
    .tiltY = 0.2f,
    .lightLevel = 0.6f,
    .lightDir = {-10, 60, 20},
    .diffuse = 0.69f,
    .ambientGrey = 80,
    .fogStart = 900,
    .fogEnd = 1200,
    .motion = motionTable::scattered,
    .resizeLine = "resize3DP02",
    .killLine = "kill3DP02",
};
// With banger 0 the travel reverses below par1 = -8, where farWrap takes over.
const modelTunnelParams k3DP05 = {
    .id = "3DP05",
    .model = "data/3d/cross.3ds",
    .kind = layout::scattered,
    .count = 30,
    .spacing = 200,
    .range = 600,
    .size = 1200,
    .randomSize = true,
    .step = [](int par1, int banger) { return 0.5 * par1 + 4 + banger / 10.0; },
    .nearWrap = 6000,
    .farWrap = 6000,
    .spin = spinKind::stepTimesAngle,
    .spinValue = 0.002f,
    .tilted = true,
    .tiltX = 0.1f,
    .tiltY = 0.1f,
    .ambient = [](float eq0) { return double(truncInt(0.3 * 255.0 * eq0)); },
    .lightDir = {-40, -40, 20},
    .diffuse = 0.7f,
    .fogStart = 900,
    .fogEnd = 6000,
    .motion = motionTable::scattered,
    .resizeLine = "resize3DP05",
    .killLine = "kill3DP05",
};
const modelTunnelParams k3DP06 = {
    .id = "3DP06",
    .model = "data/3d/cross.3ds",
    .kind = layout::scattered,
    .count = 80,
    .spacing = 20,
    .range = 200,
    .size = 100,
    .step = [](int par1, int banger) { return par1 / 10.0 + 1.2 + 0.25 * banger; },
    .nearWrap = 1600,
    .farWrap = 1600,
    .ambient = [](float eq0) { return double(truncInt(0.3 * 255.0 * eq0)); },
    .lightDir = {-40, -40, 20},
    .diffuse = 0.7f,
    .fogStart = 900,
    .fogEnd = 1600,
    .motion = motionTable::scattered,
    .resizeLine = "resize3DP06",
    .killLine = "kill3DP06",
};
// The + 20 keeps some ambient light at level 0. With this step the field stands still at par1 =
// -25 and runs backwards below it.
const modelTunnelParams k3DP07 = {
    .id = "3DP07",
    .model = "data/3d/cring.3ds",
    .kind = layout::scattered,
    .count = 16,
    .spacing = 30,
    .range = 600,
    .bandSize = true,
    .bandFactor = {100, 30, 30},
    .step = [](int par1, int) { return par1 / 5.0 + 5; },
    .nearWrap = 480,
    .farWrap = 480,
    .spin = spinKind::constant,
    .spinValue = 0.5f,
    .tilted = true,
    .tiltX = 0.2f,
    .tiltY = 0.8f,
    .ownTable = true,
    .ambient = [](float eq0) { return double(truncInt(255.0 * eq0 + 20)); },
    .lightDir = {0, 0, 200},
    .diffuse = 0.49f,
    .fogStart = 10,
    .fogEnd = 500,
    .motion = motionTable::ringCage,
    .resizeLine = "resize3DP07",
    .killLine = "kill3DP07",
};

} // namespace

} // namespace tunnels

// Class numbers and table ids do not match, so look up the pairing here. params is a reference, so
// a table must outlive its preset, as these namespace-scope constants do.
nuv3DM01::nuv3DM01() : modelTunnel(tunnels::k3DT01) {}
nuv3DM03::nuv3DM03() : modelTunnel(tunnels::k3DT02) {}
nuv3DM11::nuv3DM11() : modelTunnel(tunnels::k3DT03) {}
nuv3DM12::nuv3DM12() : modelTunnel(tunnels::k3DT04) {}
nuv3DM02::nuv3DM02() : modelTunnel(tunnels::k3DP01) {}
nuv3DM04::nuv3DM04() : modelTunnel(tunnels::k3DP02) {}
nuv3DM09::nuv3DM09() : modelTunnel(tunnels::k3DP05) {}
nuv3DM10::nuv3DM10() : modelTunnel(tunnels::k3DP06) {}
nuv3DM05::nuv3DM05() : modelTunnel(tunnels::k3DP07) {}
