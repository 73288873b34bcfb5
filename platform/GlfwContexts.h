// GLFW's answers to the drawing layer's context queries (ofGLContext.h): the current context is the
// current GLFW window, its framebuffer that window's. Every place that makes GLFW windows with
// contexts installs them (the program's backend, the one-window runner, the GL test and
// benchmark harnesses); installing them again changes nothing.
#pragma once

namespace platform {
void useGlfwContexts();
} // namespace platform
