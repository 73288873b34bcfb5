// The four PATT members' constants: a dimmer light, grids from the mode table drawn layer 3 first,
// single opaque shapes, and a break that multiplies each tile by its own band level.
#include "patternPresets.h"

using namespace pattern;

namespace {

// One PATT tile: opaque in its layer's colour, sized by the band in a break.
constexpr tileRecipe tile(int corners, int band, float A, int B, rotation turn, shape kind, float z) {
    return {corners, band, A, B, false, breakDrive::band, 1, turn, 0.1, 360, paint::opaque, kind, z, 0, 0, 0};
}

constexpr rotation still = rotation::none;
constexpr rotation sine = rotation::sine;

// The velocity rows the four share (those of PAT08 but for rows 5 and 6), with a member's counts.
constexpr member pattMember(const char* id, stepFactor layer3, const int (&c)[8][3], const tileRecipe& t1,
                            const tileRecipe& t2, const tileRecipe& t3) {
    return {id,
            100,
            0.5f,
            layer3,
            6,
            660,
            layout::tableReversed,
            counts::subdivisions,
            {{0, 1, 2, 0, 0, -3, c[0][0], c[0][1], c[0][2]},
             {0, -1, -2, 0, 0, 3, c[1][0], c[1][1], c[1][2]},
             {1, 0, 2, -1, 3, 1, c[2][0], c[2][1], c[2][2]},
             {-1, 0, -2, 1, -3, -1, c[3][0], c[3][1], c[3][2]},
             {1, 1, -2, -4, 3, -3, c[4][0], c[4][1], c[4][2]},
             {-1, 1, 2, -2, 3, -3, c[5][0], c[5][1], c[5][2]},
             {2, -2, -1, 2, 5, 0, c[6][0], c[6][1], c[6][2]},
             {-2, 2, 2, -1, 0, 5, c[7][0], c[7][1], c[7][2]}},
            {t1, t2, t3}};
}

constexpr int kPATT01Counts[8][3] = {{2, 2, 4}, {2, 1, 3}, {4, 1, 1}, {4, 3, 1},
                                     {4, 1, 2}, {2, 1, 1}, {1, 2, 2}, {1, 1, 1}};
constexpr int kPATT02Counts[8][3] = {{4, 2, 4}, {3, 1, 3}, {4, 1, 1}, {5, 2, 1},
                                     {3, 1, 2}, {2, 1, 1}, {1, 2, 2}, {1, 1, 1}};
constexpr int kPATT03Counts[8][3] = {{4, 2, 4}, {3, 1, 3}, {2, 1, 1}, {3, 2, 1},
                                     {2, 1, 2}, {2, 1, 1}, {1, 2, 2}, {1, 1, 1}};

const member kPATT01 =
    pattMember("PATT01", stepFactor::unit, kPATT01Counts, tile(3, 1, 60, 4, sine, shape::polygon, 10),
               tile(3, 2, 40, 4, sine, shape::polygon, 10), tile(3, 3, 100, 120, sine, shape::polygon, 18));

const member kPATT02 = pattMember(
    "PATT02", stepFactor::fifth, kPATT02Counts, tile(3, 1, 60, 3, sine, shape::polygon, 10),
    tile(32, 2, 40, 10, still, shape::polygon, 10), tile(32, 3, 100, 60, still, shape::polygon, 18));

const member kPATT03 =
    pattMember("PATT03", stepFactor::fifth, kPATT03Counts, tile(4, 1, 60, 3, sine, shape::polygon, 10),
               tile(4, 2, 40, 10, still, shape::polygon, 10), tile(4, 3, 100, 60, still, shape::polygon, 18));

const member kPATT04 =
    pattMember("PATT04", stepFactor::fifth, kPATT03Counts, tile(4, 1, 60, 6, sine, shape::plus, 100),
               tile(4, 2, 40, 10, sine, shape::plus, 100), tile(4, 3, 100, 60, sine, shape::plus, 100));

} // namespace

nuvPATT01::nuvPATT01() : patternSquare(kPATT01) {}
nuvPATT02::nuvPATT02() : patternSquare(kPATT02) {}
nuvPATT03::nuvPATT03() : patternSquare(kPATT03) {}
nuvPATT04::nuvPATT04() : patternSquare(kPATT04) {}
