// The window manager. Its creation starts the shared context and prepares the framework (data
// root "data/", seeded random numbers, no automatic background, simple bitmap text); it owns the
// windows and their applications (told apart by identity, never by title) and points the framework's
// window functions at the last window added.
#include "nuvixWindower.h"

#include "Application.h"
#include "OpenGLContext.h"
#include "OpenGLView.h"
#include "ofBitmapFont.h"
#include "WindowDelegate.h"
#include "ofAppRunner.h"
#include "ofGraphics.h"
#include "ofMath.h"
#include "ofUtils.h"

namespace {
nuvixWindower* sharedWindower = nullptr;

// Takes the application off its window, view and delegate so nothing reaches it any more.
nuvixWindowApp* detachApp(nuvixWindow& window) {
    nuvixWindowApp* app = window.app;
    window.app = nullptr;
    if (window.view) window.view->windowApp = nullptr;
    if (window.delegate) window.delegate->app = nullptr;
    return app;
}

// Deletes an application with its window's context current (its GL objects belong there).
void deleteApp(nuvixWindow& window, nuvixWindowApp* app) {
    platform::ScopedContext scope(&window);
    delete app;
}
} // namespace

nuvixWindower* nuvixWindower::instance() {
    if (!sharedWindower) sharedWindower = new nuvixWindower();
    return sharedWindower;
}

bool nuvixWindower::exists() {
    return sharedWindower != nullptr;
}

nuvixWindower::nuvixWindower() {
    OpenGLContext::instance();
    ofSetDataPathRoot("data/");
    ofSeedRandom();
    ofSetBackgroundAuto(false);
    ofSetDrawBitmapMode(OF_BITMAPMODE_SIMPLE);
}

std::shared_ptr<nuvixWindow> nuvixWindower::addWindow(nuvixWindowApp* app, std::string name, int style,
                                                      int fps) {
    // Windows are told apart by identity: a window whose title another one has stays open.
    auto window = std::make_shared<nuvixWindow>(app, name, style, float(fps));
    windows.push_back(window);
    current_ = window;
    ofSetAppWindow(window.get());
    window->setup();
    return window;
}

void nuvixWindower::deleteWindow(nuvixWindowApp* app) {
    for (auto it = windows.begin(); it != windows.end(); ++it) {
        if ((*it)->app != app) continue;
        std::shared_ptr<nuvixWindow> window = *it;
        windows.erase(it);
        deleteApp(*window, detachApp(*window));
        return;
    }
}

std::shared_ptr<nuvixWindow> nuvixWindower::getWindowPtr(std::string name) {
    for (auto it = windows.rbegin(); it != windows.rend(); ++it)
        if ((*it)->title == name) return *it;
    return {};
}

std::shared_ptr<nuvixWindow> nuvixWindower::windowFor(nuvixWindowApp* app) {
    for (auto& w : windows)
        if (w->app == app) return w;
    return {};
}

void nuvixWindower::destroy() {
    if (!sharedWindower) return;
    nuvixWindower* m = sharedWindower;
    while (!m->windows.empty()) {
        auto it = m->windows.begin();
        std::shared_ptr<nuvixWindow> window = *it;
        if (window->view) window->view->eraseTimer();
        deleteApp(*window, detachApp(*window));
        window->closeWindow();
        m->windows.erase(it);
    }
    if (ofGetAppWindow() == m->current_.get()) ofSetAppWindow(nullptr);
    m->current_.reset();
    sharedWindower = nullptr;
    delete m;
}
