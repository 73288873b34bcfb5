// NUVIX-UPDATER: a 300 by 300 window that writes the NUVIX executable it carries into the NUVIX
// bundles dropped on it. Bundle paths given on the command line are handled as a drop at start.
#include "ofApp.h"
#include "ofAppGLFWWindow.h"
#include "ofConsole.h"

#include <filesystem>

int main(int argc, char** argv) {
    // Before any other thread and any file opened: a standard stream the updater was started
    // without is opened on /dev/null, and the window never waits on a terminal that stopped reading.
    ofConsole::install();
    ofSetupOpenGL(300, 300, OF_WINDOW);
    ofApp* app = new ofApp();
    for (int i = 1; i < argc; ++i) {
        std::error_code ec;
        const std::filesystem::path p = std::filesystem::absolute(argv[i], ec);
        app->launchFiles.push_back(ec ? std::string(argv[i]) : p.string());
    }
    ofRunApp(app);
    return 0;
}
