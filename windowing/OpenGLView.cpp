// The view of a window: runs update and draw on the window's frame timer with its context current,
// sets the window projection, and turns mouse, key, scroll and drop input into window-application
// calls (top-left coordinates; printable keys by character, the others by their Mac codes). A view
// with a layout of its own size fits it into the window the window system really gives, drawing and
// input through the same fit.
#include "OpenGLView.h"

#include "Application.h"
#include "Keys.h"
#include "ScopedContext.h"
#include "nuvixWindowApp.h"
#include "ofGraphics.h"

#include <GLFW/glfw3.h>

#include <algorithm>
#include <cmath>

ViewProjection viewProjectionFor(float w, float h) {
    ViewProjection p;
    p.viewport[0] = 0;
    p.viewport[1] = 0;
    p.viewport[2] = int(w);
    p.viewport[3] = int(h);
    p.dist = (h * 0.5f) / std::tan(0.5235988f);
    p.nearDist = p.dist / 10.0f;
    p.farDist = p.dist * 10.0f;
    p.aspect = h != 0 ? w / h : 1.0f;
    return p;
}

LayoutFit fitLayout(int layoutWidth, int layoutHeight, int windowWidth, int windowHeight) {
    LayoutFit f;
    f.layoutWidth = std::max(1, layoutWidth);
    f.layoutHeight = std::max(1, layoutHeight);
    if (windowWidth < 1 || windowHeight < 1) {
        windowWidth = f.layoutWidth;
        windowHeight = f.layoutHeight;
    }
    f.windowWidth = windowWidth;
    f.windowHeight = windowHeight;
    const double scale =
        std::min({1.0, double(windowWidth) / f.layoutWidth, double(windowHeight) / f.layoutHeight});
    f.drawnWidth = std::clamp(int(std::lround(f.layoutWidth * scale)), 1, windowWidth);
    f.drawnHeight = std::clamp(int(std::lround(f.layoutHeight * scale)), 1, windowHeight);
    return f;
}

void LayoutFit::viewport(int v[4]) const {
    v[0] = 0;
    v[1] = windowHeight - drawnHeight;
    v[2] = drawnWidth;
    v[3] = drawnHeight;
}

double LayoutFit::layoutX(double windowX) const {
    return drawnWidth > 0 ? windowX * layoutWidth / drawnWidth : windowX;
}

double LayoutFit::layoutY(double windowY) const {
    return drawnHeight > 0 ? windowY * layoutHeight / drawnHeight : windowY;
}

bool LayoutFit::operator==(const LayoutFit& o) const {
    return layoutWidth == o.layoutWidth && layoutHeight == o.layoutHeight && windowWidth == o.windowWidth &&
           windowHeight == o.windowHeight && drawnWidth == o.drawnWidth && drawnHeight == o.drawnHeight;
}

OpenGLView::OpenGLView(platform::NativeWindow* native, nuvixWindowApp* app, int fps)
    : windowApp(app), native_(native), frameRate_(fps > 0 ? fps : 60) {
    if (native_) platform::Application::get().backend().setEventSink(native_, this);
    startTimer();
}

OpenGLView::~OpenGLView() {
    detach();
}

void OpenGLView::setup() {
    if (windowApp) windowApp->setup();
}

void OpenGLView::setLayoutSize(int width, int height) {
    layoutWidth_ = std::max(0, width);
    layoutHeight_ = std::max(0, height);
    fit_ = LayoutFit();
    prepareOpenGL();
}

// GLFW on X reports a window's size in the pixels of its framebuffer: the one size serves the
// viewport and the pointer.
bool OpenGLView::refit() {
    int w = 0, h = 0;
    if (native_) platform::Application::get().backend().getSize(native_, w, h);
    const LayoutFit f = fitLayout(layoutWidth_, layoutHeight_, w, h);
    if (f == fit_) return false;
    fit_ = f;
    return true;
}

void OpenGLView::prepareOpenGL() {
    if (!native_) return;
    platform::ScopedContext scope(native_);
    if (hasLayout()) refit();
    applyProjection();
}

void OpenGLView::applyProjection() {
    ofPtr<ofBaseRenderer>& renderer = ofGetCurrentRenderer();
    if (!renderer) return;
    if (renderer->usesGL() && !platform::Application::get().backend().providesGL()) return;
    const float w = float(hasLayout() ? layoutWidth_ : frameWidth_);
    const float h = float(hasLayout() ? layoutHeight_ : frameHeight_);
    ViewProjection p = viewProjectionFor(w, h);
    if (hasLayout()) fit_.viewport(p.viewport);
    renderer->viewport(p.viewport[0], p.viewport[1], p.viewport[2], p.viewport[3]);
    renderer->setupScreenPerspective(w, h, 60, p.nearDist, p.farDist);
}

void OpenGLView::lockFocus() {
    if (native_) platform::Application::get().backend().makeCurrent(native_);
}

void OpenGLView::renderLoop() {
    if (!native_ || !windowApp) return;
    lockFocus();
    if (beforeFrame) beforeFrame();
    if (!native_ || !windowApp) return;
    windowApp->update();
    if (!native_) return; // the update closed the window
    // A window manager sizes the window in its own time: each frame is drawn, and the input after
    // it read, through the fit to the size the window has now.
    if (hasLayout() && refit()) applyProjection();
    windowApp->draw();
    ++frameCount_;
    if (!native_) return;
    platform::Application::get().backend().swapBuffers(native_);
    windowApp->frameSwapped();
}

void OpenGLView::startTimer() {
    if (timer_ || !native_) return;
    platform::Application& app = platform::Application::get();
    timer_ = app.timers().add(
        1.0 / double(frameRate_), [this] { renderLoop(); }, app.backend().now());
}

void OpenGLView::eraseTimer() {
    if (!timer_) return;
    platform::Application::get().timers().remove(timer_);
    timer_ = 0;
}

void OpenGLView::detach() {
    eraseTimer();
    if (native_) platform::Application::get().backend().setEventSink(native_, nullptr);
    native_ = nullptr;
    buttonsDown_ = 0;
    heldKeys_.clear();
}

void OpenGLView::onMouseButton(int button, bool pressed, double x, double y) {
    if (!windowApp) return;
    int b;
    if (button == GLFW_MOUSE_BUTTON_LEFT)
        b = 0;
    else if (button == GLFW_MOUSE_BUTTON_RIGHT)
        b = 1;
    else
        return;
    const int xi = int(inputX(x)), yi = int(inputY(y));
    if (pressed) {
        buttonsDown_ |= 1 << b;
        windowApp->mousePressed(xi, yi, b);
    } else {
        buttonsDown_ &= ~(1 << b);
        windowApp->mouseReleased(xi, yi, b);
        windowApp->mouseReleased();
    }
}

void OpenGLView::onCursorMove(double x, double y) {
    if (!windowApp) return;
    const double lx = inputX(x), ly = inputY(y);
    const int xi = int(lx), yi = int(ly);
    if (buttonsDown_) {
        windowApp->mouseDragged(xi, yi, (buttonsDown_ & 1) ? 0 : 1);
        return;
    }
    // Moves are reported like a tracking area: over the view, while its window has the focus.
    if (!native_ || !platform::Application::get().backend().isFocused(native_)) return;
    const int w = hasLayout() ? layoutWidth_ : frameWidth_, h = hasLayout() ? layoutHeight_ : frameHeight_;
    if (lx < 0 || ly < 0 || lx >= w || ly >= h) return;
    windowApp->mouseX = xi;
    windowApp->mouseY = yi;
    windowApp->mouseMoved(xi, yi);
}

void OpenGLView::onKey(int key, int scancode, int action, int mods) {
    const platform::Backend& backend = platform::Application::get().backend();
    if (platform::isQuitShortcut(key, backend.keyText(key, scancode), action, mods)) {
        platform::Application::get().requestQuit();
        return;
    }
    if (!windowApp) return;
    if (action == GLFW_PRESS || action == GLFW_REPEAT) {
        int code = platform::specialKeyCode(key);
        if (code) {
            pendingScancode_ = -1;
            heldKeys_[scancode] = code;
            windowApp->keyPressed(code);
        } else {
            pendingScancode_ = scancode; // the character event that follows names the key
        }
        return;
    }
    if (action == GLFW_RELEASE) {
        auto it = heldKeys_.find(scancode);
        if (it == heldKeys_.end()) return; // a key that typed nothing reports nothing
        int code = it->second;
        heldKeys_.erase(it);
        windowApp->keyReleased(code);
    }
}

void OpenGLView::onChar(unsigned codepoint) {
    if (!windowApp) return;
    int code = platform::firstUtf16Unit(codepoint);
    if (pendingScancode_ >= 0) heldKeys_[pendingScancode_] = code;
    pendingScancode_ = -1;
    windowApp->keyPressed(code);
}

void OpenGLView::onScroll(double dx, double dy) {
    if (windowApp) windowApp->mouseScrolled(float(dx), float(dy));
}

void OpenGLView::onDrop(const std::vector<std::string>& paths) {
    if (!windowApp) return;
    ofDragInfo info;
    info.files = paths;
    info.position.set(0, 0, 0);
    windowApp->dragEvent(info);
}

void OpenGLView::onCloseRequest() {
    if (closeHandler) closeHandler();
}
