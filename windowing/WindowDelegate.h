// The window's delegate: what happens when the window system asks a window to close.
#pragma once

class nuvixWindowApp;
class OpenGLView;

class WindowDelegate {
public:
    // Stops the view's frames, lets the application close, removes the window and its application
    // from the window manager and closes the platform window; runs after the current dispatch.
    bool windowShouldClose();

    nuvixWindowApp* app = nullptr;
    OpenGLView* view = nullptr;
};
