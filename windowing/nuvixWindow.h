// One window of the program: a platform window with its view and delegate, showing one window
// application, and the framework's window interface on it (size, position, title, full screen, cursor).
#pragma once

#include "PlatformBackend.h"
#include "ScopedContext.h"
#include "ofAppBaseWindow.h"
#include "ofRectangle.h"

#include <memory>
#include <string>
#include <vector>

class nuvixWindowApp;
class OpenGLView;
class WindowDelegate;
class QCRenderer;

class nuvixWindow : public ofAppBaseWindow, public platform::ContextHolder {
public:
    // style: 0 borderless, 1 titled. The window opens at (100, 100) with a 320 by 240 content.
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
    int windowedDesktopX_ = 0, windowedDesktopY_ = 0;
};

// A size request as a usable window dimension: below 1 or not finite becomes 1 (and is logged).
int clampWindowDimension(double value, const char* what);
