// The registered context queries, read on every shape the renderer draws: a load of a function
// pointer each, no lock.
#include "ofGLContext.h"

#include <atomic>

namespace {
std::atomic<ofGLContextHandle (*)()> g_current{nullptr};
std::atomic<void (*)(int&, int&)> g_framebufferSize{nullptr};
} // namespace

void ofSetGLContextHooks(const ofGLContextHooks& hooks) {
    g_current.store(hooks.currentContext, std::memory_order_release);
    g_framebufferSize.store(hooks.currentFramebufferSize, std::memory_order_release);
}

ofGLContextHandle ofGetCurrentGLContext() {
    auto current = g_current.load(std::memory_order_acquire);
    return current ? current() : nullptr;
}

void ofGetCurrentGLFramebufferSize(int& width, int& height) {
    width = height = 0;
    if (auto size = g_framebufferSize.load(std::memory_order_acquire)) size(width, height);
}
