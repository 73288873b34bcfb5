// A window: the platform window made through the backend with a context sharing the shared one,
// its view (frames, projection, input) and delegate (closing). Positions are screen coordinates
// (origin at the bottom-left of the main screen, y up), converted to the window system's here. The
// window keeps the place it asked for, as a window manager takes a request in its own time, and
// takes over the place the window system reports only once kPlaceWait has passed without it: waited
// for at the launch, looked at once a frame after it.
#include "nuvixWindow.h"

#include "Application.h"
#include "OpenGLContext.h"
#include "OpenGLView.h"
#include "QCRenderer.h"
#include "Screens.h"
#include "SystemLog.h"
#include "WindowDelegate.h"
#include "nuvixWindowApp.h"

#include <chrono>
#include <cmath>
#include <thread>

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
    desc.visible = false;
    nsWindow = backend().createWindow(desc, shared.context());
    if (!nsWindow) platform::systemLog("OpenGLView: can't create context");
    if (nsWindow) {
        backend().getPos(nsWindow, pushedX_, pushedY_);
        backend().getSize(nsWindow, pushedWidth_, pushedHeight_);
        askedX_ = pushedX_;
        askedY_ = pushedY_;
        askedWidth_ = pushedWidth_;
        askedHeight_ = pushedHeight_;
    }
    placeFrameTopLeft(100, 100);
    view = std::make_unique<OpenGLView>(nsWindow, app, int(fps));
    view->setFrameSize(320, 240);
    view->beforeFrame = [this] {
        followWindowSystem();
        if (everyFrame) everyFrame();
    };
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

void nuvixWindow::frameExtents(int& l, int& t, int& r, int& b) const {
    l = t = r = b = 0;
    if (nsWindow && shown_) backend().getFrameExtents(nsWindow, l, t, r, b);
}

void nuvixWindow::placeFrameTopLeft(double x, double y) {
    if (!nsWindow) return;
    int l, t, r, b;
    frameExtents(l, t, r, b);
    platform::Point d = platform::screenToDesktop({x, y}, currentSpace());
    askedX_ = int(std::lround(d.x)) + l;
    askedY_ = int(std::lround(d.y)) + t;
    constrainTitled();
    pushPlace();
}

void nuvixWindow::constrainTitled() {
    if (!nsWindow || !(style & 1) || fullscreen) return;
    std::vector<platform::ScreenInfo> screens = backend().screens();
    if (screens.empty()) return;
    platform::ScreenSpace space = platform::screenSpace(screens);
    int l, t, r, b;
    frameExtents(l, t, r, b);
    platform::Rect frame{double(askedX_ - l), double(askedY_ - t), double(askedWidth_ + l + r),
                         double(askedHeight_ + t + b)};
    platform::Rect onScreen = platform::desktopRectToScreen(frame, space);
    platform::Rect fitted =
        platform::constrainToBounds(onScreen, platform::screenFrame(platform::workArea(screens[0]), space));
    platform::Rect d = platform::screenRectToDesktop(fitted, space);
    askedX_ = int(std::lround(d.x)) + l;
    askedY_ = int(std::lround(d.y)) + t;
}

void nuvixWindow::pushPlace(bool moveAgain) {
    if (!nsWindow || held_) return;
    const bool resized = askedWidth_ != pushedWidth_ || askedHeight_ != pushedHeight_;
    const bool moved = moveAgain || askedX_ != pushedX_ || askedY_ != pushedY_;
    if (resized) backend().setSize(nsWindow, askedWidth_, askedHeight_);
    if (moved) backend().setPos(nsWindow, askedX_, askedY_);
    pushedIsAsked();
    if (resized || moved) startPending();
}

void nuvixWindow::pushedIsAsked() {
    pushedX_ = askedX_;
    pushedY_ = askedY_;
    pushedWidth_ = askedWidth_;
    pushedHeight_ = askedHeight_;
}

// A full-screen window's place is the display's: nothing of it is pending.
void nuvixWindow::startPending() {
    pending_ = shown_ && !fullscreen;
    recheck_ = false;
    pendingSince_ = backend().now();
}

bool nuvixWindow::awaitAsked() {
    pending_ = false;
    if (backend().awaitPlace(nsWindow, askedX_, askedY_, askedWidth_, askedHeight_, kPlaceWait)) return true;
    takeReportedPlace();
    return false;
}

// The window manager has the last word: the window is where and as large as it says, and is
// remembered so; the view draws at that size.
void nuvixWindow::takeReportedPlace() {
    int x = 0, y = 0, width = 0, height = 0, l = 0, t = 0, r = 0, b = 0;
    backend().getPos(nsWindow, x, y);
    backend().getSize(nsWindow, width, height);
    frameExtents(l, t, r, b);
    const platform::Rect asked = askedContent();
    askedX_ = pushedX_ = x;
    askedY_ = pushedY_ = y;
    const platform::Point corner = platform::desktopToScreen({double(x - l), double(y - t)}, currentSpace());
    windowRect.x = float(corner.x);
    windowRect.y = float(corner.y);
    if (width < 1 || height < 1 || (width == askedWidth_ && height == askedHeight_)) return;
    askedWidth_ = pushedWidth_ = width;
    askedHeight_ = pushedHeight_ = height;
    windowRect.width = float(width);
    windowRect.height = float(height);
    view->setFrameSize(width, height);
    view->prepareOpenGL();
    if (sizeGiven) sizeGiven(asked, askedContent());
    if (app) {
        platform::ScopedContext scope(nsWindow);
        app->windowResized(width, height);
    }
}

void nuvixWindow::followWindowSystem() {
    if (!nsWindow || !shown_ || pending_ || held_ || fullscreen) return;
    const unsigned changes = backend().geometryChanges(nsWindow);
    if (changes == geometrySeen_) return;
    geometrySeen_ = changes;
    int x = 0, y = 0, width = 0, height = 0;
    backend().getPos(nsWindow, x, y);
    backend().getSize(nsWindow, width, height);
    if (x != askedX_ || y != askedY_ || width != askedWidth_ || height != askedHeight_) takeReportedPlace();
}

nuvixWindow::PlaceCheck nuvixWindow::checkPlace() {
    if (!pending_ || !nsWindow || fullscreen) {
        pending_ = false;
        return PlaceCheck::Idle;
    }
    if (backend().standsAt(nsWindow, askedX_, askedY_, askedWidth_, askedHeight_)) {
        pending_ = false;
        return PlaceCheck::AsAsked;
    }
    if (backend().now() - pendingSince_ < kPlaceWait) return PlaceCheck::Pending;
    pending_ = false;
    takeReportedPlace();
    return recheck_ ? PlaceCheck::Recheck : PlaceCheck::Elsewhere;
}

bool nuvixWindow::show() {
    if (!nsWindow) return false;
    if (shown_) return true;
    held_ = false;
    if (askedWidth_ != pushedWidth_ || askedHeight_ != pushedHeight_)
        backend().setSize(nsWindow, askedWidth_, askedHeight_);
    // The position goes last: the window system's hints that tell a window manager the program
    // chose it are written anew, without it, by a size set afterwards.
    backend().setPos(nsWindow, askedX_, askedY_);
    pushedIsAsked();
    backend().showAndFocus(nsWindow);
    shown_ = true;
    if (!(style & 1)) return awaitAsked();
    // A titled window's frame is known only once it shows, and a window manager may tell of it a
    // moment later (openbox): the place given before was a guess without it, which the window
    // manager may have corrected already. The content moves inside the frame, so that the frame
    // stands where the content was placed, and that request is the one waited for (settlePlace).
    backend().awaitShown(nsWindow, kPlaceWait);
    int l = 0, t = 0, r = 0, b = 0;
    constexpr int kFrameLooks = int(kFrameWait * 200);
    for (int look = kFrameLooks;; --look) {
        frameExtents(l, t, r, b);
        if (l || t || r || b || look <= 0) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    askedX_ += l;
    askedY_ += t;
    pushPlace(true); // asked again even where unchanged: the window manager may have moved it
    return true;
}

void nuvixWindow::holdPlace() {
    held_ = true;
}

void nuvixWindow::commitPlace(bool recheck) {
    held_ = false;
    pushPlace();
    if (recheck && pending_) recheck_ = true;
}

bool nuvixWindow::settlePlace() {
    if (!pending_) return true;
    return awaitAsked();
}

platform::Rect nuvixWindow::askedContent() const {
    return {double(askedX_), double(askedY_), double(askedWidth_), double(askedHeight_)};
}

void nuvixWindow::hideCursor() {
    if (nsWindow) backend().setCursorVisible(false);
}

void nuvixWindow::showCursor() {
    if (nsWindow) backend().setCursorVisible(true);
}

void nuvixWindow::setWindowPosition(int x, int y) {
    if (!nsWindow) return;
    ++placeRequests_;
    placeFrameTopLeft(x, y);
    windowRect.x = x;
    windowRect.y = y;
}

void nuvixWindow::setWindowShape(int w, int h) {
    if (!nsWindow) return;
    ++placeRequests_;
    w = clampWindowDimension(w, "width");
    h = clampWindowDimension(h, "height");
    // The platform keeps the bottom-left corner of the window when its content size changes.
    askedY_ += askedHeight_ - h;
    askedWidth_ = w;
    askedHeight_ = h;
    constrainTitled();
    pushPlace();
    view->setFrameSize(w, h);
    view->prepareOpenGL();
    windowRect.width = w;
    windowRect.height = h;
}

// Full screen goes to the display that holds the window now.
int nuvixWindow::displayIndex(const std::vector<platform::ScreenInfo>& screens) {
    return platform::screenIndexFor(askedContent(), screens);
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
    ++placeRequests_;
    std::vector<platform::ScreenInfo> screens = backend().screens();
    fullscreenDisplay_.clear();
    if (on) {
        const int index = displayIndex(screens);
        if (!fullscreen) {
            windowedX_ = askedX_;
            windowedY_ = askedY_;
        }
        int sw = 0, sh = 0;
        if (!screens.empty()) {
            sw = screens[index].width;
            sh = screens[index].height;
            fullscreenDisplay_ = screens[index].name;
            backend().enterFullscreen(nsWindow, index);
        }
        view->setFrameSize(sw, sh);
        windowedRect = windowRect;
        windowRect.set(0, 0, sw, sh);
    } else {
        askedX_ = pushedX_ = windowedX_;
        askedY_ = pushedY_ = windowedY_;
        askedWidth_ = pushedWidth_ = int(windowedRect.width);
        askedHeight_ = pushedHeight_ = int(windowedRect.height);
        backend().exitFullscreen(nsWindow, askedX_, askedY_, askedWidth_, askedHeight_);
        view->setFrameSize(askedWidth_, askedHeight_);
        windowRect = windowedRect;
    }
    view->prepareOpenGL();
    fullscreen = on;
    // Back from full screen, the window manager gives the window its place again in its own time.
    if (on)
        pending_ = false;
    else
        startPending();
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
