// Renders the layout tables into pictures and writes them: each decoration kind is drawn with the
// software canvas, labels are placed in their zones by their measured ink, and the files are saved
// through the framework's image writer (FreeImage), PNG with alpha or JPEG by the extension.
#include "interfaceSheets.h"

#include "ofImage.h"

#include <cmath>
#include <filesystem>
#include <iostream>

// Places the measured ink, not the advance width, against the zone's edges, so side bearings do
// not shift a label. The result stays in the table's coordinates; drawItem takes the sheet origin
// off later. With a zone at x 10, 100 wide, and ink from 1 to 41, a centred pen lands at 10 + 30 -
// 1 = 39 and the ink covers 40 to 80; right-aligned, the pen is 69 and the ink ends at 110.
placedLabel placeLabel(const sheetItem& label) {
    const labelFont& font = label.bold ? labelFont::bold() : labelFont::regular();
    const inkBox ink = font.measure(label.text, label.size);
    const layoutBox& z = label.box;
    placedLabel p;
    if (label.align < 0)
        p.penX = z.x - ink.x0;
    else if (label.align > 0)
        p.penX = z.x + z.w - ink.x1;
    else
        p.penX = z.x + (z.w - (ink.x1 - ink.x0)) / 2 - ink.x0;
    // Ink centring suits marks such as plus and minus, whose ink is not as tall as a capital.
    // Other labels centre the capital height, so texts with and without descenders share a
    // baseline in equal zones: y 20, height 22 and capitals of 8 give 20 + 15 = 35.
    if (label.inkCentre)
        p.baseline = z.y + (z.h - (ink.y1 - ink.y0)) / 2 - ink.y0;
    else
        p.baseline = z.y + (z.h + font.capHeight(label.size)) / 2;
    // Ink offsets are relative to the pen, so adding the pen gives bounds in the zone's
    // coordinates, x1 and y1 still exclusive. A text without ink yields an empty box at the pen.
    p.ink = {ink.x0 + p.penX, ink.y0 + p.baseline, ink.x1 + p.penX, ink.y1 + p.baseline};
    return p;
}

namespace {
// The origin (ox, oy) is subtracted here, which lets the tables use window coordinates for a
// picture that covers just a part of the window. Shapes are clipped to the canvas, not to their
// own box, so a few kinds deliberately reach outside it.
void drawItem(imageCanvas& c, const sheetItem& it, int ox, int oy) {
    const float x = float(it.box.x - ox), y = float(it.box.y - oy), w = float(it.box.w), h = float(it.box.h);
    // The item's alpha goes into the first colour; color2 is always converted as opaque.
    const rgba col = hexColor(it.color, it.alpha);
    switch (it.kind) {
    case sheetShape::fill:
        c.fillRect(x, y, w, h, col);
        break;
    case sheetShape::gradient:
        c.gradientRoundRect(x, y, w, h, it.radius, col, hexColor(it.color2));
        break;
    case sheetShape::panel:
        // The top is 3 percent nearer white than the base: a grey of 42 becomes 48, then runs back
        // to 42 at the bottom.
        c.gradientRoundRect(x, y, w, h, it.radius, mixColor(col, hexColor(0xFFFFFF), 0.03f), col);
        c.strokeRoundRect(x, y, w, h, it.radius, 1, hexColor(it.color2));
        break;
    case sheetShape::well:
        c.fillRoundRect(x, y, w, h, it.radius, col);
        c.fillRect(x + it.radius, y, w - 2 * it.radius, 1, hexColor(0x0A0A0A, 200));
        c.fillRect(x + it.radius, y + h - 1, w - 2 * it.radius, 1, hexColor(0x3C3C3C, 170));
        break;
    case sheetShape::button:
        c.gradientRoundRect(x, y, w, h, 3, hexColor(0x3C3C3C), hexColor(0x2C2C2C));
        c.strokeRoundRect(x, y, w, h, 3, 1, hexColor(0x4C4C4C));
        c.fillRect(x + 3, y + 1, w - 6, 1, hexColor(0x555555, 160));
        break;
    case sheetShape::tab: {
        // Rounded at the top only: the lower corners run into the strip.
        const rgba top = hexColor(0x3E3E3E), bottom = hexColor(0x262626), edge = hexColor(0x505050);
        // The shape is 8 taller than the box while the bounds stop at y + h, so its lower corners
        // are cut away. At height 28 the rounding of radius 6 would start at 30, outside the drawn
        // area.
        c.cover(
            x, y, x + w, y + h,
            [&](float px, float py) { return insideRoundRect(px, py, x, y, w, h + 8, 6); },
            [&](float, float py) { return mixColor(top, bottom, (py - y) / h); });
        // The inner outline also runs past the bottom, which leaves a border along the top and
        // sides but none where the tab meets the strip.
        c.cover(
            x, y, x + w, y + h,
            [&](float px, float py) {
                return insideRoundRect(px, py, x, y, w, h + 8, 6) &&
                       !insideRoundRect(px, py, x + 1, y + 1, w - 2, h + 8, 5);
            },
            [&](float, float) { return edge; });
        break;
    }
    case sheetShape::dial: {
        // The radius comes from the width alone, by integer division. Groove and marks lie outside
        // the box, up to r + 12, so the picture needs a margin: a 46 dial has r 23 and its groove
        // reaches 30 from the centre, 60 across in the 62-pixel knob picture.
        const int r = it.box.w / 2;
        const float cx = x + r, cy = y + r;
        c.fillRing(cx, cy, float(r), r + 6.0f, hexColor(0x121212));
        c.fillRing(cx, cy, r + 6.0f, r + 7.0f, hexColor(0x3A3A3A));
        c.shadedDisc(cx, cy, r - 0.5f, hexColor(0x505050), hexColor(0x262626));
        // End marks of the needle's travel, 136 degrees either side of straight up.
        for (int side : {-1, 1}) {
            // The angle is measured from straight up and y grows downward, hence sine for x and
            // negated cosine for y. At 136 degrees that is about (0.69, 0.72), down to the right.
            const float a = side * 136.0f * 3.14159265f / 180.0f;
            const float dx = std::sin(a), dy = -std::cos(a);
            c.line(cx + dx * (r + 9), cy + dy * (r + 9), cx + dx * (r + 12), cy + dy * (r + 12), 1.5f,
                   hexColor(0x767676));
        }
        break;
    }
    case sheetShape::stepPad:
        c.fillRoundRect(x, y, w, h, 2, hexColor(0x1A1A1A));
        c.strokeRoundRect(x, y, w, h, 2, 1, hexColor(0x3E3E3E));
        break;
    case sheetShape::dot:
        c.fillCircle(x + w / 2, y + h / 2, it.radius, hexColor(0x1A1A1A));
        c.fillRing(x + w / 2, y + h / 2, it.radius, it.radius2, hexColor(0x101010));
        // The one-pixel outline straddles radius2, so it extends half a pixel beyond a box that is
        // exactly 2 * radius2 wide.
        c.fillRing(x + w / 2, y + h / 2, it.radius2 - 0.5f, it.radius2 + 0.5f, hexColor(0x3A3A3A));
        break;
    case sheetShape::ring:
        c.fillRing(x + w / 2, y + h / 2, it.radius, it.radius2, col);
        break;
    case sheetShape::label: {
        // Placement runs on the untranslated item and the origin comes off afterwards, so the ink
        // drawn matches what placeLabel reports.
        const placedLabel p = placeLabel(it);
        const labelFont& font = it.bold ? labelFont::bold() : labelFont::regular();
        font.draw(c, it.text, it.size, p.penX - ox, p.baseline - oy, col);
        break;
    }
    case sheetShape::line:
        // For this kind w and h are the offset to the end point and radius is the stroke width.
        // The half-pixel shift puts a horizontal stroke of width 1 on exactly one row instead of
        // spreading it over two.
        c.line(x + 0.5f, y + 0.5f, x + w + 0.5f, y + h + 0.5f, it.radius, col);
        break;
    case sheetShape::triangle:
        // Here align is a direction: negative points left, 1 points right and other values, such
        // as the tables' 2, point down.
        if (it.align < 0)
            c.fillTriangle(x + w, y, x + w, y + h, x, y + h / 2, col);
        else if (it.align == 1)
            c.fillTriangle(x, y, x, y + h, x + w, y + h / 2, col);
        else
            c.fillTriangle(x, y, x + w, y, x + w / 2, y + h, col);
        break;
    case sheetShape::camera:
        c.fillRoundRect(x, y + 3, w, h - 3, 2, col);
        // The bump is 4 high but the body starts 3 down, so they overlap by a row and no gap
        // shows.
        c.fillRect(x + w * 0.3f, y, w * 0.36f, 4, col);
        c.fillCircle(x + w / 2, y + 3 + (h - 3) / 2, (h - 3) * 0.36f, hexColor(0x222222));
        c.fillCircle(x + w / 2, y + 3 + (h - 3) / 2, (h - 3) * 0.2f, col);
        break;
    case sheetShape::grip:
        for (int k = 0; k < 3; ++k)
            c.fillRect(x, y + k * 3, w, 1, col);
        break;
    case sheetShape::spectrum: {
        // Bars are 6 wide on a pitch of 8, and a remainder narrower than 8 stays empty; a width of
        // 216 gives 27 bars.
        const int bars = int(w) / 8;
        for (int k = 0; k < bars; ++k) {
            // The level depends on the bar index alone, so the pattern repeats on every run. It
            // stays within 0.3 to 1: bar 0 has sine 0, level 0.3 and, at height 18, rounds from
            // 5.4 to 5.
            const float level = 0.3f + 0.7f * std::fabs(std::sin(k * 0.7f) * std::cos(k * 0.23f + 0.4f));
            const float bh = std::round(h * level);
            c.fillRoundRect(x + k * 8, y + h - bh, 6, bh, 1,
                            mixColor(col, hexColor(it.color2), bars > 1 ? float(k) / (bars - 1) : 0.0f));
        }
        break;
    }
    case sheetShape::dashed:
        // Dashes of 8 start every 13, and one that would come nearer than 10 to the far corner is
        // left out. At width 284 the last starts at 257 and ends at 265, within the limit of 274.
        for (float px = x + 10; px + 8 <= x + w - 10; px += 13) {
            c.fillRect(px, y, 8, 1, col);
            c.fillRect(px, y + h - 1, 8, 1, col);
        }
        for (float py = y + 10; py + 8 <= y + h - 10; py += 13) {
            c.fillRect(x, py, 1, 8, col);
            c.fillRect(x + w - 1, py, 1, 8, col);
        }
        break;
    }
}
} // namespace

// Items are painted in table order, so a later one covers an earlier one; captions must follow
// their button faces in the table.
imageCanvas drawSheet(const imageSheet& sheet) {
    imageCanvas canvas(sheet.width, sheet.height, hexColor(sheet.background, sheet.backgroundAlpha));
    for (const sheetItem& it : sheet.items)
        drawItem(canvas, it, sheet.originX, sheet.originY);
    return canvas;
}

// Both fonts are checked before anything is written, because an unloaded face draws nothing and
// would give pictures without labels. A sheet that fails makes the result false, but the remaining
// sheets are still attempted.
bool writeInterfaceImages(const std::string& resourcesDir, const std::string& updaterFile) {
    if (!labelFont::regular().loaded() || !labelFont::bold().loaded()) {
        std::cerr << "nuvixImages: the label fonts cannot be read" << std::endl;
        return false;
    }
    bool ok = true;
    for (const imageSheet& sheet : interfaceSheets()) {
        // Absolute, since the framework resolves relative image paths against the application folder.
        std::error_code ec;
        const std::filesystem::path path = std::filesystem::absolute(
            sheet.file == "updater.png" ? std::filesystem::path(updaterFile)
                                        : std::filesystem::path(resourcesDir) / sheet.file,
            ec);
        std::filesystem::create_directories(path.parent_path(), ec);
        // Written beside the target and renamed into place, so a reader never sees half a file.
        const std::filesystem::path tmp = path.parent_path() / (".tmp-" + path.filename().string());
        const imageCanvas canvas = drawSheet(sheet);
        // The temporary name keeps the target's extension, which selects the format:
        // ".tmp-logo.jpg" is still saved as JPEG. A failed save skips the rename, so an existing
        // picture stays as it was.
        if (!ofSaveImage(canvas.getPixels(), tmp.string(), OF_IMAGE_QUALITY_BEST)) {
            ok = false;
            continue;
        }
        // The temporary file sits in the target's own folder, so the rename does not have to cross
        // file systems. The call sets ec anew, so the test below reflects this step alone.
        std::filesystem::rename(tmp, path, ec);
        if (ec) {
            std::cerr << "nuvixImages: cannot write " << path << ": " << ec.message() << std::endl;
            ok = false;
        }
    }
    return ok;
}
