// Closing a window: the close runs after the current event dispatch, so no frame or handler of the
// window is on the stack when its application is deleted; the last window closed quits.
#include "WindowDelegate.h"

#include "Application.h"
#include "OpenGLView.h"
#include "nuvixWindower.h"

bool WindowDelegate::windowShouldClose() {
    nuvixWindowApp* closing = app;
    if (!closing) return true;
    if (view) view->eraseTimer();
    platform::Application::get().deferClose([closing] {
        if (!nuvixWindower::exists()) return;
        nuvixWindower* m = nuvixWindower::instance();
        std::shared_ptr<nuvixWindow> window = m->windowFor(closing);
        if (!window) return;
        {
            platform::ScopedContext scope(window.get());
            closing->close();
        }
        m->deleteWindow(closing);
        window->closeWindow();
        if (m->windows.empty()) platform::Application::get().requestQuit();
    });
    return true;
}
