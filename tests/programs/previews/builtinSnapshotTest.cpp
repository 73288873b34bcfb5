// A built-in's snapshot taken with the preset tab's button is its shipped preview. The preview
// tool's own run is built into this test (its entry point renamed) and draws the preset as it does
// for scripts/make-previews.sh; where the tool would save its preview, the output's frame goes to a
// preset tab as the output's last frame and the tab's snapshot button writes the built-in's picture,
// which is compared pixel by pixel with the one the bundle ships (resources/previews.tar).
#include "Global.h"
#include "eventsObject.h"
#include "itemPreset.h"
#include "ofImage.h"
#include "presetTabFixture.h"
#include "previewImage.h"
#include "previewThumbnail.h"
#include "tabPreset.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

int makePreviewsMain(int argc, char** argv);

namespace fs = std::filesystem;

namespace {

// SL01 draws thin vertical lines: scaled in one step from the output's size, a quarter of its
// thumbnail's pixels come out more than 8 away from its shipped preview.
const std::string kId = "SL01";

fs::path g_bundle;   // the preset tab's bundle, whose data/images/ the snapshot writes
fs::path g_madeHere; // the thumbnail of the same frame, made without the tab
int g_frames = 0;

fs::path snapshotPath() {
    return g_bundle / "data" / "images" / (kId + ".png");
}

} // namespace

// In place of the preview tool's own save: a preset tab over one built-in tile, kId, takes the
// frame as the output's last frame and its snapshot button is pressed. The tab and its tiles go
// before the tool's context does.
bool savePreview(ofTexture& frame, const std::string&) {
    ++g_frames;
    ofPixels direct;
    if (previewThumbnail(frame, direct)) ofSaveImage(direct, g_madeHere.string());
    Global g;
    g.basePath = g_bundle.string() + "/";
    g.presetsPath = g.basePath + "presets/";
    g.presetNames = {kId};
    g.presetImages = {"data/images/" + kId + ".png"};
    g.presetTitles = {"built-in"};
    g.presetCount = 1;
    eventsObject hub;
    bool pressed = false;
    {
        tabPreset tab;
        tab.setup(hub, &g);
        tab.init();
        g.renderTexture = frame;
        tab.snapButton.fired = 1;
        tab._update();
        pressed = tab.snapButton.fired == 0;
    }
    for (itemPreset* tile : g.presetItems)
        delete tile;
    g.presetItems.clear();
    g.renderTexture = ofTexture();
    return pressed && fs::is_regular_file(snapshotPath());
}

TEST(BuiltinSnapshotTest, TheSnapshotButtonOnABuiltinWritesItsShippedPreview) {
    g_bundle = presettab::freshFolder("builtin-snapshot");
    g_madeHere = g_bundle / "direct.png";
    std::string tool = "makePreviews", out = (g_bundle / "tool").string(), id = kId;
    char* argv[] = {tool.data(), out.data(), id.data(), nullptr};
    ASSERT_EQ(makePreviewsMain(3, argv), 0);
    ASSERT_EQ(g_frames, 1);

    FreeImage_Initialise(FALSE);
    const previewimage::image snapped = previewimage::load(snapshotPath().string());
    const previewimage::image direct = previewimage::load(g_madeHere.string());
    const previewimage::image shipped =
        previewimage::load(std::string(NUVIX_BUNDLE_DIR) + "/data/images/" + kId + ".png");
    FreeImage_DeInitialise();
    ASSERT_EQ(snapped.width, 160);
    ASSERT_EQ(snapped.height, 120);
    ASSERT_EQ(shipped.width, 160);
    ASSERT_EQ(shipped.height, 120);
    // Of one frame on one rasteriser, the button's picture is the thumbnail maker's to the bit.
    ASSERT_EQ(direct.pixels.size(), snapped.pixels.size());
    int unequal = 0;
    for (size_t i = 0; i < snapped.pixels.size(); ++i) {
        const RGBQUAD &p = snapped.pixels[i], &q = direct.pixels[i];
        unequal += p.rgbRed != q.rgbRed || p.rgbGreen != q.rgbGreen || p.rgbBlue != q.rgbBlue;
    }
    EXPECT_EQ(unequal, 0);
    // The shipped set was made on one version of the software rasteriser; another may round a few
    // pixels otherwise, as the tool's own match test allows.
    EXPECT_LE(previewimage::differing(snapped, shipped), previewimage::kDifferingAllowed);
    std::error_code ec;
    fs::remove_all(g_bundle, ec);
}
