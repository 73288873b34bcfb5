// Small helpers shared by the control-window tests: raising the hub's events as the control
// application does, and picking recorded drawing commands.
#pragma once

#include "eventsObject.h"
#include "ofRecordingRenderer.h"

#include <string>
#include <vector>

inline void moveTo(eventsObject& hub, float x, float y) {
    ofVec2f p{x, y};
    ofNotifyEvent(hub.mouseMoveEvent, p);
}
inline void pressAt(eventsObject& hub, float x, float y) {
    ofVec2f p{x, y};
    ofNotifyEvent(hub.mouseClicEvent, p);
}
inline void releaseAt(eventsObject& hub, float x, float y) {
    ofVec2f p{x, y};
    ofNotifyEvent(hub.mouseReleasedEvent, p);
}
inline void dragTo(eventsObject& hub, float x, float y) {
    ofVec2f p{x, y};
    ofNotifyEvent(hub.mouseDragEvent, p);
    ofNotifyEvent(hub.mouseMoveEvent, p);
}
inline void sendKey(eventsObject& hub, std::string key) {
    ofNotifyEvent(hub.midiKeyEvent, key);
}

// The window x, y of the first glyph quad of each string drawn, in drawing order (the recorder sees one
// textured quad per character, its top 10 pixels above the baseline).
struct DrawnText {
    float x, y;
    ofRecordedColor color;
};
inline std::vector<DrawnText> firstGlyphs(const ofRecordingRenderer& r) {
    std::vector<DrawnText> out;
    bool inString = false;
    float nextX = 0, lineY = 0;
    for (const auto& c : r.getCommands()) {
        const bool glyph = c.kind == ofDrawKind::Texture && c.textureId == 0;
        if (!glyph) {
            inString = false;
            continue;
        }
        const ofVec3f& at = c.vertices[0]; // the quad's top-left in window pixels
        if (!inString || at.x != nextX || at.y != lineY) out.push_back({at.x, at.y, c.color});
        nextX = at.x + 8, lineY = at.y;
        inString = glyph;
    }
    return out;
}

// The strings drawn, read back from the glyph quads (the atlas holds 16 by 16 cells, one per
// byte, so a quad's first texture coordinate names its character); blanks are the gaps of
// 8 pixels between glyphs of one line.
struct DrawnString {
    float x, y; // the first glyph's top-left
    std::string text;
    ofRecordedColor color;
};
inline std::vector<DrawnString> drawnStrings(const ofRecordingRenderer& r) {
    std::vector<DrawnString> out;
    bool inString = false;
    float lastX = 0;
    for (const auto& c : r.getCommands()) {
        const bool glyph = c.kind == ofDrawKind::Texture && c.textureId == 0 && !c.texCoords.empty();
        if (!glyph) {
            inString = false;
            continue;
        }
        const ofVec3f& at = c.vertices[0];
        const char ch = char(int(c.texCoords[0].y * 16) * 16 + int(c.texCoords[0].x * 16));
        if (inString && at.y == out.back().y && at.x > lastX) {
            out.back().text.append(size_t((at.x - lastX) / 8) - 1, ' ');
        } else {
            out.push_back({at.x, at.y, "", c.color});
        }
        out.back().text += ch;
        lastX = at.x;
        inString = true;
    }
    return out;
}
