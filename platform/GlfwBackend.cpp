// The GLFW backend of the window-system seam: windows with compatibility contexts that share objects,
// swap interval 0, no auto-iconify, input forwarded to each window's sink, GLFW errors to the system log,
// and the drawing layer asking GLFW for the current context.
#include "DisplayLoss.h"
#include "GlfwContexts.h"
#include "GlfwNative.h"
#include "PlatformBackend.h"
#include "SystemLog.h"

#include <GLFW/glfw3.h>

#include <algorithm>
#include <chrono>
#include <thread>

namespace platform {

namespace {

// Pairs a GLFW handle with the backend's own state. The two point at each other: handle leads to
// GLFW, and the user pointer set in createWindow leads back here from callbacks. The backend's
// windows_ list owns these objects.
struct GlfwWindow : NativeWindow {
    GLFWwindow* handle = nullptr;
    // Kept here because GLFW is not asked for it: getTitle and the window namer given to
    // endWhenTheDisplayGoes both answer from this copy.
    std::string title;
    // The pointer as the last motion event gave it: a press is handled where it happened even when
    // its event is read late (after a long frame), not where the pointer has moved to since.
    bool pointerKnown = false;
    double pointerX = 0, pointerY = 0;
    // Moves and size changes the window system told of.
    unsigned geometryChanges = 0;
};

// Connections and disconnections of monitors GLFW told of.
unsigned monitorChanges = 0;

// Null while the user pointer is unset, so callers test the result.
GlfwWindow* owner(GLFWwindow* w) {
    return static_cast<GlfwWindow*>(glfwGetWindowUserPointer(w));
}
// An unchecked downcast: it holds only for windows that this backend's createWindow returned.
GlfwWindow* cast(NativeWindow* w) {
    return static_cast<GlfwWindow*>(w);
}

// Looked up at each event, so a sink set or cleared by setEventSink counts from the next event on;
// with none, the event is dropped.
WindowEvents* sinkOf(GLFWwindow* w) {
    GlfwWindow* n = owner(w);
    return n ? n->sink : nullptr;
}

// GLFW takes plain function pointers, so these lambdas capture nothing and reach their window's
// state through the user pointer.
void installCallbacks(GLFWwindow* w) {
    glfwSetMouseButtonCallback(w, [](GLFWwindow* win, int button, int action, int) {
        if (WindowEvents* s = sinkOf(win)) {
            double x = 0, y = 0;
            GlfwWindow* n = owner(win);
            if (n && n->pointerKnown) {
                x = n->pointerX;
                y = n->pointerY;
            } else {
                // Before the first motion event there is no stored position, so the pointer's
                // present place is the best answer.
                glfwGetCursorPos(win, &x, &y);
            }
            s->onMouseButton(button, action == GLFW_PRESS, x, y);
        }
    });
    glfwSetCursorPosCallback(w, [](GLFWwindow* win, double x, double y) {
        // Stored before the sink is told, and stored without a sink too, so a later press has the
        // right position.
        if (GlfwWindow* n = owner(win)) {
            n->pointerKnown = true;
            n->pointerX = x;
            n->pointerY = y;
        }
        if (WindowEvents* s = sinkOf(win)) s->onCursorMove(x, y);
    });
    glfwSetKeyCallback(w, [](GLFWwindow* win, int key, int scancode, int action, int mods) {
        if (WindowEvents* s = sinkOf(win)) s->onKey(key, scancode, action, mods);
    });
    glfwSetCharCallback(w, [](GLFWwindow* win, unsigned cp) {
        if (WindowEvents* s = sinkOf(win)) s->onChar(cp);
    });
    glfwSetScrollCallback(w, [](GLFWwindow* win, double dx, double dy) {
        if (WindowEvents* s = sinkOf(win)) s->onScroll(dx, dy);
    });
    glfwSetDropCallback(w, [](GLFWwindow* win, int count, const char** paths) {
        if (WindowEvents* s = sinkOf(win)) {
            // The path strings belong to GLFW and last only for this callback, hence the copies. A
            // null path becomes an empty string, which keeps the list at count entries.
            std::vector<std::string> list;
            for (int i = 0; i < count; ++i)
                list.emplace_back(paths[i] ? paths[i] : "");
            s->onDrop(list);
        }
    });
    glfwSetWindowFocusCallback(w, [](GLFWwindow* win, int focused) {
        if (WindowEvents* s = sinkOf(win)) s->onFocus(focused == GLFW_TRUE);
    });
    // Moves and size changes share one counter: three reported positions and one reported size add
    // four.
    glfwSetWindowPosCallback(w, [](GLFWwindow* win, int, int) {
        if (GlfwWindow* n = owner(win)) ++n->geometryChanges;
    });
    glfwSetWindowSizeCallback(w, [](GLFWwindow* win, int, int) {
        if (GlfwWindow* n = owner(win)) ++n->geometryChanges;
    });
    glfwSetWindowCloseCallback(w, [](GLFWwindow* win) {
        // The window layer decides when the window goes; GLFW must not act on its own.
        glfwSetWindowShouldClose(win, GLFW_FALSE);
        if (WindowEvents* s = sinkOf(win)) s->onCloseRequest();
    });
}

class GlfwBackend : public Backend {
public:
    bool init() override {
        // Set before glfwInit, which GLFW allows, so that the reason for a failed start reaches
        // the log too.
        glfwSetErrorCallback([](int code, const char* msg) {
            systemLog(std::string("GLFW error ") + std::to_string(code) + ": " + (msg ? msg : ""));
        });
        started_ = glfwInit() == GLFW_TRUE;
        if (started_)
            endWhenTheDisplayGoes([this](unsigned long id) -> std::optional<std::string> {
                // Walks the list as it is when the error arrives, so a window already taken out of
                // windows_ has no name, and an error about it does not end the program.
                for (GlfwWindow* w : windows_)
                    if (isX11IdOf(w->handle, id)) return w->title;
                return std::nullopt;
            });
        if (started_) glfwSetMonitorCallback([](GLFWmonitor*, int) { ++monitorChanges; });
        useGlfwContexts();
        return started_;
    }

    void terminate() override {
        // Makes a second call, or one after a failed init, do nothing.
        if (!started_) return;
        for (GlfwWindow* w : windows_) {
            // The handle goes before its object, since callbacks find the object through the
            // handle. All windows go before glfwTerminate, after which no handle may be used.
            glfwDestroyWindow(cast(w)->handle);
            delete w;
        }
        windows_.clear();
        glfwTerminate();
        started_ = false;
    }

    NativeWindow* createWindow(const WindowSpec& desc, NativeWindow* share) override {
        // Hints stay set in GLFW from one window to the next, so each window starts from the
        // defaults.
        glfwDefaultWindowHints();
        glfwWindowHint(GLFW_VISIBLE, desc.visible ? GLFW_TRUE : GLFW_FALSE);
        glfwWindowHint(GLFW_DECORATED, desc.decorated ? GLFW_TRUE : GLFW_FALSE);
        // Stops only the user from resizing; setSize still works.
        glfwWindowHint(GLFW_RESIZABLE, GLFW_FALSE);
        // Otherwise a full-screen window would be minimized as soon as it lost the focus, for
        // example to a window on another screen.
        glfwWindowHint(GLFW_AUTO_ICONIFY, GLFW_FALSE);
        glfwWindowHint(GLFW_FOCUS_ON_SHOW, GLFW_TRUE);
        glfwWindowHint(GLFW_DOUBLEBUFFER, GLFW_TRUE);
        glfwWindowHint(GLFW_RED_BITS, 8);
        glfwWindowHint(GLFW_GREEN_BITS, 8);
        glfwWindowHint(GLFW_BLUE_BITS, 8);
        glfwWindowHint(GLFW_ALPHA_BITS, 8);
        glfwWindowHint(GLFW_DEPTH_BITS, 24);
        // GLFW refuses a size below one, so a request for 0 by 600 becomes 1 by 600. With share
        // given, the new context uses the same textures, buffers and other shareable objects as
        // that window's.
        GLFWwindow* h = glfwCreateWindow(std::max(1, desc.width), std::max(1, desc.height),
                                         desc.title.c_str(), nullptr, share ? cast(share)->handle : nullptr);
        // Nothing has been allocated or listed yet, so a failure leaves the backend as it was;
        // GLFW's reason goes through the error callback.
        if (!h) return nullptr;
        auto* w = new GlfwWindow;
        cast(w)->handle = h;
        w->title = desc.title;
        // Must precede installCallbacks, so that the first event already finds its owner.
        glfwSetWindowUserPointer(h, w);
        installCallbacks(h);
        // The cursor mode belongs to each window, so a new one has to take over the setting in
        // force.
        if (!cursorVisible_) glfwSetInputMode(h, GLFW_CURSOR, GLFW_CURSOR_HIDDEN);
        // The swap interval applies to the current context, so the new one is made current just
        // for that call. The caller's context is then put back, or none if there was none.
        GLFWwindow* previous = glfwGetCurrentContext();
        glfwMakeContextCurrent(h);
        glfwSwapInterval(0);
        glfwMakeContextCurrent(previous);
        windows_.push_back(w);
        return w;
    }

    void destroyWindow(NativeWindow* w) override {
        if (!w) return;
        // Compares pointers without reading through them, so a window no longer in the list is
        // ignored.
        auto it = std::find(windows_.begin(), windows_.end(), cast(w));
        if (it == windows_.end()) return;
        // Taken out first, so that an X error about this window during its destruction no longer
        // matches one of the program's windows.
        windows_.erase(it);
        // This sees only the calling thread's context. GLFW requires that the context is not
        // current on another thread when its window is destroyed.
        if (glfwGetCurrentContext() == cast(w)->handle) glfwMakeContextCurrent(nullptr);
        glfwDestroyWindow(cast(w)->handle);
        delete cast(w);
    }

    void setEventSink(NativeWindow* w, WindowEvents* sink) override {
        if (w) w->sink = sink;
    }

    // A null window detaches the calling thread's current context.
    void makeCurrent(NativeWindow* w) override { glfwMakeContextCurrent(w ? cast(w)->handle : nullptr); }

    NativeWindow* currentContext() const override {
        GLFWwindow* h = glfwGetCurrentContext();
        return h ? owner(h) : nullptr;
    }

    void swapBuffers(NativeWindow* w) override {
        if (w) glfwSwapBuffers(cast(w)->handle);
    }

    void setSize(NativeWindow* w, int width, int height) override {
        if (w) glfwSetWindowSize(cast(w)->handle, width, height);
    }
    void getSize(NativeWindow* w, int& width, int& height) const override {
        // Zeroed first, so a null window reads as 0 by 0.
        width = height = 0;
        if (w) glfwGetWindowSize(cast(w)->handle, &width, &height);
    }
    void setPos(NativeWindow* w, int x, int y) override {
        if (w) glfwSetWindowPos(cast(w)->handle, x, y);
    }
    void getPos(NativeWindow* w, int& x, int& y) const override {
        x = y = 0;
        if (w) glfwGetWindowPos(cast(w)->handle, &x, &y);
    }
    // GLFW asks the window manager for a hidden window's frame and waits for its answer, which some
    // never give (fluxbox): a hidden window has none here. A shown one's is read from the property
    // the window manager keeps, or from the window tree where it keeps none.
    void getFrameExtents(NativeWindow* w, int& l, int& t, int& r, int& b) const override {
        l = t = r = b = 0;
        if (!w || glfwGetWindowAttrib(cast(w)->handle, GLFW_VISIBLE) != GLFW_TRUE) return;
        glfwGetWindowFrameSize(cast(w)->handle, &l, &t, &r, &b);
        // All zeros can mean a frame without borders or a window manager that keeps no property,
        // so the window tree decides. A 200 by 100 client at (105, 130) inside a 210 by 135 frame
        // at (100, 100) gives 5, 30, 5 and 5.
        if (l == 0 && t == 0 && r == 0 && b == 0) x11FrameOf(cast(w)->handle, l, t, r, b);
    }
    void setTitle(NativeWindow* w, const std::string& title) override {
        if (!w) return;
        cast(w)->title = title;
        glfwSetWindowTitle(cast(w)->handle, title.c_str());
    }
    std::string getTitle(NativeWindow* w) const override { return w ? cast(w)->title : std::string(); }
    // Shown without waiting: whether and where the window manager shows it is awaitShown's and
    // awaitPlace's to find out, within their bounds.
    void showAndFocus(NativeWindow* w) override {
        if (!w) return;
        // x11MapWindow sends the request and returns; glfwShowWindow is used only where there is
        // no X window to map.
        if (!x11MapWindow(cast(w)->handle)) glfwShowWindow(cast(w)->handle);
        glfwFocusWindow(cast(w)->handle);
    }
    bool awaitPlace(NativeWindow* w, int x, int y, int width, int height, double seconds) override {
        if (!w) return false;
        const double end = now() + seconds;
        // Tested before the clock is read, so zero seconds still gives one check. The calling
        // thread is blocked meanwhile and handles no events.
        while (!standsAt(w, x, y, width, height)) {
            if (now() >= end) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return true;
    }
    bool awaitShown(NativeWindow* w, double seconds) override {
        if (!w) return false;
        const double end = now() + seconds;
        while (glfwGetWindowAttrib(cast(w)->handle, GLFW_VISIBLE) != GLFW_TRUE) {
            if (now() >= end) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return true;
    }
    // The window's state is asked of the X server itself (the events telling of it wait in the
    // queue): mapped and viewable, where it stands and how large it is.
    bool standsAt(NativeWindow* w, int x, int y, int width, int height) const override {
        if (!w) return false;
        GLFWwindow* h = cast(w)->handle;
        int px = 0, py = 0, pw = 0, ph = 0;
        glfwGetWindowPos(h, &px, &py);
        glfwGetWindowSize(h, &pw, &ph);
        // The match is exact: a window manager that puts the window one pixel off keeps this
        // false, and awaitPlace then runs to its limit.
        return glfwGetWindowAttrib(h, GLFW_VISIBLE) == GLFW_TRUE && px == x && py == y && pw == width &&
               ph == height;
    }
    bool isFocused(NativeWindow* w) const override {
        return w && glfwGetWindowAttrib(cast(w)->handle, GLFW_FOCUSED) == GLFW_TRUE;
    }
    std::string keyText(int key, int scancode) const override {
        // Null for keys that print nothing, such as the arrows. The text is GLFW's own, so it is
        // copied.
        const char* text = glfwGetKeyName(key, scancode);
        return text ? text : "";
    }
    unsigned long windowSystemId(NativeWindow* w) const override {
        return w ? x11WindowOf(cast(w)->handle) : 0;
    }

    void enterFullscreen(NativeWindow* w, int screenIndex) override {
        int count = 0;
        GLFWmonitor** monitors = glfwGetMonitors(&count);
        if (!w || screenIndex < 0 || screenIndex >= count) return;
        // Taking the monitor's current mode means that entering full screen does not switch its
        // resolution.
        const GLFWvidmode* mode = glfwGetVideoMode(monitors[screenIndex]);
        if (!mode) return;
        glfwSetWindowMonitor(cast(w)->handle, monitors[screenIndex], 0, 0, mode->width, mode->height,
                             mode->refreshRate);
    }
    // Nothing here remembers the windowed place and size from before enterFullscreen, so the
    // caller has to supply them.
    void exitFullscreen(NativeWindow* w, int x, int y, int width, int height) override {
        if (w)
            glfwSetWindowMonitor(cast(w)->handle, nullptr, x, y, std::max(1, width), std::max(1, height), 0);
    }

    // The order is GLFW's monitor order, so a position in this list is the screenIndex that
    // enterFullscreen takes until the monitors change.
    std::vector<ScreenInfo> screens() const override {
        std::vector<ScreenInfo> out;
        int count = 0;
        GLFWmonitor** monitors = glfwGetMonitors(&count);
        for (int i = 0; i < count; ++i) {
            ScreenInfo s;
            glfwGetMonitorPos(monitors[i], &s.x, &s.y);
            if (const GLFWvidmode* mode = glfwGetVideoMode(monitors[i])) {
                s.width = mode->width;
                s.height = mode->height;
            }
            const char* name = glfwGetMonitorName(monitors[i]);
            s.name = name ? name : "";
            // Needs the position and size filled in above. It declines where the window manager
            // publishes a work area, and GLFW's reading is then used. Otherwise docks are
            // subtracted: a 30 pixel dock along the top of a 1920 by 1080 screen at (0, 0) leaves
            // 1920 by 1050 at (0, 30).
            if (!x11DockWorkArea(s.x, s.y, s.width, s.height, s.workX, s.workY, s.workWidth, s.workHeight))
                glfwGetMonitorWorkarea(monitors[i], &s.workX, &s.workY, &s.workWidth, &s.workHeight);
            out.push_back(s);
        }
        return out;
    }

    // A running count, so a caller detects a change by comparing it with the value it read before.
    unsigned displayChanges() const override { return monitorChanges; }
    unsigned geometryChanges(NativeWindow* w) const override { return w ? cast(w)->geometryChanges : 0; }

    void setCursorVisible(bool visible) override {
        // Remembered for windows created later; the loop covers those that exist.
        cursorVisible_ = visible;
        for (GlfwWindow* w : windows_)
            glfwSetInputMode(cast(w)->handle, GLFW_CURSOR, visible ? GLFW_CURSOR_NORMAL : GLFW_CURSOR_HIDDEN);
    }

    void waitEvents(double timeout) override {
        // A positive timeout sleeps until an event comes or the time is up; zero or less handles
        // what is queued and returns at once. The input callbacks run inside these calls.
        if (timeout > 0)
            glfwWaitEventsTimeout(timeout);
        else
            glfwPollEvents();
    }
    void wake() override {
        // The empty event makes a glfwWaitEventsTimeout in progress return early. GLFW must be
        // initialized for this, hence the test.
        if (started_) glfwPostEmptyEvent();
    }
    double now() const override {
        using namespace std::chrono;
        // A steady clock, unaffected by changes to the system time; its start is arbitrary, so
        // only differences between two readings mean anything.
        return duration<double>(steady_clock::now().time_since_epoch()).count();
    }

private:
    bool started_ = false;
    bool cursorVisible_ = true;
    // Owns its windows through raw pointers: createWindow adds them, destroyWindow and terminate
    // delete them.
    std::vector<GlfwWindow*> windows_;
};

} // namespace

// Constructing the backend calls nothing in GLFW; init must succeed before windows are made.
std::unique_ptr<Backend> makeGlfwBackend() {
    return std::make_unique<GlfwBackend>();
}

} // namespace platform
