// The window-system seam under the window layer: one abstract backend (GLFW in the program, a
// scripted fake in tests) that creates windows with contexts, reports their input and waits for events.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace platform {

class WindowEvents;

// A backend's window with its OpenGL context; each backend derives its own.
struct NativeWindow {
    virtual ~NativeWindow() = default;
    WindowEvents* sink = nullptr;
};

// Window geometry in the backend's own coordinates: origin at the top-left of the primary
// monitor, y growing downwards (GLFW's desktop coordinates).
struct ScreenInfo {
    int x = 0, y = 0, width = 0, height = 0;
    std::string name;
    // The part of the display a window manager leaves to windows (its panels and bars left out),
    // where it publishes one; a zero size means the whole display.
    int workX = 0, workY = 0, workWidth = 0, workHeight = 0;
};

struct WindowSpec {
    int width = 320, height = 240;
    std::string title;
    bool decorated = true;
    bool visible = true;
};

// Raw input of one window as the backend reports it; positions are content coordinates with
// a top-left origin, y down. Keys carry GLFW key tokens, scancodes, actions and modifier bits.
class WindowEvents {
public:
    virtual ~WindowEvents() = default;
    virtual void onMouseButton(int button, bool pressed, double x, double y) {}
    virtual void onCursorMove(double x, double y) {}
    virtual void onKey(int key, int scancode, int action, int mods) {}
    virtual void onChar(unsigned codepoint) {}
    virtual void onScroll(double dx, double dy) {}
    virtual void onDrop(const std::vector<std::string>& paths) {}
    virtual void onFocus(bool focused) {}
    virtual void onCloseRequest() {}
};

class Backend {
public:
    virtual ~Backend() = default;
    virtual bool init() = 0;
    virtual void terminate() = 0;
    // True when windows carry real OpenGL contexts (GL calls are allowed while one is current).
    virtual bool providesGL() const { return true; }

    // A window whose context shares objects with share's (none when share is null).
    virtual NativeWindow* createWindow(const WindowSpec& desc, NativeWindow* share) = 0;
    virtual void destroyWindow(NativeWindow* w) = 0;
    virtual void setEventSink(NativeWindow* w, WindowEvents* sink) = 0;

    virtual void makeCurrent(NativeWindow* w) = 0;
    virtual NativeWindow* currentContext() const = 0;
    virtual void swapBuffers(NativeWindow* w) = 0;

    virtual void setSize(NativeWindow* w, int width, int height) = 0;
    virtual void getSize(NativeWindow* w, int& width, int& height) const = 0;
    virtual void setPos(NativeWindow* w, int x, int y) = 0;
    virtual void getPos(NativeWindow* w, int& x, int& y) const = 0;
    // Decoration sizes around the content, as the window manager reports them for a shown window (0
    // for a borderless window, without a window manager, and for a hidden window: a window manager
    // need not answer for one that is not shown, and none is waited for).
    virtual void getFrameExtents(NativeWindow* w, int& left, int& top, int& right, int& bottom) const = 0;
    virtual void setTitle(NativeWindow* w, const std::string& title) = 0;
    virtual std::string getTitle(NativeWindow* w) const = 0;
    virtual void showAndFocus(NativeWindow* w) = 0;
    // Waits up to `seconds` until w is shown with its content at (x, y) and width by height, as
    // asked of it: a window manager takes a window in hand, moves and sizes it in its own time.
    // False when the time ran out (a window manager that put the window elsewhere). Events stay
    // queued for the next waitEvents. Without a window manager the answer comes at once.
    virtual bool awaitPlace(NativeWindow* w, int x, int y, int width, int height, double seconds) = 0;
    // Waits up to `seconds` until the window system shows w (wherever a window manager puts it).
    virtual bool awaitShown(NativeWindow* w, double seconds) { return w != nullptr; }
    // Whether w is shown with its content at (x, y) and width by height now: one question to the
    // window system, answered without waiting for a window manager.
    virtual bool standsAt(NativeWindow* w, int x, int y, int width, int height) const = 0;
    virtual bool isFocused(NativeWindow* w) const = 0;
    // What the keyboard layout in use types on a key (GLFW key token and scancode) without
    // modifiers, in UTF-8; empty for a key that types nothing or where the backend cannot say.
    virtual std::string keyText(int /*key*/, int /*scancode*/) const { return {}; }
    // The window's id in the window system (its X window), for tools that address it from outside
    // (xdotool, xwininfo); 0 where there is none.
    virtual unsigned long windowSystemId(NativeWindow*) const { return 0; }

    // Full screen on a screen without a mode change; leaving restores the given content rectangle.
    virtual void enterFullscreen(NativeWindow* w, int screenIndex) = 0;
    virtual void exitFullscreen(NativeWindow* w, int x, int y, int width, int height) = 0;

    // Connected screens; entry 0 is the main (primary) screen. Empty when none is known.
    virtual std::vector<ScreenInfo> screens() const = 0;
    // How many times the window system has told of a change of the displays (one added, removed or
    // resized) since the start; read once a frame, it never waits.
    virtual unsigned displayChanges() const { return 0; }
    // How many times the window system has told that w moved or changed its size (whoever asked),
    // without asking the window system.
    virtual unsigned geometryChanges(NativeWindow*) const { return 0; }
    virtual void setCursorVisible(bool visible) = 0;

    // Waits for events up to timeout seconds (0: only poll) and dispatches them to the sinks.
    virtual void waitEvents(double timeout) = 0;
    // Wakes a waiting waitEvents from another thread.
    virtual void wake() = 0;
    // Monotonic seconds.
    virtual double now() const = 0;
};

std::unique_ptr<Backend> makeGlfwBackend();

} // namespace platform
