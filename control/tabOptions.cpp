// The options tab: custom output size, the display, audio input and MIDI port lists, the frame
// server switch, the OSC settings and the two link buttons, plus the OPTIONS section of the
// settings document. It acts only through Global's events and fields and the hub's MIDI input;
// displays come from the platform's screen list, audio inputs from Global's table after a rescan.
// Its refusals feed the control window's status line, which the tab keeps room for above its panels.
#include "tabOptions.h"

#include "Application.h"
#include "Global.h"
#include "eventsObject.h"
#include "interfacePictures.h"
#include "ofAppRunner.h"
#include "ofBitmapFont.h"
#include "ofGraphics.h"
#include "ofUtils.h"
#include "optionsValidators.h"
#include "oscSettings.h"
#include "settingsDocument.h"

#include <algorithm>
#include <iostream>

// The two addresses are settings of the build (control/CMakeLists.txt).
#ifndef NUVIX_SUPPORT_URL
#define NUVIX_SUPPORT_URL "https://example.org/nuvix/support"
#endif
#ifndef NUVIX_HOME_URL
#define NUVIX_HOME_URL "https://example.org/nuvix/"
#endif

const char* const tabOptions::supportUrl = NUVIX_SUPPORT_URL;
const char* const tabOptions::homeUrl = NUVIX_HOME_URL;

namespace {
constexpr int kMaxDisplays = 32;
constexpr int kEntryHeight = 24;
constexpr int kEntryWidth = 258;
const char* const kNoMidiPort = "No MIDI port";
const char* const kCustomResolution = "Custom Resolution";

struct Resolution {
    const char* name;
    int width, height;
};
constexpr Resolution kResolutions[] = {
    {"VGA", 640, 480},   {"SVGA", 800, 600},    {"XGA", 1024, 768},
    {"HD", 1280, 720},   {"WXGA", 1280, 800},   {"FHD", 1920, 1080},
    {"UHD", 3840, 2160}, {"3 SVGA", 2400, 600}, {"3 XGA", 3072, 768},
};

void placeText(simpleText& t, eventsObject& hub, Global* gl, float x, float y, float w, float h,
               const std::string& text) {
    t.set(x, y, w, h);
    t.text = text;
    t.cursor = 0;
    t.color = tabOptions::fieldColor;
    t.setObj(hub, gl);
}

// The platform's opener, whose waiter the application ends at shut-down.
bool openInBrowser(const std::string& url) {
    return platform::Application::get().urls().open(url);
}

std::vector<platform::ScreenInfo> platformDisplays() {
    return platform::Application::get().backend().screens();
}

std::vector<std::string> systemMidiPorts() {
    ofxMidiIn::listPorts();
    return ofxMidiIn::getPortList();
}
} // namespace

tabOptions::tabOptions()
    : listDisplays(platformDisplays), listMidiPorts(systemMidiPorts), openUrl(openInBrowser) {
    openMidiPort = [this](unsigned int port) { return events && events->openMidi(port); };
}

tabOptions::~tabOptions() {
    closeList(displayItems, displayOpen);
    closeList(inputItems, inputOpen);
    closeList(midiItems, midiOpen);
}

void tabOptions::setup(eventsObject& hub, Global* g) {
    gl = g;
    events = &hub;
    fbo.allocate(760, 560, GL_RGBA, 0);

    placeText(widthText, hub, gl, 52, 230, 46, 20, "1920");
    placeText(heightText, hub, gl, 123, 230, 46, 20, "1080");
    placeButton(sendButton, hub, 192, 230, 106, 22, "send");
    placeButton(inputButton, hub, 460, 130, 258, 22, "");
    placeButton(displayButton, hub, 40, 130, 258, 22, kCustomResolution);
    placeButton(midiButton, hub, 460, 230, 258, 22, "No MIDI Port");
    placeButton(syphonButton, hub, 192, 343, 104, 22, "syphon run");
    placeText(oscRemoteText, hub, gl, 98, 395, 128, 20, "169.254.000.0");
    placeText(oscPort1Text, hub, gl, 98, 422, 40, 20, "5000");
    placeText(oscPort2Text, hub, gl, 142, 422, 40, 20, "5001");
    placeButton(oscSetupButton, hub, 192, 423, 104, 22, "setup OSC");
    placeButton(supportButton, hub, 526, 476, 190, 22, "");
    placeButton(homeButton, hub, 526, 505, 190, 22, "");

    memoryMeter.setup();
    if (gl) loadInterfacePicture(backgroundImage, gl->basePath, interfacePictures::options);
}

void tabOptions::init() {
    if (!gl) return;
    for (int i = 0; i < std::min(gl->inputCount, 16); ++i)
        if (gl->inputIds[size_t(i)] == gl->inputId) inputButton.setName(gl->inputNames[size_t(i)]);
    refreshMidiPorts();
    loadOptions();
}

void tabOptions::activeTab() {
    fbo.begin();
    ofClear(255, 255, 255, 0);
    fbo.end();
    for (simpleText* t : {&widthText, &heightText, &oscRemoteText, &oscPort1Text, &oscPort2Text})
        t->enable();
    for (simpleBtn* b : {&sendButton, &inputButton, &displayButton, &midiButton, &syphonButton,
                         &oscSetupButton, &supportButton, &homeButton})
        b->enable();
    refreshMidiPorts();
    showOutputSize();
    if (events) events->redraw = true;
}

void tabOptions::unactiveTab() {
    for (simpleText* t : {&widthText, &heightText, &oscRemoteText, &oscPort1Text, &oscPort2Text})
        t->disable();
    for (simpleBtn* b : {&sendButton, &inputButton, &displayButton, &midiButton, &syphonButton,
                         &oscSetupButton, &supportButton, &homeButton})
        b->disable();
    closeList(displayItems, displayOpen);
    closeList(inputItems, inputOpen);
    closeList(midiItems, midiOpen);
    clearList(displayItems);
    clearList(inputItems);
    clearList(midiItems);
}

void tabOptions::_update() {
    if (!gl) return;
    // An edited field takes its refusal back.
    for (refusal* r : {&sizeRefusal, &oscRefusal, &fullRefusal})
        if (r->field && r->field->text != r->fieldText) withdraw(*r);
    followOutputRefusal();
    sayFullFields();
    if (takePress(sendButton)) applyCustomSize();
    if (takePress(syphonButton)) gl->syphonOn = !gl->syphonOn;
    if (takePress(oscSetupButton)) applyOsc();
    if (takePress(supportButton)) openLink(supportUrl);
    if (takePress(homeButton)) openLink(homeUrl);

    // The display list is made as it opens; open when the displays change, it closes, so no entry
    // names a display that went away.
    const unsigned displayChanges = platform::Application::get().backend().displayChanges();
    if (displayOpen && displayChanges != displaysSeen) closeList(displayItems, displayOpen);
    displaysSeen = displayChanges;
    stepList(displayButton, displayItems, displayOpen, &tabOptions::getDisplayInfos,
             &tabOptions::chooseDisplay);
    stepList(inputButton, inputItems, inputOpen, &tabOptions::refreshInputAudio, &tabOptions::chooseInput);
    stepList(midiButton, midiItems, midiOpen, &tabOptions::refreshMidiPorts, &tabOptions::chooseMidiPort);
    // Full screen, OSC and the other tabs resize the output too.
    showOutputSize();
    // The frame server takes another name at its first frame when another program holds its own.
    if (events && serverName() != shownServer) events->redraw = true;

    memoryMeter.update();
}

void tabOptions::stepList(simpleBtn& button, std::vector<std::unique_ptr<simpleBtn>>& items, bool& open,
                          void (tabOptions::*rebuild)(), void (tabOptions::*choose)(size_t)) {
    const bool pressed = takePress(button);
    if (open) {
        bool chosen = false;
        for (size_t i = 0; i < items.size() && !chosen; ++i)
            if (takePress(*items[i])) {
                (this->*choose)(i);
                chosen = true;
            }
        if (chosen || pressed) closeList(items, open);
        return;
    }
    if (!pressed || !events) return;
    (this->*rebuild)();
    open = true;
    for (auto& entry : items) {
        entry->fired = 0;
        entry->enable();
        // The pointer is on the button, so no entry is under it yet.
        entry->hover = false;
    }
    // The button and its entries, the gap between them included.
    const float bottom = button.y + float(kEntryHeight) * float(items.size() + 1);
    const ofRectangle area(button.x, button.y, std::max(button.width, float(kEntryWidth)),
                           std::max(bottom, button.y + button.height) - button.y);
    simpleBtn* owner = &button;
    events->holdPointer(
        &items, area,
        [owner, &items](ofVec2f& p) {
            owner->mouseClic(p);
            for (auto& entry : items)
                entry->mouseClic(p);
        },
        [this, &items, &open] { closeList(items, open); });
    events->redraw = true;
}

void tabOptions::closeList(std::vector<std::unique_ptr<simpleBtn>>& items, bool& open) {
    if (events) events->releasePointer(&items);
    for (auto& entry : items)
        entry->disable();
    if (open && events) events->redraw = true;
    open = false;
}

void tabOptions::_draw() {
    ofSetColor(255);
    if (events && events->redraw) {
        _drawFbo();
        ofSetColor(255);
    }
    fbo.draw(0, 0);

    ofPushMatrix();
    ofTranslate(0, 4);
    // In this order, so that the audio input list lies over the MIDI button.
    const struct {
        simpleBtn& button;
        const std::vector<std::unique_ptr<simpleBtn>>& items;
        bool open;
    } lists[] = {{displayButton, displayItems, displayOpen},
                 {midiButton, midiItems, midiOpen},
                 {inputButton, inputItems, inputOpen}};
    for (const auto& list : lists) {
        list.button._draw();
        if (list.open)
            for (const auto& entry : list.items)
                entry->_draw();
    }
    ofPopMatrix();

    ofFill();
    ofPushMatrix();
    ofTranslate(90, 474);
    memoryMeter.draw();
    ofPopMatrix();
}

void tabOptions::refusals(std::vector<statusNotice>& out) const {
    std::vector<const refusal*> kept{&sizeRefusal, &oscRefusal, &fullRefusal};
    std::sort(kept.begin(), kept.end(),
              [](const refusal* a, const refusal* b) { return a->order > b->order; });
    for (const refusal* r : kept)
        if (!r->line.empty()) out.push_back({noticeKind::refused, r->line});
}

void tabOptions::refuse(refusal& r, const std::string& line, simpleText* field) {
    std::cout << line << std::endl;
    keep(r, line, field);
}

void tabOptions::keep(refusal& r, const std::string& line, simpleText* field) {
    withdraw(r);
    r.line = line;
    r.field = field;
    r.order = ++refusalCount;
    if (field) {
        r.fieldText = field->text;
        field->color = refusedFieldColor;
    }
    if (events) events->redraw = true;
}

void tabOptions::withdraw(refusal& r) {
    if (r.field) {
        r.field->color = fieldColor;
        if (events) events->redraw = true;
    }
    r = refusal{};
}

void tabOptions::_drawFbo() {
    fbo.begin();
    ofFill();
    ofPushMatrix();
    ofTranslate(0, 4);
    ofSetColor(255);
    if (backgroundImage.isAllocated()) backgroundImage.draw(0, 0);
    for (simpleText* t : {&widthText, &heightText, &oscRemoteText, &oscPort1Text, &oscPort2Text})
        t->_draw();
    for (simpleBtn* b : {&oscSetupButton, &sendButton, &syphonButton, &supportButton, &homeButton})
        b->_draw();
    if (gl->syphonOn) {
        ofSetHexColor(0x88DD88);
        ofDrawBitmapString("Syphon on", 98, 358);
    } else {
        ofSetHexColor(0xDD8888);
        ofDrawBitmapString("Syphon off", 98, 358);
    }
    ofSetColor(255);
    shownServer = serverName();
    ofDrawBitmapString("Server : " + ofPrintable(shownServer), 98, 330);
    ofSetColor(200);
    ofDrawBitmapString(gl->versionText, 458, 440);
    ofSetColor(255);
    ofPopMatrix();
    fbo.end();
    if (events) events->redraw = false;
}

// The name readers find the frames under once they are published; until then the one asked for.
std::string tabOptions::serverName() const {
    const std::string published = gl->syphonServer.getPublishedName();
    if (!published.empty()) return published;
    const std::string asked = gl->syphonServer.getName();
    return asked.empty() ? gl->appName + " Out" : asked;
}

// A character typed into a full field is refused visibly: the field is marked and the status line
// says how much it holds, until its text changes. Said once while the same field stays full.
void tabOptions::sayFullFields() {
    const struct {
        simpleText& field;
        const char* label;
        const char* unit;
        const char* note;
    } fields[] = {
        {widthText, "Width", "digits", ""},
        {heightText, "Height", "digits", ""},
        {oscRemoteText, "Controller address", "characters", ""},
        {oscPort1Text, "Receive port", "digits",
         ": ports above 9999 come through NUVIX_OSC_SETTINGS or presets.xml"},
        {oscPort2Text, "Send port", "digits",
         ": ports above 9999 come through NUVIX_OSC_SETTINGS or presets.xml"},
    };
    for (const auto& f : fields) {
        int& seen = fullKeysSeen[&f.field];
        if (f.field.refusedKeys == seen) continue;
        seen = f.field.refusedKeys;
        const std::string line = std::string(f.label) + " field is full at " +
                                 std::to_string(f.field.capacity()) + " " + f.unit + f.note;
        if (fullRefusal.field != &f.field || fullRefusal.line != line) refuse(fullRefusal, line, &f.field);
    }
}

// A size, display or full screen the output refused, whichever key, button or control asked for
// it, is said here as the tab's own refusals are (the output printed it); one taken since takes
// the size refusal back.
void tabOptions::followOutputRefusal() {
    if (gl->outputRefusalChanges == outputRefusalsSeen) return;
    outputRefusalsSeen = gl->outputRefusalChanges;
    if (!gl->outputRefusal.empty())
        keep(sizeRefusal, gl->outputRefusal, nullptr);
    else
        withdraw(sizeRefusal);
}

void tabOptions::applyCustomSize() {
    const int largest = Global::largestOutputSide();
    int w = 0, h = 0;
    simpleText* refused = &widthText;
    std::string problem =
        optionsValidators::sizeProblem("width", optionsValidators::typedValue(widthText.text), largest, w);
    if (problem.empty()) {
        refused = &heightText;
        problem = optionsValidators::sizeProblem("height", optionsValidators::typedValue(heightText.text),
                                                 largest, h);
    }
    if (!problem.empty()) {
        const std::string line = "Custom size refused: " + problem;
        refuse(sizeRefusal, line, refused);
        return;
    }
    withdraw(sizeRefusal);
    ofVec2f size{float(w), float(h)};
    ofNotifyEvent(gl->resizeEvent, size);
    followOutputRefusal();
    gl->allocateEchoFbo(ofGetWidth(), ofGetHeight());
    showOutputSize();
}

// The press asks the remote to bind to the fields' settings, changed or not; the remote says whether
// it could (Global::oscOn, and Global::oscNotice when it could not).
void tabOptions::applyOsc() {
    oscSettings::field field = oscSettings::field::none;
    const std::string remote = optionsValidators::typedValue(oscRemoteText.text);
    const std::string port1 = optionsValidators::typedValue(oscPort1Text.text);
    const std::string port2 = optionsValidators::typedValue(oscPort2Text.text);
    const std::string problem = oscSettings::problem(port1, port2, remote, &field);
    if (!problem.empty()) {
        const std::string line = "OSC not set up: " + problem;
        simpleText* refused = field == oscSettings::field::receivePort ? &oscPort1Text
                              : field == oscSettings::field::sendPort  ? &oscPort2Text
                                                                       : &oscRemoteText;
        refuse(oscRefusal, line, refused);
        return;
    }
    withdraw(oscRefusal);
    gl->oscPort1 = port1;
    gl->oscPort2 = port2;
    gl->oscRemote = remote;
    ++gl->oscBindRequests;
}

void tabOptions::openLink(const std::string& url) {
    if (openUrl && openUrl(url)) return;
    platform::logUrlFailure(url);
}

simpleBtn& tabOptions::addEntry(std::vector<std::unique_ptr<simpleBtn>>& items, const simpleBtn& under,
                                const std::string& caption) {
    auto entry = std::make_unique<simpleBtn>();
    entry->set(under.x, under.y + kEntryHeight + kEntryHeight * float(items.size()), kEntryWidth,
               kEntryHeight);
    entry->setName(caption);
    entry->style = 2;
    if (events) entry->setObj(*events);
    entry->fired = 0;
    // Entries listen only while their list is open (stepList).
    items.push_back(std::move(entry));
    return *items.back();
}

void tabOptions::clearList(std::vector<std::unique_ptr<simpleBtn>>& items) {
    for (auto& entry : items)
        entry->disable();
    items.clear();
}

void tabOptions::getDisplayInfos() {
    std::vector<platform::ScreenInfo> screens =
        listDisplays ? listDisplays() : std::vector<platform::ScreenInfo>{};
    if (screens.size() > size_t(kMaxDisplays)) screens.resize(kMaxDisplays);
    displayCount = int(screens.size());
    displays.clear();
    clearList(displayItems);
    // The platform lists monitors on the desktop; the records count from the main display's corner.
    for (int n = 0; n < displayCount; ++n) {
        const platform::ScreenInfo& s = screens[size_t(n)];
        addDisplay(s.width, s.height, "Display " + std::to_string(n + 1));
        displays.back()->x = s.x - screens[0].x;
        displays.back()->y = s.y - screens[0].y;
    }
    for (const Resolution& r : kResolutions)
        addDisplay(r.width, r.height, r.name);
}

void tabOptions::addDisplay(int width, int height, std::string name) {
    auto record = std::make_unique<displayData>();
    record->width = width;
    record->height = height;
    record->name = name + " : " + std::to_string(width) + "x" + std::to_string(height);
    addEntry(displayItems, displayButton, record->name);
    displays.push_back(std::move(record));
}

void tabOptions::chooseDisplay(size_t i) {
    if (i >= displays.size()) return;
    const displayData& d = *displays[i];
    const int largest = Global::largestOutputSide();
    if (d.width > largest || d.height > largest) {
        const std::string line =
            d.name + " refused: above the largest output size " + std::to_string(largest);
        refuse(sizeRefusal, line, nullptr);
        return;
    }
    withdraw(sizeRefusal);
    ofVec2f size{float(d.width), float(d.height)};
    ofNotifyEvent(gl->resizeEvent, size);
    followOutputRefusal();
    gl->allocateEchoFbo(ofGetWidth(), ofGetHeight());
    if (int(i) < displayCount) {
        // Screen coordinates have their origin at the main display's bottom-left, y up: a display's
        // top-left corner lies at the main display's height minus its top edge.
        ofVec2f corner{float(d.x), float(displays[0]->height - d.y)};
        ofNotifyEvent(gl->repositionEvent, corner);
    }
    displayButton.setName(d.name);
    showOutputSize();
}

void tabOptions::refreshInputAudio() {
    clearList(inputItems);
    int rescan = -1;
    ofNotifyEvent(gl->changeSoundInputEvent, rescan);
    for (int i = 0; i < std::min(gl->inputCount, 16); ++i) {
        addEntry(inputItems, inputButton, gl->inputNames[size_t(i)]);
        if (gl->inputIds[size_t(i)] == gl->inputId) inputButton.setName(gl->inputNames[size_t(i)]);
    }
}

void tabOptions::chooseInput(size_t i) {
    if (i >= inputItems.size() || i >= gl->inputNames.size()) return;
    int id = gl->inputIds[i];
    if (id >= 0) gl->inputId = id;
    ofNotifyEvent(gl->changeSoundInputEvent, id);
    inputButton.setName(gl->inputNames[i]);
}

void tabOptions::refreshMidiPorts() {
    clearList(midiItems);
    const std::vector<std::string> ports = listMidiPorts ? listMidiPorts() : std::vector<std::string>{};
    bool found = false;
    for (size_t j = 0; j < ports.size(); ++j) {
        addEntry(midiItems, midiButton, ports[j]);
        if (ports[j] == midiButton.name) {
            found = true;
            if (openMidiPort) openMidiPort(unsigned(j));
        }
    }
    if (!found) midiButton.setName(kNoMidiPort);
    if (events) events->redraw = true;
}

void tabOptions::chooseMidiPort(size_t j) {
    if (j >= midiItems.size()) return;
    if (openMidiPort) openMidiPort(unsigned(j));
    midiButton.setName(midiItems[j]->name);
}

void tabOptions::loadOptions() {
    if (!gl) return;
    ofxXmlSettings& doc = gl->presetsXml;
    if (!settingsDocument::enterSection(doc, "OPTIONS", "error with data folder / presets.xml options")) {
        // No saved options: the OSC fields keep their defaults unless settings were handed over.
        if (gl->oscBindRequests > 0) showOscSettings();
        return;
    }

    const std::string midiPort = doc.getValue("MIDIPORT", std::string());
    bool midiFound = false;
    for (size_t j = 0; j < midiItems.size(); ++j)
        if (midiItems[j]->name == midiPort) {
            midiFound = true;
            midiButton.setName(midiPort);
            if (openMidiPort) openMidiPort(unsigned(j));
        }
    // The captions that stand for no port name nothing worth reporting.
    if (!midiFound && !midiPort.empty() && midiPort != kNoMidiPort && midiPort != "No MIDI Port")
        std::cout << "MIDI port \"" << ofPrintable(midiPort) << "\" is not present, keeping "
                  << ofPrintable(midiButton.name) << std::endl;

    std::cout << "Mic port searc in  " << gl->inputCount << std::endl;
    const std::string micPort = doc.getValue("MICPORT", std::string());
    bool micFound = false;
    for (int i = 0; i < std::min(gl->inputCount, 16); ++i) {
        if (gl->inputNames[size_t(i)] != micPort) continue;
        micFound = true;
        std::cout << "Mic port match " << ofPrintable(micPort) << std::endl;
        inputButton.setName(micPort);
        int id = gl->inputIds[size_t(i)];
        if (id >= 0) gl->inputId = id;
        ofNotifyEvent(gl->changeSoundInputEvent, id);
    }
    if (!micFound && !micPort.empty())
        std::cout << "Audio input \"" << ofPrintable(micPort) << "\" is not present, keeping "
                  << ofPrintable(inputButton.name) << std::endl;

    int w = settingsDocument::integer(doc, gl->presetsXmlState, "WIDTH", 0);
    int h = settingsDocument::integer(doc, gl->presetsXmlState, "HEIGHT", 0);
    if (w < 1 || h < 1) {
        w = 1024;
        h = 768;
    }
    const int largest = Global::largestOutputSide();
    ofVec2f size(float(settingsDocument::boundedSize(w, 1024, largest)),
                 float(settingsDocument::boundedSize(h, 768, largest)));
    if (w > largest || h > largest)
        std::cout << "presets.xml size " << w << "x" << h << " is above the largest output size " << largest
                  << ", using " << size.x << "x" << size.y << std::endl;
    ofNotifyEvent(gl->resizeEvent, size);
    gl->allocateEchoFbo(ofGetWidth(), ofGetHeight());

    gl->requestReposition(settingsDocument::integer(doc, gl->presetsXmlState, "X", 0),
                          settingsDocument::integer(doc, gl->presetsXmlState, "Y", 0));

    // Shown as the console prints them: control bytes from the file never reach the window raw.
    displayButton.setName(ofPrintable(doc.getValue("DISPLAY", std::string())));
    // The file's OSC settings are the ones in force (shown and saved) until settings are handed
    // over for a bind in this run, by "setup OSC" or NUVIX_OSC_SETTINGS.
    if (gl->oscBindRequests == 0) {
        gl->oscRemote = doc.getValue("OSCREMOTE", std::string());
        gl->oscPort1 = doc.getValue("OSCPORT1", std::string());
        gl->oscPort2 = doc.getValue("OSCPORT2", std::string());
    }
    showOscSettings();
    settingsDocument::leaveSection(doc);
    shownWidth = shownHeight = -1; // the caption was replaced: look at it again
    showOutputSize();
}

// Shown as the console prints them: control bytes from the file never reach the window raw.
void tabOptions::showOscSettings() {
    oscRemoteText.text = ofPrintable(gl->oscRemote);
    oscPort1Text.text = ofPrintable(gl->oscPort1);
    oscPort2Text.text = ofPrintable(gl->oscPort2);
}

void tabOptions::saveOptions() {
    if (!gl) return;
    ofxXmlSettings& doc = gl->presetsXml;
    settingsDocument::replaceSection(doc, "OPTIONS");
    doc.addValue("MIDIPORT", midiButton.name);
    doc.addValue("MICPORT", inputButton.name);
    doc.addValue("WIDTH", ofGetWidth());
    doc.addValue("HEIGHT", ofGetHeight());
    doc.addValue("X", ofGetWindowPositionX());
    doc.addValue("Y", ofGetWindowPositionY());
    doc.addValue("DISPLAY", displayButton.name);
    doc.addValue("OSCREMOTE", gl->oscRemote);
    doc.addValue("OSCPORT1", gl->oscPort1);
    doc.addValue("OSCPORT2", gl->oscPort2);
    settingsDocument::leaveSection(doc);
}

void tabOptions::showOutputSize() {
    const int w = ofGetWidth(), h = ofGetHeight();
    if (w < 1 || h < 1 || (w == shownWidth && h == shownHeight)) return;
    shownWidth = w;
    shownHeight = h;
    // A field being typed into keeps the user's text.
    if (!widthText.focus) widthText.text = std::to_string(w);
    if (!heightText.focus) heightText.text = std::to_string(h);
    int cw = 0, ch = 0;
    if (optionsValidators::captionSize(displayButton.name, cw, ch) && (cw != w || ch != h))
        displayButton.setName(kCustomResolution);
    if (events) events->redraw = true;
}
