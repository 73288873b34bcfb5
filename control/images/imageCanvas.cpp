// Software drawing for the interface pictures: shapes are sampled 4x4 per pixel and blended with the
// straight-alpha "over" rule, glyphs come from FreeType's anti-aliased renderer with light hinting.
// Everything is deterministic, so a build writes the same bytes every time.
#include "imageCanvas.h"

#include <algorithm>
#include <cmath>

#include <ft2build.h>
#include FT_FREETYPE_H

#ifndef NUVIX_LABEL_FONT
// A build can define either path itself. Labels are placed by measured ink, so another font
// changes their positions as well as their look.
#define NUVIX_LABEL_FONT "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"
#endif
#ifndef NUVIX_LABEL_FONT_BOLD
#define NUVIX_LABEL_FONT_BOLD "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"
#endif

// Bits above the low 24 are ignored and alpha is clamped, not wrapped. 0x4FC3D0 gives 79, 195,
// 208.
rgba hexColor(unsigned rgb, int alpha) {
    rgba c;
    c.r = (rgb >> 16) & 255;
    c.g = (rgb >> 8) & 255;
    c.b = rgb & 255;
    c.a = (unsigned char)std::clamp(alpha, 0, 255);
    return c;
}

// Alpha is mixed like the colour channels, without weighting the colours by it. Clamping t lets
// callers pass a value past the end, as shadedDisc does near its far rim. The difference is taken
// in float, so falling channels work too; 10 to 20 at 0.25 is 12.5 and rounds to 13.
rgba mixColor(const rgba& a, const rgba& b, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    auto m = [t](unsigned char p, unsigned char q) {
        return (unsigned char)std::lround(p + (float(q) - float(p)) * t);
    };
    rgba c;
    c.r = m(a.r, b.r);
    c.g = m(a.g, b.g);
    c.b = m(a.b, b.b);
    c.a = m(a.a, b.a);
    return c;
}

// The background is stored as it is, not blended, so a transparent canvas keeps alpha 0. The four
// channels in the order r, g, b, a are what at() and blend() index by.
imageCanvas::imageCanvas(int width, int height, const rgba& background) {
    pixels.allocate(width, height, 4);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const int i = pixels.getPixelIndex(x, y);
            pixels[i] = background.r;
            pixels[i + 1] = background.g;
            pixels[i + 2] = background.b;
            pixels[i + 3] = background.a;
        }
}

// A position outside the canvas reads as transparent black, so callers need no bounds check of
// their own.
rgba imageCanvas::at(int x, int y) const {
    rgba c{0, 0, 0, 0};
    if (x < 0 || y < 0 || x >= width() || y >= height()) return c;
    const int i = pixels.getPixelIndex(x, y);
    c.r = pixels[i];
    c.g = pixels[i + 1];
    c.b = pixels[i + 2];
    c.a = pixels[i + 3];
    return c;
}

// Colours are stored unmultiplied, so each channel is weighted by alpha and divided by the
// resulting alpha. Half coverage of an opaque 100 over an opaque 200 gives 150. Over a transparent
// pixel the colour stays 100 and alpha becomes 128, so the old hidden colour does not bleed into
// the edge.
void imageCanvas::blend(int x, int y, const rgba& c, float coverage) {
    if (x < 0 || y < 0 || x >= width() || y >= height() || coverage <= 0.0f) return;
    const int i = pixels.getPixelIndex(x, y);
    const float sa = c.a / 255.0f * std::min(coverage, 1.0f);
    const float da = pixels[i + 3] / 255.0f;
    const float oa = sa + da * (1.0f - sa);
    // With source and target both fully transparent, the division below would be by zero.
    if (oa <= 0.0f) return;
    auto channel = [&](int k, unsigned char s) {
        const float v = (s * sa + pixels[i + k] * da * (1.0f - sa)) / oa;
        pixels[i + k] = (unsigned char)std::lround(std::clamp(v, 0.0f, 255.0f));
    };
    channel(0, c.r);
    channel(1, c.g);
    channel(2, c.b);
    pixels[i + 3] = (unsigned char)std::lround(oa * 255.0f);
}

// Common path of the filled shapes: clip the bounds to the canvas, count how many of 16
// sub-samples hit, and blend once with that share. The bounds also crop the shape, to whole
// pixels, so they must enclose everything meant to show.
void imageCanvas::cover(float x0, float y0, float x1, float y1,
                        const std::function<bool(float, float)>& inside,
                        const std::function<rgba(float, float)>& colourAt) {
    const int ix0 = std::max(0, int(std::floor(x0))), iy0 = std::max(0, int(std::floor(y0)));
    const int ix1 = std::min(width(), int(std::ceil(x1))), iy1 = std::min(height(), int(std::ceil(y1)));
    for (int y = iy0; y < iy1; ++y)
        for (int x = ix0; x < ix1; ++x) {
            int hits = 0;
            // Samples sit at 0.125, 0.375, 0.625 and 0.875 of the pixel. A rectangle starting at x
            // 10.5 catches two of the four columns in pixel 10, so 8 of 16 hits give coverage 0.5.
            for (int sy = 0; sy < 4; ++sy)
                for (int sx = 0; sx < 4; ++sx)
                    if (inside(x + (sx + 0.5f) / 4.0f, y + (sy + 0.5f) / 4.0f)) ++hits;
            if (hits) blend(x, y, colourAt(x + 0.5f, y + 0.5f), hits / 16.0f);
        }
}

// Left and top edges count as inside, right and bottom do not, so rectangles that touch share no
// sample. The point is clamped to the rectangle inset by r and its distance to the result is
// compared with r: in a 20 by 20 box with r 6, (1, 1) clamps to (6, 6) and 50 > 36 puts it
// outside, while (1, 10) gives 25 and is inside.
bool insideRoundRect(float px, float py, float x, float y, float w, float h, float r) {
    if (px < x || py < y || px >= x + w || py >= y + h) return false;
    // Limiting r to half the shorter side also keeps each clamp's lower bound from passing its
    // upper one, which std::clamp requires.
    r = std::min({r, w * 0.5f, h * 0.5f});
    if (r <= 0.0f) return true;
    const float cx = std::clamp(px, x + r, x + w - r), cy = std::clamp(py, y + r, y + h - r);
    const float dx = px - cx, dy = py - cy;
    return dx * dx + dy * dy <= r * r;
}

// Radius 0 leaves just the bounds test. Fractional edges still get partial coverage.
void imageCanvas::fillRect(float x, float y, float w, float h, const rgba& c) {
    fillRoundRect(x, y, w, h, 0.0f, c);
}

void imageCanvas::fillRoundRect(float x, float y, float w, float h, float radius, const rgba& c) {
    cover(
        x, y, x + w, y + h, [&](float px, float py) { return insideRoundRect(px, py, x, y, w, h, radius); },
        [&](float, float) { return c; });
}

// The colour is taken at pixel centres, so the first of 80 rows is already 0.5 / 80 of the way
// down. A height of 1 or less uses the top colour alone.
void imageCanvas::gradientRoundRect(float x, float y, float w, float h, float radius, const rgba& top,
                                    const rgba& bottom) {
    cover(
        x, y, x + w, y + h, [&](float px, float py) { return insideRoundRect(px, py, x, y, w, h, radius); },
        [&](float, float py) { return mixColor(top, bottom, h > 1 ? (py - y) / h : 0.0f); });
}

// The stroke lies wholly inside the rectangle. Reducing the inner radius by the line width keeps
// the band even round the corners. If the rectangle is no wider or higher than two line widths,
// the inner one contains no point and the whole shape is filled.
void imageCanvas::strokeRoundRect(float x, float y, float w, float h, float radius, float lineWidth,
                                  const rgba& c) {
    const float lw = lineWidth;
    cover(
        x, y, x + w, y + h,
        [&](float px, float py) {
            return insideRoundRect(px, py, x, y, w, h, radius) &&
                   !insideRoundRect(px, py, x + lw, y + lw, w - 2 * lw, h - 2 * lw,
                                    std::max(0.0f, radius - lw));
        },
        [&](float, float) { return c; });
}

void imageCanvas::fillCircle(float cx, float cy, float r, const rgba& c) {
    fillRing(cx, cy, 0.0f, r, c);
}

void imageCanvas::shadedDisc(float cx, float cy, float r, const rgba& centre, const rgba& rim) {
    const float lx = cx - r / 3.0f, ly = cy - r / 3.0f;
    cover(
        cx - r, cy - r, cx + r, cy + r,
        [&](float px, float py) { return (px - cx) * (px - cx) + (py - cy) * (py - cy) <= r * r; },
        [&](float px, float py) {
            return mixColor(centre, rim, std::hypot(px - lx, py - ly) / (r * 1.33f));
        });
}

// Squared distances avoid a square root per sample. An inner radius of 0 excludes nothing, which
// is how fillCircle gets a full disc.
void imageCanvas::fillRing(float cx, float cy, float innerR, float outerR, const rgba& c) {
    cover(
        cx - outerR, cy - outerR, cx + outerR, cy + outerR,
        [&](float px, float py) {
            const float d2 = (px - cx) * (px - cx) + (py - cy) * (py - cy);
            return d2 <= outerR * outerR && d2 >= innerR * innerR;
        },
        [&](float, float) { return c; });
}

// Each edge value tells by its sign on which side of that edge the point lies, and the sign of the
// area gives the winding, so corners may come in either order. For (0,0), (10,0), (0,10) the area
// is 100, and the point (2,2) gives 20, 60 and 20, all non-negative, so it is inside.
void imageCanvas::fillTriangle(float ax, float ay, float bx, float by, float cx, float cy, const rgba& c) {
    auto edge = [](float x0, float y0, float x1, float y1, float px, float py) {
        return (x1 - x0) * (py - y0) - (y1 - y0) * (px - x0);
    };
    const float area = edge(ax, ay, bx, by, cx, cy);
    cover(
        std::min({ax, bx, cx}), std::min({ay, by, cy}), std::max({ax, bx, cx}), std::max({ay, by, cy}),
        [&](float px, float py) {
            const float e0 = edge(ax, ay, bx, by, px, py), e1 = edge(bx, by, cx, cy, px, py),
                        e2 = edge(cx, cy, ax, ay, px, py);
            return area >= 0 ? (e0 >= 0 && e1 >= 0 && e2 >= 0) : (e0 <= 0 && e1 <= 0 && e2 <= 0);
        },
        [&](float, float) { return c; });
}

// Each sample is split into a distance along the stroke and one across it. A zero length draws
// nothing, since no direction can be derived from it. Widening the bounds by half the width on all
// sides is enough for every slope.
void imageCanvas::line(float x0, float y0, float x1, float y1, float w, const rgba& c) {
    const float dx = x1 - x0, dy = y1 - y0, len = std::hypot(dx, dy);
    if (len <= 0.0f) return;
    const float ux = dx / len, uy = dy / len, half = w * 0.5f;
    cover(
        std::min(x0, x1) - half, std::min(y0, y1) - half, std::max(x0, x1) + half, std::max(y0, y1) + half,
        [&](float px, float py) {
            const float along = (px - x0) * ux + (py - y0) * uy;
            const float across = -(px - x0) * uy + (py - y0) * ux;
            return along >= 0.0f && along <= len && std::fabs(across) <= half;
        },
        [&](float, float) { return c; });
}

std::vector<unsigned> decodeUtf8(const std::string& text) {
    std::vector<unsigned> out;
    for (std::size_t i = 0; i < text.size();) {
        const unsigned char b = text[i];
        // The high bits of the lead byte give the number of bytes that follow; a stray
        // continuation byte gives -1 and is skipped on its own.
        int extra = b < 0x80 ? 0 : (b >> 5) == 6 ? 1 : (b >> 4) == 14 ? 2 : (b >> 3) == 30 ? 3 : -1;
        if (extra < 0 || i + extra >= text.size() + (extra == 0)) { // malformed or cut short
            ++i;
            continue;
        }
        // The mask strips the length marker from the lead byte: E2 88 92 has two extra bytes, so
        // E2 & 0x0F is 2, and appending 6 bits twice gives 0x88 and then 0x2212.
        unsigned cp = extra == 0 ? b : b & (0x3F >> extra);
        for (int k = 1; k <= extra; ++k)
            cp = (cp << 6) | (text[i + k] & 0x3F);
        out.push_back(cp);
        i += extra + 1;
    }
    return out;
}

// Created on first use and never deleted, so the reference stays valid until the process ends. A
// failed load is kept as well and not tried again.
labelFont& labelFont::regular() {
    static labelFont* f = new labelFont(NUVIX_LABEL_FONT);
    return *f;
}

labelFont& labelFont::bold() {
    static labelFont* f = new labelFont(NUVIX_LABEL_FONT_BOLD);
    return *f;
}

// FreeType returns nonzero on failure. The members are set together at the end, so a failed load
// leaves both null and loaded() reports false.
labelFont::labelFont(const std::string& path) {
    FT_Library lib = nullptr;
    if (FT_Init_FreeType(&lib)) return;
    FT_Face f = nullptr;
    if (FT_New_Face(lib, path.c_str(), 0, &f)) {
        FT_Done_FreeType(lib);
        return;
    }
    library = lib;
    face = f;
}

// The face goes first, because closing the library also destroys the faces that belong to it.
labelFont::~labelFont() {
    if (face) FT_Done_Face(FT_Face(face));
    if (library) FT_Done_FreeType(FT_Library(library));
}

// Shared by measure and draw, so both see identical glyph positions. The bitmap belongs to the
// face's glyph slot and is overwritten by the next load, so a callback must use it before
// returning.
void labelFont::layout(const std::string& text, int pixelSize,
                       const std::function<void(int, int, const void*)>& glyph) const {
    if (!face) return;
    FT_Face f = FT_Face(face);
    // A width of 0 means the same as the height. This changes the shared face even though the
    // method is const, so every pass sets its size anew.
    FT_Set_Pixel_Sizes(f, 0, FT_UInt(pixelSize));
    long pen = 0; // 26.6 fixed point
    for (unsigned cp : decodeUtf8(text)) {
        // A glyph that fails to load is skipped without moving the pen.
        if (FT_Load_Char(f, cp, FT_LOAD_RENDER | FT_LOAD_TARGET_LIGHT)) continue;
        // The shift drops the fraction for placing while pen keeps it, so the loss does not add
        // up: advances of 600 units put glyphs at 0, 9 and 18, from 9.375 and 18.75.
        glyph(int(pen >> 6) + f->glyph->bitmap_left, f->glyph->bitmap_top, &f->glyph->bitmap);
        pen += f->glyph->advance.x;
    }
}

// Coordinates are relative to the pen with y growing downward, so ink above the baseline is
// negative: a glyph of 8 rows standing on it runs from -8 to 0. Text without ink, or an unloaded
// face, returns the all-zero box.
inkBox labelFont::measure(const std::string& text, int pixelSize) const {
    inkBox box;
    bool any = false;
    layout(text, pixelSize, [&](int x, int top, const void* bm) {
        const FT_Bitmap& b = *static_cast<const FT_Bitmap*>(bm);
        for (unsigned row = 0; row < b.rows; ++row)
            for (unsigned col = 0; col < b.width; ++col) {
                // Empty bitmap pixels are passed over, so the bounds hold visible ink alone. Rows
                // are pitch bytes apart, which can differ from the width.
                if (b.buffer[row * b.pitch + col] == 0) continue;
                const int px = x + int(col), py = int(row) - top;
                // The first inked pixel replaces the default box; otherwise the minimum and
                // maximum would always take in the origin.
                if (!any) {
                    box = {px, py, px + 1, py + 1};
                    any = true;
                }
                box.x0 = std::min(box.x0, px);
                box.y0 = std::min(box.y0, py);
                box.x1 = std::max(box.x1, px + 1);
                box.y1 = std::max(box.y1, py + 1);
            }
    });
    return box;
}

// Renders an H on each call and takes its ink height; with no face loaded the result is 0.
int labelFont::capHeight(int pixelSize) const {
    const inkBox b = measure("H", pixelSize);
    return b.y1 - b.y0;
}

// Uses the same offsets as measure, moved by penX and baseline, so a measured box predicts the
// pixels touched. The glyph's grey level becomes the coverage, which multiplies the colour's own
// alpha, and blend drops whatever falls outside the canvas.
void labelFont::draw(imageCanvas& canvas, const std::string& text, int pixelSize, int penX, int baseline,
                     const rgba& c) const {
    layout(text, pixelSize, [&](int x, int top, const void* bm) {
        const FT_Bitmap& b = *static_cast<const FT_Bitmap*>(bm);
        for (unsigned row = 0; row < b.rows; ++row)
            for (unsigned col = 0; col < b.width; ++col) {
                const unsigned char v = b.buffer[row * b.pitch + col];
                if (v) canvas.blend(penX + x + int(col), baseline - top + int(row), c, v / 255.0f);
            }
    });
}
