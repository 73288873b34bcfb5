// Preview cards: the preset id at twice the bitmap font's size, centred, with the wrapped title
// under it and a thin frame, drawn with the framework's bitmap string into a 160 by 120 buffer.
#include "previewCard.h"

#include "ofBitmapFont.h"
#include "ofGraphics.h"
#include "previewSnapshot.h"

#include <GL/glew.h>

#include <sstream>

namespace {
constexpr size_t TITLE_COLUMNS = PREVIEW_WIDTH / OF_BITMAP_CHAR_WIDTH - 1; // a half cell of margin each side
constexpr int ID_SCALE = 2;
constexpr int ID_BASELINE = 50;
constexpr int TITLE_BASELINE = 78;

// Goes negative when the text is wider than the card, so an overlong id loses as much on the left
// as on the right. With 8-pixel cells, five characters at scale 2 are 80 wide and start at x = 40.
float centredX(size_t chars, int scale) {
    return (PREVIEW_WIDTH - float(chars * OF_BITMAP_CHAR_WIDTH * scale)) / 2.0f;
}
} // namespace

std::vector<std::string> wrapCardTitle(const std::string& title, size_t width) {
    std::vector<std::string> lines;
    // A width of 0 has to leave here: the cutting loop below would erase nothing from the word and
    // never end.
    if (width == 0) return lines;
    std::istringstream words(title);
    std::string word, line;
    while (words >> word) {
        while (word.size() > width) {
            // The pending line goes out before the pieces of a long word, to keep the reading
            // order. At width 5, "ab cdefghijk" gives "ab", "cdefg" and "hijk"; the last piece
            // stays open, so a short next word can still join it.
            if (!line.empty()) {
                lines.push_back(line);
                line.clear();
            }
            lines.push_back(word.substr(0, width));
            word.erase(0, width);
        }
        if (word.empty()) continue;
        if (line.empty())
            line = word;
        else if (line.size() + 1 + word.size() <= width)
            line += " " + word;
        else {
            lines.push_back(line);
            line = word;
        }
    }
    if (!line.empty()) lines.push_back(line);
    return lines;
}

void drawPreviewCard(const std::string& id, const std::string& title) {
    ofPushStyle();
    ofPushMatrix();
    ofDisableBlendMode();
    ofFill();
    ofSetColor(26, 26, 32);
    ofRect(0, 0, PREVIEW_WIDTH, PREVIEW_HEIGHT);
    ofSetColor(72, 72, 88);
    ofRect(0, 0, PREVIEW_WIDTH, 2);
    ofRect(0, PREVIEW_HEIGHT - 2, PREVIEW_WIDTH, 2);
    ofRect(0, 0, 2, PREVIEW_HEIGHT);
    ofRect(PREVIEW_WIDTH - 2, 0, 2, PREVIEW_HEIGHT);

    ofSetColor(236, 236, 236);
    ofPushMatrix();
    // Moved before scaling, so the offset counts in card pixels; the other way round it would be
    // doubled along with the glyphs.
    ofTranslate(centredX(id.size(), ID_SCALE), ID_BASELINE);
    ofScale(ID_SCALE, ID_SCALE);
    ofDrawBitmapString(id, 0, 0);
    ofPopMatrix();

    ofSetColor(168, 168, 180);
    int y = TITLE_BASELINE;
    for (const std::string& line : wrapCardTitle(title, TITLE_COLUMNS)) {
        ofDrawBitmapString(line, centredX(line.size(), 1), float(y));
        y += OF_BITMAP_LINE_HEIGHT;
    }
    ofPopMatrix();
    ofPopStyle();
}

void renderPreviewCard(ofFbo& target, const std::string& id, const std::string& title) {
    target.allocate(PREVIEW_WIDTH, PREVIEW_HEIGHT, GL_RGB);
    target.begin();
    ofClear(0, 0, 0, 255);
    drawPreviewCard(id, title);
    target.end();
}
