// The control tab: builds and places its widgets, shows and hides them, renders its static part
// into a buffer on a redraw request and draws the live parts over it (EQ bars, MIDI and speed
// dots, the output preview); its frame update moves values between the widgets and Global. Leans
// on the input hub, the control widgets, the colour-bank editor and the settings document.
#include "tabControl.h"

#include "Global.h"
#include "eventsObject.h"
#include "interfacePictures.h"
#include "itemPreset.h"
#include "ofAppRunner.h"
#include "ofBitmapFont.h"
#include "ofConstants.h"
#include "ofGraphics.h"
#include "ofUtils.h"
#include "settingsDocument.h"

#include <algorithm>
#include <cmath>
#include <iostream>

namespace {
constexpr int kPriority = 200;
constexpr int kLit = 100;
// The band over the top of the preview box, right of the learn button, that says MIDI learn has
// nothing to learn from.
constexpr float kNoMidiX = 216, kNoMidiY = 91, kNoMidiW = 332, kNoMidiH = 18;

void placeKnob(simpleKnob& k, eventsObject& hub, const std::string& folder, int x, int y, int diameter,
               const std::string& caption) {
    k.setSlider(x, y, diameter);
    k.setName(caption);
    k.setObj(hub, folder);
    k.enableMidi();
}

void lightIf(simpleBtn& b, bool on) {
    b.fill = on ? kLit : 0;
}

// A knob shows one of Global's values. A knob that differs from what it last showed was turned,
// and the turn goes to Global through its setter, unless the value moved since: the remote's
// drain, earlier in this frame, wrote it, and the remote's value wins. Then the knob shows Global
// (value refers to the field: read after the setter, it is what the knob then shows).
template <class Setter>
void showAndEdit(simpleKnob& knob, int& shown, const int& value, bool editable, Setter set) {
    if (editable && knob.knobState != shown && value == shown) set(knob.knobState);
    knob.knobState = shown = value;
}

} // namespace

const char* const tabControl::noMidiInputText = "No MIDI input: nothing to learn from";

void tabControl::setup(eventsObject& hub, Global* g) {
    gl = g;
    events = &hub;
    midiInputOpen = [&hub] { return hub.midiIn.isOpen(); };
    fbo.allocate(760, 560, GL_RGBA);
    const std::string& folder = gl->basePath;

    placeKnob(par1Knob, hub, folder, 581, 114, 46, "par 1");
    placeKnob(par2Knob, hub, folder, 671, 114, 46, "par 2");
    parPad.setSlider(575, 200, 140, 95);
    parPad.name = "par 1 & 2";
    parPad.setObj(hub);

    fxKnobs.clear(), fxButtons.clear(), slotButtons.clear(), bankButtons.clear();
    for (int i = 0; i < 8; ++i) {
        fxKnobs.push_back(std::make_unique<simpleKnob>());
        placeKnob(*fxKnobs.back(), hub, folder, 41 + 90 * i, 444, 46, "");
        fxButtons.push_back(std::make_unique<simpleBtn>());
        placeButton(*fxButtons.back(), hub, float(37 + 90 * i), 521, 54, 20).enableMidi();
        slotButtons.push_back(std::make_unique<simpleBtn>());
        placeButton(*slotButtons.back(), hub, float(23 + 90 * i), 358, 84, 68).enableMidi();
        bankButtons.push_back(std::make_unique<simpleBtn>());
        placeButton(*bankButtons.back(), hub, float(27 + 22 * i), 324, 16, 20).enableMidi();
    }

    colorEditor.setup(hub, gl, 35, 245, folder);
    placeButton(colorButton, hub, 24, 275, 178, 38);
    placeKnob(fadeKnob, hub, folder, 128, 173, 34, "");

    placeButton(fadeButton, hub, 119, 237, 54, 20).enableMidi();
    placeButton(resetParsButton, hub, 612, 324, 54, 20).enableMidi();
    placeButton(resetFxButton, hub, 675, 324, 54, 20).enableMidi();
    placeButton(modUpButton, hub, 216, 321, 60, 26).enableMidi();
    placeButton(prevButton, hub, 348, 321, 26, 26).enableMidi();
    placeButton(nextButton, hub, 386, 321, 26, 26).enableMidi();
    placeButton(breakButton, hub, 488, 321, 60, 26).enableMidi();

    placeButton(learnButton, hub, 121, 91, 74, 20);
    placeButton(autoButtons[shiftAuto], hub, 27, 121, 54, 20);
    placeButton(autoButtons[breakAuto], hub, 27, 150, 54, 20);
    placeButton(autoButtons[paramAuto], hub, 27, 179, 54, 20);
    placeButton(autoButtons[presetAuto], hub, 27, 208, 54, 20, "", 50);
    placeButton(autoButtons[colorAuto], hub, 27, 237, 54, 20);
    placeButton(autoSlowButton, hub, 24, 90, 20, 20);

    for (int i = 0; i < 3; ++i) {
        eqSliders[size_t(i)].set(float(100 + 33 * i), 124, 28, 52);
        eqSliders[size_t(i)].setObj(hub);
        gl->eqGain[size_t(i)] = 1.0f;
    }

    loadInterfacePicture(background, folder, interfacePictures::control);
    loadInterfacePicture(litCaptions, folder, interfacePictures::controlLit);
    loadColorBank();
    loadMidiLearn();
    activeTab();
}

void tabControl::init() {
    redrawCountdown = 20;
}

void tabControl::setWidgetsEnabled(bool on) {
    auto set = [on](auto& w) { on ? w.enable() : w.disable(); };
    set(par1Knob), set(par2Knob), set(parPad);
    // While the editor is open its panel covers the four shortcut buttons; they stay closed to the
    // mouse so that a click on a swatch cannot also fire one of them.
    if (!on || !colorEditorOpen) set(modUpButton), set(prevButton), set(nextButton), set(breakButton);
    set(colorButton), set(fadeKnob), set(resetParsButton), set(resetFxButton), set(learnButton);
    for (simpleBtn& b : autoButtons)
        set(b);
    set(autoSlowButton), set(fadeButton);
    for (simpleSlider& s : eqSliders)
        set(s);
    for (int i = 0; i < 8; ++i) {
        set(*fxKnobs[size_t(i)]), set(*fxButtons[size_t(i)]);
        set(*slotButtons[size_t(i)]), set(*bankButtons[size_t(i)]);
    }
}

void tabControl::activeTab() {
    if (!events) return;
    fbo.begin();
    ofClear(255, 255, 255, 0);
    fbo.end();
    setWidgetsEnabled(true);
    // The editor's swatches and fields lie over the preview and the shortcut buttons; they take
    // the mouse only while the editor is shown.
    if (colorEditorOpen) colorEditor.enable();
    if (midiListener.empty())
        midiListener = events->midiKeyEvent.newListener(this, &tabControl::viewMidi, kPriority);
    events->redraw = true;
}

void tabControl::unactiveTab() {
    if (!events) return;
    setWidgetsEnabled(false);
    std::cout << "unactive tab control" << std::endl;
    colorEditor.disable();
    events->midiLearn = false;
}

void tabControl::viewMidi(std::string&) {
    midiSeen = true;
}

// Global holds par1 and par2; the knobs and the pad show them. A drag on the pad edits them, and
// so does a turned knob, unless the parameter automatic mode drives them.
void tabControl::showAndEditPars() {
    if (parPad.dragging) {
        gl->setPar1(parPad.getState1());
        gl->setPar2(parPad.getState2());
    }
    const bool editable = !parPad.dragging && !gl->paramAuto;
    showAndEdit(par1Knob, shownPar1, gl->par1, editable, [this](int v) { gl->setPar1(v); });
    showAndEdit(par2Knob, shownPar2, gl->par2, editable, [this](int v) { gl->setPar2(v); });
    if (!parPad.dragging) parPad.setStates(gl->par1, gl->par2);
}

void tabControl::showAndEditFade() {
    showAndEdit(fadeKnob, shownFade, gl->fade, true, [this](int v) { gl->setFade(v); });
}

// One control frame of the tab, in the order its widgets are read: the redraw requests, the
// buttons over the parameters, the knobs and the pad, fade, the colour editor, the banks, the
// effect and slot row, the preset keys and MIDI learn, the automatic modes, the EQ, and last the
// values whose change asks for a redraw.
void tabControl::_update() {
    if (!gl || !events) return;
    takeRedrawRequests();
    takeResetButtons();
    lightIf(breakButton, gl->breaker);
    if (par1Knob.name != gl->par1Label) par1Knob.setName(gl->par1Label);
    if (par2Knob.name != gl->par2Label) par2Knob.setName(gl->par2Label);
    showAndEditPars();
    showAndEditFade();
    takeFadeButton();
    showColorEditor();
    showBanks();
    showEffectsAndSlots();
    takePresetKeysAndLearn();
    showAutoModes();
    showEq();
    redrawOnChange();
}

void tabControl::takeRedrawRequests() {
    if (redrawCountdown >= 2) {
        --redrawCountdown;
        if (redrawCountdown == 1) {
            events->redraw = true;
            redrawCountdown = 0;
        }
    }
    if (gl->forceRedraw) {
        events->redraw = true;
        gl->forceRedraw = false;
        std::cout << "force fbo" << std::endl;
    }
}

void tabControl::takeResetButtons() {
    if (takePress(resetParsButton)) {
        gl->paramAuto = false;
        gl->setPar1(0);
        gl->setPar2(0);
        // A knob turned in the same frame is dropped: the knobs show the reset.
        par1Knob.knobState = shownPar1 = 0;
        par2Knob.knobState = shownPar2 = 0;
        events->redraw = true;
    }
    if (takePress(resetFxButton)) {
        // The knobs at 0 are an edit: the amounts follow, as for a turn (showEffectsAndSlots).
        for (int i = 0; i < 8; ++i) {
            gl->fxOn[size_t(i)] = false;
            fxKnobs[size_t(i)]->knobState = 0;
        }
        int zero = 0;
        ofNotifyEvent(gl->changeEffectEvent, zero, gl);
        events->redraw = true;
    }
}

void tabControl::takeFadeButton() {
    if (!takePress(fadeButton)) return;
    events->redraw = true;
    if (gl->fadeOn == 1) {
        gl->fadeOn = 0;
        lightIf(fadeButton, false);
    } else {
        gl->fadeOn = 1;
        lightIf(fadeButton, true);
    }
}

void tabControl::showColorEditor() {
    if (takePress(colorButton)) {
        events->redraw = true;
        if (colorEditorOpen) {
            modUpButton.enable(), breakButton.enable(), prevButton.enable(), nextButton.enable();
            const bool typing =
                colorEditor.redText.focus || colorEditor.greenText.focus || colorEditor.blueText.focus;
            colorEditor.disable();
            if (typing) gl->textEditing = false;
        } else {
            modUpButton.disable(), breakButton.disable(), prevButton.disable(), nextButton.disable();
            colorEditor.enable();
            // The wheel starts from the colour being edited, so opening the editor changes nothing.
            colorEditor.showSelected();
        }
        colorEditorOpen = !colorEditorOpen;
    }
    if (colorEditorOpen) colorEditor._update();
}

void tabControl::showBanks() {
    for (int i = 0; i < 8; ++i) {
        simpleBtn& bank = *bankButtons[size_t(i)];
        lightIf(bank, i == gl->colorBank);
        // The current bank pressed again leaves the colours alone (one drawn by a key stays).
        if (takePress(bank) && i != gl->colorBank) gl->setColorBank(i);
    }
}

void tabControl::showEffectsAndSlots() {
    // A row of the strip holds at most 8 tiles; a slot past a short row holds none.
    const size_t rowSize = currentRow().size();
    for (int i = 0; i < 8; ++i) {
        const size_t k = size_t(i);
        if (takePress(*fxButtons[k])) {
            gl->fxOn[k] = !gl->fxOn[k];
            int zero = 0;
            ofNotifyEvent(gl->changeEffectEvent, zero, gl);
        }
        lightIf(*fxButtons[k], gl->fxOn[k]);
        showAndEdit(*fxKnobs[k], shownFx[k], gl->fxValue[k], true,
                    [this, i](int v) { gl->setFxValue(i, v); });

        if (takePress(*slotButtons[k])) {
            if (i == gl->presetSlot) {
                gl->setKey(OF_KEY_UP, Global::KeySource::command);
            } else if (k < rowSize) {
                // The preset tab lands on tile current + step when that tile is active, so the
                // column distance selects the pressed slot.
                gl->presetStep = i - gl->presetSlot;
                gl->presetSlot = i;
                events->redraw = true;
            }
        }
    }
}

void tabControl::takePresetKeysAndLearn() {
    if (takePress(modUpButton)) gl->setKey(OF_KEY_UP, Global::KeySource::command);
    if (takePress(prevButton)) gl->setKey(OF_KEY_LEFT, Global::KeySource::command);
    if (takePress(nextButton)) gl->setKey(OF_KEY_RIGHT, Global::KeySource::command);
    if (takePress(breakButton)) gl->setKey(' ', Global::KeySource::command);

    if (takePress(learnButton)) {
        lightIf(learnButton, !events->midiLearn);
        events->midiLearn = !events->midiLearn;
        if (events->midiLearn && !midiInputOpen()) std::cout << noMidiInputText << std::endl;
    }
}

void tabControl::showAutoModes() {
    lightIf(autoButtons[shiftAuto], gl->shiftAuto);
    lightIf(autoButtons[breakAuto], gl->breakAuto);
    lightIf(autoButtons[presetAuto], gl->presetAuto);
    lightIf(autoButtons[paramAuto], gl->paramAuto);
    lightIf(autoButtons[colorAuto], gl->colorAuto);

    if (takePress(autoSlowButton)) gl->autoSlow = !gl->autoSlow;
    if (takePress(autoButtons[shiftAuto])) gl->shiftAuto = !gl->shiftAuto;
    if (takePress(autoButtons[breakAuto])) gl->breakAuto = !gl->breakAuto;
    if (takePress(autoButtons[paramAuto])) gl->paramAuto = !gl->paramAuto;
    if (takePress(autoButtons[presetAuto])) gl->presetAuto = !gl->presetAuto;
    if (takePress(autoButtons[colorAuto])) gl->colorAuto = !gl->colorAuto;
}

void tabControl::showEq() {
    for (int i = 0; i < 3; ++i) {
        const size_t k = size_t(i);
        gl->eqGain[k] = float(double(eqSliders[k].getState()) / 60 + 1);
        const float level = gl->eq[k] * 8;
        eqMeters[k] = std::isfinite(level) ? std::min(38, int(std::max(-38.0f, std::min(level, 39.0f)))) : 0;
    }
}

void tabControl::redrawOnChange() {
    auto watch = [this](auto& last, auto now) {
        if (last == now) return false;
        last = now;
        events->redraw = true;
        return true;
    };
    for (size_t i = 0; i < 8; ++i) {
        watch(lastFxOn[i], gl->fxOn[i]);
        watch(lastFxValue[i], gl->fxValue[i]);
    }
    // The banks read at set-up reach the current colours in the first frame; from then on whoever
    // changes the bank copies it (Global::setColorBank).
    if (!savedBankShown) {
        gl->setColorBank(gl->colorBank);
        savedBankShown = true;
    }
    watch(lastColorBank, gl->colorBank);
    watch(lastPresetIndex, gl->presetIndex);
    watch(lastShiftAuto, gl->shiftAuto);
    watch(lastPresetAuto, gl->presetAuto);
    watch(lastParamAuto, gl->paramAuto);
    watch(lastPar1, gl->par1);
    watch(lastPar2, gl->par2);
    watch(lastFade, gl->fade);
    watch(lastPresetMod, gl->presetMod);
    watch(lastBreaker, gl->breaker);
}

std::vector<itemPreset*> tabControl::currentRow(itemPreset** current) const {
    itemPreset* cur = nullptr;
    for (itemPreset* t : gl->presetItems)
        if (t->presetIndex == gl->presetIndex) cur = t;
    if (current) *current = cur;
    std::vector<itemPreset*> row;
    if (!cur) return row;
    for (itemPreset* t : gl->presetItems)
        if (t->y == cur->y && row.size() < 8) row.push_back(t);
    return row;
}

std::array<float, 4> tabControl::previewRect(float w, float h) {
    const float r = w / h;
    if (r > 1.51f) return {216, 91 + (220 - 332 / r) / 2, 332, 332 / r};
    return {216 + (332 - 220 * r) / 2, 91, 220 * r, 220};
}

void tabControl::drawStrip() {
    itemPreset* current = nullptr;
    const std::vector<itemPreset*> row = currentRow(&current);
    if (!current) return; // no tile holds the current preset: the strip keeps its last state
    ofPushMatrix();
    ofTranslate(-2, 358);
    size_t k = 0;
    for (itemPreset* t : row) {
        t->_drawPreview();
        if (t->active)
            slotButtons[k]->enable();
        else
            slotButtons[k]->disable();
        gl->presetSlotActive[k] = t->active;
        ++k;
        if (t == current) {
            ofSetColor(255, 255, 255, 160);
            ofRect(t->x + 4, 2, 80, 64);
            ofSetColor(255, 255, 255, 255);
            // A tile still gliding to its place may stand outside the eight columns.
            gl->presetSlot = std::clamp(int((t->x - 23.0f) / 90.0f), 0, 7);
        }
    }
    ofPopMatrix();
    // Slots past a short row hold no tile: closed to the mouse and not offered as a step target.
    for (; k < 8; ++k) {
        slotButtons[k]->disable();
        gl->presetSlotActive[k] = false;
    }
}

void tabControl::_drawFbo() {
    fbo.begin();
    ofFill();
    ofSetHexColor(0x222222);
    ofRect(0, 80, 760, 480);
    ofSetColor(255);
    if (background.isAllocated()) background.draw(0, 0);
    for (int i = 0; i < 8; ++i) {
        fxKnobs[size_t(i)]->_draw();
        fxButtons[size_t(i)]->_draw();
        bankButtons[size_t(i)]->_draw();
    }
    par1Knob._draw();
    par2Knob._draw();
    parPad._draw();
    for (simpleSlider& s : eqSliders)
        s._draw();
    for (simpleBtn* b : {&resetParsButton, &resetFxButton, &modUpButton, &prevButton, &nextButton,
                         &breakButton, &learnButton})
        b->_draw();
    for (simpleBtn& b : autoButtons)
        b._draw();
    fadeButton._draw();
    if (litCaptions.isAllocated()) {
        std::vector<simpleBtn*> lit{&breakButton, &learnButton, &fadeButton};
        for (int i = 0; i < 8; ++i)
            lit.push_back(fxButtons[size_t(i)].get()), lit.push_back(bankButtons[size_t(i)].get());
        for (simpleBtn& b : autoButtons)
            lit.push_back(&b);
        ofSetColor(255);
        for (simpleBtn* b : lit)
            if (b->fill == kLit)
                litCaptions.getTextureReference().drawSubsection(b->x, b->y, b->width, b->height, b->x, b->y,
                                                                 b->width, b->height);
    }
    fadeKnob._draw();
    if (colorEditorOpen) colorEditor._draw();

    ofFill();
    const int colors[4] = {gl->color1, gl->color2, gl->color3, gl->color4};
    for (int k = 0; k < 4; ++k) {
        ofSetHexColor(colors[k]);
        ofRectRounded(float(27 + 44 * k), 277, 38, 34, 3);
    }
    ofSetColor(255);
    drawStrip();
    for (auto& b : slotButtons)
        b->_draw();
    fbo.end();
    events->redraw = false;
}

void tabControl::_draw() {
    if (!gl || !events) return;
    ofSetCircleResolution(24);
    ofSetColor(255);
    if (events->redraw) {
        _drawFbo();
        ofSetColor(255);
    }
    fbo.draw(0, 0);

    ofFill();
    ofSetColor(250, 250, 250, 80);
    for (size_t i = 0; i < 3; ++i)
        ofRect(eqSliders[i].x, eqSliders[i].y + 38, eqSliders[i].width, -float(eqMeters[i]));

    if (midiSeen) {
        ofSetColor(200);
        ofCircle(102, 101, 10);
        midiSeen = false;
    }
    const double t = ofGetElapsedTimef();
    if (gl->autoSlow ? std::cos(8 * t) > 0.4 : std::cos(16 * t) > 0.8) {
        ofSetColor(200);
        ofCircle(35, 101, 10);
    }

    // The output's last frame stays until its next one replaces it: the control window runs at
    // its own rate, so a control frame often comes before the next output frame. Before the first
    // one, and once the output window has closed, there is none and the background shows.
    ofTexture& frame = gl->renderTexture;
    if (!colorEditorOpen && frame.isAllocated() && frame.getWidth() > 0 && frame.getHeight() > 0) {
        ofSetColor(255);
        const auto r = previewRect(frame.getWidth(), frame.getHeight());
        frame.draw(r[0], r[1], r[2], r[3]);
    }

    if (events->midiLearn && !midiInputOpen()) {
        ofFill();
        ofSetColor(0, 0, 0, 200);
        ofRect(kNoMidiX, kNoMidiY, kNoMidiW, kNoMidiH);
        ofSetHexColor(0xDD8888);
        ofDrawBitmapString(noMidiInputText, kNoMidiX + 8, kNoMidiY + kNoMidiH - 5);
        ofSetColor(255);
    }
}

std::array<std::string*, tabControl::savedMidiKeys> tabControl::midiKeys() {
    std::array<std::string*, savedMidiKeys> keys{};
    std::string* fixed[9] = {&modUpButton.midiKey,     &prevButton.midiKey,    &nextButton.midiKey,
                             &breakButton.midiKey,     &par1Knob.midiKey,      &par2Knob.midiKey,
                             &resetParsButton.midiKey, &resetFxButton.midiKey, &fadeKnob.midiKey};
    for (int k = 0; k < 9; ++k)
        keys[size_t(k)] = fixed[k];
    for (size_t i = 0; i < 8; ++i) {
        keys[9 + i] = &fxKnobs[i]->midiKey;
        keys[17 + i] = &fxButtons[i]->midiKey;
        keys[25 + i] = &bankButtons[i]->midiKey;
        keys[33 + i] = &slotButtons[i]->midiKey;
    }
    return keys;
}

void tabControl::loadColorBank() {
    ofxXmlSettings& doc = gl->presetsXml;
    if (!settingsDocument::enterSection(doc, "COLORS", "error with data folder / presets.xml colors")) return;
    const char* paths[4] = {"BANK:COLOR1", "BANK:COLOR2", "BANK:COLOR3", "BANK:COLOR4"};
    for (int b = 0; b < 8; ++b)
        for (int k = 0; k < 4; ++k)
            gl->setBankColor(b, k + 1, settingsDocument::integer(doc, gl->presetsXmlState, paths[k], 0, b));
    settingsDocument::leaveSection(doc);
}

void tabControl::saveColorBank() {
    if (!gl) return;
    ofxXmlSettings& doc = gl->presetsXml;
    settingsDocument::replaceSection(doc, "COLORS");
    for (size_t b = 0; b < 8; ++b) {
        const int i = doc.addTag("BANK");
        doc.pushTag("BANK", i);
        doc.addValue("COLOR1", gl->bankColor1[b]);
        doc.addValue("COLOR2", gl->bankColor2[b]);
        doc.addValue("COLOR3", gl->bankColor3[b]);
        doc.addValue("COLOR4", gl->bankColor4[b]);
        doc.popTag();
    }
    settingsDocument::leaveSection(doc);
}

void tabControl::loadMidiLearn() {
    ofxXmlSettings& doc = gl->presetsXml;
    if (!settingsDocument::enterSection(doc, "MIDI", "error with data folder / presets.xml midi")) return;
    const auto keys = midiKeys();
    for (int k = 0; k < savedMidiKeys; ++k)
        *keys[size_t(k)] = doc.getValue("KEY", std::string(), k);
    settingsDocument::leaveSection(doc);
}

void tabControl::saveMidiLearn() {
    if (!gl || fxKnobs.empty()) return;
    ofxXmlSettings& doc = gl->presetsXml;
    settingsDocument::replaceSection(doc, "MIDI");
    for (std::string* key : midiKeys())
        doc.addValue("KEY", *key);
    settingsDocument::leaveSection(doc);
}
