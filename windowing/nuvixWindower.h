// The window manager: a singleton that makes the shared context on first use, keeps the windows by
// name, adds and deletes them and tears everything down at quit.
#pragma once

#include "nuvixWindow.h"
#include "nuvixWindowApp.h"

#include <map>
#include <memory>
#include <string>

class nuvixWindower {
public:
    static nuvixWindower* instance();
    // Deletes every window's application (each with its own context current), closes and removes
    // the windows and deletes the manager; nothing happens without a manager.
    static void destroy();
    static bool exists();

    // Makes a window for app (style 0 borderless, 1 titled) and runs the application's setup in it;
    // the new window becomes the framework's current window. An empty name draws a free number.
    void addWindow(nuvixWindowApp* app, std::string name, int style, int fps);
    // Removes the window showing app and deletes app.
    void deleteWindow(nuvixWindowApp* app);
    std::shared_ptr<nuvixWindow> getWindowPtr(std::string name);
    // The window showing app, or an empty pointer.
    std::shared_ptr<nuvixWindow> windowFor(nuvixWindowApp* app);

    std::map<std::string, std::shared_ptr<nuvixWindow>> windows;

private:
    nuvixWindower();
    // The framework's current window, kept alive as long as the framework points at it.
    std::shared_ptr<nuvixWindow> current_;
};
