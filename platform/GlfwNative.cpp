// The X ids of a GLFW window and the frame its window manager put around it, through GLFW's native
// access. GLFW's native header is taken without the system headers it would pull in: Xlib's comes
// first, and the RandR and GLX types its functions name are XIDs and a pointer (neither development
// header is needed for these calls).
#include "GlfwNative.h"

#include <algorithm>
#include <vector>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#define GLFW_EXPOSE_NATIVE_X11
#define GLFW_EXPOSE_NATIVE_GLX
#define GLFW_NATIVE_INCLUDE_NONE
#include <GLFW/glfw3.h>
typedef XID RRCrtc;
typedef XID RROutput;
typedef XID GLXWindow;
typedef struct __GLXcontextRec* GLXContext;
#include <GLFW/glfw3native.h>

namespace platform {

unsigned long x11WindowOf(GLFWwindow* w) {
    if (!w) return 0;
    return static_cast<unsigned long>(glfwGetX11Window(w));
}

bool isX11IdOf(GLFWwindow* w, unsigned long id) {
    if (!w || id == 0) return false;
    if (static_cast<unsigned long>(glfwGetX11Window(w)) == id) return true;
    // A window without a GLX context has no GLX drawable; asking would only raise a GLFW error.
    if (glfwGetWindowAttrib(w, GLFW_CLIENT_API) == GLFW_NO_API) return false;
    return static_cast<unsigned long>(glfwGetGLXWindow(w)) == id;
}

int glxFirstError() {
    Display* display = glfwGetX11Display();
    int opcode = 0, firstEvent = 0, firstError = 0;
    if (!display || !XQueryExtension(display, "GLX", &opcode, &firstEvent, &firstError)) return -1;
    return firstError;
}

bool x11MapWindow(GLFWwindow* w) {
    Display* display = w ? glfwGetX11Display() : nullptr;
    const Window window = w ? glfwGetX11Window(w) : 0;
    if (!display || !window) return false;
    XMapWindow(display, window);
    XFlush(display);
    return true;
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

namespace {
bool hasProperty(Display* display, Window w, Atom property) {
    int count = 0;
    Atom* list = XListProperties(display, w, &count);
    const bool found = list && std::find(list, list + count, property) != list + count;
    if (list) XFree(list);
    return found;
}

// The twelve values of a window's _NET_WM_STRUT_PARTIAL; false without them.
bool strutOf(Display* display, Window w, Atom property, long (&strut)[12]) {
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(display, w, property, 0, 12, False, XA_CARDINAL, &type, &format, &count, &after,
                           &data) != Success)
        return false;
    const bool whole = data && format == 32 && count == 12;
    if (whole) std::copy_n(reinterpret_cast<long*>(data), 12, strut);
    if (data) XFree(data);
    return whole;
}

bool crosses(long start, long end, int from, int to) {
    return start < to && end >= from;
}

// Other clients' windows come and go while the tree is read: an error on one of them is no error
// of the program's. Installed for the walk only, every request of it answered before it goes.
int ignoreError(Display*, XErrorEvent*) {
    return 0;
}
} // namespace

bool x11DockWorkArea(int x, int y, int width, int height, int& workX, int& workY, int& workWidth,
                     int& workHeight) {
    Display* display = glfwGetX11Display();
    if (!display) return false;
    const Window root = DefaultRootWindow(display);
    const Atom workArea = XInternAtom(display, "_NET_WORKAREA", True);
    if (workArea != None && hasProperty(display, root, workArea)) return false;
    const Atom partial = XInternAtom(display, "_NET_WM_STRUT_PARTIAL", True);
    XWindowAttributes rootAttributes;
    if (partial == None || !XGetWindowAttributes(display, root, &rootAttributes)) return false;
    int left = x, top = y, right = x + width, bottom = y + height;
    XSync(display, False);
    const XErrorHandler previous = XSetErrorHandler(ignoreError);
    // Docks may sit inside the window manager's own containers (i3's dock area): the whole tree is
    // looked through, a bounded number of windows.
    std::vector<Window> pending{root};
    for (int looked = 0; !pending.empty() && looked < 4096; ++looked) {
        const Window w = pending.back();
        pending.pop_back();
        Window r = 0, parent = 0, *children = nullptr;
        unsigned count = 0;
        if (XQueryTree(display, w, &r, &parent, &children, &count) && children)
            pending.insert(pending.end(), children, children + count);
        if (children) XFree(children);
        long s[12];
        XWindowAttributes a;
        if (w == root || !strutOf(display, w, partial, s) || !XGetWindowAttributes(display, w, &a) ||
            a.map_state != IsViewable)
            continue;
        // Left, right, top and bottom reserved widths, each over its span along that edge.
        if (s[0] > 0 && crosses(s[4], s[5], y, y + height)) left = std::max(left, int(s[0]));
        if (s[1] > 0 && crosses(s[6], s[7], y, y + height))
            right = std::min(right, rootAttributes.width - int(s[1]));
        if (s[2] > 0 && crosses(s[8], s[9], x, x + width)) top = std::max(top, int(s[2]));
        if (s[3] > 0 && crosses(s[10], s[11], x, x + width))
            bottom = std::min(bottom, rootAttributes.height - int(s[3]));
    }
    XSync(display, False);
    XSetErrorHandler(previous);
    workX = left;
    workY = top;
    workWidth = std::max(0, right - left);
    workHeight = std::max(0, bottom - top);
    return true;
}

} // namespace platform
