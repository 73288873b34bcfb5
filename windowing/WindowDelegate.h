// The window's delegate: what happens when the window system asks a window to close.
#pragma once

#include <functional>
#include <memory>
#include <string>

class nuvixWindowApp;
class nuvixWindow;
class OpenGLView;

class WindowDelegate {
public:
    // What a close asked by the window system (a window manager's close button, Alt+F4,
    // `wmctrl -c`) does: the window closes, the program ends the clean way as Ctrl+Q ends it, or
    // the window stays and `refused` is told.
    enum class onClose { closeWindow, quitProgram, refuse };

    // As `answer` says. A window that closes stops its view's frames, lets its application close,
    // is removed with its application from the window manager and closes its platform window,
    // after the current dispatch; the last one closed quits. True when the window closes.
    bool windowShouldClose();

    nuvixWindowApp* app = nullptr;
    OpenGLView* view = nullptr;
    onClose answer = onClose::closeWindow;
    std::function<void()> refused;
};

// The line said each time the output window refuses a close.
extern const char* const kOutputCloseRefused;

// The launch's answers to a close: the control window's ends the program, the output's (the show's
// output, which must not go while the program runs) is refused with the line kOutputCloseRefused on
// the console, handed to `said` as well (the control window's status line shows it).
void answerCloses(const std::shared_ptr<nuvixWindow>& control, const std::shared_ptr<nuvixWindow>& output,
                  std::function<void(const std::string& line)> said);
