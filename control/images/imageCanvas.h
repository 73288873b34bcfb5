// A software RGBA canvas for the interface pictures: anti-aliased shapes by 4x4 supersampled coverage,
// straight-alpha "over" blending, and text through FreeType. Rows top to bottom, like ofPixels.
#pragma once

#include "ofPixels.h"

#include <functional>
#include <string>
#include <vector>

struct rgba {
    unsigned char r = 0, g = 0, b = 0, a = 255;
};

// 0xRRGGBB with an alpha of 0..255.
rgba hexColor(unsigned rgb, int alpha = 255);
// Linear mix of two colours, t in 0..1.
rgba mixColor(const rgba& a, const rgba& b, float t);

struct inkBox {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0; // x1, y1 exclusive
    bool empty() const { return x1 <= x0 || y1 <= y0; }
};

// Whether (px, py) lies in the rectangle (x, y, w, h) with corners rounded by r.
bool insideRoundRect(float px, float py, float x, float y, float w, float h, float r);

class imageCanvas {
public:
    imageCanvas(int width, int height, const rgba& background);

    int width() const { return pixels.getWidth(); }
    int height() const { return pixels.getHeight(); }
    const ofPixels& getPixels() const { return pixels; }
    rgba at(int x, int y) const;

    // Blends `c` over pixel (x, y) with its alpha scaled by `coverage` (0..1); outside pixels are ignored.
    void blend(int x, int y, const rgba& c, float coverage);
    // Covers every pixel of the bounding box whose sub-samples fall inside `inside`; the colour may vary
    // with the position (colourAt gets the pixel centre).
    void cover(float x0, float y0, float x1, float y1, const std::function<bool(float, float)>& inside,
               const std::function<rgba(float, float)>& colourAt);

    void fillRect(float x, float y, float w, float h, const rgba& c);
    void fillRoundRect(float x, float y, float w, float h, float radius, const rgba& c);
    // A rounded rectangle whose colour runs from `top` at y to `bottom` at y + h.
    void gradientRoundRect(float x, float y, float w, float h, float radius, const rgba& top,
                           const rgba& bottom);
    // The band between the rounded rectangle and the same rectangle inset by `lineWidth`.
    void strokeRoundRect(float x, float y, float w, float h, float radius, float lineWidth, const rgba& c);
    void fillCircle(float cx, float cy, float r, const rgba& c);
    // A disc whose colour runs from `centre` to `rim` with the distance from (cx - r/3, cy - r/3).
    void shadedDisc(float cx, float cy, float r, const rgba& centre, const rgba& rim);
    void fillRing(float cx, float cy, float innerR, float outerR, const rgba& c);
    void fillTriangle(float ax, float ay, float bx, float by, float cx, float cy, const rgba& c);
    // A straight stroke of width `w` with square ends.
    void line(float x0, float y0, float x1, float y1, float w, const rgba& c);

private:
    ofPixels pixels;
};

// FreeType faces at fixed pixel sizes. Texts are UTF-8; a missing glyph draws nothing.
class labelFont {
public:
    // The faces named at build time; a face that cannot be read draws and measures nothing.
    static labelFont& regular();
    static labelFont& bold();

    explicit labelFont(const std::string& path);
    ~labelFont();
    labelFont(const labelFont&) = delete;
    labelFont& operator=(const labelFont&) = delete;

    bool loaded() const { return face != nullptr; }
    // Ink bounds of `text` with the pen starting at (0, 0) on the baseline.
    inkBox measure(const std::string& text, int pixelSize) const;
    // Height of a capital letter's ink at this size.
    int capHeight(int pixelSize) const;
    void draw(imageCanvas& canvas, const std::string& text, int pixelSize, int penX, int baseline,
              const rgba& c) const;

private:
    // Calls `glyph(x, baseline-relative top, bitmap)` for each rendered glyph of the text.
    void layout(const std::string& text, int pixelSize,
                const std::function<void(int, int, const void*)>& glyph) const;
    void* library = nullptr;
    void* face = nullptr;
};

std::vector<unsigned> decodeUtf8(const std::string& text);
