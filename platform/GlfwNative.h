// What GLFW knows of its windows in the window system's own terms, kept apart from the rest of the
// backend so the X headers and their macros stay in one file.
#pragma once

struct GLFWwindow;

namespace platform {
// The X window behind w (0 when GLFW runs on no X display).
unsigned long x11WindowOf(GLFWwindow* w);
// Whether an X id is w's: its X window or the GLX drawable its context draws to.
bool isX11IdOf(GLFWwindow* w, unsigned long id);
// The first error number of the GLX extension on GLFW's display, or -1 without one.
int glxFirstError();
// Asks the X server to show w and returns at once. glfwShowWindow waits for the window to become
// visible, which a window manager that does not answer stretches without bound; false without X.
bool x11MapWindow(GLFWwindow* w);
// The frame a reparenting window manager put around w, read from the window tree: the distances
// from w's content to the edges of its top-level ancestor. False where the tree cannot be read;
// zeros where w is not reparented. For window managers that publish no frame extents (i3).
bool x11FrameOf(GLFWwindow* w, int& left, int& top, int& right, int& bottom);
// Where the window manager publishes no work area (i3), the part of the monitor at (x, y) sized
// width by height that the docks' reserved edges (their _NET_WM_STRUT_PARTIAL) leave free, in
// (workX, workY, workWidth, workHeight). False where a work area is published or there is no X
// display: GLFW's monitor work area holds then.
bool x11DockWorkArea(int x, int y, int width, int height, int& workX, int& workY, int& workWidth,
                     int& workHeight);
} // namespace platform
