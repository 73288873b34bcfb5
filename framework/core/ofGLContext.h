// The GL contexts as the drawing layer sees them, without knowing the window system. The layer that
// makes the windows and their contexts registers how to find the context current on this thread and
// the size of its default framebuffer. Until one does (tests without a display, the recording
// renderer), no context is current, so the GL objects make no GL call.
#pragma once

// A context as the window system names it: equal handles are the same context, null is none.
using ofGLContextHandle = void*;

struct ofGLContextHooks {
    // The context current on the calling thread, or null.
    ofGLContextHandle (*currentContext)() = nullptr;
    // The size in pixels of the current context's default framebuffer; called with both set to 0,
    // left so when no context is current.
    void (*currentFramebufferSize)(int& width, int& height) = nullptr;
};

// Installs the window system's answers (register before any thread draws); a null member answers
// "no context".
void ofSetGLContextHooks(const ofGLContextHooks& hooks);

// The context current on this thread; null without one.
ofGLContextHandle ofGetCurrentGLContext();

// The size of the current context's default framebuffer; 0 by 0 without one.
void ofGetCurrentGLFramebufferSize(int& width, int& height);
