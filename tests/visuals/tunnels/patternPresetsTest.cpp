// The pattern square presets through the recording renderer: the grid and layer layout per mod, each
// member's tile recipe with and without the break, the flicker of the random break drive, the corner
// counts per mod, and the scroll step over par1 with its wrap against the cell.
#include "tunnelPresetFixture.h"

#include "patternPresets.h"

#include <cmath>
#include <functional>
#include <set>

using namespace tunneltest;

namespace {

using PatternPresets = TunnelPresetTest;
using maker = std::function<patternSquare&()>;

// Indexed by layer number less one. layerOf tells the layers apart by colour alone, so the three
// must stay distinct and none may be black, the colour of the shadows.
const int kColours[3] = {0xFFFFFF, 0xFFCA00, 0xA300D9};

// Keeps the draw order, so the blocks of a layer stay contiguous and a shadow stays directly
// before the coloured shape it belongs to; the tests index neighbours on that basis. The commands
// are copied, so a loop over shapesOf(frame(p)) does not depend on the recorder's own list.
std::vector<ofDrawCommand> shapesOf(const std::vector<ofDrawCommand>& all) {
    std::vector<ofDrawCommand> out;
    for (const ofDrawCommand& c : all)
        if (c.kind == ofDrawKind::Rectangle || c.kind == ofDrawKind::Circle) out.push_back(c);
    return out;
}

// Compares red, green and blue only. Alpha is left out because some members fade a layer through
// it, and a tile drawn at alpha 127 must still count as its layer. 0xFFCA00, for example, splits
// into 255, 202 and 0.
bool hasColour(const ofDrawCommand& c, int hex) {
    return int(c.color.r) == ((hex >> 16) & 0xFF) && int(c.color.g) == ((hex >> 8) & 0xFF) &&
           int(c.color.b) == (hex & 0xFF);
}

// The layer (0..2) a shape's colour belongs to, -1 for the black shadows.
int layerOf(const ofDrawCommand& c) {
    // A shape in any other colour also ends at -1, so callers that index an array by the result
    // have to skip negative values first.
    for (int k = 0; k < 3; ++k)
        if (hasColour(c, kColours[k])) return k;
    return -1;
}

// The tile's grid point plus offset: squares are placed absolutely (the corner is the centre less
// half the edge, halved by integer division); the other shapes are translated (and turned by a
// whole turn or none at time 0), so their recorded centre less the local one.
ofVec2f tilePoint(const ofDrawCommand& c, bool absolute) {
    // Adds back the half edge that was taken off. An edge of 47 puts the corner 23 before the
    // centre, and floor(47 / 2) = 23 restores it; plain 23.5 would miss the grid point by half a
    // unit.
    if (absolute) return {c.args[0] + std::floor(c.args[3] / 2), c.args[1] + std::floor(c.args[4] / 2)};
    // The mean of the transformed corners is the shape's centre on screen, and it stays put when
    // the tile turns about that centre. This works for evenly spaced polygon corners and for the
    // four corners of a rectangle alike.
    ofVec3f mean;
    for (const ofVec3f& v : c.vertices)
        mean += v;
    mean /= float(c.vertices.size());
    // A circle's first two arguments are already its centre, while a rectangle's are its corner,
    // hence the half width and half height added in the last line.
    if (c.kind == ofDrawKind::Circle) return {mean.x - c.args[0], mean.y - c.args[1]};
    return {mean.x - (c.args[0] + c.args[3] / 2), mean.y - (c.args[1] + c.args[4] / 2)};
}

} // namespace

TEST_F(PatternPresets, GridAndLayerLayoutPerMod) {
    // One layer's run of tiles in the draw list. With n subdivisions the grid step is cell / n and
    // the indices run from -n to cols + n and from -n to rows + n. Cell 660 at n = 2 gives a step
    // of 330, cols = rows = 2, and so 7 x 7 = 49 tiles ending at 4 x 330 = 1320.
    struct Block {
        int layer; // 1..3
        size_t tiles;
        float size;
        // The scroll after a single frame: the start velocity of 2 times 1.2 for layers 1 and 2,
        // and times 1 for layer 3 of these members. The mod's own velocities act only from the
        // next frame, so the value is the same for every mod here.
        float offsetY;
        float secondY; // the grid point j = -n + 1 of column i = -n
        float last;    // the grid point of i = cols + n, j = rows + n, both coordinates
        float lastY;
    };
    struct Row {
        const char* name;
        maker make;
        int mod, par2;
        std::array<float, 3> eq;
        Block blocks[3];
        // Whole cells across the window times the subdivisions of the layer drawn last. For cell
        // 60 and 8 subdivisions that is 1024 / 60 = 17, times 8 = 136, and 768 / 60 = 12, times 8
        // = 96.
        int cols, rows; // of the grid traversed last
    };
    const Row table[] = {
        // cell 660, subdivisions 2, 2, 4 drawn as layers 2, 3, 1.
        {"PAT08 mod 1",
         [this]() -> patternSquare& { return make<nuvPAT08>(); },
         1,
         0,
         {0, 0, 0},
         {{2, 49, 33, 2.4f, -330, 1320, 1320},
          {3, 169, 82, 2, -495, 1320, 1320},
          {1, 49, 33, 2.4f, -330, 1320, 1320}},
         2,
         2},
        // cell 60, subdivisions 8, 1, 2: 153 x 113 tiles of layer 1, grid steps truncated toward zero.
        {"PAT08 mod 6",
         [this]() -> patternSquare& { return make<nuvPAT08>(); },
         6,
         -100,
         {1, 0, 0},
         {{2, 300, 6, 2.4f, 0, 1080, 780},
          {3, 1131, 15, 2, -30, 1080, 780},
          {1, 17289, 1, 2.4f, -52, 1080, 780}},
         136,
         96},
        // Layers 3, 2, 1 on subdivisions 1, 3, 4.
        {"PATT01 mod 4",
         [this]() -> patternSquare& { return make<nuvPATT01>(); },
         4,
         0,
         {0, 0, 0},
         {{3, 16, 5, 2, 0, 1320, 1320},
          {2, 100, 165, 2.4f, -440, 1320, 1320},
          {1, 169, 165, 2.4f, -495, 1320, 1320}},
         4,
         4},
        // Fixed subdivisions 2, 4, 1 whatever the mod; the coloured square of a shadowed one is second.
        {"PAT03 mod 8",
         [this]() -> patternSquare& { return make<nuvPAT03>(); },
         8,
         0,
         {0, 0, 0},
         {{2, 49, 47, 2.4f, -320, 1280, 1280},
          {3, 169, 28, 2, -480, 1280, 1280},
          {1, 16, 144, 2.4f, 0, 1280, 1280}},
         1,
         1},
    };
    for (const Row& row : table) {
        SCOPED_TRACE(row.name);
        // The globals are set before the preset is made and drawn, so its first frame already uses
        // this row's mod, cell and band levels.
        g.presetMod = row.mod;
        g.par2 = row.par2;
        g.eq = row.eq;
        patternSquare& p = row.make();
        const auto all = shapesOf(frame(p));
        // Without the shadows each layer fills exactly its tile count in a row, which lets the
        // loop below walk from block to block by adding up the counts.
        std::vector<ofDrawCommand> coloured;
        for (const ofDrawCommand& c : all)
            if (layerOf(c) >= 0) coloured.push_back(c);
        // Only the PAT03 row draws shadowed squares. That decides two things: two shapes per tile
        // in the total, and grid points read from absolute corners instead of from transformed
        // vertices.
        const bool squares = std::string(row.name).rfind("PAT03", 0) == 0;
        EXPECT_EQ(all.size(),
                  (squares ? 2 : 1) * (row.blocks[0].tiles + row.blocks[1].tiles + row.blocks[2].tiles));
        size_t at = 0;
        for (const Block& b : row.blocks) {
            SCOPED_TRACE(b.layer);
            // Must stop the test on failure, because the lines below index up to at + tiles - 1.
            ASSERT_GE(coloured.size(), at + b.tiles);
            const int first = -p.cellSize;
            // With the first and the last tile of the block both in the expected layer, and the
            // total checked above, a count that moved from one layer to another shows up at the
            // block's edges.
            EXPECT_EQ(layerOf(coloured[at]), b.layer - 1);
            EXPECT_EQ(layerOf(coloured[at + b.tiles - 1]), b.layer - 1);
            EXPECT_FLOAT_EQ(coloured[at].args[3], b.size);
            const ofVec2f p0 = tilePoint(coloured[at], squares);
            // Rows are the inner loop: the second tile keeps the x of the first and moves one step
            // down. Swapping the loops would leave the counts alone but fail here.
            const ofVec2f p1 = tilePoint(coloured[at + 1], squares);
            const ofVec2f pn = tilePoint(coloured[at + b.tiles - 1], squares);
            EXPECT_NEAR(p0.x, first, 1e-2);
            EXPECT_NEAR(p0.y, first + b.offsetY, 1e-2);
            EXPECT_NEAR(p1.x, first, 1e-2);
            EXPECT_NEAR(p1.y, b.secondY + b.offsetY, 1e-2);
            EXPECT_NEAR(pn.x, b.last, 1e-2);
            EXPECT_NEAR(pn.y, b.lastY + b.offsetY, 1e-2);
            at += b.tiles;
        }
        EXPECT_EQ(p.cols, row.cols);
        EXPECT_EQ(p.rows, row.rows);
    }
}

TEST_F(PatternPresets, OneGridCarriesTheThreeLayersAtEveryPoint) {
    // The lowest cell makes 1024 / 30 = 34 columns and 768 / 30 = 25 rows. One extra cell before
    // and after, with both ends included, gives 37 x 28 grid points.
    g.par2 = -100; // cell 30: 34 x 25 whole cells
    nuvPAT01& p = make<nuvPAT01>();
    const auto all = shapesOf(frame(p));
    ASSERT_EQ(all.size(), 3u * 37 * 28);
    // Silence: edges 30 / 4, 30 / 6 and 30 / 10, layer by layer at the same point.
    const float edges[3] = {7, 5, 3};
    // Two grid points are enough to show the interleaving: shapes 0 to 2 are layers 1 to 3 at the
    // first point, and shapes 3 to 5 the same layers one cell further down. The other members draw
    // one whole layer after another.
    for (size_t t = 0; t < 6; ++t) {
        EXPECT_EQ(layerOf(all[t]), int(t % 3));
        EXPECT_FLOAT_EQ(all[t].args[3], edges[t % 3]);
    }
    EXPECT_NEAR(tilePoint(all[0], true).x, -30, 1e-3);
    EXPECT_NEAR(tilePoint(all[3], true).y, 0 + 2.4f, 1e-3);
}

// Mod 1, par2 0, band levels 0.5, 0.25 and 2, envelopes 0.5, 0.25 and 0.75, time 0: the first tile of
// each layer, its coloured shape and its black shadow, then the coloured shape's size in a break.
TEST_F(PatternPresets, TileRecipeOfEveryMember) {
    // The expected first tile of one layer. The size is the fourth recorded argument, a
    // rectangle's width or a circle's size; height is compared for rectangles only and stays 0 for
    // circles.
    struct Layer {
        ofDrawKind kind;
        // The circle resolution in force when the shape was drawn. PAT08 and PATT04 have it set
        // although they draw rectangles, so it is compared whatever the kind.
        int corners; // 0: not set by the recipe
        float z, size, height, alpha;
        // A shadow is slightly larger than the shape drawn over it: for PAT05's first layer 185 x
        // 0.98 = 181.3, which becomes 181.
        int shadowAlpha; // -1: no shadow
        float shadowZ, shadowSize;
        float breakSize; // -1: random per tile
    };
    struct Row {
        const char* name;
        maker make;
        // The sequence in which the layers are drawn, while layers[] below is indexed by layer
        // number. PAT03 draws 2, 3, 1, yet layers[0] still describes layer 1.
        int order[3];
        Layer layers[3];
    };
    const auto R = ofDrawKind::Rectangle;
    const auto C = ofDrawKind::Circle;
    const Row table[] = {
        {"PAT01",
         [this]() -> patternSquare& { return make<nuvPAT01>(); },
         {1, 2, 3},
         {{R, 0, 200, 60, 60, 255, -1, 0, 0, 30},
          {R, 0, 100, 40, 40, 255, -1, 0, 0, 30},
          {R, 0, 1, 34, 34, 255, -1, 0, 0, 25}}},
        {"PAT02",
         [this]() -> patternSquare& { return make<nuvPAT02>(); },
         {1, 2, 3},
         {{R, 0, 100, 64, 64, 255, 30, 9, 66, 32},
          {R, 0, 10, 39, 39, 255, 30, 9, 40, 29},
          {R, 0, 1, 33, 33, 255, 30, 0, 34, 24}}},
        {"PAT03",
         [this]() -> patternSquare& { return make<nuvPAT03>(); },
         {2, 3, 1},
         {{R, 0, 20, 162, 162, 255, 30, 13, 180, 162},
          {R, 0, 10, 53, 53, 255, 30, 8, 59, 39},
          {R, 0, 2, 57, 57, 255, 30, 0, 64, 43}}},
        {"PAT04",
         [this]() -> patternSquare& { return make<nuvPAT04>(); },
         {2, 3, 1},
         {{C, 4, 13, 166, 0, 255, 30, 11, 185, 166},
          {C, 4, 8, 34, 0, 255, 10, 6, 38, 8},
          {C, 4, 4, 49, 0, 255, 30, 3, 55, 36}}},
        {"PAT05",
         [this]() -> patternSquare& { return make<nuvPAT05>(); },
         {2, 3, 1},
         {{C, 32, 13, 181, 0, 255, 50, 11, 185, 90},
          {C, 32, 8, 15, 0, 255, 10, 6, 16, -1},
          {C, 32, 4, 25, 0, 255, 30, 3, 26, -1}}},
        {"PAT06",
         [this]() -> patternSquare& { return make<nuvPAT06>(); },
         {2, 3, 1},
         {{C, 3, 13, 185, 0, 255, -1, 0, 0, 92},
          {C, 32, 4, 16, 0, 255, -1, 0, 0, -1},
          {C, 4, 8, 26, 0, 255, -1, 0, 0, -1}}},
        {"PAT07",
         [this]() -> patternSquare& { return make<nuvPAT07>(); },
         {2, 3, 1},
         {{C, 3, 12, 41, 0, 127, -1, 0, 0, 20},
          {C, 32, 4, 35, 0, 63, -1, 0, 0, 8},
          {C, 3, 2, 104, 0, 510, -1, 0, 0, 78}}},
        {"PAT08",
         [this]() -> patternSquare& { return make<nuvPAT08>(); },
         {2, 3, 1},
         {{R, 3, 10, 41, 82, 127, -1, 0, 0, 20},
          {R, 32, 8, 35, 70, 63, -1, 0, 0, 8},
          {R, 3, 4, 104, 208, 255, -1, 0, 0, 78}}},
        {"PATT01",
         [this]() -> patternSquare& { return make<nuvPATT01>(); },
         {3, 2, 1},
         {{C, 3, 10, 170, 0, 255, -1, 0, 0, 85},
          {C, 3, 10, 169, 0, 255, -1, 0, 0, 42},
          {C, 3, 18, 18, 0, 255, -1, 0, 0, 36}}},
        {"PATT02",
         [this]() -> patternSquare& { return make<nuvPATT02>(); },
         {3, 2, 1},
         {{C, 3, 10, 225, 0, 255, -1, 0, 0, 112},
          {C, 32, 10, 70, 0, 255, -1, 0, 0, 17},
          {C, 32, 18, 24, 0, 255, -1, 0, 0, 48}}},
        {"PATT03",
         [this]() -> patternSquare& { return make<nuvPATT03>(); },
         {3, 2, 1},
         {{C, 4, 10, 225, 0, 255, -1, 0, 0, 112},
          {C, 4, 10, 70, 0, 255, -1, 0, 0, 17},
          {C, 4, 18, 24, 0, 255, -1, 0, 0, 48}}},
        {"PATT04",
         [this]() -> patternSquare& { return make<nuvPATT04>(); },
         {3, 2, 1},
         {{R, 4, 100, 115, 345, 255, -1, 0, 0, 57},
          {R, 4, 100, 70, 210, 255, -1, 0, 0, 17},
          {R, 4, 100, 24, 72, 255, -1, 0, 0, 48}}},
    };
    // Three different band levels and three different envelopes, so a layer that reads its
    // neighbour's value gets a different number. PAT07's alphas show it: 255 times 0.5, 0.25 and 2
    // gives 127, 63 and 510.
    g.eq = {0.5f, 0.25f, 2.0f};
    g.beatEnvelope = {0.5f, 0.25f, 0.75f};
    for (const Row& row : table) {
        SCOPED_TRACE(row.name);
        // The previous row ended with the break on, so it has to be switched off again before the
        // calm frame.
        g.breaker = false;
        patternSquare& p = row.make();
        const auto all = shapesOf(frame(p));
        // Index in the draw list of each layer's first coloured shape, -1 until it is found. The
        // index is kept rather than the shape because the shadow is looked up one place before it.
        int seen[3] = {-1, -1, -1};
        std::vector<int> order;
        for (size_t i = 0; i < all.size(); ++i) {
            const int k = layerOf(all[i]);
            // Skips shadows and every later tile of a layer already found, so order ends up
            // holding the layers by first appearance.
            if (k < 0 || seen[k] >= 0) continue;
            seen[k] = int(i);
            order.push_back(k + 1);
        }
        // A layer that drew nothing would leave -1 in seen, and the cast to size_t below would
        // index far outside the list.
        ASSERT_EQ(order.size(), 3u);
        for (int k = 0; k < 3; ++k)
            EXPECT_EQ(order[size_t(k)], row.order[k]);
        for (int k = 0; k < 3; ++k) {
            SCOPED_TRACE(k + 1);
            const Layer& want = row.layers[k];
            const ofDrawCommand& c = all[size_t(seen[k])];
            EXPECT_EQ(c.kind, want.kind);
            if (want.corners) {
                EXPECT_EQ(c.circleResolution, want.corners);
            }
            EXPECT_FLOAT_EQ(c.args[2], want.z);
            EXPECT_FLOAT_EQ(c.args[3], want.size);
            if (want.kind == R) {
                EXPECT_FLOAT_EQ(c.args[4], want.height);
            }
            EXPECT_FLOAT_EQ(c.color.a, want.alpha);
            if (want.shadowAlpha >= 0) {
                // The shadow is read at the index before, so the coloured shape cannot be the
                // first in the list.
                ASSERT_GT(seen[k], 0);
                const ofDrawCommand& s = all[size_t(seen[k] - 1)];
                EXPECT_EQ(layerOf(s), -1);
                EXPECT_FLOAT_EQ(s.color.a, float(want.shadowAlpha));
                EXPECT_FLOAT_EQ(s.args[2], want.shadowZ);
                EXPECT_FLOAT_EQ(s.args[3], want.shadowSize);
            } else if (seen[k] > 0) {
                // For a member without shadows the shape before must be coloured too. At index 0
                // there is nothing before it to look at.
                EXPECT_GE(layerOf(all[size_t(seen[k] - 1)]), 0);
            }
        }

        // In the break the envelopes drive the sizes. PAT08's 41, 35 and 104 come down by 0.5,
        // 0.25 and 0.75 to 20, 8 and 78, cut to whole numbers.
        g.breaker = true;
        const auto broken = shapesOf(frame(p));
        for (int k = 0; k < 3; ++k) {
            // A size drawn at random per tile has no fixed value to compare;
            // RandomBreakDriveFlickersPerTile covers those layers by their range and spread.
            if (row.layers[k].breakSize < 0) continue;
            SCOPED_TRACE(k + 1);
            for (const ofDrawCommand& c : broken)
                if (layerOf(c) == k) {
                    EXPECT_FLOAT_EQ(c.args[3], row.layers[k].breakSize);
                    break;
                }
        }
    }
}

TEST_F(PatternPresets, RandomBreakDriveFlickersPerTile) {
    const maker makers[] = {[this]() -> patternSquare& { return make<nuvPAT05>(); },
                            [this]() -> patternSquare& { return make<nuvPAT06>(); }};
    // Sizes without the break: layer 1 quarter 165, layer 2 660 / 50, layer 3 660 / 50 + 3.3.
    const float calm[3] = {165, 13, 16};
    g.eq = {0, 0, 0.5f};
    // Full envelopes take the beat out of the result: layer 1 keeps its calm size during the
    // break, and any variation in layers 2 and 3 comes from the random drive.
    g.beatEnvelope = {1, 1, 1};
    for (const maker& m : makers) {
        patternSquare& p = m();
        for (bool breaking : {false, true}) {
            SCOPED_TRACE(breaking);
            g.breaker = breaking;
            // The distinct sizes per layer. One entry means all tiles agree, several mean that the
            // size changes from tile to tile within the same frame.
            std::set<float> sizes[3];
            for (const ofDrawCommand& c : shapesOf(frame(p)))
                if (layerOf(c) >= 0) sizes[layerOf(c)].insert(c.args[3]);
            // The coloured polygon of PAT05 is 0.98 of the shadow's.
            const bool shadowed = p.getName() == "PAT05";
            ASSERT_EQ(sizes[0].size(), 1u);
            EXPECT_FLOAT_EQ(*sizes[0].begin(), shadowed ? 161 : 165);
            for (int k = 1; k < 3; ++k) {
                if (!breaking) {
                    // Asserted before the set's first element is read, since an empty set has
                    // none.
                    ASSERT_EQ(sizes[k].size(), 1u);
                    EXPECT_FLOAT_EQ(*sizes[k].begin(), shadowed ? std::trunc(0.98 * calm[k]) : calm[k]);
                } else {
                    // Five distinct values among the tiles are enough to tell a draw per tile from
                    // a single draw per frame, without depending on the random sequence. The upper
                    // bound is strict: a random size stays below the calm one.
                    EXPECT_GE(sizes[k].size(), 5u) << "layer " << k + 1;
                    EXPECT_GE(*sizes[k].begin(), 0);
                    EXPECT_LT(*sizes[k].rbegin(), calm[k]);
                }
            }
        }
    }
}

TEST_F(PatternPresets, CornerCountsPerModOfPAT06) {
    // One row per mod, one column per layer number rather than per drawing position. Row 1 agrees
    // with PAT06's corners in the recipe table.
    const int corners[8][3] = {{3, 32, 4}, {3, 4, 32}, {4, 32, 3}, {4, 3, 32},
                               {6, 3, 32}, {6, 32, 3}, {32, 3, 4}, {32, 4, 3}};
    nuvPAT06& p = make<nuvPAT06>();
    for (int mod = 1; mod <= 8; ++mod) {
        SCOPED_TRACE(mod);
        g.presetMod = mod;
        int found[3] = {0, 0, 0};
        // Relies on PAT06 having no shadows, because layerOf would give -1 for one and index
        // before the array. Zero can mean not found yet, as no polygon has zero corners.
        for (const ofDrawCommand& c : shapesOf(frame(p)))
            if (!found[layerOf(c)]) found[layerOf(c)] = c.circleResolution;
        for (int k = 0; k < 3; ++k)
            EXPECT_EQ(found[k], corners[mod - 1][k]);
    }
}

// The first update after init steps every layer by the start velocity (0, 2): layers 1 and 2 times the
// speed factor, layer 3 times its member's factor; a step below 0 wraps to the constructed cell 100.
TEST_F(PatternPresets, ScrollStepPerParOne) {
    // The speed factor is 1.2 plus one per full 50 of par1, truncated toward zero. So 49 and -49
    // both leave 2 x 1.2 = 2.4, 50 and 99 give 2 x 2.2 = 4.4, and -50 gives 2 x 0.2 = 0.4. At -100
    // the factor is -0.8, the step -1.6 falls below 0, and the offset wraps.
    struct Row {
        const char* name;
        maker make;
        // The kick adds to the factor in the same steps: 100 adds 2 and cancels a par1 of -100,
        // back to 2.4, while 50 adds 1 and lifts par1 50 from 4.4 to 6.4.
        int par1, banger;
        // Layer 3 differs by member: PAT01 and PAT02 use the same factor as the other layers,
        // PAT08 and PATT01 a constant 1 (2), PATT02 and PATT04 a constant 0.2 (0.4).
        float y12, y3;
    };
    const Row table[] = {
        {"PAT08 0", [this]() -> patternSquare& { return make<nuvPAT08>(); }, 0, 0, 2.4f, 2},
        {"PAT08 49", [this]() -> patternSquare& { return make<nuvPAT08>(); }, 49, 0, 2.4f, 2},
        {"PAT08 -49", [this]() -> patternSquare& { return make<nuvPAT08>(); }, -49, 0, 2.4f, 2},
        {"PAT08 50", [this]() -> patternSquare& { return make<nuvPAT08>(); }, 50, 0, 4.4f, 2},
        {"PAT08 99", [this]() -> patternSquare& { return make<nuvPAT08>(); }, 99, 0, 4.4f, 2},
        {"PAT08 100", [this]() -> patternSquare& { return make<nuvPAT08>(); }, 100, 0, 6.4f, 2},
        {"PAT08 -50", [this]() -> patternSquare& { return make<nuvPAT08>(); }, -50, 0, 0.4f, 2},
        {"PAT08 -99", [this]() -> patternSquare& { return make<nuvPAT08>(); }, -99, 0, 0.4f, 2},
        {"PAT08 -100", [this]() -> patternSquare& { return make<nuvPAT08>(); }, -100, 0, 100, 2},
        {"PAT08 -100 kick", [this]() -> patternSquare& { return make<nuvPAT08>(); }, -100, 100, 2.4f, 2},
        {"PAT08 50 half kick", [this]() -> patternSquare& { return make<nuvPAT08>(); }, 50, 50, 6.4f, 2},
        // Outside -100..100 (from OSC) it acts as the nearest end.
        {"PAT08 1000", [this]() -> patternSquare& { return make<nuvPAT08>(); }, 1000, 0, 6.4f, 2},
        {"PAT08 -1000", [this]() -> patternSquare& { return make<nuvPAT08>(); }, -1000, 0, 100, 2},
        {"PAT01 -100", [this]() -> patternSquare& { return make<nuvPAT01>(); }, -100, 0, 100, 100},
        {"PAT02 50", [this]() -> patternSquare& { return make<nuvPAT02>(); }, 50, 0, 4.4f, 4.4f},
        {"PATT01 100", [this]() -> patternSquare& { return make<nuvPATT01>(); }, 100, 0, 6.4f, 2},
        {"PATT02 100", [this]() -> patternSquare& { return make<nuvPATT02>(); }, 100, 0, 6.4f, 0.4f},
        {"PATT04 -100", [this]() -> patternSquare& { return make<nuvPATT04>(); }, -100, 0, 100, 0.4f},
    };
    for (const Row& row : table) {
        SCOPED_TRACE(row.name);
        g.par1 = row.par1;
        g.banger = row.banger;
        // Every row needs a new preset: only the first update still has offset 0, the start
        // velocity and the constructed cell. After it the mod's own velocities and cell are
        // loaded.
        patternSquare& p = row.make();
        p.update();
        EXPECT_FLOAT_EQ(p.offset1.y, row.y12);
        EXPECT_FLOAT_EQ(p.offset2.y, row.y12);
        EXPECT_FLOAT_EQ(p.offset3.y, row.y3);
        EXPECT_FLOAT_EQ(p.offset1.x, 0);
        EXPECT_FLOAT_EQ(p.offset3.x, 0);
    }
}

TEST_F(PatternPresets, WrapCellAndNewModOneFrameLate) {
    g.par1 = 50; // speed factor 2.2
    nuvPAT08& p = make<nuvPAT08>();
    p.update(); // loads mod 1: (0, 1), (2, 0), (0, -3); cell 660
    EXPECT_EQ(p.cellSize, 660);
    // Places each layer just short of a different case: past the far edge, well inside the cell,
    // and below 0.
    p.offset1.set(0, 659.5f);
    p.offset2.set(0.5f, 0);
    p.offset3.set(0, 0.5f);
    g.presetMod = 2; // (0, -1), (-2, 0), (0, 3) from the next frame on
    g.par2 = -100;
    // The update moves the offsets first, with the old velocities and the old cell, and only then
    // loads the new mod and cell. Reversing that order would change every offset expected below.
    p.update();
    // The wrap jumps to the edge and drops the overshoot; a modulo would leave 1.7 here.
    EXPECT_FLOAT_EQ(p.offset1.y, 0);           // 659.5 + 2.2 is past the cell: exactly 0
    EXPECT_FLOAT_EQ(p.offset2.x, 0.5f + 4.4f); // still mod 1's velocity
    EXPECT_FLOAT_EQ(p.offset3.y, 660);         // 0.5 - 3 is below 0: the previous frame's cell
    EXPECT_EQ(p.cellSize, 60);
    EXPECT_FLOAT_EQ(p.velocity2.x, -2);
    p.update();
    EXPECT_FLOAT_EQ(p.offset2.x, 4.9f - 4.4f);
    EXPECT_FLOAT_EQ(p.offset3.y, 0); // 660 + 3 against the cell of 60

    // The cell at the two ends of par2. PAT03, for instance, goes from 40 at -100 through 640 at 0
    // to 1240 at 100, six units of cell per unit of par2.
    struct Cell {
        const char* name;
        maker make;
        int low, high;
    };
    const Cell cells[] = {
        {"PAT01", [this]() -> patternSquare& { return make<nuvPAT01>(); }, 30, 430},
        {"PAT03", [this]() -> patternSquare& { return make<nuvPAT03>(); }, 40, 1240},
        {"PAT04", [this]() -> patternSquare& { return make<nuvPAT04>(); }, 60, 1260},
        {"PATT03", [this]() -> patternSquare& { return make<nuvPATT03>(); }, 60, 1260},
    };
    for (const Cell& c : cells) {
        SCOPED_TRACE(c.name);
        patternSquare& q = c.make();
        // Below -100 the value acts as -100. Without that limit -1000 would drive the cell far
        // below zero, and the grid divides the window by the cell.
        for (int par2 : {-100, -1000}) {
            g.par2 = par2;
            q.update();
            EXPECT_EQ(q.cellSize, c.low);
        }
        g.par2 = 100;
        q.update();
        EXPECT_EQ(q.cellSize, c.high);
    }
}

TEST_F(PatternPresets, DrawLeavesStateAsFound) {
    g.breaker = true;
    g.eq = {0.5f, 0.5f, 0.5f};
    g.beatEnvelope = {0, 0.5f, 0.5f};
    nuvPAT08& p = make<nuvPAT08>();
    const auto& all = frame(p);
    // Break on with the kick envelope at 0: layer 1 vanishes and nothing empty is drawn.
    for (const ofDrawCommand& c : shapesOf(all)) {
        EXPECT_NE(layerOf(c), 0);
        EXPECT_GT(c.args[3], 0);
    }
    // Every push in the draw needs its pop, on the matrix stack and on the view stack. An entry
    // left behind would shift whatever is drawn next.
    EXPECT_EQ(rec->getMatrixStackDepth(), 0u);
    EXPECT_EQ(rec->getViewStackDepth(), 0u);
    EXPECT_FALSE(rec->getDepthTest());
    EXPECT_FALSE(rec->getLighting());
    EXPECT_EQ(ofGetStyle().blendingMode, OF_BLENDMODE_DISABLED);
    EXPECT_EQ(ofGetStyle().color, ofColor(255, 255, 255, 255));
}

// At 2.5 s each rotating tile is turned by trig(rate x t) x amplitude about z: sin(0.25) x 360 =
// 89.0654, cos(0.25) x 360 = 348.8085, cos(0.5) x 360 = 315.9297, cos(1) x 360 = 194.5088,
// cos(0.25) x 90 = 87.2021; squares and still tiles keep their edges along the axes.
TEST_F(PatternPresets, TileTurnOverTime) {
    struct Row {
        const char* name;
        maker make;
        // Expected turn per layer number in degrees, from 0 up to 360; 0 stands for a tile that
        // does not rotate.
        double angle[3];
    };
    const double sin1 = 89.0654253, cos1 = 348.8084718, cos2 = 315.9297223, cos4 = 194.5088301;
    const Row table[] = {
        {"PAT01", [this]() -> patternSquare& { return make<nuvPAT01>(); }, {0, 0, 0}},
        {"PAT02", [this]() -> patternSquare& { return make<nuvPAT02>(); }, {0, 0, 0}},
        {"PAT03", [this]() -> patternSquare& { return make<nuvPAT03>(); }, {0, 0, 0}},
        {"PAT04", [this]() -> patternSquare& { return make<nuvPAT04>(); }, {sin1, 87.2021180, cos4}},
        {"PAT05", [this]() -> patternSquare& { return make<nuvPAT05>(); }, {sin1, cos1, cos4}},
        {"PAT06", [this]() -> patternSquare& { return make<nuvPAT06>(); }, {sin1, cos1, cos4}},
        {"PAT07", [this]() -> patternSquare& { return make<nuvPAT07>(); }, {sin1, cos1, cos4}},
        {"PAT08", [this]() -> patternSquare& { return make<nuvPAT08>(); }, {sin1, cos2, cos1}},
        {"PATT01", [this]() -> patternSquare& { return make<nuvPATT01>(); }, {sin1, sin1, sin1}},
        {"PATT02", [this]() -> patternSquare& { return make<nuvPATT02>(); }, {sin1, 0, 0}},
        {"PATT03", [this]() -> patternSquare& { return make<nuvPATT03>(); }, {sin1, 0, 0}},
        {"PATT04", [this]() -> patternSquare& { return make<nuvPATT04>(); }, {sin1, sin1, sin1}},
    };
    // Chosen so that rates of 0.1, 0.2 and 0.4 give the arguments 0.25, 0.5 and 1, whose sines and
    // cosines are clearly apart. At time 0 the turns would be 0 or full and look the same.
    now = 2.5;
    g.eq = {0.5f, 0.5f, 0.5f};
    for (const Row& row : table) {
        SCOPED_TRACE(row.name);
        patternSquare& p = row.make();
        bool seen[3] = {false, false, false};
        for (const ofDrawCommand& c : shapesOf(frame(p))) {
            const int k = layerOf(c);
            if (k < 0 || seen[k]) continue;
            seen[k] = true;
            // A circle's first corner lies on the local x axis, a rectangle's first edge along it.
            ofVec3f dir = c.vertices[1] - c.vertices[0];
            if (c.kind == ofDrawKind::Circle) {
                ofVec3f mean;
                for (const ofVec3f& v : c.vertices)
                    mean += v;
                dir = c.vertices[0] - mean / float(c.vertices.size());
            }
            double angle = std::atan2(double(dir.y), double(dir.x)) * 180 / M_PI;
            // atan2 returns -180 to 180, so a turn of 348.81 arrives as -11.19 and is moved up by
            // 360.
            if (angle < 0) angle += 360;
            // Rounding can turn a still tile's 0 into a tiny negative angle, which the line before
            // makes about 359.999. Folding it back keeps it within the tolerance of 0.
            if (angle > 359.99) angle -= 360;
            EXPECT_NEAR(angle, row.angle[k], 1e-2) << "layer " << k + 1;
        }
    }
}

// Every mode row: the velocities loaded, and for the members whose counts subdivide the grid the
// count per layer, seen as (3n + 1)^2 tiles of that layer at cell 660 in 1024 x 768.
TEST_F(PatternPresets, ModeTablesOfEveryMember) {
    using velocities = float[8][6];
    using countRows = int[8][3];
    // Each row is one mod, holding x and y for layers 1, 2 and 3 in turn. The tables are close to
    // each other: P3 differs from P8 only in layer 2 of mods 1 and 2, P2 from P3 only in layer 3
    // of those mods, and PT from P8 only in mods 5 and 6. In P1 the three layers move together.
    const velocities P8 = {{0, 1, 2, 0, 0, -3},    {0, -1, -2, 0, 0, 3}, {1, 0, 2, -1, 3, 1},
                           {-1, 0, -2, 1, -3, -1}, {1, 1, -2, -2, 3, 3}, {-1, 1, 2, -2, -3, 3},
                           {2, -2, -1, 2, 5, 0},   {-2, 2, 2, -1, 0, 5}};
    const velocities P3 = {{0, 1, 0, 2, 0, -3},    {0, -1, 0, -2, 0, 3}, {1, 0, 2, -1, 3, 1},
                           {-1, 0, -2, 1, -3, -1}, {1, 1, -2, -2, 3, 3}, {-1, 1, 2, -2, -3, 3},
                           {2, -2, -1, 2, 5, 0},   {-2, 2, 2, -1, 0, 5}};
    const velocities P2 = {{0, 1, 0, 2, 0, 3},     {0, -1, 0, -2, 0, -3}, {1, 0, 2, -1, 3, 1},
                           {-1, 0, -2, 1, -3, -1}, {1, 1, -2, -2, 3, 3},  {-1, 1, 2, -2, -3, 3},
                           {2, -2, -1, 2, 5, 0},   {-2, 2, 2, -1, 0, 5}};
    const velocities P1 = {{0, 2, 0, 2, 0, 2},       {0, -2, 0, -2, 0, -2}, {3, 0, 3, 0, 3, 0},
                           {-3, 0, -3, 0, -3, 0},    {2, 2, 2, 2, 2, 2},    {-2, 2, -2, 2, -2, 2},
                           {-2, -2, -2, -2, -2, -2}, {2, -2, 2, -2, 2, -2}};
    const velocities PT = {{0, 1, 2, 0, 0, -3},    {0, -1, -2, 0, 0, 3},  {1, 0, 2, -1, 3, 1},
                           {-1, 0, -2, 1, -3, -1}, {1, 1, -2, -4, 3, -3}, {-1, 1, 2, -2, 3, -3},
                           {2, -2, -1, 2, 5, 0},   {-2, 2, 2, -1, 0, 5}};
    // Subdivisions per mod, one column per layer number, not in drawing order. A change to one
    // shared table touches several members: sub8 serves PAT07 and PAT08, subT3 serves PATT03 and
    // PATT04.
    const countRows sub8 = {{2, 2, 4}, {2, 2, 8}, {4, 2, 3}, {4, 3, 1},
                            {6, 1, 2}, {8, 1, 2}, {1, 2, 4}, {2, 4, 1}};
    const countRows subT1 = {{2, 2, 4}, {2, 1, 3}, {4, 1, 1}, {4, 3, 1},
                             {4, 1, 2}, {2, 1, 1}, {1, 2, 2}, {1, 1, 1}};
    const countRows subT2 = {{4, 2, 4}, {3, 1, 3}, {4, 1, 1}, {5, 2, 1},
                             {3, 1, 2}, {2, 1, 1}, {1, 2, 2}, {1, 1, 1}};
    const countRows subT3 = {{4, 2, 4}, {3, 1, 3}, {2, 1, 1}, {3, 2, 1},
                             {2, 1, 2}, {2, 1, 1}, {1, 2, 2}, {1, 1, 1}};
    struct Row {
        const char* name;
        maker make;
        const velocities& v;
        // Null for the members whose count per layer is not checked here; for them only the
        // velocities are compared.
        const countRows* subdivisions;
    };
    const Row table[] = {
        {"PAT01", [this]() -> patternSquare& { return make<nuvPAT01>(); }, P1, nullptr},
        {"PAT02", [this]() -> patternSquare& { return make<nuvPAT02>(); }, P2, nullptr},
        {"PAT03", [this]() -> patternSquare& { return make<nuvPAT03>(); }, P3, nullptr},
        {"PAT04", [this]() -> patternSquare& { return make<nuvPAT04>(); }, P3, nullptr},
        {"PAT05", [this]() -> patternSquare& { return make<nuvPAT05>(); }, P3, nullptr},
        {"PAT06", [this]() -> patternSquare& { return make<nuvPAT06>(); }, P3, nullptr},
        {"PAT07", [this]() -> patternSquare& { return make<nuvPAT07>(); }, P3, &sub8},
        {"PAT08", [this]() -> patternSquare& { return make<nuvPAT08>(); }, P8, &sub8},
        {"PATT01", [this]() -> patternSquare& { return make<nuvPATT01>(); }, PT, &subT1},
        {"PATT02", [this]() -> patternSquare& { return make<nuvPATT02>(); }, PT, &subT2},
        {"PATT03", [this]() -> patternSquare& { return make<nuvPATT03>(); }, PT, &subT3},
        {"PATT04", [this]() -> patternSquare& { return make<nuvPATT04>(); }, PT, &subT3},
    };
    for (const Row& row : table) {
        SCOPED_TRACE(row.name);
        // One preset runs through all eight mods, so a value left over from the mod before would
        // be caught as well.
        patternSquare& p = row.make();
        for (int mod = 1; mod <= 8; ++mod) {
            SCOPED_TRACE(mod);
            g.presetMod = mod;
            const auto all = shapesOf(frame(p));
            const float* v = row.v[mod - 1];
            EXPECT_EQ(p.velocity1, ofVec2f(v[0], v[1]));
            EXPECT_EQ(p.velocity2, ofVec2f(v[2], v[3]));
            EXPECT_EQ(p.velocity3, ofVec2f(v[4], v[5]));
            if (!row.subdivisions) continue;
            size_t tiles[3] = {0, 0, 0};
            for (const ofDrawCommand& c : all)
                if (layerOf(c) >= 0) ++tiles[layerOf(c)];
            for (int k = 0; k < 3; ++k) {
                const size_t n = size_t((*row.subdivisions)[mod - 1][k]);
                const size_t shapesPerTile = p.getName() == "PATT04" ? 2 : 1; // the two bars of a plus
                // At cell 660 the window holds one whole cell in each direction, so cols and rows
                // both equal n and the indices run from -n to 2n, which is 3n + 1 values. For n =
                // 4 that is 13 x 13 = 169 tiles, or 338 bars for PATT04.
                EXPECT_EQ(tiles[k], shapesPerTile * (3 * n + 1) * (3 * n + 1)) << "layer " << k + 1;
            }
        }
    }
}

// init sets the member's ambient grey (through resize) and switches smooth lighting on after it.
TEST_F(PatternPresets, AmbientGreyOfEveryMember) {
    struct Row {
        const char* name;
        maker make;
        int grey;
    };
    const Row table[] = {
        {"PAT01", [this]() -> patternSquare& { return make<nuvPAT01>(); }, 10},
        {"PAT02", [this]() -> patternSquare& { return make<nuvPAT02>(); }, 10},
        {"PAT03", [this]() -> patternSquare& { return make<nuvPAT03>(); }, 20},
        {"PAT04", [this]() -> patternSquare& { return make<nuvPAT04>(); }, 50},
        {"PAT05", [this]() -> patternSquare& { return make<nuvPAT05>(); }, 100},
        {"PAT06", [this]() -> patternSquare& { return make<nuvPAT06>(); }, 100},
        {"PAT07", [this]() -> patternSquare& { return make<nuvPAT07>(); }, 100},
        {"PAT08", [this]() -> patternSquare& { return make<nuvPAT08>(); }, 100},
        {"PATT01", [this]() -> patternSquare& { return make<nuvPATT01>(); }, 100},
        {"PATT04", [this]() -> patternSquare& { return make<nuvPATT04>(); }, 100},
    };
    for (const Row& row : table) {
        SCOPED_TRACE(row.name);
        // Making the preset already runs its init, so the list is emptied just before; otherwise
        // the states of the previous row would be counted too.
        rec->clearCommands();
        row.make();
        std::vector<std::string> states;
        for (const ofDrawCommand& c : rec->getCommands()) {
            if (c.kind != ofDrawKind::State) continue;
            // The suffix records whether the state was switched on or off, so the comparison below
            // also fails on a state set the wrong way.
            states.push_back(c.state + (c.on ? "+" : "-"));
            if (c.state == "ambient") {
                // The recorded ambient colour is in 0..1, so grey 10 is expected as 10 / 255,
                // about 0.039, with full alpha.
                EXPECT_FLOAT_EQ(c.args[0], row.grey / 255.0f);
                EXPECT_FLOAT_EQ(c.args[2], row.grey / 255.0f);
                EXPECT_FLOAT_EQ(c.args[3], 1);
            }
        }
        // Compares the whole sequence, so an extra, missing or reordered state fails. Smooth
        // lighting appears twice on purpose: once at the start of the light setup and once more
        // after the ambient colour.
        EXPECT_EQ(states, (std::vector<std::string>{"smoothLighting+", "light0Position+", "light0Diffuse+",
                                                    "light0+", "ambient+", "smoothLighting+"}));
    }
}
