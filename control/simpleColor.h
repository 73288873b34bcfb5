// The colour-bank editor of the control tab: the 32 bank colours as swatches (8 banks of 4), the
// colour wheel and three text fields with the picked colour's red, green and blue. The swatch
// being edited follows the wheel every frame the editor is shown.
#pragma once

#include "colorPicker.h"
#include "ofEvents.h"
#include "ofImage.h"
#include "ofVec2f.h"
#include "simpleBtn.h"
#include "simpleText.h"

#include <memory>
#include <string>
#include <vector>

class Global;
class eventsObject;

class simpleColor {
public:
    simpleColor() = default;
    simpleColor(const simpleColor&) = delete;
    simpleColor& operator=(const simpleColor&) = delete;

    // The two integers are position arguments the fixed layout does not use.
    void setup(eventsObject& events, Global* gl, int, int, std::string basePath);
    void enable();
    void disable();
    // Loads the selected swatch's colour into the wheel; the tab calls it when the editor opens.
    void showSelected();

    void mouseMove(ofVec2f& position);
    void mouseClic(ofVec2f& position);
    void mouseReleased(ofVec2f& position);

    void _update();
    void _draw();

    // The bank colour a swatch shows: colour k + 1 of bank b for swatch 4 b + k.
    int& bankColor(int swatch);

    int selectedSwatch = 0;
    int x = 0, y = 0, width = 0, height = 0;
    std::vector<std::unique_ptr<simpleBtnColor>> swatches;
    simpleText redText, greenText, blueText;
    colorPicker picker;
    bool wheelDragging = false;
    bool scaleDragging = false;
    eventsObject* events = nullptr;
    Global* gl = nullptr;
    ofImage overlayImage;
    ofImage panelImage;

    // The colour the edited swatch takes: the one loaded, bit for bit, until the wheel, the bar or
    // the typed fields move it; then the wheel's (whose conversion truncates).
    int editedColor() const { return keptColor >= 0 ? keptColor : picker.getColor(); }

private:
    // Loads a colour into the wheel and keeps it exactly as the edited colour.
    void load(int rgb);
    bool inWheelZone(int px, int py) const;
    bool inScaleZone(int px, int py) const;
    ofEventListeners listeners; // the editor's own mouse handlers while enabled
    int keptColor = -1;         // -1: the wheel's colour rules
};
