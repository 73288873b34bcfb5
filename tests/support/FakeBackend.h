// A window-system backend without a display: windows are records, time is a number the caller
// advances, and input is injected through each window's sink. Tests run the window layer on it.
#pragma once

#include "PlatformBackend.h"

#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace platform {

struct FakeWindow : NativeWindow {
    WindowSpec desc;
    std::string title;
    int x = 0, y = 0, width = 0, height = 0;
    int frameTop = 0; // title bar height of a decorated window
    bool shown = false, focused = false, destroyed = false;
    int fullscreenScreen = -1;
    int swaps = 0;
    FakeWindow* share = nullptr;
    // Under the fake window manager: a position set while the window was hidden (the program's own
    // place), the window taken in hand, and a move or size asked since that waits for the manager.
    bool placeGiven = false, managed = false, requestWaiting = false;
    int askedX = 0, askedY = 0, askedWidth = 0, askedHeight = 0;
    // Moves and size changes the window system told of (see FakeBackend::giveGeometry).
    unsigned geometryChanges = 0;
};

class FakeBackend : public Backend {
public:
    bool init() override;
    void terminate() override;
    bool providesGL() const override { return false; }
    NativeWindow* createWindow(const WindowSpec& desc, NativeWindow* share) override;
    void destroyWindow(NativeWindow* w) override;
    void setEventSink(NativeWindow* w, WindowEvents* sink) override;
    void makeCurrent(NativeWindow* w) override;
    NativeWindow* currentContext() const override { return current_; }
    void swapBuffers(NativeWindow* w) override;
    void setSize(NativeWindow* w, int width, int height) override;
    void getSize(NativeWindow* w, int& width, int& height) const override;
    void setPos(NativeWindow* w, int x, int y) override;
    void getPos(NativeWindow* w, int& x, int& y) const override;
    void getFrameExtents(NativeWindow* w, int& l, int& t, int& r, int& b) const override;
    void setTitle(NativeWindow* w, const std::string& title) override;
    std::string getTitle(NativeWindow* w) const override;
    void showAndFocus(NativeWindow* w) override;
    // Runs the fake window manager first; true when the window then stands as asked. Otherwise the
    // clock goes on by `seconds`, the time a real wait spends before it gives up.
    bool awaitPlace(NativeWindow* w, int x, int y, int width, int height, double seconds) override;
    // Counted in placeQueries; the window manager does not run for it.
    bool standsAt(NativeWindow* w, int x, int y, int width, int height) const override;
    bool isFocused(NativeWindow* w) const override;
    // From keyTexts, by key token.
    std::string keyText(int key, int) const override {
        auto it = keyTexts.find(key);
        return it == keyTexts.end() ? std::string() : it->second;
    }
    void enterFullscreen(NativeWindow* w, int screenIndex) override;
    void exitFullscreen(NativeWindow* w, int x, int y, int width, int height) override;
    std::vector<ScreenInfo> screens() const override { return screens_; }
    void setCursorVisible(bool visible) override { cursorVisible = visible; }
    // Advances the clock by the timeout (the time a real wait would sleep), then runs onWait.
    void waitEvents(double timeout) override;
    void wake() override { ++wakes; }
    double now() const override { return clock; }

    // Live windows in creation order (destroyed ones are kept in allWindows).
    std::vector<FakeWindow*> windows() const;
    FakeWindow* findByTitle(const std::string& title) const;
    void setScreens(std::vector<ScreenInfo> s) { screens_ = std::move(s); }
    // The shown windows from the bottom of the stack to the top.
    std::vector<FakeWindow*> stacking() const;

    // A window manager as X has one, off unless `running`: it takes a shown window in hand at the
    // next wait (waitEvents or awaitPlace), not at once, and then puts it at (x, y) unless the
    // program gave its position while the window was hidden (every window, when `overrides`);
    // until then moves reach the window directly, and once it holds the window, moves and sizes
    // asked of it (leaving full screen too) are made at the next wait. The next `ownPlaces` of
    // them (every one when negative) it makes at its own (x, y) instead, with the size asked, as a
    // window manager with a placement of its own does.
    struct WindowManager {
        bool running = false, overrides = false;
        int x = 100, y = 100;
        int ownPlaces = 0;
    } manager;
    // What the window manager does at a wait: takes the windows shown since in hand and makes
    // the moves and sizes asked of the windows it holds.
    void runManager();

    // A window manager's own move and size of w (tiling it, say), told of as the window system does.
    void giveGeometry(FakeWindow* w, int x, int y, int width, int height);
    unsigned geometryChanges(NativeWindow* w) const override;
    // The displays changed: the new list, told of as the window system does.
    void changeScreens(std::vector<ScreenInfo> s);
    unsigned displayChanges() const override { return displayChangeCount; }
    unsigned displayChangeCount = 0;
    // Frame extents asked of a window not shown (a real window manager may never answer those).
    mutable int hiddenFrameQueries = 0;

    double clock = 0;
    bool initOk = true;
    bool cursorVisible = true;
    int titleBarHeight = 22;
    int wakes = 0;
    int contextSwitches = 0;
    mutable int placeQueries = 0;
    std::vector<double> waits;
    std::function<void(FakeBackend&)> onWait;
    // What the keyboard layout types on each key token; a key not in it types nothing.
    std::map<int, std::string> keyTexts;
    std::vector<std::unique_ptr<FakeWindow>> allWindows;

private:
    NativeWindow* current_ = nullptr;
    std::vector<ScreenInfo> screens_{{0, 0, 1920, 1080, "main"}};
    std::vector<FakeWindow*> stacking_;
};

inline FakeWindow* fake(NativeWindow* w) {
    return static_cast<FakeWindow*>(w);
}

} // namespace platform
