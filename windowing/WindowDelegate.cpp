// Closing a window: the close runs after the current event dispatch, so no frame or handler of the
// window is on the stack when its application is deleted; the last window closed quits. The
// program's two windows answer otherwise: the control window's close is the program's quit, and
// RENDER refuses one.
#include "WindowDelegate.h"

#include "Application.h"
#include "OpenGLView.h"
#include "nuvixWindower.h"

#include <iostream>

const char* const kOutputCloseRefused = "RENDER closes with the program: Ctrl+Q quits";

bool WindowDelegate::windowShouldClose() {
    if (answer == onClose::refuse) {
        if (refused) refused();
        return false;
    }
    if (answer == onClose::quitProgram) {
        platform::Application::get().requestQuit();
        return false;
    }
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

void answerCloses(const std::shared_ptr<nuvixWindow>& control, const std::shared_ptr<nuvixWindow>& output,
                  std::function<void(const std::string& line)> said) {
    if (control && control->delegate) control->delegate->answer = WindowDelegate::onClose::quitProgram;
    if (output && output->delegate) {
        output->delegate->answer = WindowDelegate::onClose::refuse;
        output->delegate->refused = [said = std::move(said)] {
            std::cout << kOutputCloseRefused << std::endl;
            if (said) said(kOutputCloseRefused);
        };
    }
}
