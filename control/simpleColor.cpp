// The colour-bank editor: swatch grid, wheel and RGB fields. A clicked swatch loads the wheel; the
// selected swatch, its bank colour in Global and the four current colours follow the wheel every
// frame while the editor is shown. Leans on the push buttons, text fields and the colour wheel.
#include "simpleColor.h"

#include "Global.h"
#include "eventsObject.h"
#include "interfacePictures.h"
#include "ofGraphics.h"
#include "ofUtils.h"

#include <iostream>

namespace {
constexpr int kPriority = 200;
constexpr int kSwatchX[4] = {245, 289, 333, 377};
} // namespace

// The remainder picks the array and the quotient its entry: swatch 13 gives 13 % 4 = 1 and 13 / 4
// = 3, so bankColor2[3]. The result is a reference into Global, so assigning to it edits the bank.
// Needs gl set and a swatch from 0 to 31.
int& simpleColor::bankColor(int swatch) {
    std::array<int, 8>* banks[4] = {&gl->bankColor1, &gl->bankColor2, &gl->bankColor3, &gl->bankColor4};
    return (*banks[swatch % 4])[swatch / 4];
}

void simpleColor::setup(eventsObject& hub, Global* g, int, int, std::string basePath) {
    gl = g;
    events = &hub;
    loadInterfacePicture(overlayImage, basePath, interfacePictures::colorOverlay);
    loadInterfacePicture(panelImage, basePath, interfacePictures::colorPanel);
    // Emptied first so that a repeated setup does not append a second grid. A swatch's position in
    // this vector is the number bankColor expects, hence the bank loop on the outside.
    swatches.clear();
    for (int b = 0; b < 8; ++b)
        for (int k = 0; k < 4; ++k) {
            auto swatch = std::make_unique<simpleBtnColor>();
            placeButton(*swatch, hub, float(kSwatchX[k]), float(96 + 32 * b), 38, 20, "",
                        bankColor(4 * b + k));
            swatches.push_back(std::move(swatch));
        }
    picker.setColorRadius(1);
    picker.setColorAngle(0.5);
    for (simpleText* field : {&redText, &greenText, &blueText}) {
        field->set(0, 320, 32, 18);
        field->color = 0x333333;
        field->setObj(hub, gl);
    }
}

void simpleColor::enable() {
    if (!events) return;
    for (size_t i = 0; i < swatches.size(); ++i) {
        swatches[i]->enable();
        // Read again on every enable, even with the listeners already in place, since the bank may
        // have changed while the editor was off.
        swatches[i]->fill = bankColor(int(i));
    }
    for (simpleText* field : {&redText, &greenText, &blueText})
        field->enable();
    if (!listeners.empty()) return;
    listeners.push(events->mouseMoveEvent.newListener(this, &simpleColor::mouseMove, kPriority));
    listeners.push(events->mouseClicEvent.newListener(this, &simpleColor::mouseClic, kPriority));
    listeners.push(events->mouseReleasedEvent.newListener(this, &simpleColor::mouseReleased, kPriority));
}

void simpleColor::disable() {
    if (!events) return;
    for (auto& swatch : swatches)
        swatch->disable();
    for (simpleText* field : {&redText, &greenText, &blueText})
        field->disable();
    listeners.unsubscribeAll();
}

void simpleColor::showSelected() {
    if (gl) load(bankColor(selectedSwatch));
}

void simpleColor::load(int rgb) {
    picker.setColor(rgb);
    // The mask keeps the value at 0 or above, so a loaded colour can't be mistaken for the -1 that
    // hands over to the wheel.
    keptColor = rgb & 0xFFFFFF;
}

bool simpleColor::inWheelZone(int px, int py) const {
    // With the geometry _draw sets (420, 80, width 120) this accepts x 421 to 539 and y 105 to
    // 223. Before the first draw the width is 0 and nothing matches.
    return x < px && px < x + width && y + 24 < py && py < y + width + 24;
}

bool simpleColor::inScaleZone(int px, int py) const {
    // The bar begins right under the wheel: y 225 to 249, with row 224 in neither zone.
    return x < px && px < x + width && y + width + 24 < py && py < y + width + 50;
}

void simpleColor::mouseClic(ofVec2f& p) {
    const int px = int(p.x), py = int(p.y);
    if (inWheelZone(px, py)) {
        wheelDragging = true;
        picker.updateColor(px, py);
        keptColor = -1;
    } else if (inScaleZone(px, py)) {
        scaleDragging = true;
        picker.updateColorScale(px, py);
        keptColor = -1;
    }
}

void simpleColor::mouseMove(ofVec2f& p) {
    const int px = int(p.x), py = int(p.y);
    // A drag stays with the zone it began in: outside it the colour holds, and coming back before
    // the release resumes it.
    if (wheelDragging && inWheelZone(px, py)) {
        picker.updateColor(px, py);
        keptColor = -1;
    } else if (scaleDragging && inScaleZone(px, py)) {
        picker.updateColorScale(px, py);
        keptColor = -1;
    }
}

void simpleColor::mouseReleased(ofVec2f&) {
    wheelDragging = false;
    scaleDragging = false;
}

void simpleColor::_update() {
    // With the focus in a field the text drives the colour; otherwise the colour rewrites the
    // text. Doing both at once would overwrite what is being typed.
    if (redText.focus || greenText.focus || blueText.focus) {
        const int r = ofToInt(redText.text), g = ofToInt(greenText.text), b = ofToInt(blueText.text);
        // Each part keeps its low 8 bits, so a typed 300 counts as 300 & 255 = 44.
        const int typed = ((r & 255) << 16) | ((g & 255) << 8) | (b & 255);
        // A field that only took the keyboard still shows the edited colour: nothing moved.
        if (typed != editedColor()) load(typed);
    } else {
        const int shown = editedColor();
        redText.text = std::to_string((shown >> 16) & 255);
        greenText.text = std::to_string((shown >> 8) & 255);
        blueText.text = std::to_string(shown & 255);
    }

    for (int i = 0; i < int(swatches.size()); ++i) {
        simpleBtnColor& swatch = *swatches[size_t(i)];
        // Load and selection change together, ahead of the test below: a load alone would write
        // the new colour over the swatch selected before.
        if (takePress(swatch)) {
            std::cout << "color check " << i << std::endl;
            std::cout << "color value " << swatch.fill << std::endl;
            load(swatch.fill);
            selectedSwatch = i;
        }
        if (i == selectedSwatch) {
            swatch.selected = true;
            swatch.fill = editedColor();
            bankColor(i) = swatch.fill;
            // The current colours follow an edit of the current bank.
            gl->setColorBank(gl->colorBank);
        } else {
            swatch.selected = false;
        }
    }
}

void simpleColor::_draw() {
    ofFill();
    // The wheel and bar hit tests read these members, so clicks follow the layout set here.
    x = 420, y = 80, width = 120, height = 200;
    ofSetColor(255);
    if (panelImage.isAllocated()) panelImage.draw(204, 80);
    picker.draw(425, 99, float(width), float(height - 20));
    // The fields land at 430, 470 and 510, and their own click test uses the same x.
    redText.x = float(x + 10);
    greenText.x = float(x + 50);
    blueText.x = float(x + 90);
    for (simpleText* field : {&redText, &greenText, &blueText})
        field->_draw();
    ofFill();
    ofSetColor(255);
    for (auto& swatch : swatches)
        swatch->_draw();
    ofSetColor(255);
    const int underline[3] = {0x992222, 0x229922, 0x222299};
    simpleText* fields[3] = {&redText, &greenText, &blueText};
    for (int k = 0; k < 3; ++k) {
        ofSetHexColor(underline[k]);
        ofRect(fields[k]->x, redText.y + 18, 32, 1);
    }
    ofSetColor(255);
    if (overlayImage.isAllocated()) overlayImage.draw(420, 99);
}
