// The preview snapshot under a real GL context: the output's frame, a known texture here, is saved
// at 160 by 120 where the selected tile's kind says, and reloaded as its thumbnail.
#include "presetTabFixture.h"

#include "ofGLRenderer.h"
#include "ofImage.h"
#include "ofPixels.h"

#include <gtest/gtest.h>

using namespace presettab;

namespace {

class PresetSnapshot : public PresetTabTest {
protected:
    void SetUp() override {
        PresetTabTest::SetUp();
        ofSetCurrentRenderer(std::make_shared<ofGLRenderer>());
    }
    // A 320 by 240 output frame: the top half red, the bottom half blue, a green left quarter.
    void knownFrame() {
        ofPixels pix;
        pix.allocate(320, 240, OF_IMAGE_COLOR);
        for (int y = 0; y < 240; ++y)
            for (int x = 0; x < 320; ++x)
                pix.setColor(
                    x, y, x < 80 ? ofColor(0, 255, 0) : (y < 120 ? ofColor(255, 0, 0) : ofColor(0, 0, 255)));
        g.renderTexture.loadData(pix);
    }
    std::string snap() {
        tab->snapButton.fired = 1;
        return framesPrinting(1);
    }
};

TEST_F(PresetSnapshot, SavesTheOutputFrameAt160By120ForTheSelectedTile) {
    start();
    knownFrame();
    EXPECT_EQ(snap(), "SNAP : B00.png\n");
    EXPECT_EQ(tab->snapButton.fired, 0);
    const fs::path saved = root / "data" / "images" / "B00.png";
    ofImage img;
    img.setUseTexture(false);
    ASSERT_TRUE(img.loadImage(saved.string()));
    EXPECT_EQ(img.width, 160);
    EXPECT_EQ(img.height, 120);
    struct Probe {
        int x, y;
        ofColor c;
    };
    // Scaled by a half: green up to x 40, red above y 60, blue below; a pixel of margin at the edges.
    for (const Probe& p : std::vector<Probe>{{10, 10, {0, 255, 0}},
                                             {10, 110, {0, 255, 0}},
                                             {100, 10, {255, 0, 0}},
                                             {150, 58, {255, 0, 0}},
                                             {100, 62, {0, 0, 255}},
                                             {158, 118, {0, 0, 255}}}) {
        ofColor c = img.getColor(p.x, p.y);
        EXPECT_NEAR(c.r, p.c.r, 2) << p.x << "," << p.y;
        EXPECT_NEAR(c.g, p.c.g, 2) << p.x << "," << p.y;
        EXPECT_NEAR(c.b, p.c.b, 2) << p.x << "," << p.y;
    }
    // The tile shows the new picture at 80 by 60.
    EXPECT_EQ(g.presetItems[0]->thumbnail.width, 80);
    EXPECT_EQ(g.presetItems[0]->thumbnail.height, 60);
}

TEST_F(PresetSnapshot, ExternalTilesGoToThePreviewFolder) {
    start();
    knownFrame();
    for (itemPreset* t : g.presetItems)
        t->selected = false;
    g.presetItems[90]->selected = true;
    EXPECT_EQ(snap(), "SNAP : Glow.png\n");
    EXPECT_TRUE(fs::is_regular_file(root / "presets" / "preview" / "Glow.png"));
    EXPECT_FALSE(fs::exists(root / "data" / "images" / "Glow.png"));
}

// Thumbnails are decoded when their tiles are first drawn; the tab's first picture shows them.
TEST_F(PresetSnapshot, TheFirstDrawOfTheTabShowsTheThumbnails) {
    ofPixels pix;
    pix.allocate(160, 120, OF_IMAGE_COLOR);
    for (int y = 0; y < 120; ++y)
        for (int x = 0; x < 160; ++x)
            pix.setColor(x, y, ofColor(200, 40, 10));
    ofImage preview;
    preview.setUseTexture(false);
    preview.setFromPixels(pix);
    preview.saveImage((root / "data" / "images" / "B00.png").string());
    start();
    itemPreset* tile = g.presetItems[0];
    hub.redraw = true;
    tab->_draw();
    ASSERT_TRUE(tile->thumbnail.isAllocated());
    EXPECT_EQ(tile->thumbnail.width, 80);
    EXPECT_EQ(tile->thumbnail.height, 60);
    ASSERT_TRUE(tile->frameImage && tile->frameImage->isAllocated());
    EXPECT_EQ(tile->frameImage, g.presetItems[1]->frameImage); // decoded once for all tiles
    ofPixels drawn;
    tab->fbo.readToPixels(drawn);
    // The thumbnail lies 2 right and 23 below the tile's corner; probe its middle.
    const ofColor c = drawn.getColor(int(tile->x) + 2 + 40, int(tile->y) + 23 + 30);
    EXPECT_NEAR(c.r, 200, 2);
    EXPECT_NEAR(c.g, 40, 2);
    EXPECT_NEAR(c.b, 10, 2);
}

// Nothing is decoded before the output's first frame; then two tiles a frame, in grid order.
TEST_F(PresetSnapshot, TilesAreDecodedTwoAFrameAfterTheFirstOutputFrame) {
    start(); // ten frames without an output frame
    auto pending = [&] {
        std::vector<int> out;
        for (size_t i = 0; i < g.presetItems.size(); ++i)
            if (g.presetItems[i]->imagePending()) out.push_back(int(i));
        return out;
    };
    EXPECT_EQ(pending(), range(0, 91));
    knownFrame();
    frames(1);
    EXPECT_EQ(pending(), range(2, 91));
    EXPECT_TRUE(g.presetItems[0]->frameImage && g.presetItems[0]->frameImage->isAllocated());
    frames(44);
    EXPECT_EQ(pending(), range(90, 91));
    frames(1);
    EXPECT_TRUE(pending().empty());
}

TEST_F(PresetSnapshot, NoFrameYetSavesNothing) {
    start();
    EXPECT_EQ(snap(), "SNAP : no output frame yet, nothing saved\n");
    EXPECT_FALSE(fs::exists(root / "data" / "images" / "B00.png"));
    EXPECT_EQ(tab->snapButton.fired, 0);
}

} // namespace
