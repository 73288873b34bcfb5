// The spiral presets: identity, light 0 and the spin they share, and each member's three layers
// (arms of discs, triangles or diamonds; six turned ribbons; one filled spiral polygon), with the
// numbers of each layer from the member's mode table. Filled outlines cross themselves and are
// tessellated with odd winding. Leans on Global, the shared tunnel frame and the framework.
#include "spiralPresets.h"

#include "Global.h"
#include "tunnelFrame.h"

#include "ofAppRunner.h"
#include "ofConstants.h"
#include "ofGLStateScopes.h"
#include "ofGraphics.h"
#include "ofLight.h"
#include "ofUtils.h"

#include <algorithm>
#include <cmath>
#include <iostream>

namespace spirals {

namespace {

// Polygon vertex counts past the par range's top are capped there: a par arriving unclamped could
// otherwise ask for billions of vertices in one frame.
constexpr long long kMostVertices = 280;

// The divisor is the number of steps in a full turn: 100 gives 3.6 degrees between neighbours and
// 30 gives 12. It need not be whole, and then successive turns do not line up. It must not be 0.
float stepAngle(double divisor) {
    return float(TWO_PI / divisor);
}

void spiralVertex(int i, float s, float R) {
    // The angle is computed from the index instead of summed, so rounding does not build up along
    // the spiral.
    const float a = float(i) * s;
    ofVertex(std::cos(a) * R, std::sin(a) * R, 0);
}

void spiralDisc(int i, float s, float R, float z, float radius) {
    const float a = float(i) * s;
    ofCircle(std::cos(a) * R, std::sin(a) * R, z, radius);
}

int colorOf(const Global& g, int layer) {
    // The colours run backwards: layer 0 takes color3 and layer 2 takes color1. The index is
    // unchecked and must be 0 to 2.
    const int colours[3] = {g.color3, g.color2, g.color1};
    return colours[layer];
}

// Colour ck of layer k with alpha drive * 255, truncated.
void layerColour(const Global& g, int layer, double drive) {
    const int hex = colorOf(g, layer);
    // The hex value is split as 0xRRGGBB, so 0xFF8000 becomes 255, 128, 0. A drive of 0.5 gives
    // alpha 127.
    ofSetColor((hex >> 16) & 0xFF, (hex >> 8) & 0xFF, hex & 0xFF, tunnels::truncInt(drive * 255));
}

void centre(float z) {
    // The halves are integer divisions, so the centre falls on a whole pixel: a width of 1025
    // gives 512.
    ofTranslate(float(ofGetWidth() / 2), float(ofGetHeight() / 2), z);
}

} // namespace

void spiralPreset::init() {
    tunnels::publishIdentity(*this, params.id);
    if (params.modes == modeKind::polygonsApart) std::cout << "init" << std::endl;
    resize();
    ofSetSmoothLighting(true);
}

void spiralPreset::resize() {
    std::cout << "resize" << params.id << std::endl;
    tunnels::setUpLight0(0.5f, 0.5f, 0.5f, 0.2f);
    tunnels::setAmbientGrey(60);
}

void spiralPreset::kill() {
    std::cout << "kill" << params.id << std::endl;
    tunnels::switchOffLight0();
}

void spiralPreset::update() {
    tunnels::takeOverMod(*this);
    tunnels::takeOverBreak(*this);
    if (params.modes == modeKind::ribbonsOpaque) tunnels::setAmbientGrey(60);
    tunnels::setLight0Diffuse(float(gl->eq[0] * 0.8));
    // The spin grows once per update and is used as degrees: for SPI08, par1 40 with banger 0 adds
    // 1.2. The test comes first so that members without a spin never divide by spinA.
    if (params.spins) spin = float(spin + gl->par1 / params.spinA + params.spinB + gl->banger * params.spinC);
}

double spiralPreset::bandOrEnvelope(int layer) const {
    const size_t b = size_t(layerBand(layer));
    // Outside a break a layer follows its band's level, and during one it follows that band's beat
    // envelope.
    return lastBreaker ? gl->beatEnvelope[b] : gl->eq[b];
}

void spiralPreset::layerColor(int layer, double drive) const {
    layerColour(*gl, layer, drive);
}

void spiralPreset::draw() {
    // The member's drawLayers leaves its translations and rotations on the matrix, and this push
    // with its pop below is what removes them.
    ofPushMatrix();
    ofPushStyle();
    ofPushView();
    {
        // Blending and the depth test end off before the style's pop: the depth test is not part
        // of the style and, left on, would reach the next preset.
        ofScopedBlendMode blend(OF_BLENDMODE_ALPHA, OF_BLENDMODE_DISABLED);
        ofScopedLighting lit(true, false);
        ofScopedDepthTest depthTest(params.modes != modeKind::polygonsApart, false);
        // One time value serves all three layers, so they are drawn for the same instant.
        drawLayers(ofGetElapsedTimef());
    }
    ofPopView();
    ofPopStyle();
    ofPopMatrix();
    ofSetColor(255, 255, 255, 255);
}

namespace {

// The arm spirals' frame: each layer's arms `turn` degrees apart, the next layer 30 degrees further
// and one unit nearer.
template <class Arm> void armLayers(spiralPreset& p, int arms, float turn, double drive[3], Arm arm) {
    // Rotations add up across arms and layers. Both uses make a full circle (12 x 30 or 3 x 120),
    // so a layer ends where it began and the next starts exactly 30 degrees on. With three arms
    // that sets the layers apart; with twelve, their arms line up.
    for (int layer = 0; layer < 3; ++layer) {
        if (layer > 0) {
            ofRotate(30);
            ofTranslate(0, 0, 1);
        }
        layerColour(*p.gl, layer, drive[layer]);
        for (int k = 0; k < arms; ++k) {
            ofRotate(turn);
            // The arm must leave the matrix as it found it, or the arms after it would be
            // displaced.
            arm(layer);
        }
    }
}

// A closed filled ribbon: out along the spiral and back 1.02 times as fast, so the edges meet at the
// outer end.
void ribbon(float n, float r) {
    ofSetLineWidth(3);
    ofFill();
    ofSetPolyMode(OF_POLY_WINDING_ODD);
    ofBeginShape();
    const float s = stepAngle(r);
    float R = 0;
    // The outward edge has radius i x n, and the loop ends with R at 200 n, which is where the way
    // back starts.
    for (int i = 0; i < 200; ++i) {
        spiralVertex(i, s, R);
        R += n;
    }
    // On the way back the radius at step i is (1.02 i - 4) n. The ribbon is 2 n wide at i = 100
    // and closes at 200. Near the centre the radius turns negative, reaching -2.98 n at i = 1, so
    // that edge crosses to the other side.
    for (int i = 200; i >= 1; --i) {
        spiralVertex(i, s, R);
        R = float(R - 1.02 * n);
    }
    ofEndShape(true);
}

// One filled spiral polygon of `count` vertices.
void spiralPolygon(long long count, float s, float q) {
    ofFill();
    ofSetPolyMode(OF_POLY_WINDING_ODD);
    ofBeginShape();
    // The cap is applied while the count is still a long long, so a huge count is cut to 280
    // before it becomes an int.
    const int n = int(std::min(count, kMostVertices));
    float R = 0;
    for (int i = 0; i < n; ++i) {
        spiralVertex(i, s, R);
        R += q;
    }
    ofEndShape(true);
}

const spiralParams kSPI08 = {
    .id = "SPI08", .modes = modeKind::arms, .spins = true, .spinA = 40, .spinB = 0.2, .spinC = 0.01};
const spiralParams kSPI07 = {
    .id = "SPI07", .modes = modeKind::arms, .spins = true, .spinA = 40, .spinB = 0.2, .spinC = 0.01};
const spiralParams kSPI06 = {
    .id = "SPI06", .modes = modeKind::discArms, .spins = true, .spinA = 30, .spinB = 0.6, .spinC = 0.02};
const spiralParams kSPI05 = {
    .id = "SPI05", .modes = modeKind::longArms, .spins = true, .spinA = 20, .spinB = 0.4, .spinC = 0.02};
const spiralParams kSPI04 = {
    .id = "SPI04", .modes = modeKind::ribbons, .spins = true, .spinA = 20, .spinB = 1.0, .spinC = 0.02};
// These last three members leave the spin out: their drawLayers derive the rotation from the
// elapsed time instead.
const spiralParams kSPI03 = {.id = "SPI03", .modes = modeKind::ribbonsOpaque};
const spiralParams kSPI02 = {.id = "SPI02", .modes = modeKind::polygons};
const spiralParams kSPI01 = {.id = "SPI01", .modes = modeKind::polygonsApart};

} // namespace

template <class Arm> void spiralPreset::spiralArms(int arms, float turn, float x, Arm arm) {
    centre(0);
    ofRotate(-spin);
    double drive[3] = {bandOrEnvelope(0), bandOrEnvelope(1), bandOrEnvelope(2)};
    // The numbers are looked up again for each arm, but x is fixed for the frame, so all arms of a
    // layer match.
    armLayers(*this, arms, turn, drive, [&](int layer) { arm(modeNumbers(params.modes, lastMod, layer, x)); });
}

} // namespace spirals

using spirals::modeNumbers;

nuvSPI08::nuvSPI08() : spiralPreset(spirals::kSPI08) {}
nuvSPI07::nuvSPI07() : spiralPreset(spirals::kSPI07) {}
nuvSPI06::nuvSPI06() : spiralPreset(spirals::kSPI06) {}
nuvSPI05::nuvSPI05() : spiralPreset(spirals::kSPI05) {}
nuvSPI04::nuvSPI04() : spiralPreset(spirals::kSPI04) {}
nuvSPI03::nuvSPI03() : spiralPreset(spirals::kSPI03) {}
nuvSPI02::nuvSPI02() : spiralPreset(spirals::kSPI02) {}
nuvSPI01::nuvSPI01() : spiralPreset(spirals::kSPI01) {}

// Four diamonds along one arm.
void nuvSPI08::drawModel(float n, float r) {
    ofFill();
    ofSetCircleResolution(4);
    const float s = spirals::stepAngle(r);
    const double par2 = gl->par2;
    // With par2 0 and n 6.4, K is 163.84, the distance between neighbouring diamonds before the
    // bass adds up to its share.
    const float K = float(float(par2 / 2.5 + 16.0 * n) * 1.6);
    float R = 0;
    for (int k = 0; k < 4; ++k) {
        if (k > 0) R += gl->eq[0] * 8 + K;
        ofRotate(-10.0f * k);
        // Both the distance and the radius start at 0, so the first visible diamond is k = 1. With
        // par2 0 the radii are 0, 12, 24 and 36.
        spirals::spiralDisc(k, s, R, float(k), float((par2 + 12) * k));
        // This takes back the extra tilt, because armLayers counts on an unchanged matrix between
        // arms.
        ofRotate(10.0f * k);
    }
}

void nuvSPI08::drawLayers(float t) {
    spiralArms(12, 30, 2 * t, [this](const spirals::layerNumbers& m) { drawModel(m.n, m.r); });
}

// Eight triangles along one arm.
void nuvSPI07::drawModel(float n, float r) {
    ofFill();
    ofSetCircleResolution(3);
    const float s = spirals::stepAngle(r);
    const double par2 = gl->par2;
    const float K = float(par2 / 2.5 + 16.0 * n);
    float R = 0;
    for (int k = 0; k < 8; ++k) {
        if (k > 0) R += gl->eq[0] * 4 + K;
        // The radius again grows from 0: with par2 0 the triangles measure 0, 4, 8 and on up to
        // 28.
        spirals::spiralDisc(k, s, R, float(k), float((par2 * 0.5 + 4) * k));
    }
}

void nuvSPI07::drawLayers(float t) {
    spiralArms(12, 30, 2 * t, [this](const spirals::layerNumbers& m) { drawModel(m.n, m.r); });
}

void nuvSPI06::drawLayers(float t) {
    spiralArms(3, 120, t, [&](const spirals::layerNumbers& m) {
        ofFill();
        ofSetCircleResolution(64);
        // par2 stretches the spacing without changing the disc sizes: n 48 becomes 88 at par2 100.
        const float q = float(gl->par2 / 2.5 + m.n);
        const float s = spirals::stepAngle(m.r);
        float R = 0;
        for (int i = 0; i < 30; ++i) {
            spirals::spiralDisc(i, s, R, float(i), 2.0f * i);
            R += q;
        }
    });
}

void nuvSPI05::drawLayers(float t) {
    spiralArms(3, 120, t, [&](const spirals::layerNumbers& m) {
        ofFill();
        // During a break par2 is ignored and the spacing is the table's own; otherwise par2 100
        // adds 10 to it.
        const float q = lastBreaker ? m.n : float(gl->par2 / 10.0 + m.n);
        const float s = spirals::stepAngle(m.r);
        float R = 0;
        for (int i = 0; i < 100; ++i) {
            spirals::spiralDisc(i, s, R, float(i), 0.8f * i);
            R += q;
        }
    });
}

void nuvSPI04::drawModel(float n, float r) {
    spirals::ribbon(n, r);
}

void nuvSPI04::drawLayers(float t) {
    spirals::centre(1);
    ofRotate(-spin);
    // par2 0 gives 64 degrees, and six of those make 384, so the next layer starts 24 degrees
    // further on. At par2 50 the turn is 124.
    const float turn = float(gl->par2 / 100.0 * 120 + 64);
    for (int layer = 0; layer < 3; ++layer) {
        const spirals::layerNumbers m = modeNumbers(params.modes, lastMod, layer, t);
        layerColor(layer, bandOrEnvelope(layer));
        for (int k = 0; k < 6; ++k) {
            ofRotate(turn);
            drawModel(m.n, m.r);
        }
        ofTranslate(0, 0, 1);
    }
}

void nuvSPI03::drawModel(float n, float r) {
    spirals::ribbon(n, r);
}

void nuvSPI03::drawLayers(float t) {
    spirals::centre(1);
    // phi drives both the rotation and the mode table, so par1 speeds up the turning and the
    // breathing together: par1 20 doubles both.
    const float phi = float((gl->par1 / 20.0 + 1) * t);
    ofRotate(float(-100.0 * phi + (lastBreaker ? 0 : gl->banger * -0.2)));
    // The turn is cut to whole degrees: par2 5 gives 3.5 and so 3. At par2 0 the ribbons are just
    // 1 degree apart and nearly cover one another.
    const float turn = float(tunnels::truncInt(gl->par2 * 0.5 + 1));
    for (int layer = 0; layer < 3; ++layer) {
        const spirals::layerNumbers m = modeNumbers(params.modes, lastMod, layer, phi);
        // Outside a break the layers have full alpha; during one, bandOrEnvelope yields the beat
        // envelope.
        layerColor(layer, lastBreaker ? bandOrEnvelope(layer) : 1.0);
        for (int k = 0; k < 6; ++k) {
            ofRotate(turn);
            drawModel(m.n, m.r);
        }
        ofTranslate(0, 0, 1);
    }
}

void nuvSPI02::drawLayers(float t) {
    spirals::centre(1);
    const float psi = float((gl->par1 / 20.0 + 1) * t * 0.5);
    ofRotate(float(-100.0 * psi + (lastBreaker ? 0 : gl->banger * -0.2)));
    // Widening before the addition keeps a par2 near the int limit from overflowing; spiralPolygon
    // then caps the count.
    const long long count = (long long)gl->par2 + 180;
    for (int layer = 0; layer < 3; ++layer) {
        if (layer > 0) ofTranslate(0, 0, 1);
        const spirals::layerNumbers m = modeNumbers(params.modes, lastMod, layer, psi);
        layerColor(layer, lastBreaker ? bandOrEnvelope(layer) : 1.0);
        // The factor 0.4 makes the corners coarser: an r of 60 gives 24 vertices per turn, 15
        // degrees apart, so 180 vertices make 7.5 turns.
        const float s = spirals::stepAngle(m.r * 0.4);
        // The spacing keeps following the live band during a break, even though the alpha then
        // follows the envelope.
        const float q = float(m.n + gl->eq[size_t(layerBand(layer))] * 0.4);
        spirals::spiralPolygon(count, s, q);
    }
}

void nuvSPI01::drawLayers(float t) {
    // This depth is used for the centre and again between layers: par2 20 puts them at 100, 200
    // and 300. At par2 0 they share one plane, and since this kind is drawn without the depth
    // test, later layers paint over earlier ones.
    const float z = float(tunnels::truncInt(gl->par2 * 5.0));
    spirals::centre(z);
    ofRotate(float(-40.0 * t + (lastBreaker ? 0 : gl->banger * -0.5)));
    // The vertex count follows par1 here, as par2 already sets the depth.
    const long long count = (long long)gl->par1 + 180;
    for (int layer = 0; layer < 3; ++layer) {
        if (layer > 0) ofTranslate(0, 0, z);
        const spirals::layerNumbers m = modeNumbers(params.modes, lastMod, layer, t);
        layerColor(layer, lastBreaker ? bandOrEnvelope(layer) : 1.0);
        const double band = gl->eq[size_t(layerBand(layer))];
        // The last layer reacts less to its band: a level of 1 widens the first two by 0.5 and the
        // third by 0.2.
        const float q = float(m.n + band * (layer < 2 ? 0.5 : 0.2));
        spirals::spiralPolygon(count, spirals::stepAngle(m.r), q);
    }
}
