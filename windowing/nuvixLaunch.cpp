// The launch order of the program (window manager, shared state, control window, output window)
// and its tear-down: applications are deleted with a context current, windows go before the
// window system does. The output window is kept on the displays that exist.
#include "nuvixLaunch.h"

#include "Application.h"
#include "OpenGLContext.h"
#include "Screens.h"
#include "nuvixWindower.h"

#include <cmath>
#include <iostream>

namespace {
constexpr int kOutputX = 1440, kOutputY = 900, kOutputWidth = 1024, kOutputHeight = 768;

// The output's start rectangle on the displays there are; the stated one where it fits.
void placeOutput(nuvixWindow& w, const nuvixLaunchSteps& steps) {
    platform::Rect wanted{kOutputX, kOutputY - kOutputHeight, kOutputWidth, kOutputHeight};
    platform::Rect r = platform::placeOnScreens(wanted, platform::Application::get().backend().screens());
    const int width = int(r.width), height = int(r.height);
    const int x = int(std::lround(r.x)), top = int(std::lround(r.y + r.height));
    if (x != kOutputX || top != kOutputY || width != kOutputWidth || height != kOutputHeight) {
        std::cout << "RENDER at (" << kOutputX << ", " << kOutputY << ") " << kOutputWidth << "x"
                  << kOutputHeight << " would lie partly off the displays, placed at (" << x << ", " << top
                  << ") " << width << "x" << height << std::endl;
        if (width != kOutputWidth || height != kOutputHeight) {
            if (steps.resizeOutput)
                steps.resizeOutput(width, height);
            else
                w.setWindowShape(width, height);
        }
    }
    w.setWindowPosition(x, top);
}
} // namespace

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
            w->setWindowShape(kOutputWidth, kOutputHeight);
            placeOutput(*w, steps);
        }
    }
    if (steps.beforeFirstFrame) steps.beforeFirstFrame();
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
