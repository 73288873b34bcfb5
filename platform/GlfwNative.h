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
} // namespace platform
