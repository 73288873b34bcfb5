// The window manager: a singleton that makes the shared context on first use, keeps the windows in
// the order they were added (by identity: two windows may have the same title), adds and deletes
// them and tears everything down at quit.
#pragma once

#include "nuvixWindow.h"
#include "nuvixWindowApp.h"

#include <memory>
#include <string>
#include <vector>

class nuvixWindower {
public:
    static nuvixWindower* instance();
    // Deletes every window's application (each with its own context current), closes and removes
    // the windows and deletes the manager; nothing happens without a manager.
    static void destroy();
    static bool exists();

    // Makes a window titled name for app (style 0 borderless, 1 titled) and runs the application's
    // setup in it; the new window becomes the framework's current window. Any name will do, one
    // another window has, an empty one or one holding a line break: no window replaces another.
    // Returns the new window, still hidden (nuvixWindow::show).
    std::shared_ptr<nuvixWindow> addWindow(nuvixWindowApp* app, std::string name, int style, int fps);
    // Removes the window showing app and deletes app.
    void deleteWindow(nuvixWindowApp* app);
    // The window last added under the title name that is still kept, or an empty pointer (for
    // tools and tests; the program keeps what addWindow returns).
    std::shared_ptr<nuvixWindow> getWindowPtr(std::string name);
    // The window showing app, or an empty pointer.
    std::shared_ptr<nuvixWindow> windowFor(nuvixWindowApp* app);

    std::vector<std::shared_ptr<nuvixWindow>> windows;

private:
    nuvixWindower();
    // The framework's current window, kept alive as long as the framework points at it.
    std::shared_ptr<nuvixWindow> current_;
};
