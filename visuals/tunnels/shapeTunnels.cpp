// The shape tunnel frame and its eight members' tables: elements laid out by init, moved (depth
// members) and coloured by the cycle in update, turned by the motion or orbit rows and drawn one by
// one into a pass-less chain under linear fog. Leans on Global, fx::PostProcessing, the framework's
// primitives and the shared tunnel frame.
#include "shapeTunnels.h"

#include "Global.h"
#include "of3dPrimitives.h"
#include "ofAppRunner.h"
#include "ofGLStateScopes.h"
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

// Equals elements times spacing in each of the four depth members (12 x 200 or 24 x 100), so an
// element sent here rejoins one spacing behind the last start position. Changing a member's
// elements or spacing without this value opens a gap or an overlap in its row.
constexpr float kFarEnd = 2400;

} // namespace

// The index a acts as a phase in seconds: where a row adds it to t, element 5 stands where element
// 0 will stand five seconds later. With an amplitude of 360 each turning axis swings between -360
// and 360 degrees. A mod outside 1 to 7 takes the last row.
turn orbitMotion(int mod, float a, float t, float k4) {
    switch (mod) {
    case 1:
        return {0, 0, 360 * std::cos(0.1f * (t + a))};
    case 2:
        // The z turn leaves a out, so the whole field shares it while the x turn still differs
        // from element to element.
        return {360 * std::cos(0.05f * t), float(360 * std::cos(0.1 * (double(t) + a))), 0};
    case 3:
        return {360 * std::sin(0.02f * (t + a)), 0, -360 * std::cos(0.2f * (t + a))};
    case 4:
        // The one row that reads k4: at 0.3 a full swing takes about 21 seconds, at 0.08 about 79.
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
    publishIdentity(*this, params.id);
    fitChain();
    const size_t n = size_t(params.elements);
    for (auto* a : {&posX, &posY, &posZ, &size, &angle1, &angle2})
        a->assign(n, 0.0f);
    // The rectangle members never write drive, so theirs stays at 1; for the others update
    // replaces it.
    drive.assign(n, 1.0f);
    color.assign(n, 0);
    for (size_t e = 0; e < n; ++e) {
        if (params.orbit) {
            posX[e] = ofRandom(-400, 400);
            posY[e] = ofRandom(-400, 400);
            posZ[e] = ofRandom(-400, 400);
        } else {
            // Without the scatter posX and posY keep their 0, and the shapes sit concentrically on
            // the z axis.
            if (params.scatterXY) {
                posX[e] = ofRandom(-400, 400);
                posY[e] = ofRandom(-400, 400);
            }
            // The index is converted before it is negated, because a negated size_t would wrap to
            // a huge positive value. Element 11 at spacing 200 starts at -2200.
            posZ[e] = -float(e) * params.spacing;
        }
        // These random angles stay fixed until the next init; angles() scales them by par2, so
        // par2 sets how far the elements' turns differ from one another.
        angle1[e] = ofRandom(180);
        angle2[e] = ofRandom(360);
        size[e] = ofRandom(params.sizeMax);
    }
    // A member with a variable count shows nothing until its first update has worked the count out
    // from par1.
    count = params.count ? 0 : params.elements;
    if (params.sphereResolution > 0) ofSetSphereResolution(params.sphereResolution);
    // Light, ambient grey and chain size are set through resize, so starting up and a window
    // change take the same path.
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
    // Mod and break come first, because the colours below read lastBreaker and the angles in draw
    // read lastMod.
    takeOverMod(*this);
    takeOverBreak(*this);
    const Global& g = *gl;
    setLight0Diffuse(float(params.lightLevel * double(g.eq[0])));

    if (params.orbit) {
        speed = float(params.speed(g.par1, g.banger));
        // The clamp keeps the count within the arrays: halfCount gives 125 at par1 144 and 126 at
        // 146, which is cut back to the 125 elements allocated.
        count = params.count ? std::clamp(params.count(g.par1), 0, params.elements) : params.elements;
    } else {
        count = params.elements;
        // The step is per frame and not per second, so the travel follows the frame rate. An
        // orbiting member needs no step function, but a depth member without one would call
        // through null here.
        const float step = float(params.step(g.par1, g.banger));
        for (int e = 0; e < count; ++e) {
            float& z = posZ[size_t(e)];
            z += step;
            // An element exactly at 0 stays for one more frame. Element 0 starts there, so the
            // first positive step already sends it to the far end.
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
            // The factor and offset go by place, while the band comes from cycleBand. The offset
            // is what remains in silence: with factor 0.4, offset 2 and a band of 0.5 the drive is
            // 2.2, and with a silent band still 2.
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
            // The swing grows with the distance from z -1000, where it is zero, and changes sign
            // there: at z 0 the x turn reaches 33 degrees, at -2400 about 47 the other way.
            const float z1000 = posZ[i] + 1000;
            r = {0, z1000 * std::sin(0.2f * t) / 30, z1000 * std::sin(0.3f * t) / 20};
        } else {
            r = motion(motionTable::scattered, lastMod, posZ[i], t);
        }
        // At par2 400 both random offsets stay below 180 degrees, since angle2 has twice the range
        // of angle1 and half its weight. At par2 0 elements differ by their depth alone.
        return {r.z, float(r.x + par2 * angle1[i] / 400.0), float(r.y + par2 * angle2[i] / 800.0)};
    }
    const turn r = orbitMotion(lastMod, float(e), t, params.k4);
    // An orbiting member has to name all three divisors; their default of 0 would make these
    // angles infinite or NaN.
    const float rotZ = float(r.z + par2 * angle2[i] / params.rotZDivisor);
    const float rotX = float(r.x + par2 * angle1[i] / params.rotXDivisor);
    const float rotY = float(r.y + par2 * angle1[i] / params.rotYDivisor);
    // Speed scales the angle itself and not its rate: at 0.2 a swing of 360 degrees shrinks to 72,
    // and a jump in banger shifts the pose at once.
    return {params.rotZScaled ? rotZ * speed : rotZ, rotX * speed, rotY * speed};
}

void shapeTunnel::drawModel(int index) {
    const size_t i = size_t(index);
    ofSetHexColor(color[i]);
    if (params.shape == shapeKind::rectFilled) {
        // As in the outline case, posZ is the width here. This branch relies on fill being on,
        // which the outlined shapes restore before they return.
        ofRect(posX[i], posY[i], posZ[i], size[i]);
        return;
    }
    ofNoFill();
    ofSetLineWidth(params.lineWidth);
    if (params.circleResolution > 0) ofSetCircleResolution(params.circleResolution);
    const float x = posX[i], y = posY[i], z = posZ[i];
    float r = size[i];
    // During a break the radius is the plain size, free of the audio. Otherwise size 500 and drive
    // 1.4 give 700, or 640 with sizePlusDrive, which keeps a shape visible when its drive is 0.
    if (!lastBreaker) r = params.sizePlusDrive ? size[i] + 0.2f * drive[i] * size[i] : size[i] * drive[i];
    switch (params.shape) {
    case shapeKind::sphere:
        ofDrawSphere(x, y, z, r);
        break;
    case shapeKind::circle:
        ofCircle(x, y, z, r);
        break;
    case shapeKind::line: {
        // With s at 0 the line runs through the origin to the mirrored point. From (100, 50, -20)
        // with s 120 it ends at (20, 70, 140), or at (-220, -170, -100) during a break.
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
    litFrame frame;
    post.begin(camera);
    camera.setPosition(0, 0, params.camZ);
    const int n = std::min(count, int(posZ.size()));
    if (params.fogEnd > 0) {
        setLinearFog(params.fogStart, params.fogEnd, gl->color4);
    } else if (n > 0) {
        // No elements leave nothing to fog; a fog of zero depth would divide by zero.
        const int far = n * 125;
        // The fog deepens with the number of elements: 53 give an end of 6625 and a start of
        // 1987.5.
        setLinearFog(float(far * 0.3), float(far), gl->color4);
    }
    {
        // The inner block closes the fog before post.end runs.
        ofScopedFog fog(params.fogEnd > 0 || n > 0, false);
        // Read once, so that all elements of a frame are turned for the same moment.
        const float t = ofGetElapsedTimef();
        for (int e = 0; e < n; ++e) {
            const turn r = angles(e, t);
            rotateIn(r);
            drawModel(e);
            // Takes the same turn as rotateIn, so that the next element starts from the frame's
            // transform and not from this one's.
            rotateOut(r);
        }
    }
    post.end(true);
}

namespace {

// The divisors are doubles, so small changes of par1 and banger count: par1 100 and banger 0 give
// 7 units a frame, about 343 frames for the whole depth.
double slowStep(int par1, int banger) {
    return par1 / 25.0 + 3 + banger / 10.0;
}
double fastStep(int par1, int banger) {
    return par1 / 5.0 + 10 + banger / 3.0;
}
// An integer division, so the count rises by one for every two steps of par1, from 53 at 0.
int halfCount(int par1) {
    return par1 / 2 + 53;
}
int quarterCount(int par1) {
    return par1 / 4 + 32;
}

// The members: each names its constants that differ from the defaults of shapeTunnelParams.
const shapeTunnelParams k3DF01 = {
    .id = "3DF01",
    .elements = 12,
    .spacing = 200,
    .sizeMax = 900,
    .shape = shapeKind::sphere,
    .sphereResolution = 6,
    .lineWidth = 4,
    .driveFactor = {1, 0.8, 0.4},
    .driveOffset = {0, 0, 2},
    .step = slowStep,
    .lightLevel = 0.8f,
    .lightDir = {-40, 40, 140},
    .ambientGrey = 10,
    .fogStart = 900,
    .fogEnd = 2400,
    .resizeLine = "resize3DF01",
    .killLine = "kill3DF01",
};
const shapeTunnelParams k3DF02 = {
    .id = "3DF02",
    .elements = 24,
    .spacing = 100,
    .sizeMax = 900,
    .shape = shapeKind::sphere,
    .sphereResolution = 2,
    .lineWidth = 4,
    .driveFactor = {1.4, 1.4, 2.4},
    .step = slowStep,
    .lightLevel = 0.8f,
    .lightDir = {-40, 40, 140},
    .ambientGrey = 10,
    .fogStart = 900,
    .fogEnd = 2400,
    .resizeLine = "resize3DF02",
    .killLine = "kill3DF02",
};
// The camera position is z -200, so a circle passes it 200 units before it wraps at 0.
const shapeTunnelParams k3DF03 = {
    .id = "3DF03",
    .elements = 24,
    .spacing = 100,
    .sizeMax = 800,
    .shape = shapeKind::circle,
    .circleResolution = 128,
    .lineWidth = 6,
    .driveFactor = {0.6, 1.1, 0.4},
    .driveOffset = {0.8, 0, 2},
    .step = fastStep,
    .lightLevel = 0.8f,
    .lightDir = {-4, 4, 8},
    .ambientGrey = 10,
    .camZ = -200,
    .fogStart = 1440,
    .fogEnd = 2400,
    .rowSevenB = true,
    .resizeLine = "resize3DF03",
    .killLine = "kill3DF03",
};
const shapeTunnelParams k3DF04 = {
    .id = "3DF04",
    .elements = 12,
    .spacing = 200,
    .scatterXY = true,
    .sizeMax = 1200,
    .shape = shapeKind::circle,
    .circleResolution = 3,
    .lineWidth = 4,
    .sizePlusDrive = true,
    .driveFactor = {1.1, 1.1, 1},
    .driveOffset = {0, 0, 0.8},
    .step = fastStep,
    .lightLevel = 1,
    .lightDir = {-4, 2, 1},
    .ambientGrey = 30,
    .camZ = -200,
    .fogStart = 1440,
    .fogEnd = 2400,
    .rowSevenB = true,
    .resizeLine = "resize3DF04",
    .killLine = "kill3DF04",
};
// Names no count function, so all 24 triangles are drawn whatever par1 is; par1 widens the turns
// through speed instead.
const shapeTunnelParams k3DF05 = {
    .id = "3DF05",
    .orbit = true,
    .elements = 24,
    .sizeMax = 1200,
    .shape = shapeKind::circle,
    .circleResolution = 3,
    .lineWidth = 10,
    .sizePlusDrive = true,
    .driveFactor = {1.4, 1.4, 2.4},
    .speed = [](int par1, int banger) { return par1 / 40.0 + 0.2 + banger * 0.0002; },
    .lightLevel = 1,
    .lightDir = {-2, 4, 2},
    .ambientGrey = 30,
    .camZ = 200,
    .fogStart = 720,
    .fogEnd = 2400,
    .k4 = 0.3f,
    .rotZDivisor = 300,
    .rotXDivisor = 100,
    .rotYDivisor = 200,
    .rotZScaled = true,
    .resizeLine = "resize3DF05",
    .killLine = "kill3DF05",
};
const shapeTunnelParams k3DF06 = {
    .id = "3DF06",
    .orbit = true,
    .elements = 125,
    .sizeMax = 200,
    .shape = shapeKind::line,
    .lineWidth = 4,
    .driveFactor = {2.4, 1.4, 1.4},
    .speed = [](int, int banger) { return banger * 0.005 + 0.4; },
    .count = halfCount,
    .lightLevel = 1,
    .lightDir = {-4, -2, 2},
    .ambientGrey = 10,
    .camZ = 200,
    .k4 = 0.3f,
    .rotZDivisor = 100,
    .rotXDivisor = 50,
    .rotYDivisor = 200,
    .breakColours = true,
    .resizeLine = "resize3DF06",
    .killLine = "kill3DF06",
};
// Names no drive factors, since rectangles ignore the drive: the bands reach this member through
// the light.
const shapeTunnelParams k3DF07 = {
    .id = "3DF07",
    .orbit = true,
    .elements = 125,
    .sizeMax = 200,
    .shape = shapeKind::rectOutline,
    .lineWidth = 4,
    .speed = [](int, int banger) { return banger * 0.0005 + 0.2; },
    .count = quarterCount,
    .lightLevel = 1,
    .lightDir = {-4, 2, 2},
    .ambientGrey = 30,
    .camZ = 200,
    .k4 = 0.08f,
    .rotZDivisor = 100,
    .rotXDivisor = 50,
    .rotYDivisor = 200,
    .breakColours = true,
    .resizeLine = "resize3DF07",
    .killLine = "kill3DF07",
};
const shapeTunnelParams k3DF08 = {
    .id = "3DF08",
    .orbit = true,
    .elements = 125,
    .sizeMax = 6,
    .shape = shapeKind::rectFilled,
    .lineWidth = 1,
    .speed = [](int, int banger) { return banger * 0.0002 + 0.2; },
    .count = halfCount,
    .lightLevel = 1,
    .lightDir = {-1, 0, 2},
    .ambientGrey = 30,
    .camZ = 200,
    .k4 = 0.08f,
    .rotZDivisor = 100,
    .rotXDivisor = 50,
    .rotYDivisor = 200,
    .breakColours = true,
    .resizeLine = "resize3DF08",
    .killLine = "kill3DF08",
};

} // namespace

} // namespace tunnels

// The base keeps a reference to the table and not a copy, so each table needs static storage, as
// the constants above have.
nuv3DF01::nuv3DF01() : shapeTunnel(tunnels::k3DF01) {}
nuv3DF02::nuv3DF02() : shapeTunnel(tunnels::k3DF02) {}
nuv3DF03::nuv3DF03() : shapeTunnel(tunnels::k3DF03) {}
nuv3DF04::nuv3DF04() : shapeTunnel(tunnels::k3DF04) {}
nuv3DF05::nuv3DF05() : shapeTunnel(tunnels::k3DF05) {}
nuv3DF06::nuv3DF06() : shapeTunnel(tunnels::k3DF06) {}
nuv3DF07::nuv3DF07() : shapeTunnel(tunnels::k3DF07) {}
nuv3DF08::nuv3DF08() : shapeTunnel(tunnels::k3DF08) {}
