// The view of a window: runs update and draw on the window's frame timer with its context current,
// sets the window projection, and turns mouse, key, scroll and drop input into window-application
// calls (top-left coordinates; printable keys by character, the others by their Mac codes).
#include "OpenGLView.h"

#include "Application.h"
#include "Keys.h"
#include "ScopedContext.h"
#include "nuvixWindowApp.h"
#include "ofGraphics.h"

#include <GLFW/glfw3.h>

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

void OpenGLView::prepareOpenGL() {
    if (!native_) return;
    platform::ScopedContext scope(native_);
    ofPtr<ofBaseRenderer>& renderer = ofGetCurrentRenderer();
    if (!renderer) return;
    if (renderer->usesGL() && !platform::Application::get().backend().providesGL()) return;
    ViewProjection p = viewProjectionFor(float(frameWidth_), float(frameHeight_));
    renderer->viewport(p.viewport[0], p.viewport[1], p.viewport[2], p.viewport[3]);
    renderer->setupScreenPerspective(float(frameWidth_), float(frameHeight_), 60, p.nearDist, p.farDist);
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
    int xi = int(x), yi = int(y);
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
    int xi = int(x), yi = int(y);
    if (buttonsDown_) {
        windowApp->mouseDragged(xi, yi, (buttonsDown_ & 1) ? 0 : 1);
        return;
    }
    // Moves are reported like a tracking area: over the view, while its window has the focus.
    if (!native_ || !platform::Application::get().backend().isFocused(native_)) return;
    if (x < 0 || y < 0 || x >= frameWidth_ || y >= frameHeight_) return;
    windowApp->mouseX = xi;
    windowApp->mouseY = yi;
    windowApp->mouseMoved(xi, yi);
}

void OpenGLView::onKey(int key, int scancode, int action, int mods) {
    if (platform::isQuitShortcut(key, action, mods)) {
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
