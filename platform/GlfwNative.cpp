// The X window id of a GLFW window, through GLFW's native access. GLFW's native header is taken
// without the system headers it would pull in: Xlib's comes first, and the two RandR id types its
// monitor functions name are XIDs (the RandR development header is not needed for this one call).
#include "GlfwNative.h"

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

} // namespace platform
