// The output window's application: the preset table, the effect chain with its 13 passes, and the
// handlers of the shared state's output events; it draws the current preset every frame.
#pragma once

#include "BleachBypassPass.h"
#include "BloomPass.h"
#include "EchoPass.h"
#include "EdgePass.h"
#include "GodRaysPass.h"
#include "KaleidoSimplePass.h"
#include "KaleidoscopePass.h"
#include "LimbDarkeningPass.h"
#include "PixelatePass.h"
#include "PostProcessing.h"
#include "SplitPass.h"
#include "ToonPass.h"
#include "ZoomBlurPass.h"
#include "nuvixWindowApp.h"
#include "ofEvents.h"
#include "ofVec2f.h"
#include "presetManager.h"

#include <memory>
#include <string>

class Global;
class presetWarmUp;

class mainApp : public nuvixWindowApp {
public:
    explicit mainApp(Global* g);
    ~mainApp() override;

    // Asks for the sound input through Global (a rescan of the devices, then the first one listed),
    // for whoever answers there.
    void setup() override;
    void update() override;
    void draw() override;
    // Ends the timing of a user preset's frame (see drawCurrentPreset).
    void frameSwapped() override;
    // Starts drawing a stand-in of every built-in preset, then every effect pass, off screen (the renderer's
    // first-use costs): from the second output frame on, a few in each frame behind the splash, the rest at
    // once when the splash ends first; says how long it took when done. Nothing when there is no splash.
    void warmUpPresets();
    // Whether the warm-up still has slots to draw.
    bool warmingUp() const { return bool(warmUp_); }
    // Time the warm-up takes of each output frame behind the splash (at least one slot a frame; the
    // splash lasts 80 control frames, and at least as many output frames come meanwhile).
    static constexpr double WARM_UP_MS_PER_FRAME = 50;
    void close() override;
    void keyPressed(int key) override {}
    void keyReleased(int key) override;
    void mouseMoved(int x, int y) override;
    void mouseDragged(int x, int y, int button) override;
    void mousePressed(int x, int y, int button) override;
    void mouseReleased() override {}
    void mouseReleased(int x, int y, int button) override {}
    void mouseScrolled(float dx, float dy) override {}

    // Listeners of the shared state's events, each run with the output window's context current.
    // A size or place asked of the window is kept until the next frame's update, which takes what
    // the requests since lead to (a size and a place from the settings file or the display list
    // together) to the launch's rule and asks the window system for it once.
    void fullScreen(int& unused);
    void resize(ofVec2f& size);
    // The window has a size of its own (a window manager's, a display's): the chain, the preset and
    // the echo canvas are made at it, the window left as it is.
    void windowResized(int width, int height) override;
    void reposition(ofVec2f& position);
    // The rule on the size and place asked since the last frame, and the one request for them; else
    // a look at a request still pending (followPlace); nothing when neither. First in every update.
    void placeWindow();
    void changeEffect(int& unused);
    // Maps the effect switches and amounts onto the passes; every frame.
    void updateFx();

    // The fade overlay's alpha for a fade amount (0 for no overlay).
    static int fadeAlpha(int fade);
    // Bytes per output pixel of what follows the output size: the chains' buffers allocated now
    // (this chain's and the presets' own) and the window's buffers, frame copy and echo canvas.
    double bytesPerOutputPixel() const;
    // Where the system's memory figures are read ("MemAvailable" of /proc/meminfo).
    std::string meminfoPath = "/proc/meminfo";

    // The output chain; the preset table draws through it (declared first so it goes last).
    fx::PostProcessing post;
    presetManager presets;
    int windowX = 0, windowY = 0;
    int pressX = 0, pressY = 0;
    std::shared_ptr<fx::KaleidoscopePass> kaleidoscopePass;
    std::shared_ptr<fx::KaleidoSimplePass> kaleidoSimplePass;
    std::shared_ptr<fx::BloomPass> bloomPass;
    std::shared_ptr<fx::BloomPass> blurPass;
    std::shared_ptr<fx::ZoomBlurPass> zoomBlurPass;
    std::shared_ptr<fx::ToonPass> toonPass;
    std::shared_ptr<fx::BleachBypassPass> bleachBypassPass;
    std::shared_ptr<fx::PixelatePass> pixelatePass;
    std::shared_ptr<fx::EdgePass> edgePass;
    std::shared_ptr<fx::GodRaysPass> godRaysPass;
    std::shared_ptr<fx::LimbDarkeningPass> limbDarkeningPass;
    std::shared_ptr<fx::EchoPass> echoPass;
    std::shared_ptr<fx::SplitPass> splitPass;

private:
    void addListeners();
    void fitPresetChains();
    void drawCurrentPreset();
    bool leftBeforeDrawn();
    void continueWarmUp();
    std::unique_ptr<presetWarmUp> warmUp_;
    // The user preset whose frame is being timed (-1: none) and when its drawing began.
    int timedPreset_ = -1;
    uint64_t timedSince_ = 0;
    // The output size the current preset's cost was found for since its switch (-1: not yet).
    int costWidth_ = -1, costHeight_ = -1;
    // Frames of the current user preset in a row that took longer than the limit.
    int slowFrames_ = 0;
    double warmUpMs_ = 0;
    bool drawnOnce_ = false;
    // The window size the presets' own chains were last fitted to.
    int chainsWidth = -1, chainsHeight = -1;
    // A size or place was asked of the window since the last frame (see placeWindow).
    bool placeDue_ = false;
    // The handlers of the shared state's events; last, so they go before anything they use.
    ofEventListeners listeners_;
};
