// The pattern square engine: three layers of flat tiles, one per audio band and current colour, each
// on a square grid that scrolls across the output window, lit by one directional light. The members
// differ only in constants (light, mode table, grid layout, tile recipes), held in one description
// per member; each member is a class of its own on this engine.
#pragma once

#include "Preset.h"

#include "ofVec2f.h"

namespace pattern {

// How a member lays its three layer grids.
enum class layout {
    table,         // layers 2, 3, 1, each subdivided by its mode count
    fixed,         // layer 2 on subdivision 2, layer 3 on 4, layer 1 on 1, whatever the mod
    single,        // one grid of subdivision 1: layers 1, 2, 3 at every point
    tableReversed, // layers 3, 2, 1, each subdivided by its mode count
};

// What layer 3's scroll step is multiplied by.
enum class stepFactor { unit, speed, fifth };

// What the mode counts mean.
enum class counts { none, subdivisions, corners };

enum class breakDrive { none, band, envelope, envelopeRandom };
enum class rotation { none, sine, cosine };
enum class paint { opaque, bandAlpha, hex };
enum class shape { plus, bar, polygon, shadowedPolygon, square, shadowedSquare };

// One layer's tile: corners, size, break drive, rotation, colour and shape, applied in that order.
// The tables name every field they set; what they leave out takes the default below.
struct tileRecipe {
    int corners = 0;       // circle resolution; 0 leaves it alone, -1 takes the layer's mode count
    int band = 1;          // 1..3: the band level the size (and the band alpha) follows
    float divisor = 1;     // A: cellSize x level / A
    int intDivisor = 1;    // B: cellSize / B, an integer division ...
    bool perCount = false; // ... with B multiplied by the layer's mode count
    breakDrive drive = breakDrive::none; // applied only while the break is on
    int envelope = 1;                    // 1..3, the beat envelope of the envelope drives
    rotation turn = rotation::none;
    double rate = 0;      // of the rotation, per second
    double amplitude = 0; // of the rotation, degrees
    paint colour = paint::opaque;
    shape kind = shape::square;
    float z1 = 0;        // depth of the shape (of the shadow in shadowed shapes)
    float z2 = 0;        // depth of the coloured shape in shadowed shapes
    double inner = 0;    // the coloured shape's size as a fraction of the shadow's
    int shadowAlpha = 0; // alpha of a shadowed polygon's black copy
};

// One mod's scroll velocities (x, y) of layers 1, 2 and 3, then the layers' mode counts.
struct modeRow {
    float v1x, v1y, v2x, v2y, v3x, v3y;
    int count1, count2, count3;
};

struct member {
    const char* id = "";
    int ambientGrey = 0;
    float lightFactor = 1; // light 0's diffuse level per unit of the low band
    stepFactor layer3Step = stepFactor::unit;
    int cellScale = 0, cellBase = 0; // cellSize = cellScale x par2 + cellBase
    layout grids = layout::table;
    counts countMeaning = counts::none;
    modeRow modes[8] = {};
    tileRecipe tiles[3] = {};
};

} // namespace pattern

class patternSquare : public Preset {
public:
    void init() override;
    void resize() override;
    void kill() override;
    void update() override;
    void draw() override;

    void drawModel1(int x, int y) { drawTile(0, x, y); }
    void drawModel2(int x, int y) { drawTile(1, x, y); }
    void drawModel3(int x, int y) { drawTile(2, x, y); }

    int cols = 10;
    int rows = 10;
    int cellSize = 100;
    ofVec2f offset1, offset2, offset3;
    ofVec2f velocity1, velocity2, velocity3;
    int modeCount1 = 0, modeCount2 = 0, modeCount3 = 0;

protected:
    explicit patternSquare(const pattern::member& m) : params(m) {}

private:
    // Layer 0..2's tile at grid point (x, y).
    void drawTile(int layer, int x, int y);
    // Every grid point of one layer (0..2) at subdivision n.
    void traverse(int layer, int n);
    // The one grid of subdivision 1 that carries all three layers.
    void traverseAll();
    int modeCount(int layer) const;
    const ofVec2f& offset(int layer) const;

    const pattern::member& params;
};
