// The eight PAT members' constants: one grid (PAT01, PAT02), fixed grids (PAT03 .. PAT06) or grids
// from the mode table (PAT07, PAT08); beat envelopes take over the tile sizes in a break. Each
// member's mode rows, light and tile recipes are spelled out in full.
#include "patternPresets.h"

using namespace pattern;

namespace {

// Packs one layer's tile. drawTile sizes it as cellSize / B in whole numbers plus cellSize * level
// / A: with a cell of 230, B 4, A 16 and a level of 0.5 that is 57 + 7.19, cut to 64. B must not
// be 0, and band and envelope count from 1 because the engine subtracts 1 to index. Corners above
// 0 set the circle resolution, 0 leaves it alone and -1 takes the layer's mode count. Without an
// inner factor a shadowed shape draws only its shadow.
constexpr tileRecipe tile(int corners, int band, float A, int B, bool perCount, breakDrive drive,
                          int envelope, rotation turn, double rate, double amplitude, paint colour,
                          shape kind, float z1, float z2 = 0, double inner = 0, int shadowAlpha = 0) {
    // Filled by position, so this order has to follow the fields of tileRecipe.
    return {corners, band,      A,      B,    perCount, drive, envelope, turn,
            rate,    amplitude, colour, kind, z1,       z2,    inner,    shadowAlpha};
}

// With this value drawTile skips the rotation, so rate and amplitude have no effect.
constexpr rotation still = rotation::none;
constexpr rotation sine = rotation::sine;
// Swings like sine but a quarter period apart, so layers with equal rates still stand at different
// angles.
constexpr rotation cosine = rotation::cosine;
constexpr breakDrive untouched = breakDrive::none;
constexpr breakDrive envelope = breakDrive::envelope;
// Multiplies the envelope by a fresh ofRandom(1) for each tile in each frame, so neighbours differ
// in size during a break.
constexpr breakDrive flicker = breakDrive::envelopeRandom;

// Each mode row: velocities (x, y) of layers 1, 2 and 3, then the three counts.
const member kPAT01 = {
    "PAT01",
    10,
    1,
    stepFactor::speed,
    2,
    230,
    layout::single,
    counts::none,
    {{0, 2, 0, 2, 0, 2, 0, 0, 0},
     {0, -2, 0, -2, 0, -2, 0, 0, 0},
     {3, 0, 3, 0, 3, 0, 0, 0, 0},
     {-3, 0, -3, 0, -3, 0, 0, 0, 0},
     {2, 2, 2, 2, 2, 2, 0, 0, 0},
     {-2, 2, -2, 2, -2, 2, 0, 0, 0},
     {-2, -2, -2, -2, -2, -2, 0, 0, 0},
     {2, -2, 2, -2, 2, -2, 0, 0, 0}},
    {tile(0, 2, 16, 4, false, envelope, 1, still, 0, 0, paint::hex, shape::square, 200),
     tile(0, 2, 24, 6, false, envelope, 3, still, 0, 0, paint::opaque, shape::square, 100),
     tile(0, 3, 40, 10, false, envelope, 3, still, 0, 0, paint::opaque, shape::square, 1)},
};

// Unlike PAT01, the layers drift apart: mode 1 moves them by 1, 2 and 3 times the speed. The
// coloured face is 0.98 of the shadow's size, cut to a whole number, so a 64 wide shadow carries a
// 62 wide face.
const member kPAT02 = {
    "PAT02",
    10,
    1,
    stepFactor::speed,
    2,
    230,
    layout::single,
    counts::none,
    {{0, 1, 0, 2, 0, 3, 0, 0, 0},
     {0, -1, 0, -2, 0, -3, 0, 0, 0},
     {1, 0, 2, -1, 3, 1, 0, 0, 0},
     {-1, 0, -2, 1, -3, -1, 0, 0, 0},
     {1, 1, -2, -2, 3, 3, 0, 0, 0},
     {-1, 1, 2, -2, -3, 3, 0, 0, 0},
     {2, -2, -1, 2, 5, 0, 0, 0, 0},
     {-2, 2, 2, -1, 0, 5, 0, 0, 0}},
    {tile(0, 1, 12, 4, false, envelope, 1, still, 0, 0, paint::hex, shape::shadowedSquare, 9, 100, 0.98),
     tile(0, 2, 24, 6, false, envelope, 3, still, 0, 0, paint::opaque, shape::shadowedSquare, 9, 10, 0.98),
     tile(0, 3, 40, 10, false, envelope, 3, still, 0, 0, paint::opaque, shape::shadowedSquare, 0, 1, 0.98)},
};

// The velocity rows P3 that PAT03 .. PAT07 share, with a member's counts.
constexpr member p3Member(const char* id, int grey, int cellBase, layout grids, counts meaning,
                          const int (&c)[8][3], const tileRecipe& t1, const tileRecipe& t2,
                          const tileRecipe& t3) {
    // stepFactor::unit moves layer 3 by its plain velocity each frame, whatever par1 and the kicks
    // do. The cell is 6 * par2 + cellBase with par2 held to -100..100, so cellBase must stay above
    // 600 or the grid would divide by zero or less; 660 gives 60 to 1260.
    return {id,
            grey,
            1,
            stepFactor::unit,
            6,
            cellBase,
            grids,
            meaning,
            {{0, 1, 0, 2, 0, -3, c[0][0], c[0][1], c[0][2]},
             {0, -1, 0, -2, 0, 3, c[1][0], c[1][1], c[1][2]},
             {1, 0, 2, -1, 3, 1, c[2][0], c[2][1], c[2][2]},
             {-1, 0, -2, 1, -3, -1, c[3][0], c[3][1], c[3][2]},
             {1, 1, -2, -2, 3, 3, c[4][0], c[4][1], c[4][2]},
             {-1, 1, 2, -2, -3, 3, c[5][0], c[5][1], c[5][2]},
             {2, -2, -1, 2, 5, 0, c[6][0], c[6][1], c[6][2]},
             {-2, 2, 2, -1, 0, 5, c[7][0], c[7][1], c[7][2]}},
            {t1, t2, t3}};
}

// Only fills the rows: under counts::none the engine never loads them.
constexpr int kNoCounts[8][3] = {};
// Grid subdivisions of PAT07 and PAT08.
constexpr int kSubdivisions[8][3] = {{2, 2, 4}, {2, 2, 8}, {4, 2, 3}, {4, 3, 1},
                                     {6, 1, 2}, {8, 1, 2}, {1, 2, 4}, {2, 4, 1}};
// Polygon corners of PAT06: one layer discs, the other two triangles, diamonds or hexagons.
constexpr int kCorners[8][3] = {{3, 32, 4}, {3, 4, 32}, {4, 32, 3}, {4, 3, 32},
                                {6, 3, 32}, {6, 32, 3}, {32, 3, 4}, {32, 4, 3}};

// The fixed layout puts layers 1, 2 and 3 on grids of 1, 2 and 4 steps per cell, yet sizes still
// come from the whole cell. At 640, layer 3 steps by 160 and its squares measure 32 to 48 for
// levels 0 to 1. Layer 1 keeps its size in a break.
const member kPAT03 = p3Member(
    "PAT03", 20, 640, layout::fixed, counts::none, kNoCounts,
    tile(0, 1, 16, 4, false, untouched, 1, still, 0, 0, paint::opaque, shape::shadowedSquare, 13, 20, 0.9),
    tile(0, 2, 24, 12, false, envelope, 3, still, 0, 0, paint::opaque, shape::shadowedSquare, 8, 10, 0.9),
    tile(0, 3, 40, 20, false, envelope, 3, still, 0, 0, paint::opaque, shape::shadowedSquare, 0, 2, 0.9));

const member kPAT04 = p3Member("PAT04", 50, 660, layout::fixed, counts::none, kNoCounts,
                               tile(4, 1, 16, 4, false, untouched, 1, sine, 0.1, 360, paint::opaque,
                                    shape::shadowedPolygon, 11, 13, 0.9, 30),
                               tile(4, 2, 30, 20, false, envelope, 2, cosine, 0.1, 90, paint::opaque,
                                    shape::shadowedPolygon, 6, 8, 0.9, 10),
                               tile(4, 3, 40, 30, false, envelope, 3, cosine, 0.4, 360, paint::opaque,
                                    shape::shadowedPolygon, 3, 4, 0.9, 30));

// The large divisors keep layers 2 and 3 small. In a cell of 60, a silent layer 2 tile has size 60
// / 50 = 1, which any envelope product below 1 cuts to 0, and drawTile then skips it.
const member kPAT05 = p3Member("PAT05", 100, 660, layout::fixed, counts::none, kNoCounts,
                               tile(32, 1, 16, 4, false, envelope, 1, sine, 0.1, 360, paint::opaque,
                                    shape::shadowedPolygon, 11, 13, 0.98, 50),
                               tile(32, 2, 50, 50, false, flicker, 2, cosine, 0.1, 360, paint::opaque,
                                    shape::shadowedPolygon, 6, 8, 0.98, 10),
                               tile(32, 3, 100, 50, false, flicker, 3, cosine, 0.4, 360, paint::opaque,
                                    shape::shadowedPolygon, 3, 4, 0.98, 30));

// Corners of -1 take kCorners through modeCount. perCount has to stay false here: 32 corners would
// turn divisor 50 into 1600, and 660 / 1600 is 0.
const member kPAT06 =
    p3Member("PAT06", 100, 660, layout::fixed, counts::corners, kCorners,
             tile(-1, 1, 16, 4, false, envelope, 1, sine, 0.1, 360, paint::opaque, shape::polygon, 13),
             tile(-1, 2, 50, 50, false, flicker, 2, cosine, 0.1, 360, paint::opaque, shape::polygon, 4),
             tile(-1, 3, 100, 50, false, flicker, 3, cosine, 0.4, 360, paint::opaque, shape::polygon, 8));

// perCount shrinks the whole-number part along with the grid step, but not the level part. In mode
// 5, layer 1 has count 6: a cell of 660 steps by 110, and a level of 0.5 gives 660 / 60 + 8.25,
// cut to 19. bandAlpha also fades a tile with its band, to nothing at level 0.
const member kPAT07 =
    p3Member("PAT07", 100, 660, layout::table, counts::subdivisions, kSubdivisions,
             tile(3, 1, 40, 10, true, envelope, 1, sine, 0.1, 360, paint::bandAlpha, shape::polygon, 12),
             tile(32, 2, 60, 10, true, envelope, 2, cosine, 0.1, 360, paint::bandAlpha, shape::polygon, 4),
             tile(3, 3, 60, 2, true, envelope, 3, cosine, 0.4, 360, paint::bandAlpha, shape::polygon, 2));

// Written out because modes 1 and 2 move layer 2 along x, where p3Member moves it along y. The
// counts repeat kSubdivisions, so a change there does not reach this member. Bars are rectangles
// one size wide and two high; corners do not shape them.
const member kPAT08 = {
    "PAT08",
    100,
    1,
    stepFactor::unit,
    6,
    660,
    layout::table,
    counts::subdivisions,
    {{0, 1, 2, 0, 0, -3, 2, 2, 4},
     {0, -1, -2, 0, 0, 3, 2, 2, 8},
     {1, 0, 2, -1, 3, 1, 4, 2, 3},
     {-1, 0, -2, 1, -3, -1, 4, 3, 1},
     {1, 1, -2, -2, 3, 3, 6, 1, 2},
     {-1, 1, 2, -2, -3, 3, 8, 1, 2},
     {2, -2, -1, 2, 5, 0, 1, 2, 4},
     {-2, 2, 2, -1, 0, 5, 2, 4, 1}},
    {tile(3, 1, 40, 10, true, envelope, 1, sine, 0.1, 360, paint::bandAlpha, shape::bar, 10),
     tile(32, 2, 60, 10, true, envelope, 2, cosine, 0.2, 360, paint::bandAlpha, shape::bar, 8),
     tile(3, 3, 60, 2, true, envelope, 3, cosine, 0.1, 360, paint::opaque, shape::bar, 4)},
};

} // namespace

// The constructors only pick the constants; scrolling, sizing and drawing all run in
// patternSquare.
nuvPAT01::nuvPAT01() : patternSquare(kPAT01) {}
nuvPAT02::nuvPAT02() : patternSquare(kPAT02) {}
nuvPAT03::nuvPAT03() : patternSquare(kPAT03) {}
nuvPAT04::nuvPAT04() : patternSquare(kPAT04) {}
nuvPAT05::nuvPAT05() : patternSquare(kPAT05) {}
nuvPAT06::nuvPAT06() : patternSquare(kPAT06) {}
nuvPAT07::nuvPAT07() : patternSquare(kPAT07) {}
nuvPAT08::nuvPAT08() : patternSquare(kPAT08) {}
