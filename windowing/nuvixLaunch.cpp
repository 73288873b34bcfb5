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
// How often the displays are looked at for a change nobody told of, in seconds.
constexpr double kDisplayLook = 1.0;
// What a quit forced during the launch names as waited on.
constexpr const char* kWaitingOnLaunch = "the launch, before any frame";
constexpr const char* kWaitingOnShow = "the window manager to show the windows, before any frame";
} // namespace

namespace {
// A window's frame around the content rectangle (desktop coordinates) in screen coordinates.
platform::Rect frameOnScreen(const nuvixWindow& w, const platform::Rect& content) {
    int l = 0, t = 0, r = 0, b = 0;
    w.frameExtents(l, t, r, b);
    return platform::desktopRectToScreen(
        {content.x - l, content.y - t, content.width + l + r, content.height + t + b},
        platform::screenSpace(platform::Application::get().backend().screens()));
}

// "(x, top) widthxheight": a frame's top-left in screen coordinates and the content's size.
// Built by appending: GCC 12 at -O3 takes a chain of temporaries begun by a literal for an
// overlapping copy.
std::string placeText(const platform::Rect& frame, int width, int height) {
    std::string text("(");
    text.append(std::to_string(int(std::lround(frame.x)))).append(", ");
    text.append(std::to_string(int(std::lround(frame.y + frame.height)))).append(") ");
    text.append(std::to_string(width)).append("x").append(std::to_string(height));
    return text;
}

// The launch's rule; `quiet` when the place it corrects was the program's own guess made before the
// window's frame was known.
void keepOnDisplays(nuvixWindow& w, const std::string& name,
                    const std::vector<platform::ScreenInfo>& displays,
                    const std::function<void(int, int)>& resize, bool quiet) {
    if (!w.nsWindow || displays.empty()) return;
    int l = 0, t = 0, r = 0, b = 0;
    w.frameExtents(l, t, r, b);
    const platform::Rect content = w.askedContent();
    const int width = int(content.width), height = int(content.height);
    const platform::Rect frame = frameOnScreen(w, content);
    const platform::Rect fitted = platform::placeOnScreens(frame, displays);
    const int fromX = int(std::lround(frame.x)), fromTop = int(std::lround(frame.y + frame.height));
    const int toX = int(std::lround(fitted.x)), toTop = int(std::lround(fitted.y + fitted.height));
    const int toWidth = std::max(1, int(fitted.width) - l - r),
              toHeight = std::max(1, int(fitted.height) - t - b);
    if (fromX == toX && fromTop == toTop && toWidth == width && toHeight == height) return;
    if (!quiet)
        std::cout << ofPrintable(name) << " at " << placeText(frame, width, height)
                  << " would lie partly off the displays, placed at " << placeText(fitted, toWidth, toHeight)
                  << std::endl;
    if (toWidth != width || toHeight != height) resize(toWidth, toHeight);
    w.setWindowPosition(toX, toTop);
}

// What the launch keeps of the two windows, for the changes of the displays after it.
struct Launched {
    std::weak_ptr<nuvixWindow> control, output;
    std::string controlName;
    std::function<void(int, int)> resizeOutput;
    unsigned displaysSeen = 0;
    // The displays as last seen, and when they were looked at: a display resized is not told of
    // by every window system, so they are looked at every kDisplayLook too.
    std::string layout;
    double lookedAt = 0;
    // The display RENDER was full screen on when it went away, and RENDER's count of place requests
    // once it had left it: full screen comes back with the display unless someone placed it since.
    std::string fullscreenLost;
    unsigned placesAtLoss = 0;
} launched;

std::vector<platform::ScreenInfo> mainDisplay(const std::vector<platform::ScreenInfo>& displays) {
    return {displays.begin(), displays.begin() + (displays.empty() ? 0 : 1)};
}

// The displays as a line says them; a work area smaller than its display is said too, so that a
// panel or bar a window manager reserves after the launch (one started beside the program) counts
// as a change of the displays.
std::string displaysText(const std::vector<platform::ScreenInfo>& displays) {
    std::string text;
    const auto rect = [&text](int width, int height, int x, int y) {
        text.append(std::to_string(width)).append("x").append(std::to_string(height));
        text.append(" at (").append(std::to_string(x)).append(", ").append(std::to_string(y)).append(")");
    };
    for (const platform::ScreenInfo& s : displays) {
        if (!text.empty()) text.append(", ");
        text.append(ofPrintable(s.name)).append(" ");
        rect(s.width, s.height, s.x, s.y);
        const platform::ScreenInfo work = platform::workArea(s);
        if (work.x != s.x || work.y != s.y || work.width != s.width || work.height != s.height) {
            text.append(" with a work area of ");
            rect(work.width, work.height, work.x, work.y);
        }
    }
    return text.empty() ? "none" : text;
}

// The size the window manager gave, said the way the rule's own corrections are.
void sayGiven(const nuvixWindow& w, const std::string& name, const platform::Rect& asked,
              const platform::Rect& given) {
    std::cout << ofPrintable(name) << " at "
              << placeText(frameOnScreen(w, asked), int(asked.width), int(asked.height)) << " was given "
              << placeText(frameOnScreen(w, given), int(given.width), int(given.height))
              << " by the window manager, drawn at that size" << std::endl;
}

void fitOutputApp(nuvixWindow& w, int width, int height) {
    if (!w.app) return;
    platform::ScopedContext scope(w.nativeWindow());
    w.app->windowResized(width, height);
}

// RENDER with the displays as they are now: out of a full screen whose display went away (fully
// onto one that remains), back into it when that display returns and nobody placed RENDER since.
void followOutputDisplays(nuvixWindow& out, const std::vector<platform::ScreenInfo>& displays) {
    const auto named = [&](const std::string& name) {
        return std::find_if(displays.begin(), displays.end(),
                            [&](const platform::ScreenInfo& s) { return s.name == name; });
    };
    if (out.fullscreen && named(out.fullscreenDisplay()) == displays.end()) {
        const std::string gone = out.fullscreenDisplay();
        std::cout << "RENDER's display " << ofPrintable(gone) << " went away: full screen left" << std::endl;
        out.setFullscreen(false);
        fitOutputApp(out, out.getWidth(), out.getHeight());
        placeOnDisplays(out, "RENDER", displays, launched.resizeOutput);
        launched.fullscreenLost = gone;
        launched.placesAtLoss = out.placeRequests();
        return;
    }
    const auto back = launched.fullscreenLost.empty() ? displays.end() : named(launched.fullscreenLost);
    if (!out.fullscreen && back != displays.end() && out.placeRequests() == launched.placesAtLoss) {
        std::cout << "RENDER's display " << ofPrintable(back->name) << " came back: full screen on it again"
                  << std::endl;
        launched.fullscreenLost.clear();
        const platform::Rect d{double(back->x), double(back->y), double(out.getWidth()),
                               double(out.getHeight())};
        const platform::Rect onScreen = platform::desktopRectToScreen(d, platform::screenSpace(displays));
        out.setWindowPosition(int(onScreen.x), int(onScreen.y + onScreen.height));
        out.setFullscreen(true);
        fitOutputApp(out, out.getWidth(), out.getHeight());
        return;
    }
    if (out.placeRequests() != launched.placesAtLoss) launched.fullscreenLost.clear();
    if (!out.fullscreen) placeOnDisplays(out, "RENDER", displays, launched.resizeOutput);
}
// Once a frame: after a change of the displays, both windows take the launch's rule again.
void followDisplays() {
    platform::Backend& backend = platform::Application::get().backend();
    const unsigned changes = backend.displayChanges();
    const double now = backend.now();
    if (changes == launched.displaysSeen && now - launched.lookedAt < kDisplayLook) return;
    launched.displaysSeen = changes;
    launched.lookedAt = now;
    const std::vector<platform::ScreenInfo> displays = backend.screens();
    const std::string layout = displaysText(displays);
    if (layout == launched.layout) return;
    launched.layout = layout;
    std::cout << "the displays changed: " << layout << std::endl;
    if (displays.empty()) return;
    if (auto out = launched.output.lock()) followOutputDisplays(*out, displays);
    if (auto control = launched.control.lock())
        placeOnDisplays(*control, launched.controlName, mainDisplay(displays),
                        [c = control.get()](int width, int height) { c->setWindowShape(width, height); });
}

} // namespace

void keepOnDisplays(nuvixWindow& w, const std::string& name,
                    const std::vector<platform::ScreenInfo>& displays,
                    const std::function<void(int, int)>& resize) {
    keepOnDisplays(w, name, displays, resize, false);
}

void placeOnDisplays(nuvixWindow& w, const std::string& name,
                     const std::vector<platform::ScreenInfo>& displays,
                     const std::function<void(int, int)>& resize) {
    keepOnDisplays(w, name, displays, resize);
    if (w.isShown()) {
        w.commitPlace(true);
        return;
    }
    // Shown where asked, the window's frame is known now and the rule goes again with it; put
    // elsewhere by the window manager, that place takes the rule too.
    platform::Application::noteWaiting(kWaitingOnShow);
    const bool asAsked = w.show();
    keepOnDisplays(w, name, displays, resize, asAsked);
    w.commitPlace();
    if (!w.settlePlace() && asAsked) {
        // The window manager put the titled window elsewhere after all: that place takes the rule too.
        keepOnDisplays(w, name, displays, resize);
        w.commitPlace();
        w.settlePlace();
    }
    platform::Application::noteWaiting(kWaitingOnLaunch);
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
    platform::Application::noteWaiting(kWaitingOnLaunch);
    std::cout << "Launch NUVIX" << std::endl;
    nuvixWindower* windower = nuvixWindower::instance();
    std::string appName = steps.createState ? steps.createState() : std::string();
    launched = Launched();
    launched.controlName = appName;
    launched.displaysSeen = platform::Application::get().backend().displayChanges();
    launched.layout = displaysText(platform::Application::get().backend().screens());
    launched.lookedAt = platform::Application::get().backend().now();

    // Both windows are made hidden and shown once sized and placed: a window manager places a window
    // as it shows it, and takes the program's place only when it has it by then.
    nuvixWindowApp* control = steps.createControl ? steps.createControl() : nullptr;
    const std::vector<platform::ScreenInfo> displays = platform::Application::get().backend().screens();
    std::shared_ptr<nuvixWindow> controlWindow;
    if (control) {
        controlWindow = windower->addWindow(control, appName, 1, 30);
        if (controlWindow) {
            controlWindow->setWindowShape(kControlWidth, kControlHeight);
            controlWindow->sizeGiven = [w = controlWindow.get(), appName](const platform::Rect& asked,
                                                                          const platform::Rect& given) {
                sayGiven(*w, appName, asked, given);
            };
            launched.control = controlWindow;
        }
    }

    nuvixWindowApp* output = steps.createOutput ? steps.createOutput() : nullptr;
    if (output) {
        if (auto w = windower->addWindow(output, "RENDER", 0, 60)) {
            launched.output = w;
            launched.resizeOutput = [resize = steps.resizeOutput, w = w.get()](int width, int height) {
                if (resize)
                    resize(width, height);
                else
                    w->setWindowShape(width, height);
            };
            w->sizeGiven = [w = w.get()](const platform::Rect& asked, const platform::Rect& given) {
                sayGiven(*w, "RENDER", asked, given);
            };
            w->everyFrame = followDisplays;
            w->setWindowShape(kOutputWidth, kOutputHeight);
            w->setWindowPosition(kOutputX, kOutputY);
            placeOnDisplays(*w, "RENDER", displays, launched.resizeOutput);
        }
    }
    if (controlWindow) {
        // The control window belongs on the main display; shown last, it starts above the output.
        placeOnDisplays(*controlWindow, appName, mainDisplay(displays),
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
