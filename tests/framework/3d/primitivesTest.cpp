// Mesh layouts of the primitive solids, and what ofDrawSphere/ofDrawBox hand to the renderer.
#include "of3dPrimitives.h"
#include "ofGraphics.h"
#include "ofRecordingRenderer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

// Every triangle of the mesh must face the way its vertex normals point (wound counter-clockwise
// seen from outside) and have a non-zero area.
void expectOutwardTriangles(const ofMesh& mesh) {
    const auto& v = mesh.getVertices();
    const auto& n = mesh.getNormals();
    const auto& idx = mesh.getIndices();
    // A count that is not a multiple of 3 would make the loop read idx[k + 2] past the end. ASSERT
    // returns from this helper alone, so the calling test still goes on.
    ASSERT_EQ(idx.size() % 3, 0u);
    for (size_t k = 0; k < idx.size(); k += 3) {
        ofIndexType a = idx[k], b = idx[k + 1], c = idx[k + 2];
        // The indices are checked before they are used on v. The same indices also read n, so a
        // mesh passed here needs one normal per vertex.
        ASSERT_LT(std::max({a, b, c}), v.size());
        ofVec3f face = (v[b] - v[a]).getCrossed(v[c] - v[a]);
        // The cross product is twice as long as the triangle's area, so the limit stands for an
        // area of 5e-7.
        EXPECT_GT(face.length(), 1e-6f) << "degenerate triangle " << k / 3;
        // The sign alone counts, so the three normals are summed without normalising; this suits
        // flat and smooth normals alike. Swapping two corners of a triangle would flip the sign.
        EXPECT_GT(face.dot(n[a] + n[b] + n[c]), 0) << "inward triangle " << k / 3;
    }
}

// One resolution with its expected counts: 2 * res + 1 columns by res + 1 rings, and 2 * res * (2
// * res - 2) triangles. For res 4 that is 9 * 5 = 45 vertices and 8 * 6 = 48 triangles, because
// the bands at the two poles have one triangle per segment instead of two.
struct SphereCase {
    int res;
    size_t vertices;
    size_t triangles;
};

class SphereLayout : public ::testing::TestWithParam<SphereCase> {};

TEST_P(SphereLayout, RingsFromSouthPoleWithSeamColumn) {
    const SphereCase& c = GetParam();
    const float radius = 30;
    ofMesh m = ofMeshSphere(radius, c.res);
    // Fatal, since the vertex lookups below are computed from this layout.
    ASSERT_EQ(m.getNumVertices(), c.vertices);
    EXPECT_EQ(m.getNumNormals(), c.vertices);
    EXPECT_EQ(m.getNumTexCoords(), c.vertices);
    EXPECT_EQ(m.getNumIndices(), c.triangles * 3);
    EXPECT_EQ(m.getMode(), OF_PRIMITIVE_TRIANGLES);
    // There are 2 * res segments around, plus one column that closes the seam: 9 columns for res
    // 4.
    int columns = 2 * c.res + 1;
    for (size_t i = 0; i < m.getNumVertices(); ++i) {
        EXPECT_NEAR(m.getVertex(i).length(), radius, 1e-3f) << i;
        // With the centre at the origin, a unit normal pointing straight out, times the radius, is
        // the vertex itself. This checks the normal's length and direction at once.
        EXPECT_NEAR((m.getNormal(i) * radius - m.getVertex(i)).length(), 0, 1e-3f) << i;
    }
    // First ring at the south pole, last at the north pole.
    EXPECT_EQ(m.getVertex(0), ofVec3f(0, -radius, 0));
    EXPECT_EQ(m.getVertex(m.getNumVertices() - 1), ofVec3f(0, radius, 0));
    // The equator ring starts on +z, turns towards +x, and repeats its first vertex at u = 1.
    size_t equator = size_t(c.res / 2) * size_t(columns);
    // Only an even resolution has a ring exactly on the equator. For res 4 it starts at vertex 2 *
    // 9 = 18, and vertex 20 is two of eight segments further, a quarter turn.
    if (c.res % 2 == 0) {
        EXPECT_NEAR((m.getVertex(equator) - ofVec3f(0, 0, radius)).length(), 0, 1e-3f);
        ofVec3f quarter = m.getVertex(equator + size_t(c.res / 2));
        EXPECT_NEAR((quarter - ofVec3f(radius, 0, 0)).length(), 0, 1e-3f);
    }
    // The two seam vertices share a position but not a texture coordinate, so merging them would
    // break the texture's wrap.
    EXPECT_NEAR((m.getVertex(equator) - m.getVertex(equator + size_t(columns) - 1)).length(), 0, 1e-3f);
    EXPECT_EQ(m.getTexCoord(equator + size_t(columns) - 1).x, 1.0f);
    expectOutwardTriangles(m);
}

INSTANTIATE_TEST_SUITE_P(Resolutions, SphereLayout,
                         ::testing::Values(SphereCase{2, 15, 8}, SphereCase{4, 45, 48},
                                           SphereCase{12, 325, 528}, SphereCase{20, 861, 1520}));

TEST(Primitives, BoxFacesInOrderWithOwnNormals) {
    ofMesh m = ofMeshBox(2, 4, 6);
    // Each corner appears once for each of the three faces that meet there, as each copy needs
    // another normal: 6 faces * 4 vertices, and 6 * 2 triangles * 3 indices.
    ASSERT_EQ(m.getNumVertices(), 24u);
    EXPECT_EQ(m.getNumIndices(), 36u);
    const ofVec3f normals[6] = {{0, 0, 1}, {1, 0, 0}, {0, 0, -1}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}};
    for (int face = 0; face < 6; ++face)
        for (int k = 0; k < 4; ++k) {
            size_t i = size_t(face * 4 + k);
            EXPECT_EQ(m.getNormal(i), normals[face]) << i;
            ofVec3f v = m.getVertex(i);
            // The box is centred on the origin, so the coordinates are half of 2, 4 and 6. In the
            // plane check below, squaring the normal drops its sign: on the -x face both sides
            // give 1.
            EXPECT_FLOAT_EQ(std::abs(v.x), 1);
            EXPECT_FLOAT_EQ(std::abs(v.y), 2);
            EXPECT_FLOAT_EQ(std::abs(v.z), 3);
            // Each vertex lies on its face's plane.
            EXPECT_FLOAT_EQ(v.dot(normals[face]), ofVec3f(1, 2, 3).dot(normals[face] * normals[face]));
        }
    expectOutwardTriangles(m);
    // Box resolutions count segments, so an axis with 2, 3 or 4 of them has 3, 4 or 5 vertices.
    // The six faces add up to 94.
    ofMesh fine = ofMeshBox(1, 1, 1, 2, 3, 4);
    // +z and -z: 3x4, +x and -x: 5x4, +y and -y: 3x5 vertices.
    EXPECT_EQ(fine.getNumVertices(), size_t(2 * (12 + 20 + 15)));
    expectOutwardTriangles(fine);
}

TEST(Primitives, IcosphereSubdividesSharingVertices) {
    // A round splits each triangle into four and adds one vertex per edge: 12 + 30 = 42, then 42 +
    // 120 = 162. Midpoints not shared between neighbouring triangles would give higher counts.
    const size_t vertices[] = {12, 42, 162, 642};
    const size_t triangles[] = {20, 80, 320, 1280};
    for (int it = 0; it < 4; ++it) {
        ofMesh m = ofMeshIcosphere(5, it);
        EXPECT_EQ(m.getNumVertices(), vertices[it]) << it;
        EXPECT_EQ(m.getNumIndices(), triangles[it] * 3) << it;
        // The midpoint of an edge lies inside the sphere, so this fails unless new vertices are
        // pushed out to the radius.
        for (const ofVec3f& v : m.getVertices())
            EXPECT_NEAR(v.length(), 5, 1e-4f);
        expectOutwardTriangles(m);
    }
}

TEST(Primitives, PlaneCylinderConeAreClosedOutwardMeshes) {
    // Here the resolutions count vertices, not segments as for the box: 3 * 2 vertices make two
    // quads, hence 12 indices.
    ofMesh plane = ofMeshPlane(20, 10, 3, 2);
    ASSERT_EQ(plane.getNumVertices(), 6u);
    EXPECT_EQ(plane.getVertex(0), ofVec3f(-10, -5, 0));
    EXPECT_EQ(plane.getVertex(5), ofVec3f(10, 5, 0));
    EXPECT_EQ(plane.getNumIndices(), 12u);
    expectOutwardTriangles(plane);

    ofMesh cylinder = ofMeshCylinder(10, 20, 8, 2, 2, true);
    // The side has 3 rings of 9 vertices, seam included, and each cap a centre plus 2 rings of 9:
    // 27 + 38 = 65. The rim is repeated in the caps because their normals differ from the side's.
    EXPECT_EQ(cylinder.getNumVertices(), size_t(9 * 3 + 2 * (1 + 2 * 9)));
    EXPECT_EQ(cylinder.getVertex(0), ofVec3f(0, 10, 10)); // top of the side, on +z
    expectOutwardTriangles(cylinder);
    EXPECT_EQ(ofMeshCylinder(10, 20, 8, 2, 2, false).getNumVertices(), size_t(9 * 3));

    ofMesh cone = ofMeshCone(10, 20, 8, 2, 1);
    EXPECT_EQ(cone.getVertex(0), ofVec3f(0, 10, 0)); // apex
    expectOutwardTriangles(cone);
}

TEST(Primitives, NodesRegenerateTheirMesh) {
    ofSpherePrimitive sphere(10, 4);
    EXPECT_EQ(sphere.getMesh().getNumVertices(), 45u);
    // The mesh is fetched again after each setter, so a setter that left the old mesh in place
    // would show here.
    sphere.setResolution(20);
    EXPECT_EQ(sphere.getMesh().getNumVertices(), 861u);
    sphere.setRadius(3);
    EXPECT_NEAR(sphere.getMesh().getVertex(0).length(), 3, 1e-5f);
    ofBoxPrimitive box(10, 10, 10, 1, 1, 1);
    EXPECT_EQ(box.getMesh().getNumVertices(), 24u);
    ofIcoSpherePrimitive ico(10, 1);
    EXPECT_EQ(ico.getMesh().getNumVertices(), 42u);
}

// Installs a recorder as the current renderer, so that draw calls can be read back as commands.
// The sphere resolution is global and outlives a test, so it is saved and put back.
class RecordedDrawing : public ::testing::Test {
protected:
    void SetUp() override {
        rec = std::make_shared<ofRecordingRenderer>(1024, 768);
        ofSetCurrentRenderer(rec, true);
        saved = ofGetSphereResolution();
    }
    void TearDown() override { ofSetSphereResolution(saved); }
    std::shared_ptr<ofRecordingRenderer> rec;
    int saved = 20;
};

TEST_F(RecordedDrawing, SphereFollowsTheGlobalResolutionAndFillMode) {
    // Holds only while the tests that ran before have restored the global resolution.
    EXPECT_EQ(saved, 20);
    // The values go up and down, so a sphere mesh kept from an earlier round would give the wrong
    // triangle count.
    const int resolutions[] = {4, 20, 2, 24};
    for (int res : resolutions) {
        rec->clearCommands();
        ofSetSphereResolution(res);
        ofFill();
        ofDrawSphere(10, 20, 30, 5);
        ofNoFill();
        ofDrawSphere(ofPoint(0, 0, 0), 2);
        ofFill();
        auto meshes = rec->getCommands(ofDrawKind::Mesh);
        ASSERT_EQ(meshes.size(), 2u) << res;
        // The recorder holds three vertices per triangle, not the shared ones: res 4 gives 48
        // triangles and 144 vertices.
        size_t triangles = size_t(2 * res * (2 * res - 2));
        EXPECT_EQ(meshes[0].vertices.size(), triangles * 3) << res;
        EXPECT_EQ(meshes[0].renderType, OF_MESH_FILL);
        EXPECT_EQ(meshes[1].renderType, OF_MESH_WIREFRAME);
        // Recorded vertices already include the transform, so distances are measured from the
        // position passed to the draw call.
        for (const ofVec3f& v : meshes[0].vertices)
            EXPECT_NEAR(v.distance(ofVec3f(10, 20, 30)), 5, 1e-3f);
        for (const ofVec3f& v : meshes[1].vertices)
            EXPECT_NEAR(v.length(), 2, 1e-3f);
    }
    // A depth of 0 shows that the matrix pushes made while drawing were popped again.
    EXPECT_EQ(rec->getMatrixStackDepth(), 0u);
}

TEST_F(RecordedDrawing, BoxIsScaledPerAxisAroundItsCentre) {
    ofDrawBox(100, 0, 0, 80, 40, 20);
    auto meshes = rec->getCommands(ofDrawKind::Mesh);
    ASSERT_EQ(meshes.size(), 1u);
    ASSERT_EQ(meshes[0].vertices.size(), 36u);
    for (const ofVec3f& v : meshes[0].vertices) {
        // Half of each size around the centre: x is 60 or 140, y is -20 or 20, z is -10 or 10.
        EXPECT_FLOAT_EQ(std::abs(v.x - 100), 40);
        EXPECT_FLOAT_EQ(std::abs(v.y), 20);
        EXPECT_FLOAT_EQ(std::abs(v.z), 10);
    }
    EXPECT_EQ(rec->getMatrixStackDepth(), 0u);
}

TEST_F(RecordedDrawing, PrimitiveDrawsInItsNodeTransform) {
    ofSpherePrimitive sphere(10, 4);
    sphere.setPosition(0, 50, 0);
    sphere.setScale(2);
    sphere.drawWireframe();
    auto meshes = rec->getCommands(ofDrawKind::Mesh);
    ASSERT_EQ(meshes.size(), 1u);
    EXPECT_EQ(meshes[0].renderType, OF_MESH_WIREFRAME);
    // The node's scale of 2 doubles the radius of 10, and its position moves the centre.
    for (const ofVec3f& v : meshes[0].vertices)
        EXPECT_NEAR(v.distance(ofVec3f(0, 50, 0)), 20, 1e-3f);
    EXPECT_EQ(rec->getMatrixStackDepth(), 0u);
}

TEST_F(RecordedDrawing, VboMeshFallsBackToTheRenderersMeshDraw) {
    ofVboMesh mesh(ofMeshPlane(10, 10, 2, 2));
    mesh.addColor(ofFloatColor(1, 0, 0, 1));
    mesh.drawFaces();
    mesh.drawVertices();
    auto meshes = rec->getCommands(ofDrawKind::Mesh);
    ASSERT_EQ(meshes.size(), 2u);
    EXPECT_EQ(meshes[0].vertices.size(), 6u);
    EXPECT_EQ(meshes[1].renderType, OF_MESH_POINTS);
    // No buffer was filled, since with this renderer both draws went through its own mesh draw.
    EXPECT_EQ(mesh.getUploadCount(), 0);
}

} // namespace
