// The generated tunnel models: each file loads through the framework's loader with the meshes,
// faces and materials it is built with, spans the box it is designed to, faces outwards, and is
// written the same way every time.
#include "tunnelModels.h"

#include "ofx3DModelLoader.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>

namespace {

class TunnelModels : public ::testing::Test {
protected:
    void SetUp() override {
        dir = std::filesystem::temp_directory_path() / ("nuvix-models-" + std::to_string(getpid()));
        std::filesystem::create_directories(dir);
        ASSERT_TRUE(writeTunnelModels(dir.string()));
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    std::filesystem::path dir;
};

std::string bytes(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

} // namespace

TEST_F(TunnelModels, EveryFileLoadsWithItsDesignedCountsAndBox) {
    struct Box {
        const char* file;
        float lo[3], hi[3];
    };
    // Frames lie flat in the x-y plane and centred, but the triangle, whose base edge sits on the
    // origin; the solids fill the unit box.
    const Box boxes[] = {
        {"ring.3ds",
         {-std::cos(0.3927f), -std::cos(0.3927f), -0.05f},
         {std::cos(0.3927f), std::cos(0.3927f), 0.05f}},
        {"hexa.3ds", {-1, -std::sqrt(3.0f) / 2, -0.06f}, {1, std::sqrt(3.0f) / 2, 0.06f}},
        {"square.3ds", {-1, -1, -0.06f}, {1, 1, 0.06f}},
        {"triangle.3ds", {-std::sqrt(3.0f) / 2, 0, -0.06f}, {std::sqrt(3.0f) / 2, 1.5f, 0.06f}},
        {"cube.3ds", {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
        {"cross.3ds", {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
        {"cring.3ds",
         {-std::cos(0.3927f), -std::cos(0.3927f), -std::cos(0.3927f)},
         {std::cos(0.3927f), std::cos(0.3927f), std::cos(0.3927f)}},
    };
    ASSERT_EQ(tunnelModelList().size(), 7u);
    for (size_t i = 0; i < tunnelModelList().size(); ++i) {
        const tunnelModelInfo& info = tunnelModelList()[i];
        SCOPED_TRACE(info.file);
        EXPECT_STREQ(info.file, boxes[i].file);
        model3DS model;
        ASSERT_TRUE(model.loadModel((dir / info.file).string()));
        EXPECT_EQ(int(model.getMeshes().size()), info.meshes);
        EXPECT_EQ(model.getNumFaces(), info.faces);
        EXPECT_EQ(int(model.getMaterials().size()), info.materials);
        float lo[3] = {1e9f, 1e9f, 1e9f}, hi[3] = {-1e9f, -1e9f, -1e9f};
        for (const mesh3DS& mesh : model.getMeshes()) {
            EXPECT_EQ(mesh.groups.size(), 1u); // one material a mesh
            for (const auto& group : mesh.groups) {
                EXPECT_NE(model.getMaterial(group.first), nullptr);
                for (const ofVec3f& v : group.second.mesh.getVertices()) {
                    for (int k = 0; k < 3; ++k) {
                        lo[k] = std::min(lo[k], v[k]);
                        hi[k] = std::max(hi[k], v[k]);
                    }
                }
            }
        }
        for (int k = 0; k < 3; ++k) {
            EXPECT_NEAR(lo[k], boxes[i].lo[k], 1e-4) << k;
            EXPECT_NEAR(hi[k], boxes[i].hi[k], 1e-4) << k;
        }
    }
}

TEST_F(TunnelModels, TheCrossHoldsTwoMeshesOfTwoMaterials) {
    model3DS model;
    ASSERT_TRUE(model.loadModel((dir / "cross.3ds").string()));
    ASSERT_EQ(model.getMeshes().size(), 2u);
    EXPECT_EQ(model.getMeshes()[0].groups.begin()->first, "crossA");
    EXPECT_EQ(model.getMeshes()[0].getNumFaces(), 24);
    EXPECT_EQ(model.getMeshes()[1].groups.begin()->first, "crossB");
    EXPECT_EQ(model.getMeshes()[1].getNumFaces(), 12);
    // 3DS keeps colours in bytes as well: within one step of 1/255.
    EXPECT_NEAR(model.getMaterial("crossA")->diffuse.r, 0.9f, 0.004);
    EXPECT_NEAR(model.getMaterial("crossB")->diffuse.r, 0.6f, 0.004);
}

// Flat facets facing out: every corner's normal is its face's own, and on the cube it points away
// from the centre; on a frame the front faces look along +z and the back ones along -z.
TEST_F(TunnelModels, FacetsAreFlatAndFaceOutwards) {
    for (const char* file : {"cube.3ds", "square.3ds"}) {
        SCOPED_TRACE(file);
        model3DS model;
        ASSERT_TRUE(model.loadModel((dir / file).string()));
        const ofMesh& mesh = model.getMeshes()[0].groups.begin()->second.mesh;
        const auto& v = mesh.getVertices();
        const auto& n = mesh.getNormals();
        ASSERT_EQ(v.size(), n.size());
        int front = 0, back = 0;
        for (size_t f = 0; f + 2 < v.size(); f += 3) {
            const ofVec3f face = (v[f + 1] - v[f]).getCrossed(v[f + 2] - v[f]).getNormalized();
            for (size_t k = 0; k < 3; ++k)
                EXPECT_NEAR(n[f + k].dot(face), 1.0f, 1e-4);
            const ofVec3f centre = (v[f] + v[f + 1] + v[f + 2]) / 3;
            if (std::string(file) == "cube.3ds") { EXPECT_GT(face.dot(centre), 0); }
            if (face.z > 0.99f) {
                ++front;
                EXPECT_GT(centre.z, 0);
            }
            if (face.z < -0.99f) {
                ++back;
                EXPECT_LT(centre.z, 0);
            }
        }
        EXPECT_EQ(front, std::string(file) == "cube.3ds" ? 2 : 8);
        EXPECT_EQ(back, front);
    }
}

TEST_F(TunnelModels, OutputIsTheSameEveryTime) {
    const auto again = dir / "again";
    std::filesystem::create_directories(again);
    ASSERT_TRUE(writeTunnelModels(again.string()));
    for (const tunnelModelInfo& info : tunnelModelList())
        EXPECT_EQ(bytes(dir / info.file), bytes(again / info.file)) << info.file;
}
