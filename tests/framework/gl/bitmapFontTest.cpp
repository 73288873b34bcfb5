// The bitmap string's glyph atlas (rasterised from the system font) and the quads it records.
#include "LogCapture.h"
#include "PixelExtent.h"
#include "ofBitmapFont.h"
#include "ofGraphics.h"
#include "ofRecordingRenderer.h"

#include <gtest/gtest.h>

#include <memory>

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
