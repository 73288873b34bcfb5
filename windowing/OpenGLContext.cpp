// The shared context: started once by the window manager. It opens the window system, makes a
// hidden window whose context every window shares, initialises GLEW and installs the GL renderer.
#include "OpenGLContext.h"

#include "Application.h"
#include "SystemLog.h"
#include "ofGLRenderer.h"
#include "ofGraphics.h"

#include <GL/glew.h>

#include <memory>

namespace {
std::unique_ptr<OpenGLContext> sharedInstance;
}

OpenGLContext& OpenGLContext::instance() {
    if (!sharedInstance) sharedInstance.reset(new OpenGLContext());
    return *sharedInstance;
}

void OpenGLContext::release() {
    sharedInstance.reset();
}

OpenGLContext::OpenGLContext() {
    // Window, double buffer, 24-bit colour, 8-bit alpha, 24-bit depth: the hints of every window.
    pixelFormat_.width = 1;
    pixelFormat_.height = 1;
    pixelFormat_.title = "shared";
    pixelFormat_.decorated = false;
    pixelFormat_.visible = false;

    platform::Application& app = platform::Application::get();
    if (!app.start()) platform::fatal("non valid pixel format");
    platform::Backend& backend = app.backend();
    context_ = backend.createWindow(pixelFormat_, nullptr);
    if (!context_) platform::fatal("non valid pixel format");
    backend.makeCurrent(context_);

    if (!backend.providesGL()) return; // a headless backend: no GL entry points to load
    glewExperimental = GL_TRUE;
    if (glewInit() != GLEW_OK) platform::fatal("GLEW init error... bailing");
    glGetError(); // GLEW may leave an error behind on some drivers
    ofSetCurrentRenderer(std::make_shared<ofGLRenderer>(false), false);
}
