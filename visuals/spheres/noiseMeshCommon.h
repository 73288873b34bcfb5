// Pieces the ribbon, noise-mesh, point-cloud, lattice and sphere-vertex presets share: the helpers
// of every preset family under this family's names, the grid meshes of two triangles per cell with
// their colours, the turns of the preset mod and the fuzz ribbons' colours and set-up.
#pragma once

#include "Preset.h"
#include "presetCommon.h"

#include "Ribbon.h"

#include "ofMatrix4x4.h"
#include "ofMesh.h"

#include <cstddef>
#include <vector>

namespace spheres {

using presets::hexColor;
using presets::publishIdentity;
using presets::rawFloatColor;
using presets::setLinearFog;
using presets::takeOverBreak;
using presets::takeOverMod;
using presets::truncInt;

// A fresh grid of columns x rows vertices, row by row, all at the origin.
void buildGrid(ofMesh& mesh, int columns, int rows);
// For every cell, two triangles: (r, c0), (r, c0+1), (r+1, c0), (r, c0+1), (r+1, c0+1), (r+1, c0)
// for c0 = 0 .. columns - 2, rows r = 0 .. rows - 2.
void addGridIndices(ofMesh& mesh, int columns, int rows);

// The primitives of `indices` (runs of `corners` indices; with no indices, every vertex once as a
// point) that reach nearer the eye than `fogEnd` under `modelView`, in their order, into `kept`.
// Past the end of linear fog an opaque fragment takes the fog colour whatever it was; the presets
// that use this fog in their background colour over a frame cleared to it, and anything behind
// such a fragment lies farther still, so what lies wholly beyond changes no pixel.
void primitivesWithinFog(const std::vector<ofVec3f>& vertices, const std::vector<ofIndexType>& indices,
                         size_t corners, const ofMatrix4x4& modelView, float fogEnd,
                         std::vector<ofIndexType>& kept);

// Sets every vertex colour of a mesh to one colour.
void fillColors(ofMesh& mesh, const ofFloatColor& c);

// The turns of preset mods 1 to 8 that the lattices and the long fuzz ribbon share, by `a` degrees
// in a window of w x h (mod 7 also backs off by the magnitude); any other mod leaves the matrix.
void turnByMod(int mod, float a, int w, int h, float magnitude);

// The colour of fuzz ribbon i: colours 1, 2, 3 in turn, brightness from band (i + 1) mod 3 (its
// level times 300, or its beat envelope during a break).
ofColor fuzzRibbonColor(const Global& g, size_t i, bool breaking);
// Appends `count` ribbons of the given curve count and segments per curve to the list.
void appendRibbons(std::vector<Ribbon>& ribbons, int count, int maxCurves, int segmentsPerCurve);

} // namespace spheres
