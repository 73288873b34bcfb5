// The pattern square engine: scrolls three layer offsets by the speed from par1 and the kicks, sizes
// the grid cell from par2, loads the mode row, and draws each layer's tiles over its grid with depth
// test, alpha blending and light 0. Leans on the tunnel frame for identity, light and ambient grey.
#include "patternEngine.h"

#include "tunnelFrame.h"

#include "Global.h"
#include "ofAppRunner.h"
#include "ofGraphics.h"
#include "ofLight.h"
#include "ofMath.h"
#include "ofUtils.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

// par1 and par2 reach here unbounded from OSC; the speed and cell formulas hold for -100..100 only
// (beyond it a cell shrinks to nothing or the step outruns the cell and the scroll freezes).
int bounded(int par) {
    return std::clamp(par, -100, 100);
}

// One coordinate's step; it wraps against the cell of the previous frame, dropping the overshoot.
void advance(float& coordinate, float step, int cell) {
    coordinate += step;
    if (coordinate > float(cell))
        coordinate = 0;
    else if (coordinate < 0)
        coordinate = float(cell);
}

void setLayerColour(int hex, pattern::paint paint, float level) {
    if (paint == pattern::paint::hex) {
        ofSetHexColor(hex);
        return;
    }
    const int alpha = paint == pattern::paint::bandAlpha ? tunnels::truncInt(255.0f * level) : 255;
    ofSetColor((hex >> 16) & 0xFF, (hex >> 8) & 0xFF, hex & 0xFF, alpha);
}

void centredSquare(float X, float Y, float z, int e) {
    ofRect(X - float(e / 2), Y - float(e / 2), z, float(e), float(e));
}

} // namespace

void patternSquare::init() {
    tunnels::publishIdentity(*this, params.id);
    std::printf("init\n");
    offset1.set(0, 0);
    offset2.set(0, 0);
    offset3.set(0, 0);
    velocity1.set(0, 2);
    velocity2.set(0, 2);
    velocity3.set(0, 2);
    resize();
    ofSetSmoothLighting(true);
}

void patternSquare::resize() {
    std::printf("resize%s\n", params.id);
    tunnels::setUpLight0(0.5f, 0.5f, 0.5f, 0.2f);
    tunnels::setAmbientGrey(params.ambientGrey);
}

void patternSquare::kill() {
    std::printf("kill%s\n", params.id);
    tunnels::switchOffLight0();
}

void patternSquare::update() {
    tunnels::takeOverMod(*this);
    tunnels::takeOverBreak(*this);
    tunnels::setLight0Diffuse(gl->eq[0] * params.lightFactor);

    // par1 acts in five steps through the truncating division.
    const float s = float(0.02 * gl->banger + 0.2 + (bounded(gl->par1) / 50 + 1));
    advance(offset1.x, velocity1.x * s, cellSize);
    advance(offset1.y, velocity1.y * s, cellSize);
    advance(offset2.x, velocity2.x * s, cellSize);
    advance(offset2.y, velocity2.y * s, cellSize);
    auto layer3 = [&](float v) {
        switch (params.layer3Step) {
        case pattern::stepFactor::speed:
            return v * s;
        case pattern::stepFactor::fifth:
            return float(0.2 * double(v));
        case pattern::stepFactor::unit:
            break;
        }
        return v;
    };
    advance(offset3.x, layer3(velocity3.x), cellSize);
    advance(offset3.y, layer3(velocity3.y), cellSize);

    cellSize = params.cellScale * bounded(gl->par2) + params.cellBase;

    // Loaded in every frame after the step, so a new mod moves the layers one frame later.
    if (lastMod >= 1 && lastMod <= 8) {
        const pattern::modeRow& row = params.modes[lastMod - 1];
        velocity1.set(row.v1x, row.v1y);
        velocity2.set(row.v2x, row.v2y);
        velocity3.set(row.v3x, row.v3y);
        if (params.countMeaning != pattern::counts::none) {
            modeCount1 = row.count1;
            modeCount2 = row.count2;
            modeCount3 = row.count3;
        }
    }
}

void patternSquare::draw() {
    tunnels::litFrame frame;

    const bool subdivided = params.countMeaning == pattern::counts::subdivisions;
    switch (params.grids) {
    case pattern::layout::table:
        traverse(1, subdivided ? modeCount2 : 1);
        traverse(2, subdivided ? modeCount3 : 1);
        traverse(0, subdivided ? modeCount1 : 1);
        break;
    case pattern::layout::tableReversed:
        traverse(2, subdivided ? modeCount3 : 1);
        traverse(1, subdivided ? modeCount2 : 1);
        traverse(0, subdivided ? modeCount1 : 1);
        break;
    case pattern::layout::fixed:
        traverse(1, 2);
        traverse(2, 4);
        traverse(0, 1);
        break;
    case pattern::layout::single:
        traverseAll();
        break;
    }
}

void patternSquare::traverse(int layer, int n) {
    // A count is at least 1 in every mode row; before a row is loaded it is still 0.
    n = std::max(n, 1);
    cols = n * (ofGetWidth() / cellSize);
    rows = n * (ofGetHeight() / cellSize);
    for (int i = -n; i <= cols + n; ++i)
        for (int j = -n; j <= rows + n; ++j)
            drawTile(layer, cellSize * i / n, cellSize * j / n);
}

void patternSquare::traverseAll() {
    cols = ofGetWidth() / cellSize;
    rows = ofGetHeight() / cellSize;
    for (int i = -1; i <= cols + 1; ++i)
        for (int j = -1; j <= rows + 1; ++j) {
            drawModel1(cellSize * i, cellSize * j);
            drawModel2(cellSize * i, cellSize * j);
            drawModel3(cellSize * i, cellSize * j);
        }
}

int patternSquare::modeCount(int layer) const {
    const int counts[3] = {modeCount1, modeCount2, modeCount3};
    return counts[layer];
}

const ofVec2f& patternSquare::offset(int layer) const {
    return layer == 0 ? offset1 : layer == 1 ? offset2 : offset3;
}

void patternSquare::drawTile(int layer, int x, int y) {
    const pattern::tileRecipe& r = params.tiles[layer];
    if (r.corners != 0) ofSetCircleResolution(r.corners > 0 ? r.corners : modeCount(layer));

    const float level = gl->eq[size_t(r.band - 1)];
    const int divisor = r.intDivisor * (r.perCount ? std::max(modeCount(layer), 1) : 1);
    int e = tunnels::truncInt(float(cellSize / divisor) + float(cellSize) * level / r.divisor);
    if (lastBreaker) {
        const float envelope = gl->beatEnvelope[size_t(r.envelope - 1)];
        switch (r.drive) {
        case pattern::breakDrive::band:
            e = tunnels::truncInt(level * float(e));
            break;
        case pattern::breakDrive::envelope:
            e = tunnels::truncInt(float(e) * envelope);
            break;
        case pattern::breakDrive::envelopeRandom:
            e = tunnels::truncInt(double(e) * envelope * ofRandom(1));
            break;
        case pattern::breakDrive::none:
            break;
        }
    }
    // A tile of no size draws nothing; GL gets no empty or inverted shape.
    if (e <= 0) return;

    const int hex = layer == 0 ? gl->color1 : layer == 1 ? gl->color2 : gl->color3;
    const ofVec2f& o = offset(layer);
    const float X = o.x + float(x);
    const float Y = o.y + float(y);
    const int innerSize = tunnels::truncInt(r.inner * e);

    if (r.kind == pattern::shape::square || r.kind == pattern::shape::shadowedSquare) {
        if (r.kind == pattern::shape::shadowedSquare) {
            ofSetColor(0, 0, 0, 30);
            centredSquare(X, Y, r.z1, e);
            setLayerColour(hex, r.colour, level);
            if (innerSize > 0) centredSquare(X, Y, r.z2, innerSize);
        } else {
            setLayerColour(hex, r.colour, level);
            centredSquare(X, Y, r.z1, e);
        }
        return;
    }

    ofPushMatrix();
    ofTranslate(X, Y, 0);
    if (r.turn != pattern::rotation::none) {
        const double phase = r.rate * double(ofGetElapsedTimef());
        ofRotate(
            float((r.turn == pattern::rotation::sine ? std::sin(phase) : std::cos(phase)) * r.amplitude));
    }
    const float half = float(e / 2);
    const float edge = float(e);
    switch (r.kind) {
    case pattern::shape::plus:
        setLayerColour(hex, r.colour, level);
        ofRect(-half, -1.5f * edge, r.z1, edge, 3 * edge);
        ofRect(-1.5f * edge, -half, r.z1, 3 * edge, edge);
        break;
    case pattern::shape::bar:
        setLayerColour(hex, r.colour, level);
        ofRect(-half, -edge, r.z1, edge, 2 * edge);
        break;
    case pattern::shape::polygon:
        setLayerColour(hex, r.colour, level);
        ofCircle(0, 0, r.z1, edge);
        break;
    case pattern::shape::shadowedPolygon:
        ofSetColor(0, 0, 0, r.shadowAlpha);
        ofCircle(0, 0, r.z1, edge);
        setLayerColour(hex, r.colour, level);
        if (innerSize > 0) ofCircle(0, 0, r.z2, float(innerSize));
        break;
    default:
        break;
    }
    // Popping rather than turning and translating back keeps thousands of tiles free of drift.
    ofPopMatrix();
}
