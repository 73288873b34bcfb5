// The NUVIX program: the application delegate's start-up (window manager, shared state, the control
// window and the output window "RENDER" with the sound input), the main run loop, and the shut-down
// that destroys the window manager. Leans on windowing's launch sequence, Global, adminApp, mainApp
// and SoundInput.
#include "Bundle.h"
#include "Global.h"
#include "HeapTuning.h"
#include "SoundInput.h"
#include "adminApp.h"
#include "mainApp.h"
#include "nuvixLaunch.h"
#include "ofConsole.h"
#include "ofUtils.h"

#include <iostream>

namespace {

// The output window's application as the program runs it: the output, and the sound input it asks
// for at its set-up, whose analysis steps first in each output frame; the input closes with it.
struct outputWithSound : mainApp {
    explicit outputWithSound(Global* g) : mainApp(g), sound(*g) {}
    void update() override {
        sound.update();
        mainApp::update();
    }
    SoundInput sound;
};

// The application delegate: its one field is the shared state, created at launch and never freed.
struct AppDelegate {
    Global* Gl = nullptr;
    mainApp* output = nullptr;

    void applicationDidFinishLaunching() {
        nuvixLaunchSteps steps;
        steps.createState = [this] {
            Gl = new Global();
            std::string bundle = platform::bundlePath();
            Gl->appName = platform::displayNameAtPath(bundle);
            Gl->basePath = bundle + "/";
            ofSetAppFolder(Gl->basePath);
            return Gl->appName;
        };
        steps.createControl = [this] { return new adminApp(Gl); };
        steps.createOutput = [this] { return output = new outputWithSound(Gl); };
        // Through the output's own resize, so its effect chain and echo canvas follow the window.
        steps.resizeOutput = [this](int width, int height) { Gl->requestResize(width, height); };
        // The presets' first-use costs are paid behind the splash, not at each first switch.
        steps.beforeFirstFrame = [this] {
            if (output) output->warmUpPresets();
        };
        nuvixLaunch(steps);
    }

    void applicationWillTerminate() { nuvixShutdown(); }
};

} // namespace

int main(int argc, char** argv) {
    // Before any other thread and before any file is opened: a standard stream the program was
    // started without is opened on /dev/null, from here on no print waits on the terminal, and the
    // exit writes what is still queued only while the output takes it, for half a second at most.
    ofConsole::install();
    // Without its own path the program has no bundle: nothing of it may be read or written (a
    // bundle "" would be the root folder).
    std::string why;
    if (platform::bundlePath(&why).empty()) {
        std::cerr << "NUVIX cannot start: " << ofPrintable(why) << std::endl;
        return 1;
    }
    // Before the first window: the GL driver's allocations then find the heap as the program keeps it.
    platform::keepDriverBlocksOnTheHeap();
    static AppDelegate delegate;
    delegate.applicationDidFinishLaunching();
    nuvixRunLoop();
    delegate.applicationWillTerminate();
    return 0;
}
