// The window interface behind the framework's window queries and commands. Every operation has a
// harmless default so a window type implements only what it supports.
#pragma once

#include "ofConstants.h"
#include "ofVec3f.h"

// Dispatches window operations through virtual calls: commands do nothing and queries return fixed
// values until a derived window overrides them. Width and height are the exception, since they are
// worked out from getWindowSize, so one override serves three queries. The application class is
// only named here, because a pointer to it is all that runAppViaInfiniteLoop takes.
class ofBaseApp;

class ofAppBaseWindow {
public:
    virtual ~ofAppBaseWindow() = default;

    virtual void setupOpenGL(int w, int h, int screenMode) {}
    virtual void initializeWindow() {}
    virtual void runAppViaInfiniteLoop(ofBaseApp* app) {}

    virtual void hideCursor() {}
    virtual void showCursor() {}
    virtual void setWindowPosition(int x, int y) {}
    virtual void setWindowShape(int w, int h) {}
    virtual ofPoint getWindowPosition() { return ofPoint(); }
    virtual ofPoint getWindowSize() { return ofPoint(); }
    virtual ofPoint getScreenSize() { return ofPoint(); }
    virtual void setOrientation(int orientation) {}
    virtual int getOrientation() { return 0; }
    virtual bool doesHWOrientation() { return false; }
    // Calls the virtual getWindowSize and drops the fraction, so 1279.6 becomes 1279. A window
    // type whose width differs from its window size must override this too.
    virtual int getWidth() { return int(getWindowSize().x); }
    virtual int getHeight() { return int(getWindowSize().y); }
    virtual int getWindowMode() { return OF_WINDOW; }
    virtual int getFrameNum() { return 0; }
    virtual float getFrameRate() { return 0; }
    virtual double getLastFrameTime() { return 0; }
    virtual void setWindowTitle(const char* title) {}
    virtual void setFullscreen(bool fullscreen) {}
    virtual void toggleFullscreen() {}
    virtual void enableSetupScreen() {}
    virtual void disableSetupScreen() {}
    virtual void setVerticalSync(bool enabled) {}
    virtual void setFrameRate(float targetRate) {}
};
