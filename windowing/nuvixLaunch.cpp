// The launch order of the program (window manager, shared state, control window, output window)
// and its tear-down: applications are deleted with a context current, windows go before the
// window system does.
#include "nuvixLaunch.h"

#include "Application.h"
#include "OpenGLContext.h"
#include "nuvixWindower.h"

#include <iostream>

void nuvixLaunch(const nuvixLaunchSteps& steps) {
    // A quit signal during the launch is honoured as soon as the loop starts.
    platform::Application::installSignalHandlers();
    std::cout << "Launch NUVIX" << std::endl;
    nuvixWindower* windower = nuvixWindower::instance();
    std::string appName = steps.createState ? steps.createState() : std::string();

    nuvixWindowApp* control = steps.createControl ? steps.createControl() : nullptr;
    if (control) {
        windower->addWindow(control, appName, 1, 30);
        if (auto w = windower->getWindowPtr(appName)) w->setWindowShape(760, 560);
    }

    nuvixWindowApp* output = steps.createOutput ? steps.createOutput() : nullptr;
    if (output) {
        windower->addWindow(output, "RENDER", 0, 60);
        if (auto w = windower->getWindowPtr("RENDER")) {
            w->setWindowShape(1024, 768);
            w->setWindowPosition(1440, 900);
        }
    }
}

void nuvixRunLoop() {
    platform::Application::get().run();
}

void nuvixShutdown() {
    platform::Application& app = platform::Application::get();
    if (!app.started()) return;
    platform::NativeWindow* shared = OpenGLContext::instance().context();
    app.backend().makeCurrent(shared);
    nuvixWindower::destroy();
    app.backend().makeCurrent(nullptr);
    app.backend().destroyWindow(shared);
    OpenGLContext::release();
    platform::Application::reset();
}
