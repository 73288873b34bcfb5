// Damaged tunnel models: files made from the generated ring and ring cage with a cut, a chunk longer
// than its parent, a count longer than its chunk or a face past the points never reach lib3ds; each
// is refused with one line naming the file and why, and a seeded fuzz of the cage either loads whole
// or is refused with its line (run in the sanitizer build, where a read out of bounds ends the test).
#include "tunnelModels.h"

#include "ofLog.h"
#include "ofx3DModelLoader.h"

#include <lib3ds/file.h>
#include <lib3ds/mesh.h>

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

std::string readAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void writeAll(const fs::path& p, const std::string& bytes) {
    std::ofstream out(p, std::ios::binary);
    out.write(bytes.data(), std::streamsize(bytes.size()));
}

uint16_t u16(const std::string& b, size_t at) {
    return uint16_t(uint8_t(b[at]) | (uint8_t(b[at + 1]) << 8));
}
uint32_t u32(const std::string& b, size_t at) {
    return uint32_t(u16(b, at)) | (uint32_t(u16(b, at + 2)) << 16);
}
void put16(std::string& b, size_t at, uint32_t v) {
    b[at] = char(v & 0xFF);
    b[at + 1] = char((v >> 8) & 0xFF);
}
void put32(std::string& b, size_t at, uint32_t v) {
    put16(b, at, v & 0xFFFF);
    put16(b, at + 2, v >> 16);
}

// The offset of the first chunk of the given id, searched through the chunks that hold others.
size_t findChunk(const std::string& b, uint16_t id, size_t from = 0, size_t to = std::string::npos) {
    if (to == std::string::npos) to = b.size();
    for (size_t at = from; at + 6 <= to;) {
        const uint16_t c = u16(b, at);
        const uint32_t length = u32(b, at + 2);
        if (c == id) return at;
        size_t inside = 0;
        if (c == 0x4D4D || c == 0x3D3D || c == 0x4100) inside = at + 6;
        if (c == 0x4000) inside = b.find('\0', at + 6) + 1;
        if (c == 0x4120) inside = at + 8 + 8 * size_t(u16(b, at + 6));
        if (inside) {
            const size_t found = findChunk(b, id, inside, at + length);
            if (found != std::string::npos) return found;
        }
        at += length;
    }
    return std::string::npos;
}

// Error lines of the loader while it lives.
class LoaderLines {
public:
    LoaderLines() {
        ofSetLogSink([this](ofLogLevel level, const std::string& module, const std::string& message) {
            if (level >= OF_LOG_ERROR) lines.push_back(module + ": " + message);
        });
    }
    ~LoaderLines() { ofSetLogSink(nullptr); }
    LoaderLines(const LoaderLines&) = delete;
    LoaderLines& operator=(const LoaderLines&) = delete;
    std::vector<std::string> lines;
};

class DamagedModels : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("nuvix-damaged-" + std::to_string(getpid()));
        fs::create_directories(dir);
        ASSERT_TRUE(writeTunnelModels(dir.string()));
        ring = readAll(dir / "ring.3ds");
        cage = readAll(dir / "cring.3ds");
        ASSERT_EQ(ring.size(), 3525u);
        ASSERT_EQ(cage.size(), 9928u);
    }
    void TearDown() override { fs::remove_all(dir); }

    fs::path dir;
    std::string ring, cage;
};

TEST_F(DamagedModels, EachDamageIsRefusedWithOneLineSayingWhere) {
    // The ring's layout, as its writer lays it out: one mesh of 192 points and 64 faces, its face
    // list at byte 2602 (faces from byte 2610), the face material list at 3122, smoothing at 3263.
    const size_t points = findChunk(ring, 0x4110), faces = findChunk(ring, 0x4120),
                 groups = findChunk(ring, 0x4130);
    ASSERT_EQ(points, 236u);
    ASSERT_EQ(faces, 2602u);
    ASSERT_EQ(groups, 3122u);
    ASSERT_EQ(u16(ring, 2610 + 8 * 10 + 2), 31u); // face 10's second corner

    struct Case {
        const char* name;
        std::string bytes;
        std::string why;
    };
    std::vector<Case> cases;
    cases.push_back({"cut.3ds", ring.substr(0, 1762), "main chunk claims 3525 bytes, file holds 1762"});
    std::string longer = ring;
    put32(longer, groups + 2, 141 + 1000);
    cases.push_back({"longer.3ds", longer,
                     "face material list (0x4130) at byte 3122 claims 1141 bytes, its parent face list "
                     "(0x4120) at byte 2602 has 403 left"});
    std::string counted = ring;
    put16(counted, points + 6, 193);
    cases.push_back(
        {"counted.3ds", counted,
         "point list (0x4110) at byte 236 claims 193 points, which take 2318 bytes; it holds 2306"});
    // The reported flip: the top bit of face 10's second corner.
    std::string flipped = ring;
    flipped[2610 + 8 * 10 + 3] = char(0x80);
    cases.push_back(
        {"ring\nflipped.3ds", flipped,
         "face 10 of the face list (0x4120) at byte 2602 uses point 32799, the mesh has 192 points"});
    std::string grouped = ring;
    put16(grouped, groups + 6 + 5 + 2, 64);
    cases.push_back({"grouped.3ds", grouped,
                     "the face material list (0x4130) at byte 3122 names face 64, the list has 64 faces"});

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path path = dir / c.name;
        writeAll(path, c.bytes);
        std::string why;
        EXPECT_FALSE(of3dsCheckFile(path.string(), why));
        EXPECT_EQ(why, c.why);
        // Again and again: lib3ds, which aborts after repeated failed reads, never sees the file, and
        // the refusal is said at the first load.
        for (int i = 0; i < 3; ++i) {
            LoaderLines log;
            ofx3DModelLoader loader;
            loader.loadModel(path.string());
            ASSERT_NE(loader.getModel(), nullptr);
            EXPECT_FALSE(loader.getModel()->isLoaded());
            EXPECT_EQ(loader.getModel()->getNumFaces(), 0);
            ASSERT_EQ(log.lines.size(), i == 0 ? 1u : 0u);
            if (i > 0) continue;
            EXPECT_EQ(log.lines[0],
                      "ofx3DModelLoader: cannot load \"" + (dir.string() + "/") +
                          (c.name == std::string("ring\nflipped.3ds") ? "ring\\x0aflipped.3ds" : c.name) +
                          "\": " + c.why);
        }
    }
    // The undamaged ring loads whole.
    ofx3DModelLoader loader;
    loader.loadModel((dir / "ring.3ds").string());
    ASSERT_TRUE(loader.getModel()->isLoaded());
    EXPECT_EQ(loader.getModel()->getNumFaces(), 64);
}

// The faces lib3ds itself reads from an accepted file, every corner checked against the points.
int facesLib3dsReads(const fs::path& path, bool& cornersInside) {
    Lib3dsFile* file = lib3ds_file_load(path.c_str());
    if (!file) return -1;
    int faces = 0;
    cornersInside = true;
    for (Lib3dsMesh* m = file->meshes; m; m = m->next) {
        faces += int(m->faces);
        for (Lib3dsDword f = 0; f < m->faces; ++f)
            for (int k = 0; k < 3; ++k)
                cornersInside = cornersInside && m->faceL[f].points[k] < m->points;
    }
    lib3ds_file_free(file);
    return faces;
}

TEST_F(DamagedModels, SeededFuzzOfTheCageLoadsWholeOrSaysWhy) {
    std::mt19937 random(20240547);
    int refused = 0, loaded = 0;
    for (int n = 0; n < 600; ++n) {
        // 300 single-byte changes, then 300 of three bytes each.
        std::string bytes = cage;
        const int changes = n < 300 ? 1 : 3;
        for (int k = 0; k < changes; ++k) {
            const size_t at = std::uniform_int_distribution<size_t>(0, bytes.size() - 1)(random);
            const char was = bytes[at];
            do
                bytes[at] = char(std::uniform_int_distribution<int>(0, 255)(random));
            while (bytes[at] == was);
        }
        const fs::path path = dir / ("fuzz-" + std::to_string(n) + ".3ds");
        writeAll(path, bytes);
        SCOPED_TRACE(path.string());
        LoaderLines log;
        ofx3DModelLoader loader;
        loader.loadModel(path.string());
        ASSERT_NE(loader.getModel(), nullptr);
        if (loader.getModel()->isLoaded()) {
            ++loaded;
            EXPECT_TRUE(log.lines.empty());
            // Whole: every face of the cage is there, and lib3ds reads no corner past the points.
            EXPECT_EQ(loader.getModel()->getNumFaces(), 192);
            bool inside = false;
            EXPECT_EQ(facesLib3dsReads(path, inside), 192);
            EXPECT_TRUE(inside);
        } else {
            ++refused;
            ASSERT_EQ(log.lines.size(), 1u);
            EXPECT_EQ(log.lines[0].rfind("ofx3DModelLoader: cannot load \"" + path.string() + "\": ", 0), 0u)
                << log.lines[0];
        }
        fs::remove(path);
    }
    // Both outcomes happen: most bytes of the cage are point coordinates, which any value but a
    // non-finite one leaves loadable.
    EXPECT_GT(loaded, 100);
    EXPECT_GT(refused, 50);
}

} // namespace
