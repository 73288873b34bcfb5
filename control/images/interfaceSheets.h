// The interface pictures as data: one sheet per picture, each a list of decorations placed in the
// control window's own coordinates (origin top-left, y down), next to the widgets they belong to.
#pragma once

#include "imageCanvas.h"

#include <string>
#include <vector>

struct layoutBox {
    int x = 0, y = 0, w = 0, h = 0;
};

enum class sheetShape {
    fill,     // plain rectangle in `color`
    gradient, // rounded rectangle from `color` (top) to `color2` (bottom)
    panel,    // raised section: rounded, filled `color`, 1-pixel border `color2`
    well,     // sunken area: dark fill `color`, lighter lower edge
    button,   // a push button's face exactly over its hit rectangle
    tab,      // a tab button, rounded at the top only
    dial,     // a knob's face and value groove; box is the knob's square
    stepPad,  // one of a knob's minus / plus areas (the clickable pixels)
    dot,      // a round socket for a live dot; box is its bounding square
    ring,     // the band between radius `radius` and `radius2` around the box centre
    label,    // `text` placed in the zone `box`
    line,     // from (x, y) to (x + w, y + h), `radius` wide
    triangle, // an arrow head filling `box`, pointing by `align`: -1 left, 1 right, 2 down
    camera,   // snapshot glyph filling `box`
    grip,     // three short bars across the box centre
    spectrum, // decorative level bars across the box
    dashed,   // dashed rounded outline of the box
};

struct sheetItem {
    sheetShape kind = sheetShape::fill;
    layoutBox box;
    std::string text;
    int size = 9;  // label pixel size
    int align = 0; // label: -1 left, 0 centre, 1 right of the zone
    bool bold = false;
    bool inkCentre = false; // centre the label's ink vertically instead of its capital height
    unsigned color = 0xB4B4B4;
    unsigned color2 = 0;
    int alpha = 255;
    float radius = 0.0f;
    float radius2 = 0.0f;
};

struct imageSheet {
    std::string file; // name inside the bundle's Contents/Resources (or the updater's)
    int width = 0, height = 0;
    int originX = 0, originY = 0; // layout position of the picture's top-left pixel
    unsigned background = 0x222222;
    int backgroundAlpha = 255;
    std::vector<sheetItem> items;
};

// Every picture: logo.jpg, top.png, control.png, control-lit.png, presets.png, scroll.png, item.png,
// knob.png, color-panel.png, color.png, options.png and updater.png, in that order.
const std::vector<imageSheet>& interfaceSheets();
const imageSheet* findSheet(const std::string& file);

// Where a label's text lands, in layout coordinates: the pen start, the baseline and the ink bounds.
struct placedLabel {
    int penX = 0, baseline = 0;
    inkBox ink;
};
placedLabel placeLabel(const sheetItem& label);

// Renders a sheet into a canvas of its size.
imageCanvas drawSheet(const imageSheet& sheet);
// Writes every sheet: the updater's picture to `updaterFile`, the others into `resourcesDir`.
// Returns false when a file could not be written.
bool writeInterfaceImages(const std::string& resourcesDir, const std::string& updaterFile);
