// One window of the program: a platform window with its view and delegate, showing one window
// application, and the framework's window interface on it (size, position, title, full screen, cursor).
#pragma once

#include "PlatformBackend.h"
#include "ScopedContext.h"
#include "Screens.h"
#include "ofAppBaseWindow.h"
#include "ofRectangle.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class nuvixWindowApp;
class OpenGLView;
class WindowDelegate;
class QCRenderer;

class nuvixWindow : public ofAppBaseWindow, public platform::ContextHolder {
public:
    // style: 0 borderless, 1 titled. The window is made hidden, at (100, 100) with a 320 by 240
    // content, and shows with show(): until then its size and place are kept for that moment.
    nuvixWindow(nuvixWindowApp* app, std::string name, int style, float fps);
    ~nuvixWindow() override;

    void hideCursor() override;
    void showCursor() override;
    void setWindowPosition(int x, int y) override;
    void setWindowShape(int w, int h) override;
    ofPoint getWindowPosition() override;
    ofPoint getWindowSize() override;
    ofPoint getScreenSize() override;
    int getWidth() override;
    int getHeight() override;
    int getWindowMode() override;
    int getFrameNum() override;
    float getFrameRate() override;
    void setWindowTitle(const char* title) override;
    void setWindowTitle(const std::string& title);
    void setFullscreen(bool on) override;
    void toggleFullscreen() override;
    // The size full screen would give the window: that of the display holding it now (0 by 0
    // without a window or displays).
    ofPoint fullscreenSize();

    void setup();
    void loadQtz(std::string path);

    // Shows the window with the size and place it was given while hidden, so that a window manager
    // has them before it places the window, and waits (kPlaceWait at most) until the window system
    // shows it there. False when the window manager put it elsewhere: the window then keeps the
    // place it reports. A titled window, whose frame is known only once shown, waits for it
    // (kFrameWait at most) and asks for the place again with its frame around the content: true,
    // with that request pending. Raises and focuses the window.
    bool show();
    bool isShown() const { return shown_; }
    // Until commitPlace, sizes and moves asked of the window are kept (the window answers with them)
    // and not yet asked of the window system, which is then asked once, for where they lead.
    void holdPlace();
    // Asks the window system for the size and place kept, without waiting: a shown window's request
    // is then pending (see checkPlace), replacing one pending before. With `recheck`, the request
    // pending after it (this one, or the one before when nothing new was asked) ends in Recheck
    // where the window manager puts the window elsewhere.
    void commitPlace(bool recheck = false);
    // Waits (kPlaceWait at most) until the window system reports the pending request's place; false
    // when it reports another, which the window then keeps. Only the launch waits, before the
    // first frame.
    bool settlePlace();
    enum class PlaceCheck {
        Idle,      // no request pending
        Pending,   // asked, not reported yet, within kPlaceWait
        AsAsked,   // the window system reports the place asked: the request is done
        Elsewhere, // kPlaceWait passed with the window elsewhere: the window took its reported place
        Recheck    // Elsewhere, for a request that asked for it (commitPlace's recheck)
    };
    // Looks once, without waiting, at where the window system reports a pending request's window;
    // once a frame while one is pending. Every answer but Pending ends the request.
    PlaceCheck checkPlace();
    bool placePending() const { return pending_; }
    // The content's place as last asked of the window system (or reported by it): its top-left in
    // desktop coordinates (y down) and its size.
    platform::Rect askedContent() const;
    // How long a window manager is given to take a place asked of it.
    static constexpr double kPlaceWait = 2.0;
    // How long a titled window, once shown, waits for the window manager to tell of its frame.
    static constexpr double kFrameWait = 0.5;
    // The frame the window manager reports around the content; none while the window is hidden (it
    // is not asked of a window manager then, as some never answer for a hidden window).
    void frameExtents(int& left, int& top, int& right, int& bottom) const;
    // Once a frame, before the update: where the window system told of a move or a size change and
    // no request of the program's is pending, the window takes the place and size it reports (a
    // window manager tiling the window, say). Asks the window system only after such news.
    void followWindowSystem();
    // Told when the window takes a size other than the one asked, from the window system (a window
    // manager that gives its own): the content as asked and as taken, desktop coordinates.
    std::function<void(const platform::Rect& asked, const platform::Rect& given)> sizeGiven;
    // Run once a frame after followWindowSystem.
    std::function<void()> everyFrame;
    // How many sizes, places and full-screen switches were asked of the window (by anyone).
    unsigned placeRequests() const { return placeRequests_; }
    // The name of the display the window went full screen on (empty when windowed).
    const std::string& fullscreenDisplay() const { return fullscreenDisplay_; }

    platform::NativeWindow* nativeWindow() const override { return nsWindow; }
    // Closes the platform window: no frames, events or window calls act after this.
    void closeWindow();
    bool isClosed() const { return nsWindow == nullptr; }
    OpenGLView* getView() const { return view.get(); }

    QCRenderer* qtzRenderer = nullptr;
    ofRectangle windowRect{100, 100, 320, 240};
    ofRectangle windowedRect{100, 100, 320, 240};
    std::string title;
    float frameRate = 0;
    bool fullscreen = false;
    int style = 0;
    platform::NativeWindow* nsWindow = nullptr;
    std::unique_ptr<OpenGLView> view;
    std::unique_ptr<WindowDelegate> delegate;
    nuvixWindowApp* app = nullptr;

private:
    // Places the platform window's frame top-left at a screen point; titled windows are kept
    // fully on the main screen.
    void placeFrameTopLeft(double x, double y);
    void constrainTitled();
    int displayIndex(const std::vector<platform::ScreenInfo>& screens);
    // Asks the window system for the kept size and place, unless they are held or the same as
    // asked before (the place is asked again with `moveAgain`); a shown window's request is then
    // pending.
    void pushPlace(bool moveAgain = false);
    // What was asked is now what the window system was asked for.
    void pushedIsAsked();
    void startPending();
    // Waits until the shown window stands where it was asked; takes over its reported place if not.
    bool awaitAsked();
    void takeReportedPlace();

    // The content's top-left on the desktop and its size: kept, and as last asked of the window system.
    int askedX_ = 0, askedY_ = 0, askedWidth_ = 320, askedHeight_ = 240;
    int pushedX_ = 0, pushedY_ = 0, pushedWidth_ = 320, pushedHeight_ = 240;
    bool shown_ = false, held_ = false;
    // A request to the shown window not yet reported, since when (the backend's clock), and whether
    // its caller wants to hear that the window manager put the window elsewhere.
    bool pending_ = false, recheck_ = false;
    double pendingSince_ = 0;
    // The window system's count of moves and size changes last looked at.
    unsigned geometrySeen_ = 0;
    unsigned placeRequests_ = 0;
    std::string fullscreenDisplay_;
    int windowedX_ = 0, windowedY_ = 0;
};

// A size request as a usable window dimension: below 1 or not finite becomes 1 (and is logged).
int clampWindowDimension(double value, const char* what);
