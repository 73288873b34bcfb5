// The NUVIX program: the application delegate's start-up (window manager, shared state, the control
// window and the output window "RENDER" with the sound input), the main run loop, and the shut-down
// that destroys the window manager. Leans on windowing's launch sequence, Global, adminApp, and the
// output window with its sound step (outputWithSound) over SoundInput.
#include "Bundle.h"
#include "Global.h"
#include "HeapTuning.h"
#include "SoundInput.h"
#include "adminApp.h"
#include "mainApp.h"
#include "nuvixLaunch.h"
#include "ofConsole.h"
#include "ofUtils.h"
#include "outputWithSound.h"

#include <iostream>

namespace {

// The application delegate: the shared state, created at launch and never freed, and the output
// window's application, whose presets it warms up before the first frame.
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
        // With the audio input, which answers Global's requests from the start: the output's set-up
        // asks for the devices and the first of them.
        steps.createOutput = [this] { return output = new outputWithSound<SoundInput>(Gl, *Gl); };
        // Through the output's own resize, so its effect chain and echo canvas follow the window.
        steps.resizeOutput = [this](int width, int height) { Gl->requestResize(width, height); };
        // The presets' first-use costs are paid behind the splash, not at each first switch.
        steps.beforeFirstFrame = [this] {
            if (output) output->warmUpPresets();
        };
        // A refused close of RENDER is said on the control window's status line too.
        steps.outputCloseRefused = [this](const std::string& line) {
            Gl->closeNotice = {noticeKind::refused, line};
            Gl->closeNoticeAt = ofGetElapsedTimef();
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
