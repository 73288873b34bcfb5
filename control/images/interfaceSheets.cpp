// The layout tables of the interface pictures. Every rectangle is the control window's own: the
// widgets draw themselves over these pictures, so a picture carries only what does not move (panels,
// wells, frames, knob faces, the minus/plus areas and the labels beside and under each widget).
#include "interfaceSheets.h"

#include <algorithm>

namespace {
constexpr unsigned kBackground = 0x222222;
constexpr unsigned kLabel = 0xB4B4B4;   // widget labels
constexpr unsigned kHeading = 0x8E9AA6; // section headings
constexpr unsigned kHint = 0x767676;    // help lines and dim marks
constexpr unsigned kAccent = 0x4FC3D0;  // the name of the program
constexpr unsigned kLitCaption = 0xFFFFFF; // a caption over a lit button's fill

const char* const kEffectNames[8] = {"edge",  "blursat", "lightray", "zoom",
                                     "lowfi", "echo",    "kaleido",  "split"};
const char* const kMinus = "\xE2\x88\x92"; // U+2212 MINUS SIGN

sheetItem shape(sheetShape kind, int x, int y, int w, int h) {
    sheetItem it;
    it.kind = kind;
    it.box = {x, y, w, h};
    return it;
}

struct sheetBuilder {
    imageSheet& s;

    sheetItem& add(const sheetItem& it) {
        s.items.push_back(it);
        return s.items.back();
    }
    void fill(int x, int y, int w, int h, unsigned c, int alpha = 255) {
        sheetItem it = shape(sheetShape::fill, x, y, w, h);
        it.color = c;
        it.alpha = alpha;
        add(it);
    }
    void gradient(int x, int y, int w, int h, unsigned top, unsigned bottom, float radius = 0) {
        sheetItem it = shape(sheetShape::gradient, x, y, w, h);
        it.color = top;
        it.color2 = bottom;
        it.radius = radius;
        add(it);
    }
    void panel(int x, int y, int w, int h) {
        sheetItem it = shape(sheetShape::panel, x, y, w, h);
        it.color = 0x2A2A2A;
        it.color2 = 0x393939;
        it.radius = 6;
        add(it);
    }
    void well(int x, int y, int w, int h, unsigned c = 0x171717, float radius = 3) {
        sheetItem it = shape(sheetShape::well, x, y, w, h);
        it.color = c;
        it.radius = radius;
        add(it);
    }
    sheetItem& label(const std::string& text, int x, int y, int w, int h, int size = 9, int align = 0,
                     unsigned c = kLabel, bool bold = false) {
        sheetItem it = shape(sheetShape::label, x, y, w, h);
        it.text = text;
        it.size = size;
        it.align = align;
        it.color = c;
        it.bold = bold;
        return add(it);
    }
    void heading(const std::string& text, int x, int y, int w, int h) {
        label(text, x, y, w, h, 9, -1, kHeading, true);
    }
    void hint(const std::string& text, int x, int y, int w, int h, int align = -1) {
        label(text, x, y, w, h, 8, align, kHint);
    }
    // A button face over exactly the widget's rectangle, with its label centred when it has one.
    void button(int x, int y, int w, int h, const std::string& text = "", int size = 9) {
        add(shape(sheetShape::button, x, y, w, h));
        if (!text.empty()) label(text, x, y, w, h, size);
    }
    void triangle(int x, int y, int w, int h, int direction, unsigned c = kLabel) {
        sheetItem it = shape(sheetShape::triangle, x, y, w, h);
        it.align = direction;
        it.color = c;
        add(it);
    }
    void line(int x0, int y0, int x1, int y1, unsigned c, float width = 1) {
        sheetItem it = shape(sheetShape::line, x0, y0, x1 - x0, y1 - y0);
        it.color = c;
        it.radius = width;
        add(it);
    }
    // A round socket for a live dot of radius r centred at (cx, cy).
    void socket(int cx, int cy, int r) {
        sheetItem it = shape(sheetShape::dot, cx - r - 2, cy - r - 2, 2 * r + 4, 2 * r + 4);
        it.radius = r;
        it.radius2 = r + 2;
        add(it);
    }
    // A knob placed by its top-left corner and diameter: the dial face and groove, then its two step
    // areas, which take the pointer between y + 2r + 10 and y + 2r + 22 (exclusive), left from
    // x + r - 36 to x + r - 18 and right from x + r + 21 to x + r + 37 (exclusive).
    void knob(int x, int y, int diameter, bool steps = true) {
        add(shape(sheetShape::dial, x, y, diameter, diameter));
        if (!steps) return;
        const int r = diameter / 2;
        const layoutBox minus{x + r - 35, y + 2 * r + 11, 17, 11};
        const layoutBox plus{x + r + 22, y + 2 * r + 11, 15, 11};
        auto pad = [this](const layoutBox& p, const char* mark) {
            add(shape(sheetShape::stepPad, p.x, p.y, p.w, p.h));
            label(mark, p.x, p.y, p.w, p.h, 10, 0, kLabel, true).inkCentre = true;
        };
        pad(minus, kMinus);
        pad(plus, "+");
    }
};

imageSheet logoSheet() {
    // Drawn at (200, 200) on the black splash; the version text lands at (320, 336), so the band
    // around (120..250, 124..142) of the picture stays empty; the black ground melts into the splash.
    imageSheet s{"logo.jpg", 360, 160, 200, 200, 0x000000, 255, {}};
    sheetBuilder b{s};
    b.label("NUVIX", 200, 212, 360, 54, 58, 0, kAccent, true);
    sheetItem sp = shape(sheetShape::spectrum, 272, 276, 216, 18);
    sp.color = kAccent;
    sp.color2 = 0x8A5CD0;
    b.add(sp);
    b.label("audio-reactive live visuals", 200, 300, 360, 14, 11, 0, 0x9A9A9A);
    b.line(260, 349, 500, 349, 0x1E2A2E);
    return s;
}

imageSheet topSheet() {
    // The tab bar strip at (0, 0); the tiles of the preset tab scroll under it, so it is opaque.
    imageSheet s{"top.png", 760, 80, 0, 0, kBackground, 255, {}};
    sheetBuilder b{s};
    b.gradient(0, 0, 760, 80, 0x323232, 0x1D1D1D);
    b.fill(0, 78, 760, 1, 0x3A3A3A);
    b.fill(0, 79, 760, 1, 0x0E0E0E);
    b.label("NUVIX", 16, 18, 150, 24, 22, -1, kAccent, true);
    b.hint("live visuals", 18, 44, 150, 10);
    // EQ meter: three bars at x 188, 197, 206 grow up from y 46.
    b.well(185, 19, 31, 30);
    b.label("EQ", 185, 50, 31, 9, 8, 0, kHint);
    b.add(shape(sheetShape::tab, 252, 22, 74, 28));
    b.label("control", 252, 22, 74, 28, 10);
    b.add(shape(sheetShape::tab, 344, 22, 74, 28));
    b.label("presets", 344, 22, 74, 28, 10);
    b.add(shape(sheetShape::tab, 434, 22, 74, 28));
    b.label("options", 434, 22, 74, 28, 10);
    // Frame-time meter: digits on baseline 38 from x 548, bar (547, 42) up to 25 wide.
    b.well(543, 25, 33, 24);
    b.label("ms", 578, 31, 20, 12, 8, -1, kHint);
    b.button(603, 25, 57, 22, "save");
    b.button(676, 25, 57, 22, "clone");
    b.hint("keys:  \xE2\x86\x90 \xE2\x86\x92 preset   \xE2\x86\x91 \xE2\x86\x93 mod   space break   a auto "
           "preset   "
           "1\xE2\x80\x93"
           "8 effects   0 all off   f full screen   c v b n random colour",
           16, 60, 728, 12);
    return s;
}

imageSheet controlSheet() {
    imageSheet s{"control.png", 760, 560, 0, 0, kBackground, 255, {}};
    sheetBuilder b{s};
    // Left column: automatic modes, MIDI learn, EQ gains and fade.
    b.panel(16, 84, 190, 174);
    b.socket(35, 101, 10); // speed dot; its button is (24, 90, 20, 20)
    b.hint("speed", 48, 95, 42, 12);
    b.socket(102, 101, 10); // MIDI activity dot
    b.button(121, 91, 74, 20, "MIDI learn");
    b.label("auto", 27, 112, 54, 9, 8, 0, kHeading, true);
    b.button(27, 121, 54, 20, "shift");
    b.button(27, 150, 54, 20, "break");
    b.button(27, 179, 54, 20, "param");
    b.button(27, 208, 54, 20, "preset");
    b.button(27, 237, 54, 20, "colour");
    const char* const bands[3] = {"low", "mid", "high"};
    for (int i = 0; i < 3; ++i) {
        const int x = 100 + 33 * i; // fader (x, 124, 28, 52): cap 124..155, level bar 124..162
        b.label(bands[i], x, 111, 28, 12, 8, 0, kHeading);
        b.well(x, 124, 28, 38, 0x161616, 2);
        b.line(x + 2, 139, x + 26, 139, 0x2C2C2C);
    }
    b.knob(128, 173, 34);
    b.label("fade", 86, 184, 30, 12, 8, 1, kHeading, true);
    b.button(119, 237, 54, 20, "fade on");
    // Colours: the four current colours cover the colour button; the bank buttons below.
    b.panel(16, 261, 190, 89);
    b.hint("colours  (click to edit the banks)", 24, 264, 178, 10);
    b.well(24, 275, 178, 38, 0x161616, 4);
    for (int i = 0; i < 8; ++i)
        b.button(27 + 22 * i, 324, 16, 20, std::to_string(i + 1), 8);
    // Preview box (216, 91, 332, 220) and the shortcut buttons under it.
    b.well(215, 90, 334, 222, 0x121212, 2);
    b.label("output preview", 216, 91, 332, 220, 10, 0, 0x3A3A3A);
    b.button(216, 321, 60, 26, "mod +");
    b.hint("preset", 290, 321, 52, 26, 1);
    b.button(348, 321, 26, 26);
    b.triangle(356, 328, 10, 12, -1);
    b.button(386, 321, 26, 26);
    b.triangle(395, 328, 10, 12, 1);
    b.button(488, 321, 60, 26, "break");
    // Right column: the par knobs (their captions are drawn live above them), the XY pad, resets.
    b.panel(558, 84, 188, 266);
    b.knob(581, 114, 46);
    b.knob(671, 114, 46);
    b.well(568, 193, 164, 119, 0x161616, 4); // the pad's point is drawn at (575..715, 200..295) + 5
    b.line(650, 196, 650, 309, 0x242424);
    b.line(571, 252, 729, 252, 0x242424);
    b.hint("\xE2\x86\x91 par 2", 574, 197, 60, 10);
    b.hint("par 1 \xE2\x86\x92", 664, 297, 64, 10, 1);
    b.button(612, 324, 54, 20, "reset par", 8);
    b.button(675, 324, 54, 20, "reset fx", 8);
    // Preset strip: slot buttons (23 + 90i, 358, 84, 68) under the tiles' previews.
    b.panel(12, 352, 736, 78);
    for (int i = 0; i < 8; ++i)
        b.well(21 + 90 * i, 357, 88, 70, 0x151515, 3);
    // Effects: knob (41 + 90i, 444, 46) and switch (37 + 90i, 521, 54, 20) per effect.
    b.panel(12, 432, 736, 116);
    for (int i = 0; i < 8; ++i) {
        b.label(std::to_string(i + 1), 20 + 90 * i, 438, 12, 10, 8, 0, kHint);
        b.knob(41 + 90 * i, 444, 46);
        b.button(37 + 90 * i, 521, 54, 20, kEffectNames[i]);
    }
    return s;
}

// The captions of control.png's buttons alone, white on transparency, each exactly where control.png
// has it. The control tab draws a lit button's part of it over the button's translucent white fill,
// which washes out the grey caption under it into the grey of the fill.
imageSheet controlLitSheet() {
    const imageSheet full = controlSheet();
    imageSheet s{"control-lit.png", full.width, full.height, full.originX, full.originY, 0x000000, 0, {}};
    for (const sheetItem& it : full.items) {
        if (it.kind != sheetShape::label) continue;
        const bool onButton = std::any_of(full.items.begin(), full.items.end(), [&](const sheetItem& b) {
            return b.kind == sheetShape::button && b.box.x == it.box.x && b.box.y == it.box.y &&
                   b.box.w == it.box.w && b.box.h == it.box.h;
        });
        if (!onButton) continue;
        sheetItem caption = it;
        caption.color = kLitCaption;
        s.items.push_back(caption);
    }
    return s;
}

imageSheet presetsSheet() {
    // Drawn at (20, 84) on the preset tab's translucent menu band (10, 80, 740, 50).
    imageSheet s{"presets.png", 720, 42, 20, 84, 0x000000, 0, {}};
    sheetBuilder b{s};
    b.button(25, 96, 83, 21, "invert active");
    b.button(125, 96, 83, 21, "active first");
    b.button(225, 96, 83, 21, "table order");
    b.hint("click a tile: select    drag: reorder    wheel: scroll", 322, 89, 318, 12);
    b.hint("over a tile:  q on    w off    s, s: delete a custom preset", 322, 103, 318, 12);
    b.hint("snapshot", 640, 98, 62, 12, 1);
    b.button(708, 91, 26, 29);
    sheetItem cam = shape(sheetShape::camera, 712, 98, 18, 14);
    cam.color = kLabel;
    b.add(cam);
    return s;
}

imageSheet scrollSheet() {
    // The thumb, 18 by 48: the drag area is 358 high and the thumb travels 310.
    imageSheet s{"scroll.png", 18, 48, 0, 0, 0x000000, 0, {}};
    sheetBuilder b{s};
    b.gradient(1, 0, 16, 48, 0x6A6A6A, 0x404040, 4);
    sheetItem g = shape(sheetShape::grip, 5, 20, 8, 8);
    g.color = 0x2A2A2A;
    b.add(g);
    return s;
}

imageSheet itemSheet() {
    // A tile's frame, drawn at (x - 3, y - 2) around the 84 by 84 tile, whose body covers its middle.
    imageSheet s{"item.png", 90, 90, 0, 0, 0x000000, 0, {}};
    sheetBuilder b{s};
    sheetItem outer = shape(sheetShape::panel, 0, 0, 90, 90);
    outer.color = 0x3C3C3C;
    outer.color2 = 0x6A6A6A;
    outer.radius = 6;
    b.add(outer);
    b.well(4, 4, 82, 82, 0x101010, 3);
    return s;
}

imageSheet knobSheet() {
    // The dial of a 46-pixel knob with its groove, centred.
    imageSheet s{"knob.png", 62, 62, 0, 0, 0x000000, 0, {}};
    sheetBuilder b{s};
    b.knob(8, 8, 46, false);
    return s;
}

imageSheet colorPanelSheet() {
    // The colour-bank editor's background at (204, 80): swatch (245 + 44k, 96 + 32b, 38, 20),
    // picker area (425, 99, 120, 180) and the R, G, B fields (430 / 470 / 510, 320, 32, 18).
    imageSheet s{"color-panel.png", 352, 276, 204, 80, 0x000000, 0, {}};
    sheetBuilder b{s};
    sheetItem p = shape(sheetShape::panel, 204, 80, 352, 276);
    p.color = 0x282828;
    p.color2 = 0x3C3C3C;
    p.radius = 6;
    b.add(p);
    b.label("bank", 212, 84, 32, 10, 8, 0, kHeading, true);
    for (int k = 0; k < 4; ++k)
        b.label(std::to_string(k + 1), 245 + 44 * k, 84, 38, 10, 8, 0, kHeading, true);
    b.label("picker", 422, 84, 126, 10, 8, 0, kHeading, true);
    for (int bank = 0; bank < 8; ++bank) {
        b.label(std::to_string(bank + 1), 214, 96 + 32 * bank, 26, 20, 9);
        for (int k = 0; k < 4; ++k)
            b.well(244 + 44 * k, 95 + 32 * bank, 40, 22, 0x181818, 4);
    }
    b.well(422, 96, 126, 216, 0x1C1C1C, 4);
    b.label("R", 430, 312, 32, 8, 8, 0, 0xD07070, true);
    b.label("G", 470, 312, 32, 8, 8, 0, 0x70C070, true);
    b.label("B", 510, 312, 32, 8, 8, 0, 0x7C8CE0, true);
    b.hint("click a swatch, then pick on the wheel or type R G B", 214, 344, 334, 11);
    return s;
}

imageSheet colorOverlaySheet() {
    // Drawn over the colour wheel at (420, 99): a bezel around the wheel (centre (485, 159),
    // radius 54); everything else stays transparent so the wheel, bar and preview show.
    imageSheet s{"color.png", 128, 160, 420, 99, 0x000000, 0, {}};
    sheetBuilder b{s};
    sheetItem bezel = shape(sheetShape::ring, 431, 105, 108, 108);
    bezel.radius = 54.5f;
    bezel.radius2 = 57.0f;
    bezel.color = 0x161616;
    b.add(bezel);
    sheetItem rim = bezel;
    rim.radius = 57.0f;
    rim.radius2 = 58.0f;
    rim.color = 0x4A4A4A;
    b.add(rim);
    return s;
}

imageSheet optionsSheet() {
    // Drawn 4 pixels down together with the widgets, so its coordinates are the widgets' rectangles.
    // The memory meter is drawn without that shift at (90, 474): here its lines start at (100, 485).
    imageSheet s{"options.png", 760, 556, 0, 0, kBackground, 255, {}};
    sheetBuilder b{s};
    b.panel(24, 96, 290, 176);
    b.heading("output", 40, 99, 200, 12);
    b.hint("display or resolution", 40, 115, 258, 10);
    b.button(40, 130, 258, 22);
    b.triangle(284, 138, 8, 6, 2);
    b.hint("the list holds every display, then fixed sizes", 40, 160, 258, 10);
    b.hint("custom size: type it, then press send", 40, 213, 258, 10);
    b.label("\xC3\x97", 98, 230, 25, 20, 10); // between the width and height fields
    b.hint("width", 52, 254, 46, 10, 0);
    b.hint("height", 123, 254, 46, 10, 0);
    b.button(192, 230, 106, 22);

    b.panel(444, 96, 290, 72);
    b.heading("audio input", 460, 99, 258, 12);
    b.button(460, 130, 258, 22);
    b.triangle(704, 138, 8, 6, 2);
    b.panel(444, 196, 290, 72);
    b.heading("MIDI input", 460, 199, 258, 12);
    b.button(460, 230, 258, 22);
    b.triangle(704, 238, 8, 6, 2);
    b.hint("a click on a button opens its list;", 460, 282, 258, 10);
    b.hint("click an entry to choose it", 460, 295, 258, 10);

    b.panel(24, 282, 290, 88);
    b.heading("frame sharing", 40, 285, 200, 12);
    b.hint("publishes every output frame to other programs", 40, 300, 270, 10);
    b.button(192, 343, 104, 22);

    b.panel(24, 378, 290, 80);
    b.heading("OSC", 40, 380, 200, 12);
    // On the fields' own text baseline (y + height - 4).
    b.hint("controller", 40, 401, 54, 14, 1);
    b.hint("in / out", 40, 428, 54, 14, 1);
    b.button(192, 423, 104, 22);

    b.panel(24, 466, 290, 64);
    b.heading("memory", 40, 476, 54, 12);

    b.panel(444, 410, 290, 120);
    b.heading("about", 460, 413, 258, 12);
    b.button(526, 476, 190, 22, "support page");
    b.button(526, 505, 190, 22, "home page");
    b.hint("web", 460, 476, 60, 22, 1);
    return s;
}

imageSheet updaterSheet() {
    // The updater's 300 by 300 window: its title is drawn at (55, 90) and the status lines from
    // (44, 120) down, so the drop hint stays above y 75.
    imageSheet s{"updater.png", 300, 300, 0, 0, 0x1A1A1A, 255, {}};
    sheetBuilder b{s};
    b.gradient(0, 0, 300, 300, 0x2C2C2C, 0x151515);
    sheetItem d = shape(sheetShape::dashed, 8, 8, 284, 284);
    d.color = 0x4A4A4A;
    b.add(d);
    b.triangle(139, 16, 22, 13, 2, kAccent);
    b.line(127, 33, 127, 39, kAccent, 2);
    b.line(173, 33, 173, 39, kAccent, 2);
    b.line(126, 39, 174, 39, kAccent, 2);
    b.label("drop NUVIX apps on this window", 20, 45, 260, 12, 9);
    b.hint("up to 12 at once; each gets this version", 20, 59, 260, 10, 0);
    b.well(34, 104, 232, 180, 0x111111, 6);
    return s;
}
} // namespace

const std::vector<imageSheet>& interfaceSheets() {
    static const std::vector<imageSheet> sheets = {
        logoSheet(), topSheet(),  controlSheet(),    controlLitSheet(),   presetsSheet(), scrollSheet(),
        itemSheet(), knobSheet(), colorPanelSheet(), colorOverlaySheet(), optionsSheet(), updaterSheet(),
    };
    return sheets;
}

const imageSheet* findSheet(const std::string& file) {
    for (const imageSheet& s : interfaceSheets())
        if (s.file == file) return &s;
    return nullptr;
}
