// ofDrawBitmapString on a real context: glyph pixels land inside their 8-pixel cells around the
// baseline, in the current colour, and the same text drawn into an ofFbo reads back identically.
#include "GlFixture.h"
#include "PixelExtent.h"
#include "ofBitmapFont.h"
#include "ofFbo.h"
#include "ofImage.h"

namespace {
PixelExtent litPixels(const ofPixels& p) {
    return pixelExtent(p, 0, 0, p.getWidth(), p.getHeight(),
                       [](const ofColor& c) { return c.r + c.g + c.b != 0; });
}

ofPixels grabWindow() {
    ofImage img;
    img.setUseTexture(false);
    img.grabScreen(0, 0, kWin, kWin);
    return img.getPixelsRef();
}
} // namespace

using BitmapFontGl = GlFixture;

TEST_F(BitmapFontGl, CharactersFillTheirCellsAboveTheBaseline) {
    struct Case {
        const char* text;
        float x, y;
        int cells;
    };
    const Case cases[] = {{"H", 16, 40, 1}, {"HHHH", 100, 60, 4}, {"E\nE", 30, 120, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        ofClear(0, 0, 0, 255);
        ofSetColor(0, 255, 0);
        ofDrawBitmapString(c.text, c.x, c.y);
        ofSetColor(255);
        PixelExtent l = litPixels(grabWindow());
        ASSERT_GT(l.count, 10);
        EXPECT_GE(l.minX, int(c.x));
        EXPECT_LT(l.maxX, int(c.x) + 8 * c.cells);
        EXPECT_GE(l.minY, int(c.y) - OF_BITMAP_ASCENT);
        // Capitals stand on the baseline: their lowest row is the one just above y.
        int lines = std::string(c.text).find('\n') == std::string::npos ? 1 : 2;
        EXPECT_EQ(l.maxY, int(c.y) - 1 + (lines - 1) * OF_BITMAP_LINE_HEIGHT);
        EXPECT_COLOR(grabWindow().getColor(l.minX, l.minY), ofColor(0, 255, 0));
    }
}

TEST_F(BitmapFontGl, TextInAnFboIsStoredUpright) {
    const char* text = "Nuvix 1.02";
    ofClear(0, 0, 0, 255);
    ofDrawBitmapString(text, 20, 50);
    ofPixels window = grabWindow();

    ofFbo fbo;
    fbo.allocate(kWin, kWin);
    fbo.begin();
    ofClear(0, 0, 0, 255);
    ofDrawBitmapString(text, 20, 50);
    fbo.end();
    ofPixels stored;
    ASSERT_TRUE(fbo.readToPixels(stored));

    int differing = 0, lit = 0;
    for (int y = 0; y < kWin; ++y)
        for (int x = 0; x < kWin; ++x) {
            lit += window.getColor(x, y).r > 128;
            differing += (window.getColor(x, y).r > 128) != (stored.getColor(x, y).r > 128);
        }
    EXPECT_GT(lit, 40);
    EXPECT_EQ(differing, 0);
}
