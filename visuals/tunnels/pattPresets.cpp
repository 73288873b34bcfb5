// The four PATT members' constants: a dimmer light, grids from the mode table drawn layer 3 first,
// single opaque shapes, and a break that multiplies each tile by its own band level.
#include "patternPresets.h"

using namespace pattern;

namespace {

constexpr rotation sine = rotation::sine;
// The band level counts twice in a break, once in the size and once as its factor. With a cell of
// 660, divisors 60 and 4 and a level of 0.5, the tile is 165 + 5.5, cut to 170, and the break
// halves it to 85. A silent band hides its layer.
constexpr breakDrive byBand = breakDrive::band;

// The member m with the layout the four share: a light of half the low band, grids from the mode
// table drawn layer 3 first, and the velocity rows of PAT08 but for rows 5 and 6, under its mode
// counts c.
constexpr member asPatt(member m, const int (&c)[8][3]) {
    // Against PAT08, row 5 doubles layer 2's y step and flips layer 3's y, and row 6 reverses
    // layer 3. The columns are x and y of layers 1, 2 and 3.
    constexpr float velocities[8][6] = {{0, 1, 2, 0, 0, -3},    {0, -1, -2, 0, 0, 3},  {1, 0, 2, -1, 3, 1},
                                        {-1, 0, -2, 1, -3, -1}, {1, 1, -2, -4, 3, -3}, {-1, 1, 2, -2, 3, -3},
                                        {2, -2, -1, 2, 5, 0},   {-2, 2, 2, -1, 0, 5}};
    // m is a copy, and the assignments from here on replace whatever the caller put in these
    // fields. A preset therefore sets only its id, layer3Step and tiles; a light or cell value
    // written there would be lost.
    m.ambientGrey = 100;
    m.lightFactor = 0.5f;
    m.cellScale = 6;
    // With par2 held to -100..100 the cell runs from 60 to 1260, so the grid never divides by
    // zero.
    m.cellBase = 660;
    m.grids = layout::tableReversed;
    // Without this meaning draw would pass 1 for every layer and the count tables would not
    // subdivide anything.
    m.countMeaning = counts::subdivisions;
    // Row r serves mode r + 1, since the engine reads modes[lastMod - 1].
    for (int r = 0; r < 8; ++r) {
        const float* v = velocities[r];
        m.modes[r] = {v[0], v[1], v[2], v[3], v[4], v[5], c[r][0], c[r][1], c[r][2]};
    }
    return m;
}

// Columns are layers 1, 2 and 3, each the number of grid steps per cell. In mode 1 a cell of 660
// gives steps of 330, 330 and 165; in mode 8 all three layers share the plain cell grid.
constexpr int kPATT01Counts[8][3] = {{2, 2, 4}, {2, 1, 3}, {4, 1, 1}, {4, 3, 1},
                                     {4, 1, 2}, {2, 1, 1}, {1, 2, 2}, {1, 1, 1}};
// Counts need not divide the cell evenly: traverse multiplies before it divides, so a cell of 100
// in 3 steps lands on 0, 33, 66 and 100 without adding up rounding errors.
constexpr int kPATT02Counts[8][3] = {{4, 2, 4}, {3, 1, 3}, {4, 1, 1}, {5, 2, 1},
                                     {3, 1, 2}, {2, 1, 1}, {1, 2, 2}, {1, 1, 1}};
// Shared by PATT03 and PATT04, so an edit changes both. It differs from the PATT02 table only in
// layer 1's counts for modes 3, 4 and 5.
constexpr int kPATT03Counts[8][3] = {{4, 2, 4}, {3, 1, 3}, {2, 1, 1}, {3, 2, 1},
                                     {2, 1, 2}, {2, 1, 1}, {1, 2, 2}, {1, 1, 1}};

// Every PATT tile is opaque in its layer's colour and sized by its band in a break; a turning one
// swings through 360 degrees at 0.1 per second.
constexpr member kPATT01 = asPatt(
    {
        .id = "PATT01",
        .layer3Step = stepFactor::unit,
        .tiles = {{.corners = 3,
                   .band = 1,
                   .divisor = 60,
                   .intDivisor = 4,
                   .drive = byBand,
                   .turn = sine,
                   .rate = 0.1,
                   .amplitude = 360,
                   .kind = shape::polygon,
                   .z1 = 10},
                  {.corners = 3,
                   .band = 2,
                   .divisor = 40,
                   .intDivisor = 4,
                   .drive = byBand,
                   .turn = sine,
                   .rate = 0.1,
                   .amplitude = 360,
                   .kind = shape::polygon,
                   .z1 = 10},
                  {.corners = 3,
                   .band = 3,
                   .divisor = 100,
                   .intDivisor = 120,
                   .drive = byBand,
                   .turn = sine,
                   .rate = 0.1,
                   .amplitude = 360,
                   .kind = shape::polygon,
                   .z1 = 18}},
    },
    kPATT01Counts);

// stepFactor::fifth moves layer 3 by 0.2 of its velocity, free of par1 and the kicks: -3 in mode 1
// becomes -0.6 a frame. Layer 1 is large enough to overlap itself, with a radius of at least 660 /
// 3 = 220 on a step of 165 in mode 1. Layer 3 is drawn first but has the highest z, so draw order
// alone does not settle what shows in front.
constexpr member kPATT02 = asPatt(
    {
        .id = "PATT02",
        .layer3Step = stepFactor::fifth,
        .tiles = {{.corners = 3,
                   .band = 1,
                   .divisor = 60,
                   .intDivisor = 3,
                   .drive = byBand,
                   .turn = sine,
                   .rate = 0.1,
                   .amplitude = 360,
                   .kind = shape::polygon,
                   .z1 = 10},
                  {.corners = 32,
                   .band = 2,
                   .divisor = 40,
                   .intDivisor = 10,
                   .drive = byBand,
                   .rate = 0.1,
                   .amplitude = 360,
                   .kind = shape::polygon,
                   .z1 = 10},
                  {.corners = 32,
                   .band = 3,
                   .divisor = 100,
                   .intDivisor = 60,
                   .drive = byBand,
                   .rate = 0.1,
                   .amplitude = 360,
                   .kind = shape::polygon,
                   .z1 = 18}},
    },
    kPATT02Counts);

// Sizes, depths and drive match PATT02; four corners turn every layer into diamonds.
constexpr member kPATT03 = asPatt(
    {
        .id = "PATT03",
        .layer3Step = stepFactor::fifth,
        .tiles = {{.corners = 4,
                   .band = 1,
                   .divisor = 60,
                   .intDivisor = 3,
                   .drive = byBand,
                   .turn = sine,
                   .rate = 0.1,
                   .amplitude = 360,
                   .kind = shape::polygon,
                   .z1 = 10},
                  {.corners = 4,
                   .band = 2,
                   .divisor = 40,
                   .intDivisor = 10,
                   .drive = byBand,
                   .rate = 0.1,
                   .amplitude = 360,
                   .kind = shape::polygon,
                   .z1 = 10},
                  {.corners = 4,
                   .band = 3,
                   .divisor = 100,
                   .intDivisor = 60,
                   .drive = byBand,
                   .rate = 0.1,
                   .amplitude = 360,
                   .kind = shape::polygon,
                   .z1 = 18}},
    },
    kPATT03Counts);

// A plus is two crossing rectangles, one size wide and three long, so it spans three times the
// tile size: 660 / 6 = 110 already gives arms 330 across. The corners value does not shape it. All
// three layers use the same rate and amplitude, so they turn in step.
constexpr member kPATT04 = asPatt(
    {
        .id = "PATT04",
        .layer3Step = stepFactor::fifth,
        .tiles = {{.corners = 4,
                   .band = 1,
                   .divisor = 60,
                   .intDivisor = 6,
                   .drive = byBand,
                   .turn = sine,
                   .rate = 0.1,
                   .amplitude = 360,
                   .kind = shape::plus,
                   .z1 = 100},
                  {.corners = 4,
                   .band = 2,
                   .divisor = 40,
                   .intDivisor = 10,
                   .drive = byBand,
                   .turn = sine,
                   .rate = 0.1,
                   .amplitude = 360,
                   .kind = shape::plus,
                   .z1 = 100},
                  {.corners = 4,
                   .band = 3,
                   .divisor = 100,
                   .intDivisor = 60,
                   .drive = byBand,
                   .turn = sine,
                   .rate = 0.1,
                   .amplitude = 360,
                   .kind = shape::plus,
                   .z1 = 100}},
    },
    kPATT03Counts);

} // namespace

// Each class differs from the others only in the constant it passes on here; init later publishes
// that constant's id as the identity.
nuvPATT01::nuvPATT01() : patternSquare(kPATT01) {}
nuvPATT02::nuvPATT02() : patternSquare(kPATT02) {}
nuvPATT03::nuvPATT03() : patternSquare(kPATT03) {}
nuvPATT04::nuvPATT04() : patternSquare(kPATT04) {}
