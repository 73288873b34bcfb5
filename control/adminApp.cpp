// The control window's application: set-up of the hub, tab bar, tabs, OSC remote and buttons; per
// frame the tab switch, the remote's drain, the tabs' updates, the remote's answer, MIDI-learn
// polling, save and clone (their file work on platform's file-work thread, the copy itself by its
// bundle copier, what they came to on the status line); drawing with the status
// line, the splash and the settings file's notice; window input raised as the hub's events; dropped
// ".frag"/".qtz" paths queued in Global. The window's view fits the 760 by 560 layout to the window.
#include "adminApp.h"

#include "BundleCopy.h"
#include "Global.h"
#include "OpenGLView.h"
#include "interfacePictures.h"
#include "nuvixWindow.h"
#include "ofBitmapFont.h"
#include "ofGraphics.h"
#include "ofUtils.h"
#include "ofxXmlSettings.h"
#include "presetFiles.h"
#include "settingsDocument.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <iostream>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;

adminApp::adminApp(Global* g)
    : gl(g), tabBar(std::make_unique<topMenu>()), controlTab(std::make_unique<tabControl>()),
      presetTab(std::make_unique<tabPreset>()), optionsTab(std::make_unique<tabOptions>()) {}

// Members go in reverse order: buttons, tabs and tab bar end their subscriptions before the hub,
// which closes its MIDI port last.
adminApp::~adminApp() = default;

void adminApp::onTab(int tab, tabOp op) {
    auto run = [&](auto& t) {
        switch (op) {
        case tabOp::setup:
            t.setup(inputHub, gl);
            break;
        case tabOp::init:
            t.init();
            break;
        case tabOp::show:
            t.activeTab();
            break;
        case tabOp::hide:
            t.unactiveTab();
            break;
        case tabOp::update:
            t._update();
            break;
        case tabOp::draw:
            t._draw();
            break;
        }
    };
    if (tab == 1) run(*controlTab);
    if (tab == 2) run(*presetTab);
    if (tab == 3) run(*optionsTab);
}

void adminApp::setup() {
    // A window manager may give the window any size: the layout keeps its own, fitted to it.
    if (window && window->getView()) window->getView()->setLayoutSize(layoutWidth, layoutHeight);
    settingsDocument::load(*gl);

    tabBar = std::make_unique<topMenu>();
    tabBar->setup(inputHub, gl);
    controlTab = std::make_unique<tabControl>();
    onTab(1, tabOp::setup);
    presetTab = std::make_unique<tabPreset>();
    onTab(2, tabOp::setup);
    optionsTab = std::make_unique<tabOptions>();
    onTab(3, tabOp::setup);
    remote.setup(gl);
    // The status line's sources, the first said first.
    status = statusLine();
    status.addSource([this](std::vector<statusNotice>& out) { optionsTab->refusals(out); });
    status.addNotice(&fileNotice);
    status.addGlobalSources(*gl);

    loadInterfacePicture(logo, gl->basePath, interfacePictures::logo);
    inputHub.openMidi(0);

    for (auto [button, x] : {std::pair{&saveButton, 603.0f}, std::pair{&cloneButton, 676.0f}}) {
        placeButton(*button, inputHub, x, 25, 57, 22);
    }
}

void adminApp::showTab(int tab) {
    // The newly shown tab first, then the other two are hidden.
    onTab(tab, tabOp::show);
    for (int other = 1; other <= 3; ++other)
        if (other != tab) onTab(other, tabOp::hide);
    activeTab = tab;
    if (tab != 3) gl->textEditing = false;
}

void adminApp::update() {
    if (!buttonsEnabled) {
        saveButton.enable();
        cloneButton.enable();
        buttonsEnabled = true;
    }
    if (gl->presetsIndexed) {
        onTab(3, tabOp::init);
        onTab(2, tabOp::init);
        onTab(1, tabOp::init);
        gl->presetsIndexed = false;
    }
    tabBar->_update();
    const int selected = tabBar->selectedTab;
    if (selected != activeTab && selected >= 1 && selected <= 3) showTab(selected);
    // What the controller sent is in Global before any tab shows or edits it; settings the options
    // tab hands over in this frame are bound by this frame's answer, and drained from the next.
    remote.drain();
    if (selected == 3) onTab(3, tabOp::update);
    onTab(1, tabOp::update);
    // The answer follows the control tab, so a knob turned in this frame is told in this frame
    // (and the controller's old value held back from the next drain). It comes before the preset
    // tab: the name and labels of a preset that tab selects go out in the next frame, after the
    // output has had a frame to switch to it and set its labels.
    remote.answer();
    onTab(2, tabOp::update);
    inputHub.pollMidi();
    if (fileJob.takeEnd()) finishFileWork();
    if (fileNotice.kind == noticeKind::fileWorkDone && ofGetElapsedTimef() >= fileNoticeUntil)
        fileNotice = {};
    if (takePress(saveButton)) save();
    if (takePress(cloneButton)) clone();
}

struct adminApp::fileWorkEnd {
    bool isSave = false;
    bool done = false;
    settingsFileState state; // a save's, as it left it
    std::string said;        // a clone's: the new bundle, or why it failed
};

bool adminApp::fileWorkFree(const std::string& pressed) {
    if (!fileJob.busy()) return true;
    const std::string line = pressed + " not started: " +
                             (fileWorkResult && fileWorkResult->isSave ? "presets.xml is still being saved"
                                                                       : "the clone is still under way") +
                             ", press again once it is done";
    std::cout << line << std::endl;
    fileNotice = {noticeKind::fileWork, line};
    return false;
}

void adminApp::save() {
    std::cout << "Pressed save" << std::endl;
    if (!fileWorkFree("Save")) return;
    presetTab->savePresetList();
    controlTab->saveColorBank();
    controlTab->saveMidiLearn();
    optionsTab->saveOptions();
    // The document as it is now is what the save writes; the frames go on with the live one.
    auto doc = std::make_shared<ofxXmlSettings>(gl->presetsXml);
    auto end = std::make_shared<fileWorkEnd>();
    end->isSave = true;
    end->state = gl->presetsXmlState;
    fileWorkResult = end;
    fileNotice = {noticeKind::fileWork, "Saving presets.xml"};
    fileJob.start([doc, end, basePath = gl->basePath] {
        end->done = settingsDocument::save(*doc, end->state, basePath);
    });
}

void adminApp::clone() {
    std::cout << "Pressed clone Nuvix " << std::endl;
    if (!fileWorkFree("Clone")) return;
    // The bundle's folder in the normal form: basePath is "/x/A.app/", its parent "/x".
    const fs::path parent = fs::path(gl->basePath).lexically_normal().parent_path().parent_path();
    const std::string appName = gl->appName;
    const std::string source = (parent / (appName + ".app")).string();
    auto end = std::make_shared<fileWorkEnd>();
    fileWorkResult = end;
    fileNotice = {noticeKind::fileWork, "Cloning " + ofPrintable(appName) + ".app"};
    fileJob.start([end, parent, appName, source] {
        std::error_code ec;
        const bool sourceExists = fs::exists(fs::symlink_status(source, ec));
        std::cout << " File source exist : " << (sourceExists ? 1 : 0) << std::endl;
        std::cout << " File name : " << ofPrintable(appName) << std::endl;
        std::string failed;
        const std::string made = platform::cloneBundle(source, parent.string(), appName, &failed);
        end->done = !made.empty();
        end->said = made.empty() ? failed : "Cloned to " + ofPrintable(made);
    });
}

void adminApp::finishFileWork() {
    const std::shared_ptr<fileWorkEnd> end = std::move(fileWorkResult);
    if (!end) return;
    fileNotice = {};
    fileNoticeUntil = ofGetElapsedTimef() + fileNoticeSeconds;
    if (end->isSave) {
        // What the save said of the file is the settings file's notice; a failure is said there.
        settingsFileState& state = gl->presetsXmlState;
        state.notice = end->state.notice;
        state.noticeOfSaving = end->state.noticeOfSaving;
        state.mustKeep = end->state.mustKeep;
        if (end->done) fileNotice = {noticeKind::fileWorkDone, "presets.xml saved"};
        return;
    }
    fileNotice = {end->done ? noticeKind::fileWorkDone : noticeKind::cloneFailed, end->said};
}

void adminApp::draw() {
    ofEnableAlphaBlending();
    ofBackgroundHex(gl->adminBackground, 255);
    ofPushMatrix();
    ofFill();
    if (tabBar->selectedTab >= 1 && tabBar->selectedTab <= 3) onTab(tabBar->selectedTab, tabOp::draw);
    ofPopMatrix();
    ofSetColor(255);
    tabBar->_draw();
    saveButton._draw();
    cloneButton._draw();
    status.draw(tabBar->selectedTab);
    if (gl->splashFrames > 0) {
        ofSetColor(0);
        ofFill();
        ofRect(0, 0, layoutWidth, layoutHeight);
        ofSetColor(255, 255, 255, 255);
        if (logo.isAllocated()) logo.draw(200, 200);
        ofSetColor(0);
        ofDrawBitmapString(gl->versionText, 321, 337);
        ofSetColor(120);
        ofDrawBitmapString(gl->versionText, 320, 336);
        // What became of the settings file, centred under the logo, on a second line when long.
        const std::string& notice = gl->presetsXmlState.notice;
        if (!notice.empty()) {
            ofSetHexColor(statusLine::colorOf(noticeKind::settingsFile));
            float baseline = 420;
            for (const std::string& line : statusLine::lines(notice)) {
                const int width = int(line.size()) * OF_BITMAP_CHAR_WIDTH;
                ofDrawBitmapString(line, float(std::max(8, (layoutWidth - width) / 2)), baseline);
                baseline += OF_BITMAP_LINE_HEIGHT;
            }
        }
        gl->splashFrames -= 1;
    }
    ofSetColor(255);
    ofDisableAlphaBlending();
}

void adminApp::keyPressed(int key) {
    ofNotifyEvent(inputHub.keyPressedEvent, key);
    inputHub.redraw = true;
    gl->setKey(key);
}

void adminApp::mouseMoved(int x, int y) {
    ofVec2f p{float(x), float(y)};
    ofNotifyEvent(inputHub.mouseMoveEvent, p);
}

void adminApp::mouseDragged(int x, int y, int) {
    ofVec2f p{float(x), float(y)};
    ofNotifyEvent(inputHub.mouseDragEvent, p);
    ofVec2f q{float(x), float(y)};
    ofNotifyEvent(inputHub.mouseMoveEvent, q);
    inputHub.redraw = true;
}

void adminApp::mousePressed(int x, int y, int) {
    ofVec2f p{float(x), float(y)};
    ofNotifyEvent(inputHub.mouseClicEvent, p);
    inputHub.redraw = true;
}

void adminApp::mouseReleased(int x, int y, int) {
    ofVec2f p{float(x), float(y)};
    ofNotifyEvent(inputHub.mouseReleasedEvent, p);
    inputHub.redraw = true;
}

void adminApp::mouseScrolled(float dx, float dy) {
    ofVec2f d(std::trunc(dx), std::trunc(dy));
    ofNotifyEvent(inputHub.mouseScrollEvent, d);
    inputHub.redraw = true;
}

bool adminApp::isPresetFile(const std::string& path) {
    return presetFileKindOf(path) != presetFileKind::none;
}

void adminApp::dragEvent(ofDragInfo info) {
    for (const std::string& path : info.files) {
        std::cout << "Drag in " << ofPrintable(path) << std::endl;
        if (isPresetFile(path)) gl->droppedFiles.push_back(path);
    }
}
