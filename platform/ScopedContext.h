// Makes a window's OpenGL context current for a scope and restores the previous one on leaving.
#pragma once

#include "PlatformBackend.h"

#include <memory>

namespace platform {

// Anything that owns a backend window (the window layer's windows implement it).
class ContextHolder {
public:
    virtual ~ContextHolder() = default;
    // The backend window whose context to use; null once the window is closed.
    virtual NativeWindow* nativeWindow() const = 0;
};

class ScopedContext {
public:
    explicit ScopedContext(NativeWindow* window);
    explicit ScopedContext(const ContextHolder* holder)
        : ScopedContext(holder ? holder->nativeWindow() : nullptr) {}
    template <class T>
    explicit ScopedContext(const std::shared_ptr<T>& holder) : ScopedContext(holder.get()) {}
    ~ScopedContext();
    ScopedContext(const ScopedContext&) = delete;
    ScopedContext& operator=(const ScopedContext&) = delete;

    // False when there was no window to make current (the previous context stays).
    bool active() const { return switched_ || window_ != nullptr; }

private:
    NativeWindow* previous_ = nullptr;
    NativeWindow* window_ = nullptr;
    bool switched_ = false;
};

} // namespace platform
