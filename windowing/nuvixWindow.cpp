// A window: the platform window made through the backend with a context sharing the shared one,
// its view (frames, projection, input) and delegate (closing). Positions are screen coordinates
// (origin at the bottom-left of the main screen, y up), converted to the window system's here.
#include "nuvixWindow.h"

#include "Application.h"
#include "OpenGLContext.h"
#include "OpenGLView.h"
#include "QCRenderer.h"
#include "Screens.h"
#include "SystemLog.h"
#include "WindowDelegate.h"
#include "nuvixWindowApp.h"

#include <cmath>

namespace {
platform::Backend& backend() {
    return platform::Application::get().backend();
}

platform::ScreenSpace currentSpace() {
    return platform::screenSpace(backend().screens());
}
} // namespace

int clampWindowDimension(double value, const char* what) {
    if (std::isfinite(value) && value >= 1) return value > 1e6 ? 1000000 : int(value);
    platform::systemLog(std::string("window ") + what + " below 1 or not finite, using 1");
    return 1;
}

nuvixWindow::nuvixWindow(nuvixWindowApp* application, std::string name, int windowStyle, float fps)
    : title(name), frameRate(fps), style(windowStyle), app(application) {
    if (app) app->window = this;
    OpenGLContext& shared = OpenGLContext::instance();
    platform::WindowSpec desc = shared.pixelFormat();
    desc.width = 320;
    desc.height = 240;
    desc.title = name;
    desc.decorated = (windowStyle & 1) != 0;
    desc.visible = true;
    nsWindow = backend().createWindow(desc, shared.context());
    if (!nsWindow) platform::systemLog("OpenGLView: can't create context");
    placeFrameTopLeft(100, 100);
    view = std::make_unique<OpenGLView>(nsWindow, app, int(fps));
    view->setFrameSize(320, 240);
    if (nsWindow) backend().showAndFocus(nsWindow);
    delegate = std::make_unique<WindowDelegate>();
    delegate->app = app;
    delegate->view = view.get();
    view->closeHandler = [d = delegate.get()] { d->windowShouldClose(); };
    setWindowTitle(name);
}

nuvixWindow::~nuvixWindow() {
    closeWindow();
}

void nuvixWindow::closeWindow() {
    if (view) view->detach();
    if (nsWindow) {
        platform::NativeWindow* w = nsWindow;
        nsWindow = nullptr;
        backend().destroyWindow(w);
    }
}

void nuvixWindow::placeFrameTopLeft(double x, double y) {
    if (!nsWindow) return;
    int l, t, r, b;
    backend().getFrameExtents(nsWindow, l, t, r, b);
    platform::Point d = platform::screenToDesktop({x, y}, currentSpace());
    backend().setPos(nsWindow, int(std::lround(d.x)) + l, int(std::lround(d.y)) + t);
    constrainTitled();
}

void nuvixWindow::constrainTitled() {
    if (!nsWindow || !(style & 1) || fullscreen) return;
    std::vector<platform::ScreenInfo> screens = backend().screens();
    if (screens.empty()) return;
    platform::ScreenSpace space = platform::screenSpace(screens);
    int l, t, r, b, cx, cy, w, h;
    backend().getFrameExtents(nsWindow, l, t, r, b);
    backend().getPos(nsWindow, cx, cy);
    backend().getSize(nsWindow, w, h);
    platform::Rect frame{double(cx - l), double(cy - t), double(w + l + r), double(h + t + b)};
    platform::Rect onScreen = platform::desktopRectToScreen(frame, space);
    platform::Rect fitted = platform::constrainToBounds(onScreen, platform::screenFrame(screens[0], space));
    platform::Rect d = platform::screenRectToDesktop(fitted, space);
    int nx = int(std::lround(d.x)) + l, ny = int(std::lround(d.y)) + t;
    if (nx != cx || ny != cy) backend().setPos(nsWindow, nx, ny);
}

void nuvixWindow::hideCursor() {
    if (nsWindow) backend().setCursorVisible(false);
}

void nuvixWindow::showCursor() {
    if (nsWindow) backend().setCursorVisible(true);
}

void nuvixWindow::setWindowPosition(int x, int y) {
    if (!nsWindow) return;
    placeFrameTopLeft(x, y);
    windowRect.x = x;
    windowRect.y = y;
}

void nuvixWindow::setWindowShape(int w, int h) {
    if (!nsWindow) return;
    w = clampWindowDimension(w, "width");
    h = clampWindowDimension(h, "height");
    // The platform keeps the bottom-left corner of the window when its content size changes.
    int x, y, oldW, oldH;
    backend().getPos(nsWindow, x, y);
    backend().getSize(nsWindow, oldW, oldH);
    backend().setSize(nsWindow, w, h);
    backend().setPos(nsWindow, x, y + oldH - h);
    constrainTitled();
    view->setFrameSize(w, h);
    view->prepareOpenGL();
    windowRect.width = w;
    windowRect.height = h;
}

// Full screen goes to the display that holds the window now.
int nuvixWindow::displayIndex(const std::vector<platform::ScreenInfo>& screens) {
    int x, y, w, h;
    backend().getPos(nsWindow, x, y);
    backend().getSize(nsWindow, w, h);
    return platform::screenIndexFor({double(x), double(y), double(w), double(h)}, screens);
}

ofPoint nuvixWindow::fullscreenSize() {
    if (!nsWindow) return ofPoint();
    std::vector<platform::ScreenInfo> screens = backend().screens();
    if (screens.empty()) return ofPoint();
    const platform::ScreenInfo& s = screens[size_t(displayIndex(screens))];
    return ofPoint(float(s.width), float(s.height), 0);
}

ofPoint nuvixWindow::getWindowPosition() {
    return ofPoint(windowRect.x, windowRect.y, 0);
}

ofPoint nuvixWindow::getWindowSize() {
    return ofPoint(windowRect.width, windowRect.height, 0);
}

ofPoint nuvixWindow::getScreenSize() {
    std::vector<platform::ScreenInfo> screens = backend().screens();
    if (screens.empty()) return ofPoint();
    return ofPoint(screens[0].width, screens[0].height, 0);
}

int nuvixWindow::getWidth() {
    return int(getWindowSize().x);
}

int nuvixWindow::getHeight() {
    return int(getWindowSize().y);
}

int nuvixWindow::getWindowMode() {
    return fullscreen ? OF_FULLSCREEN : OF_WINDOW;
}

int nuvixWindow::getFrameNum() {
    return view ? int(view->frameCount()) : 0;
}

float nuvixWindow::getFrameRate() {
    return frameRate;
}

void nuvixWindow::setWindowTitle(const char* t) {
    setWindowTitle(std::string(t ? t : ""));
}

void nuvixWindow::setWindowTitle(const std::string& t) {
    if (nsWindow) backend().setTitle(nsWindow, t);
}

void nuvixWindow::setFullscreen(bool on) {
    if (!nsWindow) return;
    std::vector<platform::ScreenInfo> screens = backend().screens();
    if (on) {
        int x, y;
        backend().getPos(nsWindow, x, y);
        const int index = displayIndex(screens);
        if (!fullscreen) {
            windowedDesktopX_ = x;
            windowedDesktopY_ = y;
        }
        int sw = 0, sh = 0;
        if (!screens.empty()) {
            sw = screens[index].width;
            sh = screens[index].height;
            backend().enterFullscreen(nsWindow, index);
        }
        view->setFrameSize(sw, sh);
        windowedRect = windowRect;
        windowRect.set(0, 0, sw, sh);
    } else {
        backend().exitFullscreen(nsWindow, windowedDesktopX_, windowedDesktopY_, int(windowedRect.width),
                                 int(windowedRect.height));
        view->setFrameSize(int(windowedRect.width), int(windowedRect.height));
        windowRect = windowedRect;
    }
    view->prepareOpenGL();
    fullscreen = on;
}

void nuvixWindow::toggleFullscreen() {
    setFullscreen(!fullscreen);
}

void nuvixWindow::setup() {
    if (!view) return;
    platform::ScopedContext scope(nsWindow);
    view->prepareOpenGL();
    view->setup();
}

void nuvixWindow::loadQtz(std::string path) {
    if (!nsWindow) return;
    platform::ScopedContext scope(nsWindow);
    qtzRenderer = QCRenderer::initWithOpenGLContext(path);
}
