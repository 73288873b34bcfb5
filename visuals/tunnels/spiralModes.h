// The spiral presets' mode tables: for each preset mod and each of the three layers, the spacing n
// and the divisor r of the layer's spiral; most divisors breathe with a sine or cosine of a time
// variable, evaluated in float at every draw.
#pragma once

#include <array>

namespace spirals {

enum class wave { none, sine, cosine };

// One cell "n; base + amp * wave(x / div + phase)", x being the table's time variable.
struct modeCell {
    float n;
    float base;
    float amp;
    wave fn;
    float div;
    float phase;
};

using modeRow = std::array<modeCell, 3>;
using modeTable = std::array<modeRow, 8>;

enum class modeKind { arms, discArms, longArms, ribbons, ribbonsOpaque, polygons, polygonsApart };

const modeTable& modesOf(modeKind kind);

struct layerNumbers {
    float n, r;
};

// The numbers of a layer (0..2) for a preset mod at time variable x; a mod outside 1..8 takes row 8,
// as the other tunnel-family tables do.
layerNumbers modeNumbers(modeKind kind, int mod, int layer, float x);

} // namespace spirals
