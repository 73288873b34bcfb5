// The tunnels' motion and orbit rows, every row of every table at one elapsed time and depth (and
// one element index for the orbits) where each rate and amplitude in a row moves the result: the
// three base angles worked out by hand from the rows' formulas.
#include "shapeTunnels.h"
#include "tunnelFrame.h"

#include <gtest/gtest.h>

using tunnels::motionTable;
using tunnels::turn;

namespace {

struct motionRow {
    motionTable table;
    int mod;
    turn want; // z, x, y
};

void expectTurn(const turn& got, const turn& want) {
    EXPECT_NEAR(got.z, want.z, 2e-3);
    EXPECT_NEAR(got.x, want.x, 2e-3);
    EXPECT_NEAR(got.y, want.y, 2e-3);
}

} // namespace

// z = -350 and t = 2.5. Row 3 shares (z + 1000) cos(r t) / d about x and y; row 7's swing about y is
// 2 a cos(0.9 t) - 15 for an amount a (15 for the ring rows, 1.5 for the others); row 8 of the ring
// table holds 30 about x, of the hexagon's nothing.
TEST(TunnelMotion, EveryRowOfTheFiveMotionTables) {
    const motionRow rows[] = {
        // ringAxis
        {motionTable::ringAxis, 1, {145.65139f, 0, 0}},
        {motionTable::ringAxis, 2, {36.41285f, 7.78073f, 0}},
        {motionTable::ringAxis, 3, {-0.82527f, 11.88994f, 11.88994f}},
        {motionTable::ringAxis, 4, {-64.02278f, 3.09255f, 25}},
        {motionTable::ringAxis, 5, {-256.0911f, 3.09255f, -25}},
        {motionTable::ringAxis, 6, {0, 1.53264f, -20.41564f}},
        {motionTable::ringAxis, 7, {-113.03978f, 0, -33.84521f}},
        {motionTable::ringAxis, 8, {0, 30, 0}},
        // hexaAxis
        {motionTable::hexaAxis, 1, {145.65139f, 0, 0}},
        {motionTable::hexaAxis, 2, {36.41285f, 7.78073f, 0}},
        {motionTable::hexaAxis, 3, {7.32869f, 47.55978f, 47.55978f}},
        {motionTable::hexaAxis, 4, {-64.02278f, 3.09255f, 25}},
        {motionTable::hexaAxis, 5, {-256.0911f, 3.09255f, -25}},
        {motionTable::hexaAxis, 6, {0, 1.53264f, -20.41564f}},
        {motionTable::hexaAxis, 7, {-113.03978f, 0, -33.84521f}},
        {motionTable::hexaAxis, 8, {0, 0, 0}},
        // axis
        {motionTable::axis, 1, {-33.91193f, 0, 0}},
        {motionTable::axis, 2, {-33.91193f, 8.41471f, 0}},
        {motionTable::axis, 3, {-8.53637f, 6.29793f, 6.29793f}},
        {motionTable::axis, 4, {-25.60911f, 1.23702f, 25}},
        {motionTable::axis, 5, {-25.60911f, 1.23702f, -25}},
        {motionTable::axis, 6, {0, 19.01429f, 23.77989f}},
        {motionTable::axis, 7, {-11.30398f, 0, -16.88452f}},
        {motionTable::axis, 8, {0, 0, 0}},
        // scattered
        {motionTable::scattered, 1, {-25.60911f, 0, 0}},
        {motionTable::scattered, 2, {-33.91193f, 9.09297f, 0}},
        {motionTable::scattered, 3, {-8.53637f, 6.29793f, 6.29793f}},
        {motionTable::scattered, 4, {-25.60911f, 1.23702f, 25}},
        {motionTable::scattered, 5, {-25.60911f, 1.23702f, -25}},
        {motionTable::scattered, 6, {0, 19.01429f, 23.77989f}},
        {motionTable::scattered, 7, {-11.30398f, 0, -16.88452f}},
        {motionTable::scattered, 8, {-10.23846f, 30, 0}},
        // ringCage
        {motionTable::ringCage, 1, {21.98608f, 0, 0}},
        {motionTable::ringCage, 2, {-25.60911f, 9.09297f, 0}},
        {motionTable::ringCage, 3, {7.32869f, 6.29793f, 6.29793f}},
        {motionTable::ringCage, 4, {21.98608f, 3.40819f, 25}},
        {motionTable::ringCage, 5, {21.98608f, 3.40819f, -25}},
        {motionTable::ringCage, 6, {0, 15.85326f, -20.41564f}},
        {motionTable::ringCage, 7, {-8.53637f, 0, -16.88452f}},
        {motionTable::ringCage, 8, {-6.30353f, 30, 0}},
    };
    for (const motionRow& r : rows) {
        SCOPED_TRACE(testing::Message() << "table " << int(r.table) << " mod " << r.mod);
        expectTurn(tunnels::motion(r.table, r.mod, -350, 2.5f), r.want);
    }
}

// Element 3 at t = 2.5 (so t + a = 5.5), row 4's rate about z 0.3 as the 3DF05 member sets it.
TEST(TunnelMotion, EveryOrbitRow) {
    const std::pair<int, turn> rows[] = {
        {1, {0, 0, 306.90883f}},
        {2, {357.19116f, 306.90883f, 0}},
        {3, {39.52019f, 0, -163.2946f}},
        {4, {-358.87141f, 0, 357.8242f}},
        {5, {0, -211.8604f, 0}},
        {6, {39.52019f, 0, 28.48352f}},
        {7, {39.52019f, -188.1674f, 359.45564f}},
        {8, {-19.79002f, 116.65549f, -351.32308f}},
    };
    for (const auto& [mod, want] : rows) {
        SCOPED_TRACE(testing::Message() << "mod " << mod);
        expectTurn(tunnels::orbitMotion(mod, 3, 2.5f, 0.3f), want);
    }
}
