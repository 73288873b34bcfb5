// What GLFW knows of its windows in the window system's own terms, kept apart from the rest of the
// backend so the X headers and their macros stay in one file.
#pragma once

struct GLFWwindow;

namespace platform {
// The X window behind w (0 when GLFW runs on no X display).
unsigned long x11WindowOf(GLFWwindow* w);
// The frame a reparenting window manager put around w, read from the window tree: the distances
// from w's content to the edges of its top-level ancestor. False where the tree cannot be read;
// zeros where w is not reparented. For window managers that publish no frame extents (i3).
bool x11FrameOf(GLFWwindow* w, int& left, int& top, int& right, int& bottom);
} // namespace platform
