// The 3DS loader: a model written here through lib3ds loads with its faces and material colours,
// draws them in the loader's transform, and files that are not complete 3DS files never reach lib3ds.
#include "ofGraphics.h"
#include "ofRecordingRenderer.h"
#include "model3dsFixture.h"
#include "ofx3DModelLoader.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>

namespace fs = std::filesystem;

namespace {

std::vector<char> readAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::vector<char>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void writeAll(const fs::path& p, const std::vector<char>& data) {
    std::ofstream out(p, std::ios::binary);
    out.write(data.data(), std::streamsize(data.size()));
}

// Loads path into loader and returns how many lines the load printed on standard error.
int linesOfLoad(ofx3DModelLoader& loader, const fs::path& path) {
    ::testing::internal::CaptureStderr();
    loader.loadModel(path.string());
    const std::string err = ::testing::internal::GetCapturedStderr();
    return int(std::count(err.begin(), err.end(), '\n'));
}

bool containsNear(const std::vector<ofVec3f>& vs, const ofVec3f& want) {
    return std::any_of(vs.begin(), vs.end(), [&](const ofVec3f& v) { return v.distance(want) < 1e-4f; });
}

class ModelLoader : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("nuvix3ds-" + std::to_string(::getpid()));
        fs::create_directories(dir);
        model = dir / "square.3ds";
        ASSERT_TRUE(writeSquareModel(model));
        rec = std::make_shared<ofRecordingRenderer>(640, 480);
        ofSetCurrentRenderer(rec, true);
    }
    void TearDown() override { fs::remove_all(dir); }

    fs::path dir, model;
    std::shared_ptr<ofRecordingRenderer> rec;
};

TEST_F(ModelLoader, LoadsFacesGroupedByMaterialWithScaledVertices) {
    ofx3DModelLoader loader;
    loader.loadModel(model.string(), 2.0f);
    ASSERT_NE(loader.getModel(), nullptr);
    const model3DS& m = *loader.getModel();
    ASSERT_TRUE(m.isLoaded());
    EXPECT_EQ(m.getNumFaces(), 3);
    ASSERT_EQ(m.getMeshes().size(), 1u);
    const auto& groups = m.getMeshes()[0].groups;
    ASSERT_EQ(groups.size(), 2u);
    EXPECT_EQ(groups.at("red").numFaces, 2);
    EXPECT_EQ(groups.at("blue").numFaces, 1);
    EXPECT_TRUE(containsNear(groups.at("blue").mesh.getVertices(), ofVec3f(4, 0, 0)));
    ASSERT_NE(m.getMaterial("red"), nullptr);
    EXPECT_FLOAT_EQ(m.getMaterial("red")->diffuse.r, 1);
    EXPECT_FLOAT_EQ(m.getMaterial("red")->diffuse.b, 0);
    EXPECT_FLOAT_EQ(m.getMaterial("blue")->diffuse.b, 1);
    // Flat faces in the x-y plane: every corner normal is the face normal.
    for (const ofVec3f& n : groups.at("red").mesh.getNormals())
        EXPECT_NEAR(std::abs(n.z), 1, 1e-5f);
}

TEST_F(ModelLoader, DrawsEachGroupInItsDiffuseColourAtThePositionAndScale) {
    ofx3DModelLoader loader;
    loader.loadModel(model.string());
    loader.setPosition(10, 20, 30);
    loader.setScale(3, 3, 3);
    ofSetColor(7, 8, 9);
    loader.draw();
    auto meshes = rec->getCommands(ofDrawKind::Mesh);
    ASSERT_EQ(meshes.size(), 2u);
    // Groups draw in the order of their material names.
    EXPECT_EQ(meshes[0].vertices.size(), 3u);
    EXPECT_EQ(meshes[0].color.b, 255);
    EXPECT_EQ(meshes[0].color.r, 0);
    EXPECT_EQ(meshes[1].vertices.size(), 6u);
    EXPECT_EQ(meshes[1].color.r, 255);
    EXPECT_EQ(meshes[1].color.g, 0);
    EXPECT_TRUE(containsNear(meshes[1].vertices, ofVec3f(13, 23, 30)));
    EXPECT_TRUE(containsNear(meshes[0].vertices, ofVec3f(16, 20, 30)));
    // The caller's colour and matrix are left as they were.
    EXPECT_EQ(rec->getColorRaw(), ofVec4f(7, 8, 9, 255));
    EXPECT_EQ(rec->getMatrixStackDepth(), 0u);
}

TEST_F(ModelLoader, RotationsApplyInIndexOrder) {
    ofx3DModelLoader loader;
    loader.loadModel(model.string());
    // Set out of order: entry 1 turns about x, entry 0 about z; a zero entry does nothing.
    loader.setRotation(1, 90, 1, 0, 0);
    loader.setRotation(0, 90, 0, 0, 1);
    loader.setRotation(2, 0, 0, 0, 0);
    EXPECT_EQ(loader.numRotations, 3);
    loader.draw();
    auto meshes = rec->getCommands(ofDrawKind::Mesh);
    ASSERT_EQ(meshes.size(), 2u);
    // As GL composes them, the last entry acts on the vertex first: (0, 1, 0) goes to (0, 0, 1)
    // about x and stays there about z; (1, 0, 0) stays about x and goes to (0, 1, 0) about z.
    EXPECT_TRUE(containsNear(meshes[1].vertices, ofVec3f(0, 0, 1)));
    EXPECT_TRUE(containsNear(meshes[1].vertices, ofVec3f(0, 1, 0)));
    for (const ofVec3f& v : meshes[1].vertices)
        EXPECT_FALSE(std::isnan(v.x));
}

TEST_F(ModelLoader, RefusesFilesThatAreNotWhole3dsFiles) {
    std::vector<char> good = readAll(model);
    ASSERT_GT(good.size(), 40u);
    std::vector<char> truncated(good.begin(), good.begin() + std::ptrdiff_t(good.size() / 2));
    writeAll(dir / "truncated.3ds", truncated);
    std::vector<char> badChild = good;
    badChild[8] = char(0xFF); // the first chunk inside the main chunk claims far too many bytes
    badChild[9] = char(0xFF);
    writeAll(dir / "badchild.3ds", badChild);
    writeAll(dir / "empty.3ds", {});
    writeAll(dir / "header.3ds", {0x4D, 0x4D, 0x06});
    fs::create_directories(dir / "folder.3ds");

    const fs::path bad[] = {dir / "truncated.3ds",
                            dir / "badchild.3ds",
                            dir / "empty.3ds",
                            dir / "header.3ds",
                            fs::path(NUVIX_TEST_DATA) / "3d" / "notamodel.3ds",
                            dir / "missing.3ds",
                            dir / "folder.3ds"};
    std::string why;
    EXPECT_TRUE(of3dsCheckFile(model.string(), why));
    for (const fs::path& p : bad) {
        SCOPED_TRACE(p.string());
        why.clear();
        EXPECT_FALSE(of3dsCheckFile(p.string(), why));
        EXPECT_FALSE(why.empty());
        // Loading the same bad file again and again stays clean (lib3ds would abort if it saw them),
        // and its refusal is said at the first load only.
        for (int i = 0; i < 12; ++i) {
            ofx3DModelLoader loader;
            EXPECT_EQ(linesOfLoad(loader, p), i == 0 ? 1 : 0) << "load " << i;
            ASSERT_NE(loader.getModel(), nullptr);
            EXPECT_FALSE(loader.getModel()->isLoaded());
            loader.draw();
        }
    }
    EXPECT_EQ(rec->count(ofDrawKind::Mesh), 0u);
}

// A refusal is said once for its file and reason: a second loader of the same damaged file (another
// preset that uses it) says nothing; the file mended loads, and damaged again after that it is said
// again, as is another damage, once.
TEST_F(ModelLoader, ARefusedFileIsSaidOnceForItsReason) {
    const std::vector<char> good = readAll(model);
    const std::vector<char> cut(good.begin(), good.begin() + std::ptrdiff_t(good.size() / 2));
    std::vector<char> badChild = good;
    badChild[8] = char(0xFF);
    badChild[9] = char(0xFF);
    const fs::path shared = dir / "shared.3ds";
    const struct {
        const char* step;
        const std::vector<char>& bytes;
        bool loads;
        int lines;
    } steps[] = {
        {"cut, first preset", cut, false, 1},
        {"cut, second preset", cut, false, 0},
        {"mended", good, true, 0},
        {"cut again", cut, false, 1},
        {"another damage", badChild, false, 1},
        {"that damage again", badChild, false, 0},
    };
    for (const auto& s : steps) {
        writeAll(shared, s.bytes);
        ofx3DModelLoader loader;
        EXPECT_EQ(linesOfLoad(loader, shared), s.lines) << s.step;
        EXPECT_EQ(loader.getModel()->isLoaded(), s.loads) << s.step;
    }
}

TEST_F(ModelLoader, ANameWithoutThe3dsExtensionDropsTheModel) {
    ofx3DModelLoader loader;
    loader.loadModel(model.string());
    ASSERT_NE(loader.getModel(), nullptr);
    fs::copy_file(model, dir / "square.obj");
    ::testing::internal::CaptureStderr();
    loader.loadModel((dir / "square.obj").string());
    EXPECT_NE(::testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(loader.getModel(), nullptr);
    loader.draw();
    EXPECT_EQ(rec->count(ofDrawKind::Mesh), 0u);
    // Upper-case extensions are the same extension.
    fs::copy_file(model, dir / "SQUARE.3DS");
    loader.loadModel((dir / "SQUARE.3DS").string());
    ASSERT_NE(loader.getModel(), nullptr);
    EXPECT_TRUE(loader.getModel()->isLoaded());
}

// A model subclass made by a loader subclass replaces the material colours, as a colour override does.
class tintedModel : public model3DS {
public:
    void applyMaterial(const material3DS&, bool) override { ofSetColor(0, 255, 0); }
};

class tintingLoader : public ofx3DModelLoader {
protected:
    std::unique_ptr<model3DS> createModel() override { return std::make_unique<tintedModel>(); }
};

TEST_F(ModelLoader, SubclassesCanReplaceTheMaterialColour) {
    tintingLoader loader;
    loader.loadModel(model.string());
    ASSERT_NE(dynamic_cast<tintedModel*>(loader.getModel()), nullptr);
    loader.draw();
    auto meshes = rec->getCommands(ofDrawKind::Mesh);
    ASSERT_EQ(meshes.size(), 2u);
    for (const auto& m : meshes) {
        EXPECT_EQ(m.color.r, 0);
        EXPECT_EQ(m.color.g, 255);
    }
}

} // namespace
