// The X ids of a GLFW window, through GLFW's native access. GLFW's native header is taken without
// the system headers it would pull in: Xlib's comes first, and the RandR and GLX types its functions
// name are XIDs and a pointer (neither development header is needed for these calls).
#include "GlfwNative.h"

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

} // namespace platform
