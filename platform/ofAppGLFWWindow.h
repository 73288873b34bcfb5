// The standard window of the framework's API for a program with one window, on GLFW: ofSetupOpenGL
// opens it (the compatibility profile, GLEW, the fixed-function renderer) and ofRunApp runs one
// application in it until the window is closed. Each frame: events, update, the screen set-up, the
// automatic background clear, draw, swap, at the frame rate (60 unless ofSetFrameRate says otherwise).
// Files dropped on the window reach the application's dragEvent.
#pragma once

#include "ofAppBaseWindow.h"
#include "ofBaseApp.h"

#include <string>
#include <vector>

struct GLFWwindow;

class ofAppGLFWWindow : public ofAppBaseWindow {
public:
    ofAppGLFWWindow() = default;
    ~ofAppGLFWWindow() override;
    ofAppGLFWWindow(const ofAppGLFWWindow&) = delete;
    ofAppGLFWWindow& operator=(const ofAppGLFWWindow&) = delete;

    // Opens the window (OF_WINDOW or OF_FULLSCREEN); false, after a line on stderr, without a display.
    bool open(int w, int h, int screenMode);
    bool isOpen() const { return window_ != nullptr; }
    // Runs app (setup, then frames) until the window is closed; then app->exit() and the window closes.
    void runAppViaInfiniteLoop(ofBaseApp* app) override;
    // One frame of app: render, then swap (the loop's step).
    void frame(ofBaseApp* app);
    // Update, screen set-up, automatic clear and draw into the back buffer, without the swap.
    void render(ofBaseApp* app);
    // Delivers a drop as the window system does.
    void drop(ofBaseApp* app, const std::vector<std::string>& files, float x, float y);
    void close();

    void setupOpenGL(int w, int h, int screenMode) override { open(w, h, screenMode); }
    void setWindowPosition(int x, int y) override;
    void setWindowShape(int w, int h) override;
    ofPoint getWindowPosition() override;
    ofPoint getWindowSize() override;
    ofPoint getScreenSize() override;
    int getWindowMode() override { return windowMode_; }
    int getFrameNum() override { return frameNum_; }
    float getFrameRate() override { return frameRate_; }
    void setWindowTitle(const char* title) override;
    void setFrameRate(float targetRate) override;
    void hideCursor() override;
    void showCursor() override;

    GLFWwindow* glfwWindow() const { return window_; }

private:
    static void onDrop(GLFWwindow* w, int count, const char** paths);
    static void onKey(GLFWwindow* w, int key, int scancode, int action, int mods);
    static void onChar(GLFWwindow* w, unsigned int codepoint);
    static void onCursor(GLFWwindow* w, double x, double y);
    static void onButton(GLFWwindow* w, int button, int action, int mods);
    static void onSize(GLFWwindow* w, int width, int height);

    GLFWwindow* window_ = nullptr;
    ofBaseApp* app_ = nullptr;
    int windowMode_ = OF_WINDOW;
    int frameNum_ = 0;
    float frameRate_ = 60.0f;
    int buttonsDown_ = 0;
    std::string title_; // as last given, for the line that names the window
};

// Opens the standard window (the program's one window) at w by h; the process ends with status 1
// when no window can be made.
void ofSetupOpenGL(int w, int h, int screenMode);
// Runs app in the window of ofSetupOpenGL until it is closed (or SIGINT/SIGTERM arrives), then
// deletes app, closes the window and ends the window system.
void ofRunApp(ofBaseApp* app);
// The window of ofSetupOpenGL (null before).
ofAppGLFWWindow* ofGetGLFWWindow();
