// The one shared state object: every value the two windows, the audio analysis, the preset
// table and the presets exchange lives here as a public field.
#pragma once

#include "ofEvents.h"
#include "ofFbo.h"
#include "ofTexture.h"
#include "ofVec2f.h"
#include "ofxSyphonServer.h"
#include "ofxXmlSettings.h"

#include <array>
#include <string>
#include <vector>

class itemPreset;

// What the last load, or refused save, of the settings document came to; the settings document
// (control/settingsDocument) keeps it beside the document itself.
struct settingsFileState {
    // One line for the control window, e.g. "presets.xml did not parse: defaults loaded, the old
    // file kept as presets.xml.bad"; empty when there is nothing to tell.
    std::string notice;
    // The notice says that saves fail or are refused: a save that writes the file takes it back.
    bool noticeOfSaving = false;
    // The file was there but could not be used nor kept aside: a save would lose it. keepReason says
    // why, for the save's refusal ("it is a FIFO").
    bool mustKeep = false;
    std::string keepReason;
    // Values of the document refused since its load: past a few, the rest go unreported.
    int refusedValues = 0;
};

// What a line of the control window's status line is about; the window picks its colour by it.
enum class noticeKind {
    none,               // nothing to tell
    refused,            // an output size, a display, full screen or an OSC setting not taken
    settingsFile,       // what became of the settings file
    cloneFailed,        // the bundle could not be cloned
    importFailed,       // dropped files that were not imported
    inputNotOpened,     // the audio input did not open
    inputLost,          // the audio input went away
    inputStalled,       // the audio input stopped delivering sound
    inputBack,          // the audio input is there again
    inputReadElsewhere, // the audio input is read from another device than the one chosen
    fileWork,           // a save or clone under way, or a press refused while one is
    fileWorkDone,       // a save or clone that succeeded
};

// A line for the status line, as printed on the console, and what it is about.
struct statusNotice {
    noticeKind kind = noticeKind::none;
    std::string text; // empty while there is nothing to tell
};

class Global {
public:
    // Where a key handed to setKey comes from: typed by the user (ignored while a text field
    // has the keyboard) or sent as a command by the control tab, the OSC control or the
    // automatic modes (always acts).
    enum class KeySource { typed, command };

    Global();
    Global(const Global&) = delete;
    Global& operator=(const Global&) = delete;

    // The keyboard command handler; see Global.cpp for the table of keys.
    void setKey(int key, KeySource source = KeySource::typed);

    // Entry points for values from outside (OSC, MIDI, text fields, presets.xml). Each clamps to
    // the field's range and ignores NaN and infinities (returning false, field unchanged).
    // The setters are the only writers of par1, par2, fade, the effect amounts and colorBank (the
    // widgets, the remote and the automatic modes alike), so a bank always brings its colours; the
    // preset mod is set through setPresetMod (a switch starts it at 1) and stepped through
    // stepPresetMod.
    bool setPar1(double value);                       // -100..100
    bool setPar2(double value);                       // -100..100
    bool setFade(double value);                       // -100..100
    bool setFxValue(int index, double value);         // index 0..7, amount -100..100
    bool setPresetMod(double value);                  // 1..8
    // Moves the preset mod by steps (the arrow keys, the remote's mod pads) and wraps it: 9 and
    // above come back as 1, 0 and below as 8.
    void stepPresetMod(int steps);
    bool setColor(int k, double value);               // current colour k (1..4), 0..0xFFFFFF
    bool setBankColor(int bank, int k, double value); // bank 0..7, colour k 1..4, 0..0xFFFFFF
    bool setColorBank(double bank);                   // 0..7; copies the bank into color1..color4
    // Fires resizeEvent with the size clamped to at least 1 by 1, then re-allocates the echo
    // canvas at half that size. A side above largestOutputSide() is refused with a line (false,
    // no event).
    bool requestResize(double width, double height);
    // The largest output side the effect chain draws: 8192, or less where the current GL
    // context's largest texture, renderbuffer or viewport is smaller. Every way of sizing the
    // output (the settings file, the options tab, a display entry, full screen) is held to it.
    static int largestOutputSide();
    // Fires repositionEvent with (x, y).
    bool requestReposition(double x, double y);
    // Allocates echoFbo at (outputWidth / 2, outputHeight / 2), integer halves, at least 1 by 1,
    // RGBA, and clears it to transparent white (255, 255, 255, 0).
    void allocateEchoFbo(int outputWidth, int outputHeight);

    // Identity and paths
    std::string appName;
    std::string basePath;
    std::string presetsPath;

    // Output frame and frame server
    ofTexture renderTexture;
    ofxSyphonServer syphonServer;
    bool syphonOn = false;

    // Control window appearance
    int adminBackground = 0x222222;
    int splashFrames = 80;
    std::string versionText = "NUVIX LIVE 1.02";

    // OSC settings and preset grid. oscOn is the remote's (osc/oscControl) alone. The three
    // settings are the ones in force, shown by the options tab and saved: those last handed over
    // for a bind in this run ("setup OSC", NUVIX_OSC_SETTINGS), else those loaded from presets.xml.
    bool oscOn = false;
    std::string oscPort1;
    std::string oscPort2;
    std::string oscRemote;
    // Requests to bind to the three settings above: each new one ("setup OSC" pressed, or the
    // settings handed over at start) is honoured by the remote's next answer, changed settings or not.
    int oscBindRequests = 0;
    // What the remote has to say in the control window: a failed bind with its cause, or settings it
    // refused. Written by the remote only, cleared when a bind succeeds.
    statusNotice oscNotice;
    int presetSlot = 0;
    std::array<bool, 8> presetSlotActive{};
    bool forceRedraw = false;

    // Colours (0xRRGGBB)
    int color1 = 0xFFFFFF;
    int color2 = 0xFFCA00;
    int color3 = 0xA300D9;
    int color4 = 0x000000;
    std::array<int, 8> bankColor1{};
    std::array<int, 8> bankColor2{};
    std::array<int, 8> bankColor3{};
    std::array<int, 8> bankColor4{};
    int colorBank = 0; // written through setColorBank

    // Live controls
    int fade = 0; // written through setFade
    int fadeOn = 0;
    int par1 = 0; // written through setPar1
    int par2 = 0; // written through setPar2
    // Effects: 0 edge, 1 blursat, 2 lightray, 3 zoom, 4 lowfi, 5 echo, 6 kaleido, 7 split.
    std::array<bool, 8> fxOn{};
    std::array<int, 8> fxValue{}; // written through setFxValue

    // Audio results
    float magnitude = 0;
    std::array<int, 3> beatInterval{};
    std::array<float, 3> beatEnvelope{};
    std::array<float, 3> eq{};
    std::array<float, 3> eqGain{{1.0f, 1.0f, 1.0f}};
    int banger = 0;

    // Echo canvas
    ofFbo echoFbo;

    // Keyboard, automatic modes and preset selection
    bool textEditing = false;
    bool shiftAuto = false;
    bool breakAuto = false;
    bool paramAuto = false;
    bool presetAuto = false;
    bool colorAuto = false;
    bool autoSlow = false;
    int presetCount = 0;
    bool presetsIndexed = false;
    bool breaker = false;
    int presetIndex = 0;
    int presetMod = 0; // written through setPresetMod and stepPresetMod
    int presetStep = 0;

    // Preset lists and captions
    std::string par1Label;
    std::string par2Label;
    std::vector<std::string> presetNames;
    std::vector<std::string> presetImages;
    std::vector<std::string> presetTitles;
    std::vector<std::string> droppedFiles;
    // What the last drop's import did not take and why (a copy refused, the table full), for the
    // control window's status line; empty when it took every file. Main thread only.
    statusNotice importNotice;
    // Slots whose preset took too long for one frame and is not switched to again in this run:
    // the entry is the line a selection of it is refused with, empty while the slot is usable.
    // Indexed like presetNames; the preset table writes it, the switch and the preset tab read it.
    std::vector<std::string> presetRefusals;
    bool presetUnusable(int index) const;
    // Prints the slot's refusal line.
    void refusePreset(int index) const;
    ofxXmlSettings presetsXml;
    settingsFileState presetsXmlState; // of presetsXml's file
    std::vector<itemPreset*> presetItems;

    // Events and the audio input table
    ofEvent<int> changeEffectEvent;
    int inputCount = 0;
    std::array<std::string, 16> inputNames{};
    std::array<int, 16> inputIds{};
    int inputId = 0;
    // What the audio input's state last said on the console (not opened, lost, back, read from
    // another device than the one chosen), for the control window's status line; empty while there
    // is nothing to say. Written and read on the main thread only.
    statusNotice audioInputNotice;
    // A window manager's close of RENDER, refused (RENDER closes with the program), and when the
    // last one came (ofGetElapsedTimef()): the status line says it for a while. Main thread only.
    statusNotice closeNotice;
    float closeNoticeAt = 0;
    // The last refusal of an output size, a display or full screen, whatever asked for it (a key, a
    // button, an OSC control, the settings file), for the status line; empty once a size or full
    // screen was taken since. outputRefusalChanges counts its changes. Main thread only.
    std::string outputRefusal;
    int outputRefusalChanges = 0;
    // Prints `line` after `consolePrefix` and keeps it as outputRefusal.
    void refuseOutput(const std::string& line, const std::string& consolePrefix = "");
    // A size or full screen taken: the refusal before it no longer holds.
    void outputTaken();
    ofEvent<int> changeSoundInputEvent;
    ofEvent<int> fullScreenEvent;
    ofEvent<ofVec2f> resizeEvent;
    ofEvent<ofVec2f> repositionEvent;

    // The colour banks at construction: row b holds colours 1 to 4 of bank b.
    static const int defaultBanks[8][4];
};
