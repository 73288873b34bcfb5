// The X window id of a GLFW window and the frame its window manager put around it, through GLFW's
// native access. GLFW's native header is taken without the system headers it would pull in: Xlib's
// comes first, and the two RandR id types its monitor functions name are XIDs (the RandR
// development header is not needed for these calls).
#include "GlfwNative.h"

#include <algorithm>

#include <X11/Xlib.h>
#define GLFW_EXPOSE_NATIVE_X11
#define GLFW_NATIVE_INCLUDE_NONE
#include <GLFW/glfw3.h>
typedef XID RRCrtc;
typedef XID RROutput;
#include <GLFW/glfw3native.h>

namespace platform {

unsigned long x11WindowOf(GLFWwindow* w) {
    if (!w) return 0;
    return static_cast<unsigned long>(glfwGetX11Window(w));
}

bool x11FrameOf(GLFWwindow* w, int& left, int& top, int& right, int& bottom) {
    left = top = right = bottom = 0;
    Display* display = w ? glfwGetX11Display() : nullptr;
    const Window client = w ? glfwGetX11Window(w) : 0;
    if (!display || !client) return false;
    Window root = 0, parent = 0, topLevel = client;
    for (;;) {
        Window* children = nullptr;
        unsigned count = 0;
        if (!XQueryTree(display, topLevel, &root, &parent, &children, &count)) return false;
        if (children) XFree(children);
        if (parent == root || parent == 0) break;
        topLevel = parent;
    }
    if (topLevel == client) return true;
    XWindowAttributes frame, content;
    if (!XGetWindowAttributes(display, topLevel, &frame) || !XGetWindowAttributes(display, client, &content))
        return false;
    int cx = 0, cy = 0;
    Window child = 0;
    if (!XTranslateCoordinates(display, client, root, 0, 0, &cx, &cy, &child)) return false;
    const int fx = frame.x, fy = frame.y;
    const int fw = frame.width + 2 * frame.border_width, fh = frame.height + 2 * frame.border_width;
    left = std::max(0, cx - fx);
    top = std::max(0, cy - fy);
    right = std::max(0, fx + fw - (cx + content.width));
    bottom = std::max(0, fy + fh - (cy + content.height));
    return true;
}

} // namespace platform
