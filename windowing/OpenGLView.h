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

// Where a layout of a fixed size is drawn in a window of another size: from the window's top-left,
// at its own size where the window has room for it, scaled down to fit (its proportions kept) where
// the window is smaller. Drawing and input both go through the drawn rectangle, so a point drawn at
// a place is read back at that place.
struct LayoutFit {
    int layoutWidth = 0, layoutHeight = 0;
    int windowWidth = 0, windowHeight = 0;
    // The layout's rectangle in the window, in whole pixels, from the window's top-left.
    int drawnWidth = 0, drawnHeight = 0;

    // The viewport that draws the layout there: GL's, whose origin is the window's bottom-left.
    void viewport(int v[4]) const;
    // A window point (origin top-left, y down) in layout coordinates.
    double layoutX(double windowX) const;
    double layoutY(double windowY) const;
    bool operator==(const LayoutFit& o) const;
};
// The fit of a layout into a window of the given size; a window with no area keeps the layout at
// its own size.
LayoutFit fitLayout(int layoutWidth, int layoutHeight, int windowWidth, int windowHeight);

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
    // The window application draws a layout of this size whatever size the window really has: the
    // view fits it into the window (fitLayout), from the size the window system reports at each
    // frame, and maps the input back by the same fit. Without one (0 by 0) the application draws
    // at the frame size, its input unchanged.
    void setLayoutSize(int width, int height);
    bool hasLayout() const { return layoutWidth_ > 0 && layoutHeight_ > 0; }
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
    int layoutWidth_ = 0, layoutHeight_ = 0;
    LayoutFit fit_; // the fit the last frame was drawn with, which input is read through
    // Fits the layout to the window's size as the window system reports it now; true when the fit
    // changed.
    bool refit();
    // Viewport and projection for the layout's fit, or the frame size without a layout, on the
    // current context.
    void applyProjection();
    // A window point of the input in the application's coordinates.
    double inputX(double x) const { return hasLayout() ? fit_.layoutX(x) : x; }
    double inputY(double y) const { return hasLayout() ? fit_.layoutY(y) : y; }
    platform::TimerScheduler::Id timer_ = 0;
    long frameCount_ = 0;
    int buttonsDown_ = 0;         // bit 0 left, bit 1 right
    int pendingScancode_ = -1;    // a key press waiting for the character it types
    std::map<int, int> heldKeys_; // scancode -> the code its press reported
};
