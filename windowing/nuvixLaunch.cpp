// The launch order of the program (window manager, shared state, control window, output window)
// and its tear-down: applications are deleted with a context current, windows go before the
// window system does. Windows are kept on the displays that exist, checked on the place asked of
// them and again on the one a window manager gives them: waited for at the launch, looked at once a
// frame after it.
#include "nuvixLaunch.h"

#include "Application.h"
#include "OpenGLContext.h"
#include "Screens.h"
#include "WindowDelegate.h"
#include "nuvixWindower.h"
#include "ofUtils.h"

#include <algorithm>
#include <cmath>
#include <iostream>

namespace {
constexpr int kOutputX = 1440, kOutputY = 900, kOutputWidth = 1024, kOutputHeight = 768;
constexpr int kControlWidth = 760, kControlHeight = 560;
} // namespace

// Places are the frame's top-left in screen coordinates, sizes the content's; the place is the one
// asked of the window, never read back from a window system that may not have taken it yet.
void keepOnDisplays(nuvixWindow& w, const std::string& name,
                    const std::vector<platform::ScreenInfo>& displays,
                    const std::function<void(int, int)>& resize) {
    platform::Backend& backend = platform::Application::get().backend();
    if (!w.nsWindow || displays.empty()) return;
    int l = 0, t = 0, r = 0, b = 0;
    backend.getFrameExtents(w.nsWindow, l, t, r, b);
    const platform::Rect content = w.askedContent();
    const int width = int(content.width), height = int(content.height);
    const platform::Rect frame = platform::desktopRectToScreen(
        {content.x - l, content.y - t, content.width + l + r, content.height + t + b},
        platform::screenSpace(backend.screens()));
    const platform::Rect fitted = platform::placeOnScreens(frame, displays);
    const int fromX = int(std::lround(frame.x)), fromTop = int(std::lround(frame.y + frame.height));
    const int toX = int(std::lround(fitted.x)), toTop = int(std::lround(fitted.y + fitted.height));
    const int toWidth = std::max(1, int(fitted.width) - l - r),
              toHeight = std::max(1, int(fitted.height) - t - b);
    if (fromX == toX && fromTop == toTop && toWidth == width && toHeight == height) return;
    std::cout << ofPrintable(name) << " at (" << fromX << ", " << fromTop << ") " << width << "x" << height
              << " would lie partly off the displays, placed at (" << toX << ", " << toTop << ") " << toWidth
              << "x" << toHeight << std::endl;
    if (toWidth != width || toHeight != height) resize(toWidth, toHeight);
    w.setWindowPosition(toX, toTop);
}

void placeOnDisplays(nuvixWindow& w, const std::string& name, const std::vector<platform::ScreenInfo>& displays,
                     const std::function<void(int, int)>& resize) {
    keepOnDisplays(w, name, displays, resize);
    if (w.isShown()) {
        w.commitPlace(true);
        return;
    }
    if (w.show()) return;
    // The window manager put the window elsewhere: that place takes the rule too.
    keepOnDisplays(w, name, displays, resize);
    w.commitPlace();
    w.settlePlace();
}

void followPlace(nuvixWindow& w, const std::string& name, const std::vector<platform::ScreenInfo>& displays,
                 const std::function<void(int, int)>& resize) {
    if (w.checkPlace() != nuvixWindow::PlaceCheck::Recheck) return;
    keepOnDisplays(w, name, displays, resize);
    w.commitPlace();
}

void nuvixLaunch(const nuvixLaunchSteps& steps) {
    // A quit signal during the launch is honoured as soon as the loop starts.
    platform::Application::installSignalHandlers();
    std::cout << "Launch NUVIX" << std::endl;
    nuvixWindower* windower = nuvixWindower::instance();
    std::string appName = steps.createState ? steps.createState() : std::string();

    // Both windows are made hidden and shown once sized and placed: a window manager places a window
    // as it shows it, and takes the program's place only when it has it by then.
    nuvixWindowApp* control = steps.createControl ? steps.createControl() : nullptr;
    const std::vector<platform::ScreenInfo> displays = platform::Application::get().backend().screens();
    std::shared_ptr<nuvixWindow> controlWindow;
    if (control) {
        controlWindow = windower->addWindow(control, appName, 1, 30);
        if (controlWindow) controlWindow->setWindowShape(kControlWidth, kControlHeight);
    }

    nuvixWindowApp* output = steps.createOutput ? steps.createOutput() : nullptr;
    if (output) {
        if (auto w = windower->addWindow(output, "RENDER", 0, 60)) {
            w->setWindowShape(kOutputWidth, kOutputHeight);
            w->setWindowPosition(kOutputX, kOutputY);
            placeOnDisplays(*w, "RENDER", displays, [&](int width, int height) {
                if (steps.resizeOutput)
                    steps.resizeOutput(width, height);
                else
                    w->setWindowShape(width, height);
            });
        }
    }
    if (controlWindow) {
        // The control window belongs on the main display; shown last, it starts above the output.
        const std::vector<platform::ScreenInfo> main(displays.begin(),
                                                     displays.begin() + (displays.empty() ? 0 : 1));
        placeOnDisplays(*controlWindow, appName, main,
                        [&](int width, int height) { controlWindow->setWindowShape(width, height); });
    }
    answerCloses(controlWindow, windower->windowFor(output), steps.outputCloseRefused);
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
