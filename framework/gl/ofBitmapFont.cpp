// ofDrawBitmapString: glyphs of a monospaced font rendered by FreeType in monochrome into an atlas
// once, then drawn as one alpha-tested batch of quads per string (only glyph pixels are written); the
// recording renderer gets a textured quad per character. The font is the one the application bundle
// carries, else the system's (path fixed at build time); each is checked as a regular file under a
// size bound and read whole before FreeType sees it, so a FIFO or a cut file can neither stall nor blank it.
#include "ofBitmapFont.h"

#include "ofFileUtils.h"
#include "ofGLUtils.h"
#include "ofGraphics.h"
#include "ofLog.h"
#include "ofTexture.h"
#include "ofUtils.h"

#include <sys/stat.h>

#include <vector>

#include <ft2build.h>
#include FT_FREETYPE_H

#ifndef NUVIX_BITMAP_FONT
#define NUVIX_BITMAP_FONT "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf"
#endif
#ifndef NUVIX_BUNDLE_FONT
#define NUVIX_BUNDLE_FONT "Contents/Resources/DejaVuSansMono.ttf"
#endif

namespace {
constexpr int kStrideX = OF_BITMAP_CHAR_WIDTH + 2;
constexpr int kStrideY = OF_BITMAP_LINE_HEIGHT + 2;
constexpr int kAtlasW = 16 * kStrideX;
constexpr int kAtlasH = 16 * kStrideY;
// Far above any monospaced font of a few scripts (the system's is 335 KB).
constexpr uint64_t kMaxFontBytes = uint64_t(32) << 20;
constexpr int kPrintableAscii = 126 - 33 + 1;

ofDrawBitmapMode currentMode = OF_BITMAPMODE_SIMPLE;

// Copies the rendered glyph into its cell; returns how many pixels it inked there.
int blitGlyph(ofPixels& atlas, const FT_GlyphSlot g, int cellX, int cellY) {
    const FT_Bitmap& bm = g->bitmap;
    int inked = 0;
    for (unsigned row = 0; row < bm.rows; ++row) {
        int y = OF_BITMAP_ASCENT - g->bitmap_top + int(row);
        if (y < 0 || y >= OF_BITMAP_LINE_HEIGHT) continue;
        const unsigned char* src = bm.buffer + row * bm.pitch;
        for (unsigned col = 0; col < bm.width; ++col) {
            int x = g->bitmap_left + int(col);
            if (x < 0 || x >= OF_BITMAP_CHAR_WIDTH) continue;
            bool on = bm.pixel_mode == FT_PIXEL_MODE_MONO ? (src[col >> 3] >> (7 - (col & 7))) & 1
                                                          : src[col] >= 128;
            if (!on) continue;
            atlas[atlas.getPixelIndex(cellX + x, cellY + y) + 3] = 255;
            ++inked;
        }
    }
    return inked;
}

struct Atlas {
    ofTexture texture;
    bool built = false;
};

Atlas& atlasState() {
    static Atlas* a = new Atlas(); // never destroyed: the texture outlives every context
    return *a;
}

// The atlas texture, made on the first draw with GL (shared by every context): the fonts are read
// and a failure said once per process.
unsigned atlasTexture() {
    Atlas& a = atlasState();
    if (!a.built) {
        a.built = true;
        ofPixels pix;
        ofBitmapFontBuildAtlas(pix, ofBitmapFontPaths());
        a.texture.allocate(pix.getWidth(), pix.getHeight(), GL_RGBA);
        a.texture.setTextureMinMagFilter(GL_NEAREST, GL_NEAREST);
        a.texture.loadData(pix);
    }
    return a.texture.getTextureData().textureID;
}

void blankAtlas(ofPixels& atlas) {
    atlas.allocate(kAtlasW, kAtlasH, 4);
    atlas.set(0, 255);
    atlas.set(1, 255);
    atlas.set(2, 255);
    atlas.set(3, 0);
}

// Renders the font at path into the blank atlas: empty when every printable ASCII character got a
// glyph with ink, else why the font cannot be used, to follow its name.
std::string renderFont(ofPixels& atlas, FT_Library lib, const std::string& path) {
    std::string bytes;
    if (const ofFileProblem problem = ofReadFileChecked(path, kMaxFontBytes, bytes))
        return "it " + problem.why;
    if (bytes.empty()) return "it is empty";
    FT_Face face = nullptr;
    if (const FT_Error error = FT_New_Memory_Face(lib, reinterpret_cast<const FT_Byte*>(bytes.data()),
                                                  FT_Long(bytes.size()), 0, &face))
        return "it is not a font that can be read (FreeType error " + std::to_string(error) + ")";
    // At 12 pixels per em every ASCII glyph of the monospaced font fits the cell: 10 rows above
    // the baseline, 3 below, at most 8 columns wide.
    FT_Set_Pixel_Sizes(face, 0, 12);
    // A printable ASCII character without a glyph of its own, or whose glyph inks no pixel, tells of
    // a damaged font (a cut or overwritten glyph table still opens).
    int missing = 0;
    for (int c = 33; c < 256; ++c) {
        if (c >= 127 && c < 161) continue; // control and unassigned codes stay blank
        int inked = 0;
        if (FT_Get_Char_Index(face, FT_ULong(c)) != 0 &&
            FT_Load_Char(face, FT_ULong(c), FT_LOAD_RENDER | FT_LOAD_TARGET_MONO | FT_LOAD_MONOCHROME) == 0) {
            int cx, cy;
            ofBitmapFontCellOrigin((unsigned char)c, cx, cy);
            inked = blitGlyph(atlas, face->glyph, cx, cy);
        }
        if (c < 127 && inked == 0) ++missing;
    }
    FT_Done_Face(face);
    if (missing == 0) return "";
    return "it is damaged: " + std::to_string(missing) + " of the " + std::to_string(kPrintableAscii) +
           " printable ASCII characters have no glyph";
}

// Built by appending: GCC 12 at -O3 takes "\"" + std::string for an overlapping copy (-Wrestrict).
std::string quoted(const std::string& path) {
    std::string text(1, '"');
    text += ofPrintable(path);
    text += '"';
    return text;
}
} // namespace

void ofBitmapFontCellOrigin(unsigned char c, int& x, int& y) {
    x = (c % 16) * kStrideX + 1;
    y = (c / 16) * kStrideY + 1;
}

std::vector<std::string> ofBitmapFontPaths() {
    std::vector<std::string> paths;
    const std::string app = ofGetAppFolder();
    struct stat st;
    if (::stat((app + "Contents/MacOS").c_str(), &st) == 0 && S_ISDIR(st.st_mode))
        paths.push_back(app + NUVIX_BUNDLE_FONT);
    paths.push_back(NUVIX_BITMAP_FONT);
    return paths;
}

bool ofBitmapFontBuildAtlas(ofPixels& atlas, const std::vector<std::string>& fontPaths) {
    blankAtlas(atlas);
    FT_Library lib = nullptr;
    if (FT_Init_FreeType(&lib)) {
        ofLogError("ofBitmapFont") << "FreeType failed to initialise: no text can be drawn";
        return false;
    }
    std::string refused; // each font tried so far, with why
    bool ok = false;
    for (const std::string& path : fontPaths) {
        const std::string why = renderFont(atlas, lib, path);
        if (why.empty()) {
            ok = true;
            if (!refused.empty())
                ofLogError("ofBitmapFont")
                    << "couldn't load font " << refused << "; the text is drawn with " << quoted(path);
            break;
        }
        blankAtlas(atlas); // a damaged font leaves none of its glyphs behind
        refused += (refused.empty() ? "" : ", nor ") + quoted(path) + ": " + why;
    }
    FT_Done_FreeType(lib);
    if (!ok) ofLogError("ofBitmapFont") << "couldn't load font " << refused << "; no text can be drawn";
    return ok;
}

bool ofBitmapFontBuildAtlas(ofPixels& atlas, const std::string& fontPath) {
    return ofBitmapFontBuildAtlas(atlas, std::vector<std::string>{fontPath});
}

void ofSetDrawBitmapMode(ofDrawBitmapMode mode) {
    currentMode = mode;
}

ofDrawBitmapMode ofGetDrawBitmapMode() {
    return currentMode;
}

// Cells of the characters to draw: window position of the cell's top-left corner and the character.
namespace {
struct Cell {
    int x, y;
    unsigned char c;
};

std::vector<Cell> layout(const std::string& text, float x, float y) {
    std::vector<Cell> cells;
    // Whole pixels keep the cells crisp with nearest sampling.
    const int x0 = int(x);
    int cx = x0;
    int cy = int(y);
    for (unsigned char c : text) {
        if (c == '\n') {
            cy += OF_BITMAP_LINE_HEIGHT;
            cx = x0;
            continue;
        }
        if (c == '\t') {
            cx += 4 * OF_BITMAP_CHAR_WIDTH;
            continue;
        }
        if (c > ' ') cells.push_back({cx, cy - OF_BITMAP_ASCENT, c});
        cx += OF_BITMAP_CHAR_WIDTH;
    }
    return cells;
}
} // namespace

void ofDrawBitmapString(const std::string& text, float x, float y, float z) {
    auto& r = ofGetCurrentRenderer();
    if (!r || text.empty()) return;
    const std::vector<Cell> cells = layout(text, x, y);
    const float cw = OF_BITMAP_CHAR_WIDTH, ch = OF_BITMAP_LINE_HEIGHT;
    if (!r->usesGL()) {
        // The recorder sees one textured quad per character.
        for (const Cell& cell : cells) {
            int ax, ay;
            ofBitmapFontCellOrigin(cell.c, ax, ay);
            r->drawTexture(0, GL_TEXTURE_2D, float(cell.x), float(cell.y), z, cw, ch, float(ax) / kAtlasW,
                           float(ay) / kAtlasH, (ax + cw) / kAtlasW, (ay + ch) / kAtlasH);
        }
        return;
    }
    if (!ofGLContextIsCurrent() || cells.empty()) return;
    // One batch per string: binding the atlas once costs far less than a quad call per character.
    const GLuint tex = atlasTexture();
    glPushAttrib(GL_ENABLE_BIT | GL_COLOR_BUFFER_BIT | GL_TEXTURE_BIT);
    glEnable(GL_ALPHA_TEST);
    glAlphaFunc(GL_GREATER, 0.0f);
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, tex);
    glBegin(GL_QUADS);
    for (const Cell& cell : cells) {
        int ax, ay;
        ofBitmapFontCellOrigin(cell.c, ax, ay);
        const float s0 = float(ax) / kAtlasW, t0 = float(ay) / kAtlasH;
        const float s1 = (ax + cw) / kAtlasW, t1 = (ay + ch) / kAtlasH;
        const float px = float(cell.x), py = float(cell.y);
        glTexCoord2f(s0, t0);
        glVertex3f(px, py, z);
        glTexCoord2f(s1, t0);
        glVertex3f(px + cw, py, z);
        glTexCoord2f(s1, t1);
        glVertex3f(px + cw, py + ch, z);
        glTexCoord2f(s0, t1);
        glVertex3f(px, py + ch, z);
    }
    glEnd();
    glPopAttrib();
}
