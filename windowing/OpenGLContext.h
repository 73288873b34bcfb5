// The one shared OpenGL context (a hidden window) whose objects every window's context shares.
#pragma once

#include "PlatformBackend.h"

class OpenGLContext {
public:
    // The singleton, made on first use: the window system is started, the shared context made
    // current, GLEW initialised and the fixed-function renderer installed. A failure ends the process.
    static OpenGLContext& instance();
    // Forgets the context after the backend was terminated (the next instance() starts anew).
    static void release();

    platform::NativeWindow* context() const { return context_; }
    // The pixel format stands in for the window hints every window is made with.
    const platform::WindowSpec& pixelFormat() const { return pixelFormat_; }

private:
    OpenGLContext();
    platform::NativeWindow* context_ = nullptr;
    platform::WindowSpec pixelFormat_;
};
