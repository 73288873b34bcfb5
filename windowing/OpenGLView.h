// A window's view: its frame timer and frame loop, the projection for its size, and the translation
// of the window system's input into calls of the window application.
#pragma once

#include "PlatformBackend.h"
#include "Timers.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

class nuvixWindowApp;

// The projection a view sets for its size: 60-degree field of view, one unit per pixel at z = 0.
struct ViewProjection {
    int viewport[4];
    float dist, nearDist, farDist, aspect;
};
ViewProjection viewProjectionFor(float width, float height);

class OpenGLView : public platform::WindowEvents {
public:
    // The view of a window whose backend window (and context) is native; starts the frame timer.
    OpenGLView(platform::NativeWindow* native, nuvixWindowApp* app, int fps);
    ~OpenGLView() override;

    void setup();
    // The backend window whose context this view draws with; null once the window is closed.
    platform::NativeWindow* openGLContext() const { return native_; }
    // Viewport and projection for the view's size, on the view's own context.
    void prepareOpenGL();
    void lockFocus();
    void renderLoop();
    void startTimer();
    void eraseTimer();
    // The window closed: no more frames or events; the context is gone.
    void detach();

    void setFrameSize(int width, int height) {
        frameWidth_ = width;
        frameHeight_ = height;
    }
    int frameWidth() const { return frameWidth_; }
    int frameHeight() const { return frameHeight_; }
    int frameRate() const { return frameRate_; }
    long frameCount() const { return frameCount_; }
    bool timerRunning() const { return timer_ != 0; }

    // Input from the backend.
    void onMouseButton(int button, bool pressed, double x, double y) override;
    void onCursorMove(double x, double y) override;
    void onKey(int key, int scancode, int action, int mods) override;
    void onChar(unsigned codepoint) override;
    void onScroll(double dx, double dy) override;
    void onDrop(const std::vector<std::string>& paths) override;
    void onCloseRequest() override;

    nuvixWindowApp* windowApp = nullptr;
    // Called when the window is asked to close (the window delegate's job).
    std::function<void()> closeHandler;
    // Called at the start of each frame, before the update (the window's look at the window system).
    std::function<void()> beforeFrame;

private:
    platform::NativeWindow* native_ = nullptr;
    int frameRate_ = 60;
    int frameWidth_ = 0, frameHeight_ = 0;
    platform::TimerScheduler::Id timer_ = 0;
    long frameCount_ = 0;
    int buttonsDown_ = 0;         // bit 0 left, bit 1 right
    int pendingScancode_ = -1;    // a key press waiting for the character it types
    std::map<int, int> heldKeys_; // scancode -> the code its press reported
};
