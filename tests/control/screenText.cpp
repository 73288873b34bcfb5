// Reads one line of bitmap-font text back from a screenshot, so that a program test can compare what
// a window says with the line it expects: each 8-pixel cell from (x, baseline - 10) is the glyph of
// the framework's own atlas whose pixels are exactly those of the given colour in the cell.
// Usage: screenText IMAGE X BASELINE RRGGBB CELLS; prints the text with its trailing blanks cut, a
// cell that matches no glyph as '?'.
#include "ofBitmapFont.h"
#include "ofImage.h"
#include "ofPixels.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#ifndef NUVIX_BITMAP_FONT
#define NUVIX_BITMAP_FONT "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf"
#endif

namespace {

// Whether the glyph of c covers exactly the pixels of the cell at (x, top) that have the colour.
bool matches(const ofPixels& atlas, unsigned char c, const ofPixels& image, int x, int top, unsigned rgb) {
    int ax = 0, ay = 0;
    ofBitmapFontCellOrigin(c, ax, ay);
    for (int row = 0; row < OF_BITMAP_LINE_HEIGHT; ++row)
        for (int col = 0; col < OF_BITMAP_CHAR_WIDTH; ++col) {
            const bool glyph = atlas[atlas.getPixelIndex(ax + col, ay + row) + 3] != 0;
            const int px = x + col, py = top + row;
            bool lit = false;
            if (px >= 0 && py >= 0 && px < int(image.getWidth()) && py < int(image.getHeight())) {
                const size_t i = image.getPixelIndex(px, py);
                lit = (unsigned(image[i]) << 16 | unsigned(image[i + 1]) << 8 | unsigned(image[i + 2])) == rgb;
            }
            if (glyph != lit) return false;
        }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 6) {
        std::fprintf(stderr, "usage: screenText IMAGE X BASELINE RRGGBB CELLS\n");
        return 2;
    }
    ofPixels image, atlas;
    if (!ofLoadImage(image, argv[1]) || image.getNumChannels() < 3) return 1;
    if (!ofBitmapFontBuildAtlas(atlas, NUVIX_BITMAP_FONT)) return 1;
    const int x = std::atoi(argv[2]);
    const int top = std::atoi(argv[3]) - OF_BITMAP_ASCENT;
    const unsigned rgb = unsigned(std::strtoul(argv[4], nullptr, 16));
    const int cells = std::atoi(argv[5]);
    std::string text;
    for (int k = 0; k < cells; ++k) {
        const int cx = x + k * OF_BITMAP_CHAR_WIDTH;
        char read = '?';
        // A blank is the cell with no pixel of the colour, which the empty glyph of ' ' has.
        for (int c = ' '; c < 256 && read == '?'; ++c)
            if (matches(atlas, (unsigned char)c, image, cx, top, rgb)) read = char(c);
        text += read;
    }
    text.erase(text.find_last_not_of(' ') + 1);
    std::printf("%s\n", text.c_str());
    return 0;
}
