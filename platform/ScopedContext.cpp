// Scoped current context over the application's backend; switching only when the wanted context is
// not current already, so nested scopes on one window cost nothing.
#include "ScopedContext.h"
#include "Application.h"

namespace platform {

ScopedContext::ScopedContext(NativeWindow* window) : window_(window) {
    if (!window) return;
    Backend& b = Application::get().backend();
    previous_ = b.currentContext();
    if (previous_ != window) {
        b.makeCurrent(window);
        switched_ = true;
    }
}

ScopedContext::~ScopedContext() {
    if (switched_) Application::get().backend().makeCurrent(previous_);
}

} // namespace platform
