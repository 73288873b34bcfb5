// The control window's status line: asks its sources for their notices every frame, gives each
// its turn on the line and draws it in the bitmap font where the shown tab keeps the line, a notice
// too long for one line going on below it on a strip of the window's background.
#include "statusLine.h"

#include "ofBitmapFont.h"
#include "ofGraphics.h"
#include "ofUtils.h"

#include <algorithm>

namespace {
// The characters of the bitmap font that fit between the window's margins of 24 pixels.
constexpr size_t kLineChars = (760 - 2 * 24) / 8;
// A notice too long for it goes on below, on a second line at most, the font's line height down.
constexpr size_t kMaxLines = 2;
constexpr float kLineHeight = 13;
constexpr int kWindowBackground = 0x222222;
// The tab bar where its keys hint lies (x 16, y 60, 728 by 12), a flat stand-in for its gradient.
constexpr int kTabBarColor = 0x212121;
constexpr float kHintLeft = 16, kHintTop = 60, kHintWidth = 728, kHintHeight = 12;
constexpr int kNoticeColor = 0xDD8888;
constexpr int kGoodNewsColor = 0x88DD88;
} // namespace

void statusLine::addSource(source s) {
    sources.push_back(std::move(s));
}

void statusLine::addNotice(const statusNotice* notice) {
    addSource([notice](std::vector<statusNotice>& out) {
        if (!notice->text.empty()) out.push_back(*notice);
    });
}

void statusLine::addGlobalSources(const Global& gl) {
    // Each line is already a printed one: made printable where it was written. The OSC remote's
    // comes first: a bind that failed or settings it refused, until a bind succeeds.
    addNotice(&gl.oscNotice);
    addNotice(&gl.importNotice);
    addNotice(&gl.audioInputNotice);
    const settingsFileState* settings = &gl.presetsXmlState;
    addSource([settings](std::vector<statusNotice>& out) {
        if (!settings->notice.empty()) out.push_back({noticeKind::settingsFile, settings->notice});
    });
    const Global* g = &gl;
    addSource([g](std::vector<statusNotice>& out) {
        if (!g->closeNotice.text.empty() && ofGetElapsedTimef() - g->closeNoticeAt < closeNoticeSeconds)
            out.push_back(g->closeNotice);
    });
}

std::vector<statusNotice> statusLine::notices() const {
    std::vector<statusNotice> all;
    for (const source& s : sources)
        s(all);
    return all;
}

int statusLine::colorOf(noticeKind kind) {
    return kind == noticeKind::inputBack || kind == noticeKind::fileWorkDone ? kGoodNewsColor : kNoticeColor;
}

void statusLine::draw(int tab) {
    const std::vector<statusNotice> all = notices();
    std::vector<std::string> texts;
    for (const statusNotice& n : all)
        texts.push_back(n.text);
    const float now = ofGetElapsedTimef();
    if (texts != turnTexts) {
        const auto fresh = std::find_if(texts.begin(), texts.end(), [&](const std::string& t) {
            return std::find(turnTexts.begin(), turnTexts.end(), t) == turnTexts.end();
        });
        turnFirst = fresh == texts.end() ? 0 : size_t(fresh - texts.begin());
        turnTexts = texts;
        turnStart = now;
    }
    if (all.empty()) return;
    const size_t k = (turnFirst + size_t(std::max(0.0f, now - turnStart) / noticeSeconds)) % all.size();
    const std::string place =
        all.size() > 1 ? " (" + std::to_string(k + 1) + "/" + std::to_string(all.size()) + ")" : "";
    const int color = colorOf(all[k].kind);
    const std::vector<std::string> shown = lines(all[k].text + place);
    float baseline = tab == 3 ? optionsBaseline : tabBarBaseline;
    ofFill();
    if (tab != 3) {
        // The hint would show through between the notice's glyphs.
        ofSetHexColor(kTabBarColor);
        ofRect(kHintLeft - 2, kHintTop - 1, kHintWidth + 4, kHintHeight + 2);
    }
    for (size_t i = 0; i < shown.size(); ++i) {
        if (i > 0) {
            // Below the first line the panels begin: the line lies on the window's background.
            ofSetHexColor(kWindowBackground);
            ofRect(textX - 2, baseline - 10, 8 * float(shown[i].size()) + 4, kLineHeight);
        }
        ofSetHexColor(color);
        ofDrawBitmapString(shown[i], textX, baseline);
        baseline += kLineHeight;
    }
    ofSetColor(255);
}

// A notice too long for the line goes on below it, broken at a blank; one too long for both lines
// loses the middle, where a device's or library's own words are, and keeps its start and its end,
// the program's own words (what happens next).
std::vector<std::string> statusLine::lines(const std::string& text) {
    const auto wrap = [](const std::string& t) {
        std::vector<std::string> out;
        size_t start = 0;
        while (t.size() - start > kLineChars) {
            size_t cut = t.rfind(' ', start + kLineChars);
            // A word longer than half the line is broken at the line's end instead.
            if (cut == std::string::npos || cut < start + kLineChars / 2) {
                out.push_back(t.substr(start, kLineChars));
                start += kLineChars;
            } else {
                out.push_back(t.substr(start, cut - start));
                start = cut + 1;
            }
        }
        out.push_back(t.substr(start));
        return out;
    };
    std::vector<std::string> out = wrap(text);
    for (size_t keep = std::min(text.size(), kMaxLines * kLineChars) - 3; out.size() > kMaxLines;
         keep -= std::min(keep, size_t(4))) {
        const size_t head = keep / 2, tail = keep - head;
        out = wrap(text.substr(0, head) + "..." + text.substr(text.size() - tail));
    }
    return out;
}
