// The output application: each frame switches and updates the current preset, maps the effect
// settings onto the 13 passes, imports dropped presets, then draws the preset through the chain with
// the fade overlay, the preview copy, the frame server and the splash cover; a user preset's cost is
// found (presetCost) before it draws at the output's size. It leans on Global (shared state and
// events), presetManager and fx::PostProcessing.
#include "mainApp.h"

#include "builtinPresets.h"
#include "presetChain.h"
#include "presetCost.h"
#include "presetWarmUp.h"

#include "Application.h"
#include "Global.h"
#include "HeapTuning.h"
#include "ScopedContext.h"
#include "nuvixLaunch.h"
#include "nuvixWindow.h"
#include "ofAppRunner.h"
#include "ofGLStateScopes.h"
#include "ofGLUtils.h"
#include "ofGraphics.h"
#include "ofUtils.h"

#include <GL/glew.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <limits>

namespace {
// Bytes per output pixel besides the chains' own buffers: the window's colour, back and depth
// buffers (12), the frame copy for the preview and the frame server (4), the echo canvas at a quarter
// of the pixels (1), and room for the buffers made at the size in the frame after.
constexpr double kOtherBytesPerPixel = 24;
// What the output's console lines start with; the status line shows a refusal without it.
const char* const kSaid = "> main : ";

std::string sizeText(int w, int h) {
    return std::to_string(w) + "x" + std::to_string(h);
}

// The background colour, and GL's clear colour, which the chain's scene clear takes.
void setBackground(const ofColor& c) {
    ofSetBackgroundColor(c);
    if (ofGLObjectsCanUseGL()) glClearColor(c.r / 255.f, c.g / 255.f, c.b / 255.f, c.a / 255.f);
}

// "MemAvailable" of a meminfo file, in bytes; 0 when it cannot be read.
double availableMemory(const std::string& path) {
    std::ifstream in(path);
    std::string key;
    double kb = 0;
    while (in >> key) {
        if (key == "MemAvailable:") return (in >> kb) ? kb * 1024 : 0;
        in.ignore(std::numeric_limits<std::streamsize>::max(), '\n');
    }
    return 0;
}
} // namespace

double mainApp::bytesPerOutputPixel() const {
    double bytes = kOtherBytesPerPixel + post.bytesPerPixel();
    bool sharing = false;
    for (const fx::PostProcessing* chain : presets.ownChains.chains()) {
        bytes += chain->bytesPerPixel();
        sharing = sharing || chain->sharesScene();
    }
    // The presets' chains draw into one scene buffer between them: RGBA8 and a 24-bit depth in 32.
    if (sharing) bytes += 8;
    return bytes;
}

mainApp::mainApp(Global* g) {
    presets.gl = g;
    presets.post = &post;
}

mainApp::~mainApp() {
    warmUp_.reset();
}

void mainApp::setup() {
    Global* gl = presets.gl;
    gl->syphonServer.setName(gl->appName + " Out");
    // The chain is made at the size the window is given below, so its buffers are made once; the
    // window is still at its creation size here.
    const ofVec2f size(1024, 768);
    post.init(unsigned(size.x), unsigned(size.y), false);

    // Processing order of the chain.
    echoPass = post.createPass<fx::EchoPass>();
    edgePass = post.createPass<fx::EdgePass>();
    bloomPass = post.createPass<fx::BloomPass>();
    blurPass = post.createPass<fx::BloomPass>();
    bleachBypassPass = post.createPass<fx::BleachBypassPass>();
    godRaysPass = post.createPass<fx::GodRaysPass>();
    limbDarkeningPass = post.createPass<fx::LimbDarkeningPass>();
    zoomBlurPass = post.createPass<fx::ZoomBlurPass>();
    pixelatePass = post.createPass<fx::PixelatePass>();
    toonPass = post.createPass<fx::ToonPass>();
    kaleidoscopePass = post.createPass<fx::KaleidoscopePass>();
    kaleidoSimplePass = post.createPass<fx::KaleidoSimplePass>();
    splitPass = post.createPass<fx::SplitPass>();
    for (auto& pass : post.passes)
        pass->enabled = false;

    addListeners();

    int rescan = -1;
    ofNotifyEvent(gl->changeSoundInputEvent, rescan);
    gl->inputId = gl->inputIds[0];
    int first = gl->inputId;
    ofNotifyEvent(gl->changeSoundInputEvent, first);

    gl->presetIndex = 0;
    gl->setPresetMod(1);
    presets.presetsIndexer();

    ofVec2f requested = size;
    ofNotifyEvent(gl->resizeEvent, requested);
    // A refused size leaves the window as it was: the chain follows it.
    if (ofGetWidth() != int(post.getWidth()) || ofGetHeight() != int(post.getHeight())) {
        post.release();
        post.init(unsigned(std::max(1, ofGetWidth())), unsigned(std::max(1, ofGetHeight())), false);
    }
    gl->allocateEchoFbo(ofGetWidth(), ofGetHeight());
}

// Once the window has its place and size, before the first frame; without a splash (the preview
// tool) the presets are drawn cold.
void mainApp::warmUpPresets() {
    Global* gl = presets.gl;
    if (gl->splashFrames < 1) return;
    platform::ScopedContext scope(window);
    warmUp_ = std::make_unique<presetWarmUp>(*gl, unsigned(std::max(1, ofGetWidth())),
                                             unsigned(std::max(1, ofGetHeight())), &post, &presets.ownChains);
    fitPresetChains(); // now, rather than in the first frame
}

// A few slots in each frame the splash covers, none before the first frame is out; what is left
// when the splash is gone, at once.
void mainApp::continueWarmUp() {
    if (!warmUp_ || !drawnOnce_) return;
    const auto start = std::chrono::steady_clock::now();
    const auto spent = [&] {
        return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    };
    bool more = true;
    if (presets.gl->splashFrames >= 1) {
        do
            more = warmUp_->step(1);
        while (more && spent() < WARM_UP_MS_PER_FRAME);
    } else {
        warmUp_->warmAll();
        more = false;
    }
    warmUpMs_ += spent();
    if (more) return;
    std::cout << "Presets warmed up : " << warmUp_->warmed() << " and " << warmUp_->passesWarmed()
              << " effect passes in " << int(warmUpMs_) << " ms" << std::endl;
    warmUp_.reset();
    platform::releaseFreedHeap(); // what the stand-ins used
}

// The presets' own chains follow the window, once per size.
void mainApp::fitPresetChains() {
    if (ofGetWidth() == chainsWidth && ofGetHeight() == chainsHeight) return;
    presets.ownChains.fitToWindow();
    platform::releaseFreedHeap(); // the buffers of the size before
    chainsWidth = ofGetWidth();
    chainsHeight = ofGetHeight();
}

void mainApp::addListeners() {
    if (!listeners_.empty()) return;
    Global* gl = presets.gl;
    listeners_.push(gl->fullScreenEvent.newListener(this, &mainApp::fullScreen, 200));
    listeners_.push(gl->resizeEvent.newListener(this, &mainApp::resize, 200));
    listeners_.push(gl->repositionEvent.newListener(this, &mainApp::reposition, 200));
    listeners_.push(gl->changeEffectEvent.newListener(this, &mainApp::changeEffect, 200));
}

// A closed output window takes its handlers with it: events fired later must not reach this app,
// and its last frame with it.
void mainApp::close() {
    listeners_.unsubscribeAll();
    // No output frame comes any more: the previews show none rather than the last one for good.
    presets.gl->renderTexture.clear();
}

void mainApp::update() {
    placeWindow();
    Global* gl = presets.gl;
    const Preset* was = presets.current;
    if (!presets.leaveSlowPreset() && gl->presetIndex != presets.currentIndex &&
        presets.framesSinceSwitch >= 21)
        presets.switchPreset(gl->presetIndex);
    if (presets.current != was) { // its file is read anew at a switch
        costWidth_ = costHeight_ = -1;
        slowFrames_ = 0;
    }
    if (presets.current) presets.current->update();
    presets.framesSinceSwitch += 1;
    updateFx();
    // A drop's copies run off the frame thread; a drop made meanwhile waits for the one under way.
    presets.finishImport();
    if (!presets.importing() && !gl->droppedFiles.empty()) {
        std::vector<std::string> dropped;
        dropped.swap(gl->droppedFiles);
        presets.startImport(dropped);
    }
}

int mainApp::fadeAlpha(int fade) {
    return fade > 0 ? int(fade * 2.55) : int(-fade * 2.55);
}

void mainApp::draw() {
    Global* gl = presets.gl;
    continueWarmUp();
    fitPresetChains();
    // The window is cleared to the background only where the chain's result does not replace it.
    const ofColor background = ofColor::fromHex(gl->color4, 255);
    setBackground(background);
    const int w = ofGetWidth();
    const int h = ofGetHeight();
    {
        // The GL enable state a preset changes goes back after its drawing (GL backends only).
        ofScopedGLAttributes enables(GL_ENABLE_BIT);
        post.begin();
        if (presets.current) drawCurrentPreset();
        post.endOver(background);
    }
    const bool faded = gl->fade != 0 && gl->fadeOn == 1;
    if (faded) {
        ofScopedBlendMode blend(OF_BLENDMODE_ALPHA, OF_BLENDMODE_DISABLED);
        if (gl->fade > 0)
            ofSetColor(255, 255, 255, fadeAlpha(gl->fade));
        else
            ofSetColor(0, 0, 0, fadeAlpha(gl->fade));
        ofFill();
        ofRect(0, 0, w, h);
        ofSetColor(255, 255, 255, 255);
    }
    gl->renderTexture.allocate(w, h, GL_RGB);
    // A window that holds the chain's result as it is: its buffer is the same frame, and copying
    // from it is cheaper than from the window.
    if (!faded && post.drawReplacedWindow() && int(post.getWidth()) == w && int(post.getHeight()) == h)
        post.getOutputFbo().copyTo(gl->renderTexture);
    else
        gl->renderTexture.loadScreenData(0, 0, w, h);
    if (gl->syphonOn) gl->syphonServer.publishScreen();
    ofEnableBlendMode(OF_BLENDMODE_DISABLED);
    if (gl->splashFrames >= 1) {
        ofSetColor(0, 0, 0);
        ofFill();
        ofRect(0, 0, ofGetWidth(), ofGetHeight());
    }
    if (!drawnOnce_) {
        std::cout << "Output first frame" << std::endl;
        drawnOnce_ = true;
    }
}

// A user preset's frame is timed from the start of its drawing until the frame's buffer swap has
// returned (frameSwapped), so the preset table can leave a file that takes seconds per frame;
// built-ins are drawn untimed. The swap holds the program back once it runs a frame or two ahead of
// the graphics card, so the card's work shows in the time without waiting for the card to go idle
// (on a GPU, a frame or two after the one that caused it). Before its first frame at an output size
// the preset's cost there is found on small parts of it (leftBeforeDrawn).
void mainApp::drawCurrentPreset() {
    const bool timed = presets.isUserPreset(presets.currentIndex) && ofGetCurrentRenderer() &&
                       ofGetCurrentRenderer()->usesGL();
    timedPreset_ = -1;
    if (timed && (costWidth_ != ofGetWidth() || costHeight_ != ofGetHeight()) && leftBeforeDrawn()) return;
    timedPreset_ = timed ? presets.currentIndex : -1;
    timedSince_ = ofGetElapsedTimeMicros();
    presets.current->draw();
}

// Finds the current user preset's cost at the output's size on small parts of the scene and tells
// the preset table; true when the table leaves the preset for it, which then draws nothing more
// here. A file whose frame takes minutes holds the windows for the probe's fraction of a second
// rather than for that frame. The card is waited for only here, at the first frame after a switch
// or a resize.
bool mainApp::leftBeforeDrawn() {
    costWidth_ = ofGetWidth();
    costHeight_ = ofGetHeight();
    return presets.frameDrawn(
        presetCost::measure(*presets.current, costWidth_, costHeight_, presetManager::kSlowFrameSeconds));
}

// One frame over the limit does not leave a preset on its own, since a moment of the machine's own
// load (another program, the swap) can make one: it sends the preset back to the cost probe at the
// next frame, which leaves it only on a measure borne out, and a second such frame in a row leaves it.
void mainApp::frameSwapped() {
    const int timed = timedPreset_;
    timedPreset_ = -1;
    const uint64_t now = ofGetElapsedTimeMicros();
    if (timed < 0 || timed != presets.currentIndex || now < timedSince_) return;
    const double seconds = double(now - timedSince_) / 1e6;
    if (!(seconds > presetManager::kSlowFrameSeconds)) {
        slowFrames_ = 0;
        return;
    }
    if (++slowFrames_ < 2) {
        costWidth_ = costHeight_ = -1;
        return;
    }
    slowFrames_ = 0;
    presets.frameDrawn(seconds);
}

void mainApp::keyReleased(int key) {
    presets.gl->setKey(key);
}

void mainApp::mouseMoved(int x, int y) {
    ofShowCursor();
}

void mainApp::mousePressed(int x, int y, int button) {
    pressX = x;
    pressY = y;
    windowX = ofGetWindowPositionX();
    windowY = ofGetWindowPositionY();
}

// Window coordinates grow downwards and screen coordinates upwards, hence the opposite signs for y.
void mainApp::mouseDragged(int x, int y, int button) {
    ofSetWindowPosition(x + windowX - pressX, windowY + pressY - y);
    windowX = ofGetWindowPositionX();
    windowY = ofGetWindowPositionY();
}

void mainApp::fullScreen(int&) {
    platform::ScopedContext scope(window);
    std::cout << "> main : fullscreen render" << std::endl;
    if (window && !window->fullscreen) {
        // A display larger than the chain draws stays windowed.
        const ofPoint display = window->fullscreenSize();
        const int largest = Global::largestOutputSide();
        if (display.x > largest || display.y > largest) {
            presets.gl->refuseOutput("full screen " + sizeText(int(display.x), int(display.y)) +
                                         " refused: above the largest output size " +
                                         std::to_string(largest) + ", keeping " +
                                         sizeText(ofGetWidth(), ofGetHeight()),
                                     kSaid);
            return;
        }
    }
    presets.gl->outputTaken();
    ofToggleFullscreen();
    // Back in its window, the output takes the rule on the place the window manager gave it.
    if (window && !window->fullscreen) placeDue_ = true;
    post.init(unsigned(std::max(1, ofGetWidth())), unsigned(std::max(1, ofGetHeight())), false);
    if (presets.current) presets.current->resize();
}

// The chain is allocated at the new size before the window takes it: a size it cannot draw, or whose
// buffers the GL does not give, leaves the window and the chain as they were.
void mainApp::resize(ofVec2f& size) {
    platform::ScopedContext scope(window);
    std::cout << "> main : resize render " << size.x << "/" << size.y << std::endl;
    // Sizes below 1 or not finite become 1 (and are logged).
    const int w = clampWindowDimension(size.x, "width");
    const int h = clampWindowDimension(size.y, "height");
    const int oldW = ofGetWidth(), oldH = ofGetHeight();
    Global* gl = presets.gl;
    if (w == oldW && h == oldH) {
        gl->outputTaken();
        if (presets.current) presets.current->resize();
        return;
    }
    const std::string asked = "output size " + sizeText(w, h) + " refused: ";
    const std::string keeping = ", keeping " + sizeText(oldW, oldH);
    const int largest = Global::largestOutputSide();
    if (w > largest || h > largest) {
        gl->refuseOutput(asked + "above the largest output size " + std::to_string(largest) + keeping, kSaid);
        return;
    }
    // A chain made at this size already (at setup) keeps its buffers. Otherwise memory is promised
    // before it is touched: a size the system cannot hold would be ended by the kernel mid-show, not
    // refused by the GL, so it is weighed first.
    const bool madeForIt = unsigned(post.getWidth()) == unsigned(w) &&
                           unsigned(post.getHeight()) == unsigned(h) && post.buffersReady();
    const double more = bytesPerOutputPixel() * (double(w) * h - double(oldW) * oldH);
    const double available = availableMemory(meminfoPath);
    if (!madeForIt && available > 0 && more > available) {
        gl->refuseOutput(asked + "its buffers need " + std::to_string(std::llround(more / 1048576)) +
                             " MB more, " + std::to_string(std::llround(available / 1048576)) +
                             " MB are available" + keeping,
                         kSaid);
        return;
    }
    // The old buffers go first, so old and new never need the memory at once.
    if (!madeForIt) {
        post.release();
        if (ofGLObjectsCanUseGL()) ofGLClearErrors();
        post.init(unsigned(w), unsigned(h), false);
    }
    if (!madeForIt && !post.buffersReady()) {
        gl->refuseOutput(asked + "the GL could not allocate its buffers" + keeping, kSaid);
        post.release();
        post.init(unsigned(std::max(1, oldW)), unsigned(std::max(1, oldH)), false);
        return;
    }
    gl->outputTaken();
    if (window) window->holdPlace();
    windowX = ofGetWindowPositionX();
    windowY = ofGetWindowPositionY();
    ofSetWindowShape(w, h);
    ofSetWindowPosition(windowX, windowY);
    placeDue_ = true;
    if (presets.current) presets.current->resize();
}

void mainApp::windowResized(int width, int height) {
    platform::ScopedContext scope(window);
    const int w = std::max(1, width), h = std::max(1, height);
    if (unsigned(post.getWidth()) != unsigned(w) || unsigned(post.getHeight()) != unsigned(h) ||
        !post.buffersReady()) {
        post.release();
        if (ofGLObjectsCanUseGL()) ofGLClearErrors();
        post.init(unsigned(w), unsigned(h), false);
    }
    if (presets.current) presets.current->resize();
    presets.gl->allocateEchoFbo(w, h);
}

void mainApp::reposition(ofVec2f& position) {
    platform::ScopedContext scope(window);
    std::cout << "> main : reposition render " << position.x << "/" << position.y << std::endl;
    if (!std::isfinite(position.x) || !std::isfinite(position.y)) return;
    if (window) window->holdPlace();
    ofSetWindowPosition(int(position.x), int(position.y));
    placeDue_ = true;
}

// Every size and place, whoever asked (the options tab's custom size or display list, the settings
// file with a display unplugged since, full screen left), follows the launch's rule: fully on one
// display, smaller where larger than it, and a line saying so. A size the rule makes smaller goes
// through Global like any other, so the echo canvas follows it. The request is not waited for: a
// window manager that puts the window elsewhere is found out in a later frame, and its place then
// takes the rule.
void mainApp::placeWindow() {
    const bool due = placeDue_;
    placeDue_ = false;
    if (!window || !(due || window->placePending()) || !platform::Application::get().started()) return;
    platform::ScopedContext scope(window);
    // Full screen keeps the display; the rule waits for the window to come back.
    if (due && window->fullscreen) {
        window->commitPlace();
        return;
    }
    Global* gl = presets.gl;
    const auto resize = [gl](int w, int h) { gl->requestResize(w, h); };
    const std::vector<platform::ScreenInfo> screens = platform::Application::get().backend().screens();
    if (due)
        placeOnDisplays(*window, "RENDER", screens, resize);
    else
        followPlace(*window, "RENDER", screens, resize);
    placeDue_ = false; // the rule's own resize is placed with it
}

void mainApp::changeEffect(int&) {
    platform::ScopedContext scope(window);
    const auto& on = presets.gl->fxOn;
    std::cout << "change FX" << std::endl;
    for (auto& pass : post.passes)
        pass->enabled = false;
    if (on[0]) edgePass->enabled = true;
    if (on[1]) blurPass->enabled = true;
    if (on[2]) {
        godRaysPass->enabled = true;
        limbDarkeningPass->enabled = true;
    }
    if (on[3]) zoomBlurPass->enabled = true;
    if (on[4]) pixelatePass->enabled = true;
    if (on[5]) {
        echoPass->enabled = true;
        echoPass->setStart();
    }
    if (on[7]) splitPass->enabled = true;
}

void mainApp::updateFx() {
    if (!edgePass) return; // not set up yet
    const auto& s = presets.gl->fxOn;
    const auto& a = presets.gl->fxValue;
    edgePass->lineWidth = int(a[0] * 2.0);
    if (s[0]) bloomPass->enabled = a[0] < 0;
    if (s[1]) {
        bleachBypassPass->enabled = a[1] < 0;
        bleachBypassPass->opacity = float(a[1] / 20.0);
    }
    if (s[2]) {
        godRaysPass->lightDirDOTviewDir = float(a[2] / 50.0);
        limbDarkeningPass->radialScale = float(a[2] / 50.0 + 2.0);
    }
    if (s[3]) zoomBlurPass->density = float(a[3] / 100.0);
    if (s[4]) {
        int p = int(std::abs(a[4]) * -2.0 + 202.0);
        pixelatePass->xPixels = float(p);
        pixelatePass->yPixels = float(p);
    }
    toonPass->enabled = s[4] && a[4] < 0;
    if (s[5]) echoPass->amount = int(a[5] / -0.4 + 255.0);
    if (s[6]) {
        kaleidoscopePass->enabled = a[6] < 0;
        kaleidoSimplePass->enabled = !(a[6] < 0);
        kaleidoscopePass->segments = float(int(a[6] * 0.5) - 1);
        kaleidoSimplePass->segments = float(int(a[6] * 0.5) + 1);
    }
    if (s[7]) splitPass->segments = float(a[7] / 100.0 + 1.0);
    if (s[1]) blurPass->setBlur(float(a[1] / 1000.0));
}
