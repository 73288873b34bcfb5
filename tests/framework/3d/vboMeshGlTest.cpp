// ofVboMesh on the GL renderer: the same pixels as ofMesh for every mode, and uploads only of
// what changed between draws.
#include "of3dPrimitives.h"
#include "ofGLRenderer.h"
#include "ofGraphics.h"
#include "ofVboMesh.h"
#include "offscreenTarget.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace {

// A 5 x 5 coloured grid across the 64 x 64 target in screen coordinates.
ofMesh colouredGrid(ofPrimitiveMode mode) {
    ofMesh m;
    m.setMode(mode);
    for (int r = 0; r < 5; ++r)
        for (int c = 0; c < 5; ++c) {
            // Grid points fall on 4, 18, 32, 46 and 60, inside the target. The constant blue of
            // 0.5 keeps drawn pixels from being black, which the count of lit pixels relies on.
            m.addVertex(ofVec3f(4 + c * 14, 4 + r * 14, 0));
            m.addColor(ofFloatColor(c / 4.0f, r / 4.0f, 0.5f, 1));
        }
    // Two triangles per cell: cell 0 gives 0, 1, 5 and 1, 6, 5. The 96 indices also divide evenly
    // into the pairs that line mode reads.
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) {
            ofIndexType a = ofIndexType(r * 5 + c);
            m.addTriangle(a, a + 1, a + 5);
            m.addTriangle(a + 1, a + 6, a + 5);
        }
    return m;
}

class VboMeshGl : public ::testing::Test {
protected:
    void SetUp() override {
        ofSetCurrentRenderer(std::make_shared<ofGLRenderer>(), true);
        ofViewport(0, 0, 64, 64);
        ofSetupScreenOrtho(64, 64);
    }
    std::vector<unsigned char> render(const ofMesh& mesh, ofPolyRenderMode type) {
        offscreenTarget target(64, 64);
        EXPECT_TRUE(target.complete);
        ofViewport(0, 0, 64, 64);
        ofSetupScreenOrtho(64, 64);
        ofSetColor(255, 255, 255);
        // The mesh comes in as an ofMesh reference, so an ofVboMesh reaches its own draw only
        // through virtual dispatch; the upload counts below depend on it.
        mesh.draw(type);
        return target.readAll();
    }
};

TEST_F(VboMeshGl, DrawsTheSamePixelsAsTheMesh) {
    struct Case {
        ofPrimitiveMode mode;
        ofPolyRenderMode type;
    };
    const Case cases[] = {{OF_PRIMITIVE_TRIANGLES, OF_MESH_FILL},
                          {OF_PRIMITIVE_TRIANGLES, OF_MESH_WIREFRAME},
                          {OF_PRIMITIVE_TRIANGLES, OF_MESH_POINTS},
                          {OF_PRIMITIVE_LINES, OF_MESH_FILL}};
    for (const Case& c : cases) {
        // Mode and type are packed into one number, so a failure names its case.
        SCOPED_TRACE(int(c.mode) * 10 + int(c.type));
        ofMesh plain = colouredGrid(c.mode);
        ofVboMesh vbo(plain);
        auto expected = render(plain, c.type);
        auto got = render(vbo, c.type);
        size_t lit = 0, differ = 0;
        // Pixels are four bytes each; alpha is left out of the comparison.
        for (size_t i = 0; i < got.size(); i += 4) {
            if (expected[i] || expected[i + 1] || expected[i + 2]) ++lit;
            if (got[i] != expected[i] || got[i + 1] != expected[i + 1] || got[i + 2] != expected[i + 2])
                ++differ;
        }
        // Without this, two black pictures would pass as equal.
        EXPECT_GT(lit, 20u);
        EXPECT_EQ(differ, 0u);
    }
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST_F(VboMeshGl, UploadsOnlyWhatChanged) {
    ofVboMesh vbo(colouredGrid(OF_PRIMITIVE_TRIANGLES));
    render(vbo, OF_MESH_FILL);
    EXPECT_EQ(vbo.getUploadCount(), 3); // vertices, colours, indices
    render(vbo, OF_MESH_FILL);
    EXPECT_EQ(vbo.getUploadCount(), 3);
    vbo.setVertex(0, ofVec3f(0, 0, 0));
    vbo.setColor(3, ofFloatColor(1, 1, 1, 1));
    render(vbo, OF_MESH_FILL);
    // One changed vertex and one changed colour mark two arrays, so 3 becomes 5; the indices are
    // not sent again.
    EXPECT_EQ(vbo.getUploadCount(), 5);
    // A grown array is uploaded whole, and draws.
    vbo.addVertex(ofVec3f(60, 60, 0));
    vbo.addColor(ofFloatColor(1, 0, 0, 1));
    // Vertex 25 is the one just added and 24 the grid's last. All three arrays have grown, so the
    // count goes from 5 to 8.
    vbo.addTriangle(24, 23, 25);
    auto pixels = render(vbo, OF_MESH_FILL);
    EXPECT_EQ(vbo.getUploadCount(), 8);
    // A copy draws from its own buffers.
    ofVboMesh copy = vbo;
    EXPECT_EQ(copy.getUploadCount(), 0);
    EXPECT_EQ(render(copy, OF_MESH_FILL), pixels);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST_F(VboMeshGl, IndexPastTheVerticesDrawsNothing) {
    ofVboMesh vbo(colouredGrid(OF_PRIMITIVE_TRIANGLES));
    // The grid has 25 vertices, so 99 is out of range. The two indices after it complete the
    // triangle, so the bad index is not just left over at the end.
    vbo.addIndex(99);
    vbo.addIndex(0);
    vbo.addIndex(1);
    auto pixels = render(vbo, OF_MESH_FILL);
    EXPECT_TRUE(
        std::all_of(pixels.begin(), pixels.end(), [](unsigned char c) { return c == 0 || c == 255; }));
    // The whole draw is refused, not just the bad triangle. An untouched target is opaque black:
    // of its 16384 bytes, 12288 are 0 and the 4096 alpha bytes are 255.
    EXPECT_EQ(std::count(pixels.begin(), pixels.end(), 0), std::ptrdiff_t(pixels.size() * 3 / 4));
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST_F(VboMeshGl, ColourArrayLeavesTheCurrentColourAsSet) {
    // Uses one target directly, because the colour set before the mesh has to last until the
    // rectangle is drawn.
    offscreenTarget target(64, 64);
    ofViewport(0, 0, 64, 64);
    ofSetupScreenOrtho(64, 64);
    ofVboMesh vbo(colouredGrid(OF_PRIMITIVE_TRIANGLES));
    ofSetColor(0, 0, 255);
    vbo.draw();
    // Wipes the grid, so the pixel read below comes from the rectangle alone.
    glClear(GL_COLOR_BUFFER_BIT);
    ofRect(0, 0, 64, 64);
    auto p = target.pixel(32, 32);
    // The grid's colours have blue at 0.5, so red 0 with blue 255 can only be the colour set
    // above.
    EXPECT_EQ(p[0], 0);
    EXPECT_EQ(p[2], 255);
}

} // namespace
