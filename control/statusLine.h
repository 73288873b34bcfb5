// The control window's status line: what the performer has to know, seen from every tab. Each
// source of notices (a tab's refusals, a failed clone, Global's notices) is one entry of its list;
// several notices take turns on the line.
#pragma once

#include "Global.h"

#include <functional>
#include <string>
#include <vector>

class statusLine {
public:
    // A source appends what it has to say now, in its own order, to the list it is given.
    using source = std::function<void(std::vector<statusNotice>&)>;

    // Sources are asked in the order they were added.
    void addSource(source s);
    // A notice kept elsewhere, said while its text is not empty.
    void addNotice(const statusNotice* notice);
    // Global's notices, in this order: what the OSC remote says of its bind, the last drop's
    // imports, the audio input's state, what became of the settings file (its load or its last
    // save) and, for closeNoticeSeconds after it, a refused close of RENDER.
    void addGlobalSources(const Global& gl);

    // Every source's notices, the first shown first.
    std::vector<statusNotice> notices() const;

    // Draws the notice whose turn it is, with its place among them ("(2/3)") when there are
    // several, at the place the shown tab (1 control, 2 preset, 3 options) gives the line: on the
    // options tab above its panels, on the others over the tab bar's keys hint, which it covers
    // while it says something. Each notice holds the line for noticeSeconds in turn; when the
    // notices change, the turns start again at the first new one, so what just happened shows at
    // once.
    void draw(int tab);

    // The lines a notice takes: broken at a blank to fit the window, two at most.
    static std::vector<std::string> lines(const std::string& text);
    // The colour of a notice of that kind: green for an audio input that is there again and for a
    // save or clone done, red for the rest.
    static int colorOf(noticeKind kind);

    static constexpr float noticeSeconds = 3;
    static constexpr float closeNoticeSeconds = 10;
    // Where the first line's text starts, and its baseline on the options tab and on the others.
    static constexpr float textX = 24;
    static constexpr float optionsBaseline = 90;
    static constexpr float tabBarBaseline = 70;

private:
    std::vector<source> sources;
    std::vector<std::string> turnTexts; // the notices taking turns since turnStart
    size_t turnFirst = 0;               // the one that took the line at turnStart
    float turnStart = 0;
};
