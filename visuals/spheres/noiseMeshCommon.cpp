// Shared helpers of the sphere, ribbon and cloud presets: the grid meshes, their index lists and
// their colours, the turns of the preset mod, and the fuzz ribbons' colours and set-up. Leans on
// Global's colours and levels and on the framework's matrices.
#include "noiseMeshCommon.h"

#include "ofGraphics.h"

#include <cstddef>
#include <utility>

namespace spheres {

// Clearing also drops the index list, so addGridIndices has to run after this. Vertex (r, c) sits
// at index r * columns + c, and the presets write their heights by that same formula.
void buildGrid(ofMesh& mesh, int columns, int rows) {
    mesh.clear();
    mesh.getVertices().assign(size_t(columns) * size_t(rows), ofVec3f(0, 0, 0));
    mesh.getColors().assign(size_t(columns) * size_t(rows), rawFloatColor(0xFFFFFF, 1));
}

// Appends without clearing, so a second call on the same mesh would double every cell. Needs at
// least one row and one column, because the size_t product below would wrap for 0 rows. With 3
// columns and 2 rows the first cell gives {0, 1, 3, 1, 4, 3}. Read as lines, the same six indices
// form the cell's top edge, its diagonal and its bottom edge.
void addGridIndices(ofMesh& mesh, int columns, int rows) {
    std::vector<ofIndexType>& idx = mesh.getIndices();
    idx.reserve(size_t(rows - 1) * size_t(columns - 1) * 6);
    for (int r = 0; r + 1 < rows; ++r) {
        for (int c = 0; c + 1 < columns; ++c) {
            const ofIndexType k = ofIndexType(r * columns + c);
            const ofIndexType below = k + ofIndexType(columns);
            idx.insert(idx.end(), {k, k + 1, below, k + 1, below + 1, below});
        }
    }
}

void primitivesWithinFog(const std::vector<ofVec3f>& vertices, const std::vector<ofIndexType>& indices,
                         size_t corners, const ofMatrix4x4& modelView, float fogEnd,
                         std::vector<ofIndexType>& kept) {
    kept.clear();
    // A unit and a thousandth beyond the end: the driver's own eye distances round differently.
    const float beyond = fogEnd * 1.001f + 1;
    // Reused between calls to spare an allocation per pass; the loop below rewrites every entry,
    // so nothing stale survives.
    thread_local std::vector<char> near;
    near.resize(vertices.size());
    // The eye looks down negative z, so -z is the distance in front of it. Vertices behind the eye
    // come out negative and count as near, which leaves them to normal clipping.
    for (size_t i = 0; i < vertices.size(); ++i)
        near[i] = -modelView.preMult(vertices[i]).z <= beyond;
    if (indices.empty()) {
        for (size_t i = 0; i < vertices.size(); ++i)
            if (near[i]) kept.push_back(ofIndexType(i));
        return;
    }
    // A run length of 0 would never advance k in the loop below.
    if (corners == 0) return;
    // One near corner keeps the whole primitive, since part of it may still show. An incomplete
    // run at the end is dropped, and an index past the vertex list counts as not near.
    for (size_t k = 0; k + corners <= indices.size(); k += corners) {
        bool any = false;
        for (size_t j = 0; j < corners && !any; ++j)
            any = indices[k + j] < near.size() && near[indices[k + j]];
        if (any) kept.insert(kept.end(), indices.begin() + std::ptrdiff_t(k), indices.begin() + std::ptrdiff_t(k + corners));
    }
}

void fillColors(ofMesh& mesh, const ofFloatColor& c) {
    mesh.getColors().assign(mesh.getNumVertices(), c);
}

// Shifts come before turns, so the turns pivot about the shifted point. Halves are whole numbers:
// h = 1081 shifts by 540.
void turnByMod(int mod, float a, int w, int h, float magnitude) {
    switch (mod) {
    case 1:
        ofRotateX(a);
        break;
    case 2:
        ofRotateY(-a);
        break;
    case 3:
        ofTranslate(0, float(h / 2), 0);
        ofRotateY(a);
        ofRotateX(-a);
        break;
    case 4:
        ofTranslate(0, float(-(h / 2)), 0);
        ofRotateY(-a);
        ofRotateX(a);
        break;
    case 5:
        ofTranslate(float(-(w / 2)), 0, 0);
        ofRotateY(-a);
        ofRotateX(a);
        break;
    case 6:
        ofTranslate(float(w / 2), 0, 0);
        ofRotateY(a);
        ofRotateX(-a);
        break;
    case 7:
        ofTranslate(0, 0, magnitude * -1000);
        ofRotateX(a);
        break;
    case 8:
        ofTranslate(0, 0, -3000);
        ofRotateZ(-a);
        ofRotateX(a);
        break;
    default: // no mod taken over yet
        break;
    }
}

ofColor fuzzRibbonColor(const Global& g, size_t i, bool breaking) {
    const int hex = i % 3 == 0 ? g.color1 : i % 3 == 1 ? g.color2 : g.color3;
    const size_t b = (i + 1) % 3;
    // The band is offset by one from the colour: ribbon 0 takes colour 1 with band 1, ribbon 2
    // takes colour 3 with band 0. A break then replaces only the brightness, so an envelope of 0.5
    // gives 127.5.
    ofColor c = hexColor(hex, g.eq[b] * 300.0);
    if (breaking) c.setBrightness(g.beatEnvelope[b] * 255.0f);
    return c;
}

// Never empties the list, so repeated activations pile up ribbons unless the caller clears it in
// between.
void appendRibbons(std::vector<Ribbon>& ribbons, int count, int maxCurves, int segmentsPerCurve) {
    for (int i = 0; i < count; ++i) {
        Ribbon r;
        r.maxCurves = maxCurves;
        r.segmentsPerCurve = segmentsPerCurve;
        ribbons.push_back(std::move(r));
    }
}

} // namespace spheres
