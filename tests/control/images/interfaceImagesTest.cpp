// The interface pictures as the build writes them: each at the size its place in the window implies,
// each label inside the area of the widget it names, every button and knob face on its widget's
// rectangle, and the live areas left clear for the widgets.
#include "interfaceSheets.h"

#include "ofImage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

namespace {

std::string picturePath(const std::string& file) {
    return file == "updater.png" ? std::string(NUVIX_TEST_UPDATER_PICTURE)
                                 : std::string(NUVIX_TEST_RESOURCES) + "/" + file;
}

ofPixels loadPicture(const std::string& file) {
    ofPixels pix;
    ofLoadImage(pix, picturePath(file));
    return pix;
}

struct sizeCase {
    const char* file;
    int width, height;
    bool alpha; // drawn over other drawing, so it keeps its transparency
};

// Worked from where each picture is drawn: the window is 760 by 560; the logo is centred at
// (200, 200); the options background is drawn 4 pixels down and ends at the window's bottom; the
// menu picture at (20, 84) spans the band to x 740; the scroll thumb is 358 - 310 high in an
// 18-wide drag area; a tile's frame reaches 3 pixels left and 2 up of the 84-pixel tile, symmetric;
// the editor's panel at (204, 80) reaches past the picker (x 545) and the last swatch row (y 340);
// the wheel's bezel reaches radius 58 around (485, 159), from the overlay's corner (420, 99).
const sizeCase kSizes[] = {
    {"logo.jpg", 360, 160, false},       {"top.png", 760, 80, false},
    {"control.png", 760, 560, false},    {"control-lit.png", 760, 560, true},
    {"presets.png", 720, 42, true},      {"scroll.png", 18, 48, true},
    {"item.png", 90, 90, true},          {"knob.png", 62, 62, true},
    {"color-panel.png", 352, 276, true}, {"color.png", 128, 160, true},
    {"options.png", 760, 556, false},    {"updater.png", 300, 300, false},
};

TEST(InterfaceImages, EveryPictureIsWrittenAtItsSize) {
    for (const sizeCase& c : kSizes) {
        const ofPixels pix = loadPicture(c.file);
        ASSERT_TRUE(pix.isAllocated()) << c.file;
        EXPECT_EQ(pix.getWidth(), c.width) << c.file;
        EXPECT_EQ(pix.getHeight(), c.height) << c.file;
        if (c.alpha) {
            EXPECT_EQ(pix.getNumChannels(), 4) << c.file;
        }
    }
}

struct labelCase {
    const char* file;
    const char* text;
    int x0, y0, x1, y1; // inclusive pixel bounds, in window coordinates
};

// The pixels that take the pointer, from each widget's rectangle (edges excluded), or for a knob's
// step areas from x + r - 36 < px < x + r - 18 (minus), x + r + 21 < px < x + r + 37 (plus) and
// y + 2r + 10 < py < y + 2r + 22.
const labelCase kLabels[] = {
    {"top.png", "control", 253, 23, 325, 49},            // tab button (252, 22, 74, 28)
    {"top.png", "options", 435, 23, 507, 49},            // tab button (434, 22, 74, 28)
    {"top.png", "save", 604, 26, 659, 46},               // (603, 25, 57, 22)
    {"top.png", "clone", 677, 26, 732, 46},              // (676, 25, 57, 22)
    {"control.png", "\xE2\x88\x92", 110, 218, 126, 228}, // fade knob (128, 173, d 34): r 17
    {"control.png", "+", 167, 218, 181, 228},
    {"control.png", "+", 716, 171, 730, 181},            // par 2 knob (671, 114, d 46): r 23
    {"control.png", "\xE2\x88\x92", 659, 501, 675, 511}, // effect knob 7 (671, 444, d 46)
    {"control.png", "split", 668, 522, 720, 540},        // effect switch 7 (667, 521, 54, 20)
    {"control.png", "edge", 38, 522, 90, 540},           // effect switch 0 (37, 521, 54, 20)
    {"control.png", "MIDI learn", 122, 92, 194, 110},    // (121, 91, 74, 20)
    {"control.png", "colour", 28, 238, 80, 256},         // colour automatic mode (27, 237, 54, 20)
    {"control.png", "8", 182, 325, 196, 343},            // bank button 7 (181, 324, 16, 20)
    {"control.png", "reset fx", 676, 325, 728, 343},     // (675, 324, 54, 20)
    {"control.png", "break", 489, 322, 547, 346},        // (488, 321, 60, 26)
    {"presets.png", "invert active", 26, 97, 107, 116},  // (25, 96, 83, 21)
    {"options.png", "support page", 527, 477, 715, 497}, // (526, 476, 190, 22)
    {"options.png", "home page", 527, 506, 715, 526},    // (526, 505, 190, 22)
    {"color-panel.png", "8", 205, 320, 244, 339},        // left of bank 7's swatches (y 320..339, from x 245)
    {"color-panel.png", "B", 510, 311, 541, 319},        // over the blue field (510, 320, 32, 18), under
                                                         // the picker's preview (ends at y 311)
};

bool inside(const inkBox& ink, int x0, int y0, int x1, int y1) {
    return !ink.empty() && ink.x0 >= x0 && ink.y0 >= y0 && ink.x1 - 1 <= x1 && ink.y1 - 1 <= y1;
}

TEST(InterfaceImages, LabelsLieInTheAreaOfTheirWidgets) {
    for (const labelCase& c : kLabels) {
        const imageSheet* sheet = findSheet(c.file);
        ASSERT_NE(sheet, nullptr) << c.file;
        int found = 0;
        for (const sheetItem& it : sheet->items)
            if (it.kind == sheetShape::label && it.text == c.text &&
                inside(placeLabel(it).ink, c.x0, c.y0, c.x1, c.y1))
                ++found;
        EXPECT_EQ(found, 1) << c.file << " \"" << c.text << "\" in (" << c.x0 << ", " << c.y0 << ")-(" << c.x1
                            << ", " << c.y1 << ")";
    }
}

struct zoneRow {
    std::string file;
    sheetShape kind;
    std::string text; // a button's or tab's caption ("" for none), a label's text
    layoutBox box;
};

bool sameBox(const layoutBox& a, const layoutBox& b) {
    return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h;
}

// Every push button, tab and knob face of the pictures, exactly over the widget it lies under, with
// its caption's zone on the same rectangle; and the labels whose zones the layout fixes: the
// options tab's field captions in the fields' columns, the colour editor's colour headings over the
// swatch columns, its bank numbers on the swatch rows and the channel letters over the fields.
std::vector<zoneRow> layoutZones() {
    using k = sheetShape;
    std::vector<zoneRow> rows = {
        // The tab bar (252 / 344 / 434, 22, 74, 28), save and clone (603 / 676, 25, 57, 22).
        {"top.png", k::tab, "control", {252, 22, 74, 28}},
        {"top.png", k::tab, "presets", {344, 22, 74, 28}},
        {"top.png", k::tab, "options", {434, 22, 74, 28}},
        {"top.png", k::button, "save", {603, 25, 57, 22}},
        {"top.png", k::button, "clone", {676, 25, 57, 22}},
        // The control tab's buttons and knobs.
        {"control.png", k::button, "MIDI learn", {121, 91, 74, 20}},
        {"control.png", k::button, "shift", {27, 121, 54, 20}},
        {"control.png", k::button, "break", {27, 150, 54, 20}},
        {"control.png", k::button, "param", {27, 179, 54, 20}},
        {"control.png", k::button, "preset", {27, 208, 54, 20}},
        {"control.png", k::button, "colour", {27, 237, 54, 20}},
        {"control.png", k::button, "fade on", {119, 237, 54, 20}},
        {"control.png", k::button, "mod +", {216, 321, 60, 26}},
        {"control.png", k::button, "", {348, 321, 26, 26}}, // previous tile
        {"control.png", k::button, "", {386, 321, 26, 26}}, // next tile
        {"control.png", k::button, "break", {488, 321, 60, 26}},
        {"control.png", k::button, "reset par", {612, 324, 54, 20}},
        {"control.png", k::button, "reset fx", {675, 324, 54, 20}},
        {"control.png", k::dial, "", {128, 173, 34, 34}},                 // fade
        {"control.png", k::dial, "", {581, 114, 46, 46}},                 // par 1
        {"control.png", k::dial, "", {671, 114, 46, 46}},                 // par 2
        {"control.png", k::well, "", {24, 275, 178, 38}},                 // under the colour button
        {"control.png", k::label, "output preview", {216, 91, 332, 220}}, // the preview box
        // The preset tab's menu.
        {"presets.png", k::button, "invert active", {25, 96, 83, 21}},
        {"presets.png", k::button, "active first", {125, 96, 83, 21}},
        {"presets.png", k::button, "table order", {225, 96, 83, 21}},
        {"presets.png", k::button, "", {708, 91, 26, 29}}, // snapshot
        // The 46-pixel dial centred in its 62-pixel picture.
        {"knob.png", k::dial, "", {8, 8, 46, 46}},
        // The options tab: display, send, audio input, MIDI, frame sharing, setup OSC and the links.
        {"options.png", k::button, "", {40, 130, 258, 22}},
        {"options.png", k::button, "", {192, 230, 106, 22}},
        {"options.png", k::button, "", {460, 130, 258, 22}},
        {"options.png", k::button, "", {460, 230, 258, 22}},
        {"options.png", k::button, "", {192, 343, 104, 22}},
        {"options.png", k::button, "", {192, 423, 104, 22}},
        {"options.png", k::button, "support page", {526, 476, 190, 22}},
        {"options.png", k::button, "home page", {526, 505, 190, 22}},
        // Under the width (52, 230, 46, 20) and height (123, 230, 46, 20) fields, and the sign in the
        // gap between them, on their row.
        {"options.png", k::label, "width", {52, 254, 46, 10}},
        {"options.png", k::label, "height", {123, 254, 46, 10}},
        {"options.png", k::label, "\xC3\x97", {98, 230, 25, 20}},
        // Over the red, green and blue fields (430 / 470 / 510, 320, 32, 18), under the picker's
        // preview, which ends at y 312.
        {"color-panel.png", k::label, "R", {430, 312, 32, 8}},
        {"color-panel.png", k::label, "G", {470, 312, 32, 8}},
        {"color-panel.png", k::label, "B", {510, 312, 32, 8}},
    };
    const char* const effects[8] = {"edge",  "blursat", "lightray", "zoom",
                                    "lowfi", "echo",    "kaleido",  "split"};
    for (int i = 0; i < 8; ++i) {
        const std::string n = std::to_string(i + 1);
        rows.push_back({"control.png", k::button, n, {27 + 22 * i, 324, 16, 20}});          // bank i
        rows.push_back({"control.png", k::button, effects[i], {37 + 90 * i, 521, 54, 20}}); // effect i
        rows.push_back({"control.png", k::dial, "", {41 + 90 * i, 444, 46, 46}});           // its amount
        // The colour editor: bank i's number on its swatch row (y 96 + 32i, 20 high), left of the
        // first swatch (x 245), and the well one pixel around each of its swatches (245 + 44c, 38 wide).
        rows.push_back({"color-panel.png", k::label, n, {214, 96 + 32 * i, 26, 20}});
        for (int c = 0; c < 4; ++c)
            rows.push_back({"color-panel.png", k::well, "", {244 + 44 * c, 95 + 32 * i, 40, 22}});
    }
    // Colour c's heading over its swatch column, above the first row.
    for (int c = 0; c < 4; ++c)
        rows.push_back({"color-panel.png", k::label, std::to_string(c + 1), {245 + 44 * c, 84, 38, 10}});
    return rows;
}

TEST(InterfaceImages, ButtonsKnobsAndFixedLabelsLieExactlyOnTheLayoutRectangles) {
    const std::vector<zoneRow> rows = layoutZones();
    auto isFace = [](sheetShape kind) {
        return kind == sheetShape::button || kind == sheetShape::tab || kind == sheetShape::dial;
    };
    for (const zoneRow& r : rows) {
        SCOPED_TRACE(r.file + " \"" + r.text + "\" at (" + std::to_string(r.box.x) + ", " +
                     std::to_string(r.box.y) + ", " + std::to_string(r.box.w) + ", " +
                     std::to_string(r.box.h) + ")");
        const imageSheet* sheet = findSheet(r.file);
        ASSERT_NE(sheet, nullptr);
        int shapes = 0, captions = 0, otherLabels = 0;
        for (const sheetItem& it : sheet->items) {
            if (!sameBox(it.box, r.box)) continue;
            if (it.kind == r.kind && (r.kind != sheetShape::label || it.text == r.text)) ++shapes;
            if (isFace(r.kind) && it.kind == sheetShape::label)
                (it.text == r.text ? captions : otherLabels)++;
        }
        EXPECT_EQ(shapes, 1);
        if (isFace(r.kind) && r.kind != sheetShape::dial) {
            EXPECT_EQ(captions, r.text.empty() ? 0 : 1);
            EXPECT_EQ(otherLabels, 0);
        }
    }
    // No face of a picture lies anywhere else.
    for (const imageSheet& sheet : interfaceSheets())
        for (const sheetItem& it : sheet.items) {
            if (!isFace(it.kind)) continue;
            const bool listed = std::any_of(rows.begin(), rows.end(), [&](const zoneRow& r) {
                return r.file == sheet.file && r.kind == it.kind && sameBox(r.box, it.box);
            });
            EXPECT_TRUE(listed) << sheet.file << ": a face at (" << it.box.x << ", " << it.box.y << ", "
                                << it.box.w << ", " << it.box.h << ") that no widget has";
        }
}

TEST(InterfaceImages, StepPadsCoverExactlyThePixelsThatStepTheKnobs) {
    const imageSheet* sheet = findSheet("control.png");
    ASSERT_NE(sheet, nullptr);
    std::vector<std::array<int, 4>> pads;
    for (const sheetItem& it : sheet->items)
        if (it.kind == sheetShape::stepPad) pads.push_back({it.box.x, it.box.y, it.box.w, it.box.h});
    // Fade, par 1, par 2 and the eight effect knobs, a minus and a plus area each.
    EXPECT_EQ(pads.size(), 22u);
    const std::array<int, 4> expected[] = {
        {110, 218, 17, 11}, // fade minus: 109 < px < 127, 217 < py < 229
        {167, 218, 15, 11}, // fade plus: 166 < px < 182
        {569, 171, 17, 11}, // par 1 minus: centre x 604, 568 < px < 586, 170 < py < 182
        {716, 171, 15, 11}, // par 2 plus: centre x 694, 715 < px < 731
        {29, 501, 17, 11},  // effect 0 minus: centre x 64, 28 < px < 46, 500 < py < 512
        {716, 501, 15, 11}, // effect 7 plus: centre x 694
    };
    for (const auto& e : expected)
        EXPECT_NE(std::find(pads.begin(), pads.end(), e), pads.end()) << e[0] << ", " << e[1];
}

TEST(InterfaceImages, EveryLabelFitsItsZoneAndItsPicture) {
    for (const imageSheet& sheet : interfaceSheets())
        for (const sheetItem& it : sheet.items) {
            if (it.kind != sheetShape::label) continue;
            const inkBox ink = placeLabel(it).ink;
            const layoutBox& z = it.box;
            EXPECT_TRUE(inside(ink, z.x, z.y, z.x + z.w - 1, z.y + z.h - 1))
                << sheet.file << " \"" << it.text << "\" overflows its zone";
            EXPECT_TRUE(inside(ink, sheet.originX, sheet.originY, sheet.originX + sheet.width - 1,
                               sheet.originY + sheet.height - 1))
                << sheet.file << " \"" << it.text << "\" is cut by the picture's edge";
        }
}

int alphaAt(const ofPixels& pix, int x, int y) {
    return pix.getNumChannels() == 4 ? pix[pix.getPixelIndex(x, y) + 3] : 255;
}

TEST(InterfaceImages, TheColourOverlayLeavesWheelAndBarVisible) {
    const ofPixels pix = loadPicture("color.png");
    ASSERT_TRUE(pix.isAllocated());
    // Wheel centre (485, 159), radius 54, from the overlay's corner (420, 99): local (65, 60).
    const int dirs[8][2] = {{53, 0}, {-53, 0}, {0, 53}, {0, -53}, {37, 37}, {-37, 37}, {37, -37}, {-37, -37}};
    EXPECT_EQ(alphaAt(pix, 65, 60), 0);
    for (const auto& d : dirs)
        EXPECT_EQ(alphaAt(pix, 65 + d[0], 60 + d[1]), 0) << d[0] << ", " << d[1];
    // The brightness bar (431, 223, 108, 21): local x 11..118, y 124..144.
    EXPECT_EQ(alphaAt(pix, 12, 125), 0);
    EXPECT_EQ(alphaAt(pix, 117, 143), 0);
    // The bezel sits just outside the wheel, right of the centre at radius 56.
    EXPECT_GT(alphaAt(pix, 65 + 56, 60), 200);
}

TEST(InterfaceImages, TheSplashVersionBandAndTheUpdaterTitleStayDark) {
    // The version text (15 characters of 8 pixels) on baseline 336 from x 320, glyph rows 326..339:
    // local (120..239, 126..139) of the logo at (200, 200).
    const ofPixels logo = loadPicture("logo.jpg");
    ASSERT_TRUE(logo.isAllocated());
    int brightest = 0;
    for (int y = 126; y <= 139; ++y)
        for (int x = 120; x <= 239; ++x) {
            const ofColor c = logo.getColor(x, y);
            brightest = std::max({brightest, int(c.r), int(c.g), int(c.b)});
        }
    EXPECT_LT(brightest, 40);
    // The updater's white title, 23 characters from (55, 90): rows 80..93, x 55..238.
    const ofPixels up = loadPicture("updater.png");
    ASSERT_TRUE(up.isAllocated());
    brightest = 0;
    for (int y = 80; y <= 93; ++y)
        for (int x = 55; x <= 238; ++x) {
            const ofColor c = up.getColor(x, y);
            brightest = std::max({brightest, int(c.r), int(c.g), int(c.b)});
        }
    EXPECT_LT(brightest, 80);
}

TEST(InterfaceImages, TheTabBarIsOpaqueOverScrolledTiles) {
    const ofPixels pix = loadPicture("top.png");
    ASSERT_TRUE(pix.isAllocated());
    int minAlpha = 255;
    for (int y = 0; y < pix.getHeight(); ++y)
        for (int x = 0; x < pix.getWidth(); ++x)
            minAlpha = std::min(minAlpha, alphaAt(pix, x, y));
    EXPECT_EQ(minAlpha, 255);
}

// WCAG 2 relative luminance of an 8-bit sRGB colour, and the contrast ratio of two luminances.
double luminance(int r, int g, int b) {
    auto lin = [](int v) {
        const double c = v / 255.0;
        return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * lin(r) + 0.7152 * lin(g) + 0.0722 * lin(b);
}
double contrast(double a, double b) {
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

// A lit button of the control tab is white at alpha 100 over control.png in the tab's buffer, and the
// tab then draws the button's part of control-lit.png over it. Each caption's colour (what its glyphs
// show where they cover a pixel fully) is read against every face pixel of its own button around the
// ink, lit and unlit, as the window shows them; control-lit.png holds each caption at the place and
// size of control.png's.
TEST(InterfaceImages, CaptionsReadOnLitAndUnlitButtons) {
    const ofPixels face = loadPicture("control.png");
    const ofPixels lit = loadPicture("control-lit.png");
    const imageSheet* faceSheet = findSheet("control.png");
    const imageSheet* litSheet = findSheet("control-lit.png");
    ASSERT_TRUE(face.isAllocated());
    ASSERT_TRUE(lit.isAllocated());
    ASSERT_NE(faceSheet, nullptr);
    ASSERT_NE(litSheet, nullptr);
    // Alpha blending acts on the buffer's alpha too: the fill leaves it at a^2 + 1 - a, so the window's
    // background 0x222222 shows through the lit fill where the buffer is drawn; a fully covering
    // caption texel makes the buffer opaque again.
    constexpr double a = 100.0 / 255, kWindow = 0x22;
    auto litOnScreen = [&](int v) {
        const double buffer = v * (1 - a) + 255 * a, alpha = a * a + 1 - a;
        return int(std::lround(buffer * alpha + kWindow * (1 - alpha)));
    };
    auto lum = [](unsigned hex) {
        return luminance(int(hex >> 16 & 255), int(hex >> 8 & 255), int(hex & 255));
    };
    std::vector<std::string> captions;
    for (const sheetItem& it : litSheet->items) {
        ASSERT_EQ(it.kind, sheetShape::label);
        captions.push_back(it.text);
        const auto same =
            std::find_if(faceSheet->items.begin(), faceSheet->items.end(), [&](const sheetItem& f) {
                return f.kind == sheetShape::label && f.text == it.text && f.size == it.size &&
                       f.bold == it.bold && f.box.x == it.box.x && f.box.y == it.box.y &&
                       f.box.w == it.box.w && f.box.h == it.box.h;
            });
        ASSERT_NE(same, faceSheet->items.end()) << "\"" << it.text << "\" is not a caption of control.png";
        const inkBox ink = placeLabel(it).ink;
        const layoutBox& z = it.box;
        int densest = 0;
        double faceLightest = 0, faceLitLightest = 0;
        for (int y = z.y + 2; y <= z.y + z.h - 3; ++y)
            for (int x = z.x + 2; x <= z.x + z.w - 3; ++x) {
                if (x >= ink.x0 - 1 && x <= ink.x1 && y >= ink.y0 - 1 && y <= ink.y1) {
                    densest = std::max(densest, int(lit.getColor(x, y).a));
                    continue;
                }
                const ofColor f = face.getColor(x, y);
                faceLightest = std::max(faceLightest, luminance(f.r, f.g, f.b));
                faceLitLightest = std::max(faceLitLightest,
                                           luminance(litOnScreen(f.r), litOnScreen(f.g), litOnScreen(f.b)));
            }
        EXPECT_GE(densest, 150) << "\"" << it.text << "\" is not drawn in control-lit.png";
        EXPECT_GE(contrast(lum(same->color), faceLightest), 4.5) << "\"" << it.text << "\" unlit";
        EXPECT_GE(contrast(lum(it.color), faceLitLightest), 4.5) << "\"" << it.text << "\" lit";
        // Light on darker in both states.
        EXPECT_GT(lum(it.color), faceLitLightest) << it.text;
        EXPECT_GT(lum(same->color), faceLightest) << it.text;
    }
    // The switches the performer reads lit: the effects, the bank numbers, break, the automatic modes.
    for (const char* c :
         {"edge", "zoom", "split", "1", "3", "8", "break", "shift", "colour", "fade on", "MIDI learn"})
        EXPECT_NE(std::find(captions.begin(), captions.end(), c), captions.end()) << c;
}

} // namespace
