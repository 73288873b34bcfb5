// The eight rows of three cells of each spiral kind as data, and their evaluation at a time value.
// Leans on nothing but <cmath>.
#include "spiralModes.h"

#include <cmath>

namespace spirals {

namespace {

// Cells read n, base, amp, fn, div, phase in that order. For example {4, 80, 24, C, 1.2f, 0} gives
// n = 4 and r = 80 + 24 cos(x / 1.2), which swings between 56 and 104.
constexpr wave S = wave::sine;
constexpr wave C = wave::cosine;
// A cell with this wave keeps r at its base, so its amp, div and phase have no effect on the
// result.
constexpr wave K = wave::none;

// clang-format off
// The diamond and triangle arms (x = 2 t).
constexpr modeTable kArms = {{
    {{{6.4f, 100, 12, C, 2, 0}, {6.2f, 100, 12, C, 1, 1.5f}, {6, 100, 12, C, 1, 3}}},
    {{{4, 80, 24, C, 1.2f, 0}, {5, 80, 12, S, 1.5f, 0}, {6, 100, 12, C, 2, 0}}},
    {{{6, 120, 16, S, 2, 0}, {8, 100, 80, C, 1, 0}, {10, 40, 8, C, 2, 0}}},
    {{{6, 100, 4, C, 2, 0}, {12, 40, 20, C, 2, 0}, {5, 140, 12, C, 2, 0}}},
    {{{8, 100, 12, C, 1, 0}, {4, 40, 20, S, 2, 0}, {5, 80, 12, C, 3, 0}}},
    {{{6, 80, 12, C, 1, 0}, {4, 120, 12, S, -2, 0}, {12, 160, 24, C, 3, 0}}},
    {{{6, 80, 12, C, 1, 0}, {12, 50, 24, S, 2, 0}, {4, 40, 20, C, 3, 0}}},
    {{{5, 80, 12, C, 1, 0}, {8, 80, -12, S, 1, 0}, {3, 80, 12, C, 1, 0}}},
}};
// The three-arm disc spirals (x = t; n is added to par2 / 2.5).
constexpr modeTable kDiscArms = {{
    {{{48, 100, 4, C, 2, 0}, {48, 100, 4, C, 2, 0}, {48, 100, 4, C, 2, 0}}},
    {{{32, 80, 24, C, 1.2f, 0}, {32, 80, 12, S, 1.5f, 0}, {32, 100, 12, C, 2, 0}}},
    {{{40, 120, 8, S, 2, 0}, {40, 100, 80, C, 1, 0}, {80, 40, 8, C, 2, 0}}},
    {{{48, 100, 4, C, 2, 0}, {96, 40, 20, C, 2, 0}, {40, 140, 8, C, 2, 0}}},
    {{{64, 100, 12, C, 1, 0}, {32, 40, 20, S, 2, 0}, {40, 80, 12, C, 3, 0}}},
    {{{48, 80, 12, C, 1, 0}, {32, 120, 12, S, -2, 0}, {96, 160, 12, C, 3, 0}}},
    {{{48, 80, 12, C, 1, 0}, {96, 50, 24, S, 2, 0}, {32, 40, 20, C, 3, 0}}},
    {{{40, 80, 12, C, 1, 0}, {48, 80, -12, S, 1, 0}, {32, 80, 12, C, 1, 0}}},
}};
// The hundred-disc arms (x = t).
constexpr modeTable kLongArms = {{
    {{{6, 300, 4, C, 2, 0}, {6, 300, 4, C, 2, 0}, {6, 300, 4, C, 2, 0}}},
    {{{6, 300, 4, C, 2, 0}, {6, 300, 4, S, 2, 0}, {6, 100, 8, C, 2, 0}}},
    {{{5, 120, 8, S, 2, 0}, {3, 200, 8, C, 2, 0}, {6, 40, 8, C, 2, 0}}},
    {{{6, 100, 4, C, 2, 0}, {5.5f, 120, 6, C, 2, 0}, {5, 140, 8, C, 2, 0}}},
    {{{2, 300, 12, C, 1, 0}, {4, 40, 20, S, 2, 0}, {5, 80, 12, C, 3, 0}}},
    {{{6, 80, 12, C, 1, 0}, {4, 120, 12, S, 2, 0}, {2, 160, 12, C, 3, 0}}},
    {{{6, 80, 12, C, 1, 0}, {6, 300, 12, S, 2, 0}, {4, 80, 12, C, 3, 0}}},
    {{{5, 80, 12, C, 1, 0}, {6, 80, 12, S, 1, 0}, {4, 80, 12, C, 1, 0}}},
}};
// The turning ribbons (x = t).
constexpr modeTable kRibbons = {{
    {{{3, 300, 4, C, 2, 0}, {3, 300, 4, C, 2, 0}, {3, 300, 4, C, 2, 0}}},
    {{{5, 300, 8, C, 2, 0}, {3, 300, 8, C, 2, 0}, {2, 300, 8, C, 2, 0}}},
    {{{4, 300, 8, C, 2, 0}, {3, 200, 8, C, 2, 0}, {4, 100, 8, C, 2, 0}}},
    {{{6, 100, 12, C, 1, 0}, {2, 300, 12, C, 2, 0}, {3, 200, 12, C, 3, 0}}},
    {{{2, 300, 12, C, 1, 0}, {4, 300, 12, S, 2, 0}, {5, 80, 12, C, 3, 0}}},
    {{{6, 80, 12, C, 1, 0}, {4, 120, 12, S, 2, 0}, {2, 160, 12, C, 3, 0}}},
    {{{4, 80, 12, C, 1, 0}, {4, 300, 12, S, 2, 0}, {4, 80, 12, C, 3, 0}}},
    {{{4, 80, 12, C, 1, 0}, {5, 80, 12, S, 1, 0}, {3, 80, 12, C, 1, 0}}},
}};
// The opaque ribbons (x = phi).
constexpr modeTable kRibbonsOpaque = {{
    {{{3, 60, 20, C, 2, 0}, {3, 50, 20, C, 2, 0}, {3, 40, 20, C, 2, 0}}},
    {{{4, 60, 10, C, 1, 0}, {3, 50, 10, C, 1, 0}, {1, 40, 20, C, 2, 0}}},
    {{{6, 20, 4, C, 2, 0}, {3, 30, 4, C, 6, 0}, {2, 30, 2, C, 2, 0}}},
    {{{4, 30, 4, C, 2, 0}, {2, 60, 8, S, 1, 0}, {3, 15, 4, C, 2, 0}}},
    {{{4, 60, 20, S, 1, 0}, {2, 40, 8, S, 2, 0}, {4, 15, 4, C, 2, 0}}},
    {{{4, 30, 4, C, 4, 0}, {4, 20, 4, C, 4, 0}, {5, 42, 8, S, 10, 0}}},
    {{{6, 40, 12, S, 10, 0}, {1, 40, 12, S, 6, 0}, {3, 14, 4, C, 2, 0}}},
    {{{4, 12, 4, C, 20, 0}, {4, 60, 40, S, 10, 0}, {6, 60, 8, S, 10, 0}}},
}};
// The polygons (x = psi).
constexpr modeTable kPolygons = {{
    {{{3, 60, 10, C, 2, 0}, {3, 50, 10, C, 2, 0}, {3, 40, 4, C, 2, 0}}},
    {{{4, 60, 5, C, 1, 0}, {3, 50, 5, C, 1, 0}, {1, 40, 4, C, 2, 0}}},
    {{{6, 20, 4, C, 2, 0}, {3, 30, 4, C, 6, 0}, {2, 30, 2, C, 2, 0}}},
    {{{4, 30, 4, C, 2, 0}, {2, 60, 8, S, 1, 0}, {3, 25, 4, C, 2, 0}}},
    {{{4, 60, 20, S, 1, 0}, {2, 40, 8, S, 2, 0}, {4, 25, 4, C, 2, 0}}},
    {{{4, 30, 4, C, 4, 0}, {4, 20, 4, C, 4, 0}, {5, 42, 2, S, 10, 0}}},
    {{{6, 40, 12, S, 10, 0}, {1, 40, 6, S, 6, 0}, {3, 25, 4, C, 2, 0}}},
    {{{4, 12, 4, C, 20, 0}, {4, 60, 6, S, 10, 0}, {6, 60, 1, S, 10, 0}}},
}};
// The polygons set apart in depth (x = t).
constexpr modeTable kPolygonsApart = {{
    {{{4, 60, 0, K, 1, 0}, {2, 40, 2, S, 10, 0}, {2, 40, 2, C, 10, 0}}},
    {{{4, 60, 0, K, 1, 0}, {4, 40, 2, S, 10, 0}, {2, 100, 10, C, 10, 0}}},
    {{{2, 38, 3, S, 10, 0}, {2, 40, 4, S, 6, 0}, {2, 42, 5, S, 4, 0}}},
    {{{2, 60, 15, S, 10, 0}, {4, 60, 15, S, 10, 0}, {4, 60, 15, S, 10, 0}}},
    {{{4, 60, 10, S, 10, 0}, {2, 40, 10, S, 10, 0}, {2, 40, 10, C, 10, 0}}},
    {{{4, 38, 15, S, 10, 0}, {4, 40, 15, S, 10, 0}, {4, 42, 20, S, 10, 0}}},
    {{{2, 40, 15, S, 10, 0}, {4, 40, 20, S, 6, 0}, {3, 42, 10, S, 4, 0}}},
    {{{2, 60, 20, S, 10, 0}, {4, 60, 20, S, 10, 0}, {6, 60, 20, S, 10, 0}}},
}};
// clang-format on

static_assert(kArms.size() == 8 && kDiscArms.size() == 8 && kLongArms.size() == 8 && kRibbons.size() == 8 &&
                  kRibbonsOpaque.size() == 8 && kPolygons.size() == 8 && kPolygonsApart.size() == 8,
              "every spiral kind has one row per preset mod");

} // namespace

// The reference points to a constant table that lives as long as the program, so callers may keep
// it. A new kind needs a table, a case here and a place in the size check above.
const modeTable& modesOf(modeKind kind) {
    switch (kind) {
    case modeKind::arms:
        return kArms;
    case modeKind::discArms:
        return kDiscArms;
    case modeKind::longArms:
        return kLongArms;
    case modeKind::ribbons:
        return kRibbons;
    case modeKind::ribbonsOpaque:
        return kRibbonsOpaque;
    case modeKind::polygons:
        return kPolygons;
    case modeKind::polygonsApart:
        return kPolygonsApart;
    }
    // Reached only by a value outside the named kinds. With no default in the switch, a compiler
    // can still warn when a newly added kind has no case.
    return kArms;
}

layerNumbers modeNumbers(modeKind kind, int mod, int layer, float x) {
    // Mods 1 to 8 map to rows 0 to 7, and anything else, such as 0, 9 or a negative number, maps
    // to row 7. The row is therefore in range whatever mod arrives.
    const int row = (mod >= 1 && mod <= 8) ? mod - 1 : 7;
    // Unlike mod, layer is not checked: std::array's operator[] does no bounds test, so callers
    // must pass 0, 1 or 2, as the layer loops in the presets do.
    const modeCell& c = modesOf(kind)[size_t(row)][size_t(layer)];
    // r begins at the base and stays there unless one of the two waves below replaces it.
    float r = c.base;
    // No table holds a div of 0, and a new cell must not either, because the division is made even
    // for cells without a wave. The phase sets layers apart: in the first row of kArms at x = 0,
    // the three layers get r of about 112, 101 and 88.
    const float arg = x / c.div + c.phase;
    // The argument is in radians, so a cell repeats once x has grown by 2 pi times div, about 7.5
    // for a div of 1.2. A negative div or a negative amp turns the sine's swing upside down
    // without changing its range.
    if (c.fn == wave::sine) r = c.base + c.amp * std::sin(arg);
    // In every table the base is larger than the size of the amp, so r stays positive; the lowest
    // it reaches is 8, from 12 - 4 in the last rows of kRibbonsOpaque and kPolygons. The presets
    // divide a full turn by r, so new cells must keep this.
    if (c.fn == wave::cosine) r = c.base + c.amp * std::cos(arg);
    // n is passed through unchanged; presets that widen their spacing with par2 or a band add that
    // themselves.
    return {c.n, r};
}

} // namespace spirals
