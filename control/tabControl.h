// The control tab of the control window (tab 1), the performance surface: par1/par2 knobs and
// pad, fade, the eight effects, the preset strip of the current row, the colour banks and their
// editor, the automatic modes, the EQ gains with live level bars, MIDI learn and a live preview
// of the output. Its frame update is the whole exchange between these widgets and Global.
#pragma once

#include "doubleSlider.h"
#include "ofEvents.h"
#include "ofFbo.h"
#include "ofImage.h"
#include "simpleBtn.h"
#include "simpleColor.h"
#include "simpleKnob.h"
#include "simpleSlider.h"

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class Global;
class eventsObject;
class itemPreset;

class tabControl {
public:
    // Number of widgets whose learned MIDI keys the settings document keeps.
    static constexpr int savedMidiKeys = 41;

    tabControl() = default;
    tabControl(const tabControl&) = delete;
    tabControl& operator=(const tabControl&) = delete;

    void setup(eventsObject& hub, Global* gl);
    void init();
    void activeTab();
    void unactiveTab();
    void viewMidi(std::string& key);
    void _update();
    void _draw();
    void _drawFbo();
    // The COLORS and MIDI sections of the settings document.
    void loadColorBank();
    void loadMidiLearn();
    void saveColorBank();
    void saveMidiLearn();

    // The learned key of each saved widget, in the order of the MIDI section.
    std::array<std::string*, savedMidiKeys> midiKeys();
    // The tiles of the grid row that holds the current preset (at most 8, grid order), and the
    // current tile; empty and null when no tile holds the current preset.
    std::vector<itemPreset*> currentRow(itemPreset** current = nullptr) const;
    // Where the preview of a w by h output frame goes inside its box: x, y, width, height.
    static std::array<float, 4> previewRect(float w, float h);

    Global* gl = nullptr;
    eventsObject* events = nullptr;
    int redrawCountdown = 0;
    bool midiSeen = false;
    simpleBtn modUpButton, prevButton, nextButton, breakButton, resetParsButton, resetFxButton;
    simpleColor colorEditor;
    simpleKnob fadeKnob, par1Knob, par2Knob;
    doubleSlider parPad;
    std::vector<std::unique_ptr<simpleKnob>> fxKnobs;
    std::vector<std::unique_ptr<simpleBtn>> fxButtons;
    std::vector<std::unique_ptr<simpleBtn>> slotButtons;
    std::vector<std::unique_ptr<simpleBtn>> bankButtons;
    simpleBtn colorButton;
    bool colorEditorOpen = false;
    simpleBtn learnButton;
    // shift, break, preset, param and colour automatic mode
    std::array<simpleBtn, 5> autoButtons;
    simpleBtn autoSlowButton, fadeButton;
    std::array<simpleSlider, 3> eqSliders;
    ofImage background;
    // The button captions alone, white: drawn over a lit button, whose fill washes out the grey
    // caption of the background.
    ofImage litCaptions;
    std::array<int, 3> eqMeters{};
    // What the frame update last saw in Global.
    std::array<bool, 8> lastFxOn{};
    std::array<int, 8> lastFxValue{};
    int lastColorBank = 1;
    bool lastShiftAuto = false;
    bool lastPresetAuto = true;
    bool lastParamAuto = true;
    int lastPar1 = 0;
    int lastPar2 = 0;
    int lastPresetMod = 1;
    int lastPresetIndex = 1;
    int lastFade = 0;
    bool lastBreaker = false;
    // What the knobs showed after the last frame update: a knob that differs was turned.
    int shownPar1 = 0;
    int shownPar2 = 0;
    int shownFade = 0;
    std::array<int, 8> shownFx{};
    bool savedBankShown = false;
    ofFbo fbo;
    // Whether the hub's MIDI input has a port open; tests replace it after setup.
    std::function<bool()> midiInputOpen;
    // Said over the top of the preview while MIDI learn is on and no MIDI input is open; learning
    // goes on, for when a port opens.
    static const char* const noMidiInputText;

private:
    enum autoMode { shiftAuto, breakAuto, presetAuto, paramAuto, colorAuto };
    // The steps of one control frame, in _update's order.
    void takeRedrawRequests();
    void takeResetButtons();
    void showAndEditPars();
    void showAndEditFade();
    void takeFadeButton();
    void showColorEditor();
    void showBanks();
    void showEffectsAndSlots();
    void takePresetKeysAndLearn();
    void showAutoModes();
    void showEq();
    void redrawOnChange();
    void drawStrip();
    // Every widget the tab shows to the mouse, for enabling and disabling together.
    void setWidgetsEnabled(bool on);
    ofEventListener midiListener; // from the first showing on
};
