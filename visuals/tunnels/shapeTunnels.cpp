// The shape tunnel frame and its eight members' tables: elements laid out by init, moved (depth
// members) and coloured by the cycle in update, turned by the motion or orbit rows and drawn one by
// one into a pass-less chain under linear fog. Leans on Global, fx::PostProcessing, the framework's
// primitives and the shared tunnel frame.
#include "shapeTunnels.h"

#include "Global.h"
#include "of3dPrimitives.h"
#include "ofFog.h"
#include "ofAppRunner.h"
#include "ofGraphics.h"
#include "ofLight.h"
#include "ofMath.h"
#include "ofUtils.h"
#include "presetChain.h"

#include <algorithm>
#include <cmath>
#include <iostream>

namespace tunnels {

namespace {

constexpr const char* kTitle = "Triangles tunnel";
constexpr float kFarEnd = 2400;

} // namespace

turn orbitMotion(int mod, float a, float t, float k4) {
    switch (mod) {
    case 1:
        return {0, 0, 360 * std::cos(0.1f * (t + a))};
    case 2:
        return {360 * std::cos(0.05f * t), float(360 * std::cos(0.1 * (double(t) + a))), 0};
    case 3:
        return {360 * std::sin(0.02f * (t + a)), 0, -360 * std::cos(0.2f * (t + a))};
    case 4:
        return {-360 * std::sin(k4 * (t + a)), 0, 360 * std::cos(0.02f * (t + a))};
    case 5:
        return {0, 360 * std::cos(0.4f * (t + a)), 0};
    case 6:
        return {360 * std::sin(0.02f * (t + a)), 0, -360 * std::cos(0.3f * (t + a))};
    case 7:
        return {360 * std::sin(0.02f * (t + a)), -360 * std::sin(0.1f * (t + a)),
                360 * std::cos(0.01f * (t + a))};
    default:
        return {-360 * std::sin(0.01f * (t + a)), 360 * std::sin(0.06f * (t + a)),
                -360 * std::cos(0.04f * (t + a))};
    }
}

void shapeTunnel::fitChain() {
    presets::fitChainToWindow(post);
}

void shapeTunnel::init() {
    publishIdentity(*this, params.id, kTitle, params.par1Label, "explode");
    fitChain();
    const size_t n = size_t(params.elements);
    for (auto* a : {&posX, &posY, &posZ, &size, &angle1, &angle2})
        a->assign(n, 0.0f);
    drive.assign(n, 1.0f);
    color.assign(n, 0);
    for (size_t e = 0; e < n; ++e) {
        if (params.orbit) {
            posX[e] = ofRandom(-400, 400);
            posY[e] = ofRandom(-400, 400);
            posZ[e] = ofRandom(-400, 400);
        } else {
            if (params.scatterXY) {
                posX[e] = ofRandom(-400, 400);
                posY[e] = ofRandom(-400, 400);
            }
            posZ[e] = -float(e) * params.spacing;
        }
        angle1[e] = ofRandom(180);
        angle2[e] = ofRandom(360);
        size[e] = ofRandom(params.sizeMax);
    }
    count = params.count ? 0 : params.elements;
    if (params.sphereResolution > 0) ofSetSphereResolution(params.sphereResolution);
    resize();
    ofSetSmoothLighting(true);
}

void shapeTunnel::resize() {
    std::cout << params.resizeLine << std::endl;
    fitChain();
    setUpLight0(params.lightDir[0], params.lightDir[1], params.lightDir[2], 0.2f);
    setAmbientGrey(params.ambientGrey);
}

void shapeTunnel::kill() {
    std::cout << params.killLine << std::endl;
    switchOffLight0();
}

void shapeTunnel::update() {
    takeOverMod(*this);
    takeOverBreak(*this);
    const Global& g = *gl;
    setLight0Diffuse(float(params.lightLevel * double(g.eq[0])));

    if (params.orbit) {
        speed = float(params.speed(g.par1, g.banger));
        count = params.count ? std::clamp(params.count(g.par1), 0, params.elements) : params.elements;
    } else {
        count = params.elements;
        const float step = float(params.step(g.par1, g.banger));
        for (int e = 0; e < count; ++e) {
            float& z = posZ[size_t(e)];
            z += step;
            if (z > 0) z = -kFarEnd; // the overshoot is dropped
        }
    }
    for (int e = 0; e < count; ++e) {
        const size_t i = size_t(e);
        const size_t place = size_t(e % 3);
        color[i] = cycleColor(g, e, params.breakColours && lastBreaker);
        if (params.shape == shapeKind::line) {
            // The lines pair the bands with the places in order: low, middle, high.
            drive[i] = float(double(g.eq[place]) * params.driveFactor[place] * double(size[i]));
        } else if (params.shape != shapeKind::rectOutline && params.shape != shapeKind::rectFilled) {
            drive[i] =
                float(params.driveFactor[place] * double(g.eq[size_t(cycleBand(e))]) + params.driveOffset[place]);
        }
    }
}

turn shapeTunnel::angles(int e, float t) const {
    const size_t i = size_t(e);
    const double par2 = gl->par2;
    if (!params.orbit) {
        turn r;
        if (lastMod == 7 && params.rowSevenB) {
            const float z1000 = posZ[i] + 1000;
            r = {0, z1000 * std::sin(0.2f * t) / 30, z1000 * std::sin(0.3f * t) / 20};
        } else {
            r = motion(motionTable::scattered, lastMod, posZ[i], t);
        }
        return {r.z, float(r.x + par2 * angle1[i] / 400.0), float(r.y + par2 * angle2[i] / 800.0)};
    }
    const turn r = orbitMotion(lastMod, float(e), t, params.k4);
    const float rotZ = float(r.z + par2 * angle2[i] / params.rotZDivisor);
    const float rotX = float(r.x + par2 * angle1[i] / params.rotXDivisor);
    const float rotY = float(r.y + par2 * angle1[i] / params.rotYDivisor);
    return {params.rotZScaled ? rotZ * speed : rotZ, rotX * speed, rotY * speed};
}

void shapeTunnel::drawModel(int index) {
    const size_t i = size_t(index);
    ofSetHexColor(color[i]);
    if (params.shape == shapeKind::rectFilled) {
        ofRect(posX[i], posY[i], posZ[i], size[i]);
        return;
    }
    ofNoFill();
    ofSetLineWidth(params.lineWidth);
    if (params.circleResolution > 0) ofSetCircleResolution(params.circleResolution);
    const float x = posX[i], y = posY[i], z = posZ[i];
    float r = size[i];
    if (!lastBreaker) r = params.sizePlusDrive ? size[i] + 0.2f * drive[i] * size[i] : size[i] * drive[i];
    switch (params.shape) {
    case shapeKind::sphere:
        ofDrawSphere(x, y, z, r);
        break;
    case shapeKind::circle:
        ofCircle(x, y, z, r);
        break;
    case shapeKind::line: {
        const float s = drive[i];
        if (lastBreaker)
            ofLine(x, y, z, -x - s, -y - s, -z - s);
        else
            ofLine(x, y, z, s - x, s - y, s - z);
        break;
    }
    case shapeKind::rectOutline:
        ofRect(x, y, z, size[i]); // posZ is the width, size the height
        break;
    case shapeKind::rectFilled:
        break;
    }
    ofFill();
}

void shapeTunnel::draw() {
    beginLitFrame();
    post.begin(camera);
    camera.setPosition(0, 0, params.camZ);
    const int n = std::min(count, int(posZ.size()));
    if (params.fogEnd > 0) {
        linearFog(params.fogStart, params.fogEnd, gl->color4);
    } else if (n > 0) {
        // No elements leave nothing to fog; a fog of zero depth would divide by zero.
        const int far = n * 125;
        linearFog(float(far * 0.3), float(far), gl->color4);
    }
    const float t = ofGetElapsedTimef();
    for (int e = 0; e < n; ++e) {
        const turn r = angles(e, t);
        rotateIn(r);
        drawModel(e);
        rotateOut(r);
    }
    ofDisableFog();
    post.end(true);
    endLitFrame();
}

namespace {

double slowStep(int par1, int banger) {
    return par1 / 25.0 + 3 + banger / 10.0;
}
double fastStep(int par1, int banger) {
    return par1 / 5.0 + 10 + banger / 3.0;
}
int halfCount(int par1) {
    return par1 / 2 + 53;
}
int quarterCount(int par1) {
    return par1 / 4 + 32;
}

// Fields in the order of shapeTunnelParams, one group a line: identity; layout; shape; radius and
// drive; motion; light; camera and fog; orbit; lines.
// clang-format off
const shapeTunnelParams k3DF01 = {
    "3DF01", "speed",
    false, 12, 200, false, 900,
    shapeKind::sphere, 6, 0, 4,
    false, {1, 0.8, 0.4}, {0, 0, 2},
    slowStep, nullptr, nullptr,
    0.8f, {-40, 40, 140}, 10,
    0, 900, 2400, false,
    0, 0, 0, 0, false, false,
    "resize3DF01", "kill3DF01"};
const shapeTunnelParams k3DF02 = {
    "3DF02", "speed",
    false, 24, 100, false, 900,
    shapeKind::sphere, 2, 0, 4,
    false, {1.4, 1.4, 2.4}, {0, 0, 0},
    slowStep, nullptr, nullptr,
    0.8f, {-40, 40, 140}, 10,
    0, 900, 2400, false,
    0, 0, 0, 0, false, false,
    "resize3DF02", "kill3DF02"};
const shapeTunnelParams k3DF03 = {
    "3DF03", "speed",
    false, 24, 100, false, 800,
    shapeKind::circle, 0, 128, 6,
    false, {0.6, 1.1, 0.4}, {0.8, 0, 2},
    fastStep, nullptr, nullptr,
    0.8f, {-4, 4, 8}, 10,
    -200, 1440, 2400, true,
    0, 0, 0, 0, false, false,
    "resize3DF03", "kill3DF03"};
const shapeTunnelParams k3DF04 = {
    "3DF04", "speed",
    false, 12, 200, true, 1200,
    shapeKind::circle, 0, 3, 4,
    true, {1.1, 1.1, 1}, {0, 0, 0.8},
    fastStep, nullptr, nullptr,
    1, {-4, 2, 1}, 30,
    -200, 1440, 2400, true,
    0, 0, 0, 0, false, false,
    "resize3DF04", "kill3DF04"};
const shapeTunnelParams k3DF05 = {
    "3DF05", "speed",
    true, 24, 0, false, 1200,
    shapeKind::circle, 0, 3, 10,
    true, {1.4, 1.4, 2.4}, {0, 0, 0},
    nullptr, [](int par1, int banger) { return par1 / 40.0 + 0.2 + banger * 0.0002; }, nullptr,
    1, {-2, 4, 2}, 30,
    200, 720, 2400, false,
    0.3f, 300, 100, 200, true, false,
    "resize3DF05", "kill3DF05"};
const shapeTunnelParams k3DF06 = {
    "3DF06", "numbers",
    true, 125, 0, false, 200,
    shapeKind::line, 0, 0, 4,
    false, {2.4, 1.4, 1.4}, {0, 0, 0},
    nullptr, [](int, int banger) { return banger * 0.005 + 0.4; }, halfCount,
    1, {-4, -2, 2}, 10,
    200, 0, 0, false,
    0.3f, 100, 50, 200, false, true,
    "resize3DF06", "kill3DF06"};
const shapeTunnelParams k3DF07 = {
    "3DF07", "numbers",
    true, 125, 0, false, 200,
    shapeKind::rectOutline, 0, 0, 4,
    false, {}, {},
    nullptr, [](int, int banger) { return banger * 0.0005 + 0.2; }, quarterCount,
    1, {-4, 2, 2}, 30,
    200, 0, 0, false,
    0.08f, 100, 50, 200, false, true,
    "resize3DF07", "kill3DF07"};
const shapeTunnelParams k3DF08 = {
    "3DF08", "numbers",
    true, 125, 0, false, 6,
    shapeKind::rectFilled, 0, 0, 1,
    false, {}, {},
    nullptr, [](int, int banger) { return banger * 0.0002 + 0.2; }, halfCount,
    1, {-1, 0, 2}, 30,
    200, 0, 0, false,
    0.08f, 100, 50, 200, false, true,
    "resize3DF08", "kill3DF08"};
// clang-format on

} // namespace

} // namespace tunnels

nuv3DF01::nuv3DF01() : shapeTunnel(tunnels::k3DF01) {}
nuv3DF02::nuv3DF02() : shapeTunnel(tunnels::k3DF02) {}
nuv3DF03::nuv3DF03() : shapeTunnel(tunnels::k3DF03) {}
nuv3DF04::nuv3DF04() : shapeTunnel(tunnels::k3DF04) {}
nuv3DF05::nuv3DF05() : shapeTunnel(tunnels::k3DF05) {}
nuv3DF06::nuv3DF06() : shapeTunnel(tunnels::k3DF06) {}
nuv3DF07::nuv3DF07() : shapeTunnel(tunnels::k3DF07) {}
nuv3DF08::nuv3DF08() : shapeTunnel(tunnels::k3DF08) {}
