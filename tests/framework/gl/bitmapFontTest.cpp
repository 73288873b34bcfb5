// The bitmap string's glyph atlas (rasterised from the system font) and the quads it records.
#include "LogCapture.h"
#include "PixelExtent.h"
#include "ofBitmapFont.h"
#include "ofGraphics.h"
#include "ofRecordingRenderer.h"
#include "ofUtils.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace {
// Extent of a glyph in its cell (rows from the cell top; the baseline lies below row 9).
PixelExtent glyphExtent(const ofPixels& atlas, unsigned char c) {
    int ox, oy;
    ofBitmapFontCellOrigin(c, ox, oy);
    return pixelExtent(atlas, ox, oy, OF_BITMAP_CHAR_WIDTH, OF_BITMAP_LINE_HEIGHT,
                       [](const ofColor& px) { return px.a != 0; });
}

const ofPixels& atlas() {
    static ofPixels a;
    static bool ok = ofBitmapFontBuildAtlas(a, NUVIX_BITMAP_FONT);
    EXPECT_TRUE(ok);
    return a;
}
} // namespace

TEST(BitmapFontAtlas, GlyphsSitOnTheBaselineInsideTheirCells) {
    struct Case {
        unsigned char c;
        bool descends; // reaches below the baseline
    };
    const Case cases[] = {{'A', false}, {'H', false}, {'x', false}, {'0', false}, {'g', true}, {'p', true}};
    for (const Case& c : cases) {
        PixelExtent e = glyphExtent(atlas(), c.c);
        SCOPED_TRACE(std::string(1, char(c.c)));
        EXPECT_GT(e.count, 8);
        EXPECT_EQ(e.maxY >= OF_BITMAP_ASCENT, c.descends);
        if (!c.descends) {
            EXPECT_EQ(e.maxY, OF_BITMAP_ASCENT - 1);
        }
        EXPECT_GE(e.minY, 0);
    }
    // Capitals are of one height and narrower than the cell.
    PixelExtent h = glyphExtent(atlas(), 'H');
    EXPECT_EQ(h.minY, glyphExtent(atlas(), 'E').minY);
    EXPECT_GE(h.minX, 0);
    EXPECT_LE(h.maxX, OF_BITMAP_CHAR_WIDTH - 1);
    EXPECT_GE(OF_BITMAP_ASCENT - h.minY, 8);
}

TEST(BitmapFontAtlas, BlankCharactersAndBorders) {
    EXPECT_EQ(glyphExtent(atlas(), ' ').count, 0);
    EXPECT_EQ(glyphExtent(atlas(), 10).count, 0);
    // The one-pixel border around each cell stays transparent.
    int ox, oy;
    ofBitmapFontCellOrigin('M', ox, oy);
    for (int x = -1; x <= OF_BITMAP_CHAR_WIDTH; ++x) {
        EXPECT_EQ(atlas().getColor(ox + x, oy - 1).a, 0);
        EXPECT_EQ(atlas().getColor(ox + x, oy + OF_BITMAP_LINE_HEIGHT).a, 0);
    }
}

TEST(BitmapFontAtlas, MissingFontGivesABlankAtlas) {
    LogCapture log;
    ofPixels a;
    EXPECT_FALSE(ofBitmapFontBuildAtlas(a, "/nonexistent/font.ttf"));
    EXPECT_EQ(log.errorsContaining("/nonexistent/font.ttf"), 1);
    EXPECT_TRUE(a.isAllocated());
    EXPECT_EQ(glyphExtent(a, 'A').count, 0);
}

namespace {
namespace fs = std::filesystem;

std::string fileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void writeBytes(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// The font's bytes with the table `tag` overwritten by zeros: the table directory still holds, so
// FreeType opens the face, but what the table held is gone.
std::string withTableZeroed(std::string font, const char* tag) {
    auto u16 = [&](size_t at) {
        return uint32_t((unsigned char)font[at]) << 8 | (unsigned char)font[at + 1];
    };
    auto u32 = [&](size_t at) { return u16(at) << 16 | u16(at + 2); };
    const uint32_t tables = u16(4);
    for (uint32_t i = 0; i < tables; ++i) {
        const size_t entry = 12 + 16 * size_t(i);
        if (font.compare(entry, 4, tag) != 0) continue;
        const uint32_t offset = u32(entry + 8), length = u32(entry + 12);
        EXPECT_LE(size_t(offset) + length, font.size());
        std::fill_n(font.begin() + offset, length, '\0');
        return font;
    }
    ADD_FAILURE() << "no table " << tag;
    return font;
}

// A folder of fonts that cannot serve, removed at the end.
struct fontFolder {
    fontFolder() {
        fs::create_directories(root);
        const std::string font = fileBytes(NUVIX_BITMAP_FONT);
        EXPECT_GT(font.size(), 100000u);
        EXPECT_EQ(::mkfifo(path("fifo.ttf").c_str(), 0600), 0);
        writeBytes(root / "empty.ttf", "");
        writeBytes(root / "cut.ttf", font.substr(0, 20000));
        writeBytes(root / "blank-glyphs.ttf", withTableZeroed(font, "glyf"));
        std::mt19937 bytes(7);
        std::string noise(20000, '\0');
        for (char& c : noise)
            c = char(bytes() & 0xFF);
        writeBytes(root / "noise.ttf", noise);
    }
    ~fontFolder() {
        std::error_code ec;
        fs::remove_all(root, ec);
    }
    std::string path(const std::string& name) const { return (root / name).string(); }
    fs::path root = fs::temp_directory_path() / ("nuvix-fonts-" + std::to_string(::getpid()));
};
} // namespace

// The fonts are tried in order. One that is a FIFO (never opened to wait on), empty, cut short, not a
// font, or whose glyphs ink nothing is passed over with one line naming it and why, and the next one
// draws every glyph; when none serves, the one line names each and the atlas stays blank.
TEST(BitmapFontAtlas, AFontThatCannotServeIsSaidOnceAndTheNextOneDraws) {
    fontFolder fonts;
    const std::string good = NUVIX_BITMAP_FONT;
    const std::string q = "\"";
    auto named = [&](const std::string& name) { return q + fonts.path(name) + q; };
    const std::string drawnWithGood = "; the text is drawn with " + q + good + q;
    struct Case {
        std::vector<std::string> paths;
        bool ok;
        std::string line; // empty: none
    };
    const Case cases[] = {
        {{fonts.path("fifo.ttf"), good},
         true,
         "couldn't load font " + named("fifo.ttf") + ": it is a FIFO" + drawnWithGood},
        {{fonts.path("empty.ttf"), good},
         true,
         "couldn't load font " + named("empty.ttf") + ": it is empty" + drawnWithGood},
        {{fonts.path("missing.ttf"), good},
         true,
         "couldn't load font " + named("missing.ttf") + ": it does not exist" + drawnWithGood},
        {{fonts.path("cut.ttf"), good},
         true,
         "couldn't load font " + named("cut.ttf") + ": it is not a font that can be read (FreeType error 2)" +
             drawnWithGood},
        {{fonts.path("noise.ttf"), good},
         true,
         "couldn't load font " + named("noise.ttf") +
             ": it is not a font that can be read (FreeType error 2)" + drawnWithGood},
        {{fonts.path("blank-glyphs.ttf"), good},
         true,
         "couldn't load font " + named("blank-glyphs.ttf") +
             ": it is damaged: 94 of the 94 printable ASCII characters have no glyph" + drawnWithGood},
        {{good, fonts.path("fifo.ttf")}, true, ""},
        {{fonts.path("fifo.ttf"), fonts.path("empty.ttf")},
         false,
         "couldn't load font " + named("fifo.ttf") + ": it is a FIFO, nor " + named("empty.ttf") +
             ": it is empty; no text can be drawn"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.paths.front());
        LogCapture log;
        ofPixels a;
        EXPECT_EQ(ofBitmapFontBuildAtlas(a, c.paths), c.ok);
        if (c.line.empty()) {
            EXPECT_TRUE(log.lines.empty());
        } else {
            ASSERT_EQ(log.lines.size(), 1u);
            EXPECT_EQ(log.lines[0].level, OF_LOG_ERROR);
            EXPECT_EQ(log.lines[0].message, c.line);
        }
        // The atlas is the good font's, pixel for pixel, or blank.
        ASSERT_EQ(a.size(), atlas().size());
        if (c.ok) {
            EXPECT_TRUE(std::equal(a.getPixels(), a.getPixels() + a.size(), atlas().getPixels()));
        } else {
            EXPECT_EQ(glyphExtent(a, 'A').count, 0);
        }
    }
}

// The program's own bundle font comes first; a folder that is no bundle (a test's) has the system's only.
TEST(BitmapFontAtlas, TheBundleFontComesBeforeTheSystemOne) {
    const fs::path bundle =
        fs::temp_directory_path() / ("nuvix-font-bundle-" + std::to_string(::getpid()) + ".app");
    fs::create_directories(bundle / "Contents" / "MacOS");
    const std::string saved = ofGetAppFolder();
    ofSetAppFolder(bundle.string());
    EXPECT_EQ(ofBitmapFontPaths(),
              (std::vector<std::string>{bundle.string() + "/Contents/Resources/DejaVuSansMono.ttf",
                                        NUVIX_BITMAP_FONT}));
    fs::remove_all(bundle / "Contents" / "MacOS");
    EXPECT_EQ(ofBitmapFontPaths(), std::vector<std::string>{NUVIX_BITMAP_FONT});
    ofSetAppFolder(saved);
    fs::remove_all(bundle);
}

TEST(BitmapString, RecordsOneCellPerCharacterFromTheBaseline) {
    auto rec = std::make_shared<ofRecordingRenderer>(640, 480);
    ofSetCurrentRenderer(rec, true);
    rec->setupScreenPerspective(640, 480);
    ofDrawBitmapString("ab c\nd", 10, 20);
    const auto quads = rec->getCommands(ofDrawKind::Texture);
    ASSERT_EQ(quads.size(), 4u); // the blank draws nothing
    struct Cell {
        float x, y;
    };
    const Cell expect[] = {{10, 10}, {18, 10}, {34, 10}, {10, 23}};
    for (size_t i = 0; i < quads.size(); ++i) {
        const auto& a = quads[i].args; // x, y, z, w, h, s0, t0, s1, t1
        EXPECT_EQ(a[0], expect[i].x) << i;
        EXPECT_EQ(a[1], expect[i].y) << i;
        EXPECT_EQ(a[3], 8);
        EXPECT_EQ(a[4], 13);
        EXPECT_LT(a[6], a[8]); // the cell's top row at the top
    }
    ofDrawBitmapString(42, 0, 0);
    EXPECT_EQ(rec->getCommands(ofDrawKind::Texture).size(), 6u);
}
