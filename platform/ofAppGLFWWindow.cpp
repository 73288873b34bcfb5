// The standard one-window runner on GLFW: the window and its context, GLEW, the fixed-function
// renderer as the current renderer and the window as the framework's current window; a loop paced
// with glfwWaitEventsTimeout, and the window's input and drops handed to the application. A display
// that goes away or takes the window ends the program as it ends NUVIX (DisplayLoss).
#include "ofAppGLFWWindow.h"

#include "DisplayLoss.h"
#include "GlfwContexts.h"
#include "GlfwNative.h"
#include "ofAppRunner.h"
#include "ofGLRenderer.h"
#include "ofGraphics.h"

#include <GL/glew.h>
#include <GLFW/glfw3.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace {

// GLFW callbacks are plain functions, so each static handler finds its object through the window's
// user pointer. open() stores that pointer before it installs any handler.
ofAppGLFWWindow* self(GLFWwindow* w) {
    return static_cast<ofAppGLFWWindow*>(glfwGetWindowUserPointer(w));
}

// The title a window gets when the program sets none: the executable's name.
std::string defaultTitle() {
    std::error_code ec;
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    // Only the last path component is used: /opt/demo/viewer gives "viewer". If the link cannot be
    // read the title is empty, and the window still opens.
    return ec ? std::string() : exe.filename().string();
}

// The keys the framework reports besides typed characters (those come from the char callback).
int keyCode(int glfwKey) {
    switch (glfwKey) {
    case GLFW_KEY_ENTER:
        return OF_KEY_RETURN;
    case GLFW_KEY_ESCAPE:
        return OF_KEY_ESC;
    case GLFW_KEY_TAB:
        return OF_KEY_TAB;
    case GLFW_KEY_BACKSPACE:
        return OF_KEY_BACKSPACE;
    case GLFW_KEY_DELETE:
        return OF_KEY_DEL;
    case GLFW_KEY_UP:
        return OF_KEY_UP;
    case GLFW_KEY_DOWN:
        return OF_KEY_DOWN;
    case GLFW_KEY_LEFT:
        return OF_KEY_LEFT;
    case GLFW_KEY_RIGHT:
        return OF_KEY_RIGHT;
    default:
        // Zero means the key is not reported from here. A letter key ends up here and onKey drops
        // it, so the character arrives once, through onChar.
        return 0;
    }
}

// ofRunApp closes this window but keeps the object, so afterwards ofGetGLFWWindow() is still
// non-null while isOpen() is false.
std::unique_ptr<ofAppGLFWWindow> standardWindow;

// Set by SIGINT and SIGTERM: the loop then ends as if the window had been closed.
volatile std::sig_atomic_t quitRequested = 0;

// A signal handler may do little more than set a flag of this type; the loop tests it before each
// frame and around each wait.
void requestQuit(int) {
    quitRequested = 1;
}

} // namespace

ofAppGLFWWindow::~ofAppGLFWWindow() {
    close();
}

bool ofAppGLFWWindow::open(int w, int h, int screenMode) {
    if (window_) return true;
    if (!glfwInit()) {
        std::fprintf(stderr, "no display to open a window on\n");
        return false;
    }
    // A display that goes away or takes the window ends the program with a line of its own.
    platform::endWhenTheDisplayGoes([this](unsigned long id) -> std::optional<std::string> {
        // title_ is read when the question comes, so a title set after open() is the one named.
        // Ids of other windows get no title.
        if (window_ && platform::isX11IdOf(window_, id)) return title_;
        return std::nullopt;
    });
    glfwDefaultWindowHints();
    glfwWindowHint(GLFW_DEPTH_BITS, 24);
    glfwWindowHint(GLFW_ALPHA_BITS, 8);
    // Any mode other than OF_FULLSCREEN counts as a window; the null monitor that follows from it
    // makes GLFW create a windowed one.
    windowMode_ = screenMode == OF_FULLSCREEN ? OF_FULLSCREEN : OF_WINDOW;
    GLFWmonitor* monitor = windowMode_ == OF_FULLSCREEN ? glfwGetPrimaryMonitor() : nullptr;
    title_ = defaultTitle();
    window_ = glfwCreateWindow(w, h, title_.c_str(), monitor, nullptr);
    if (!window_) {
        std::fprintf(stderr, "could not create an OpenGL window\n");
        close();
        return false;
    }
    glfwSetWindowUserPointer(window_, this);
    platform::useGlfwContexts();
    // The swap interval and GLEW's function loading both act on the current context, so this has
    // to come before them.
    glfwMakeContextCurrent(window_);
    glfwSwapInterval(0); // the loop paces itself; a missing vertical sync must not spin
    glewExperimental = GL_TRUE;
    if (glewInit() != GLEW_OK) {
        std::fprintf(stderr, "GLEW failed to initialise\n");
        // Destroys the half-made window and leaves window_ null, so isOpen() stays false and a
        // later open() starts from the beginning.
        close();
        return false;
    }
    glGetError(); // GLEW may leave an error behind
    glfwSetDropCallback(window_, &ofAppGLFWWindow::onDrop);
    glfwSetKeyCallback(window_, &ofAppGLFWWindow::onKey);
    glfwSetCharCallback(window_, &ofAppGLFWWindow::onChar);
    glfwSetCursorPosCallback(window_, &ofAppGLFWWindow::onCursor);
    glfwSetMouseButtonCallback(window_, &ofAppGLFWWindow::onButton);
    glfwSetFramebufferSizeCallback(window_, &ofAppGLFWWindow::onSize);
    // A renderer the program has already set is kept; the default is made only when there is none.
    if (!ofGetCurrentRenderer()) ofSetCurrentRenderer(std::make_shared<ofGLRenderer>(false), true);
    ofSetAppWindow(this);
    return true;
}

void ofAppGLFWWindow::close() {
    if (ofGetAppWindow() == this) ofSetAppWindow(nullptr);
    if (window_) {
        if (glfwGetCurrentContext() == window_) glfwMakeContextCurrent(nullptr);
        glfwDestroyWindow(window_);
        // The null pointer makes a repeated close harmless: the destructor calls close() again
        // after ofRunApp has already ended GLFW.
        window_ = nullptr;
    }
}

// The counter moves after the swap, so the first update and draw see frame number 0. Calling
// render() alone does not advance it.
void ofAppGLFWWindow::frame(ofBaseApp* app) {
    if (!window_ || !app) return;
    render(app);
    glfwSwapBuffers(window_);
    ++frameNum_;
}

void ofAppGLFWWindow::render(ofBaseApp* app) {
    if (!window_ || !app) return;
    glfwMakeContextCurrent(window_);
    // Set here as well as in the loop, so that input reaches the application when a caller drives
    // frame() or render() itself.
    app_ = app;
    app->update();
    const ofPoint size = getWindowSize();
    ofViewport(0, 0, size.x, size.y);
    ofSetupScreen();
    if (ofGetBackgroundAuto()) {
        const ofColor bg = ofGetBackground();
        ofClear(bg.r, bg.g, bg.b, bg.a);
    }
    app->draw();
}

void ofAppGLFWWindow::runAppViaInfiniteLoop(ofBaseApp* app) {
    if (!window_ || !app) return;
    app_ = app;
    glfwMakeContextCurrent(window_);
    app->setup();
    std::signal(SIGINT, requestQuit);
    std::signal(SIGTERM, requestQuit);
    using clock = std::chrono::steady_clock;
    auto next = clock::now();
    while (!glfwWindowShouldClose(window_) && !quitRequested) {
        frame(app);
        // The rate is read anew for each frame, so a change made by the application takes effect
        // at once. setFrameRate keeps it above zero for this division.
        next += std::chrono::duration_cast<clock::duration>(std::chrono::duration<double>(1.0 / frameRate_));
        const auto now = clock::now();
        // At 60 frames a second a frame begun at 0 ms is due to end at 16.7. If it ends at 40, the
        // next starts right away and the one after is due at 56.7, not at 33.3.
        if (next < now) next = now; // a late frame is not made up for
        // Runs even when no time is left to wait, so a program that is late on every frame still
        // gets its input and close requests.
        glfwPollEvents();
        // Any event ends glfwWaitEventsTimeout early, so the remaining time is worked out again
        // until the frame is due. Closing the window or a quit signal leaves the wait.
        for (double wait; !glfwWindowShouldClose(window_) && !quitRequested &&
                          (wait = std::chrono::duration<double>(next - clock::now()).count()) > 0;)
            glfwWaitEventsTimeout(wait);
    }
    app->exit();
    // ofRunApp deletes the application next; with app_ null the handlers ignore events that still
    // arrive.
    app_ = nullptr;
}

void ofAppGLFWWindow::drop(ofBaseApp* app, const std::vector<std::string>& files, float x, float y) {
    if (!app) return;
    ofDragInfo info;
    info.files = files;
    info.position.set(x, y);
    app->dragEvent(info);
}

void ofAppGLFWWindow::onDrop(GLFWwindow* w, int count, const char** paths) {
    ofAppGLFWWindow* win = self(w);
    if (!win || !win->app_) return;
    // GLFW's path strings last only until the callback returns, hence the copies. The callback
    // brings no position either, so the cursor is asked for it.
    std::vector<std::string> files(paths, paths + count);
    double x = 0, y = 0;
    glfwGetCursorPos(w, &x, &y);
    win->drop(win->app_, files, float(x), float(y));
}

void ofAppGLFWWindow::onKey(GLFWwindow* w, int key, int, int action, int) {
    ofAppGLFWWindow* win = self(w);
    const int code = keyCode(key);
    if (!win || !win->app_ || !code) return;
    if (action == GLFW_PRESS || action == GLFW_REPEAT)
        win->app_->keyPressed(code);
    else if (action == GLFW_RELEASE)
        win->app_->keyReleased(code);
}

// Characters above 0xFF are dropped: é (0xE9) arrives as 233, € (0x20AC) does not. GLFW reports no
// release for a character, so press and release are sent as a pair.
void ofAppGLFWWindow::onChar(GLFWwindow* w, unsigned int codepoint) {
    ofAppGLFWWindow* win = self(w);
    if (!win || !win->app_ || codepoint > 0xFF) return;
    win->app_->keyPressed(int(codepoint));
    win->app_->keyReleased(int(codepoint));
}

void ofAppGLFWWindow::onCursor(GLFWwindow* w, double x, double y) {
    ofAppGLFWWindow* win = self(w);
    if (!win || !win->app_) return;
    win->app_->mouseX = int(x);
    win->app_->mouseY = int(y);
    // Bit 0 is the left button and bit 1 the right. With both held the value is 3 and the drag is
    // reported as button 0; with only the right held it is 2, giving button 1.
    if (win->buttonsDown_)
        win->app_->mouseDragged(int(x), int(y), win->buttonsDown_ & 1 ? 0 : 1);
    else
        win->app_->mouseMoved(int(x), int(y));
}

void ofAppGLFWWindow::onButton(GLFWwindow* w, int button, int action, int) {
    ofAppGLFWWindow* win = self(w);
    if (!win || !win->app_ || button > GLFW_MOUSE_BUTTON_RIGHT) return;
    double x = 0, y = 0;
    glfwGetCursorPos(w, &x, &y);
    const int b = button == GLFW_MOUSE_BUTTON_LEFT ? 0 : 1;
    if (action == GLFW_PRESS) {
        win->buttonsDown_ |= 1 << b;
        win->app_->mousePressed(int(x), int(y), b);
    } else {
        win->buttonsDown_ &= ~(1 << b);
        win->app_->mouseReleased(int(x), int(y), b);
        // The application has two release handlers, one without arguments; both are called, the
        // detailed one first.
        win->app_->mouseReleased();
    }
}

void ofAppGLFWWindow::onSize(GLFWwindow* w, int width, int height) {
    ofAppGLFWWindow* win = self(w);
    if (win && win->app_) win->app_->windowResized(width, height);
}

void ofAppGLFWWindow::setWindowPosition(int x, int y) {
    if (window_) glfwSetWindowPos(window_, x, y);
}

void ofAppGLFWWindow::setWindowShape(int w, int h) {
    if (window_) glfwSetWindowSize(window_, w, h);
}

ofPoint ofAppGLFWWindow::getWindowPosition() {
    int x = 0, y = 0;
    if (window_) glfwGetWindowPos(window_, &x, &y);
    return ofPoint(float(x), float(y));
}

// Framebuffer pixels, as the viewport in render() and onSize use. setWindowShape takes GLFW's
// screen coordinates, which can differ from pixels on a scaled display.
ofPoint ofAppGLFWWindow::getWindowSize() {
    int w = 0, h = 0;
    if (window_) glfwGetFramebufferSize(window_, &w, &h);
    return ofPoint(float(w), float(h));
}

ofPoint ofAppGLFWWindow::getScreenSize() {
    // GLFW is asked for a monitor only while the window exists; otherwise the size is zero. It is
    // the primary monitor's size, whichever monitor shows the window.
    GLFWmonitor* monitor = window_ ? glfwGetPrimaryMonitor() : nullptr;
    const GLFWvidmode* mode = monitor ? glfwGetVideoMode(monitor) : nullptr;
    return mode ? ofPoint(float(mode->width), float(mode->height)) : ofPoint();
}

void ofAppGLFWWindow::setWindowTitle(const char* title) {
    if (!window_) return;
    title_ = title ? title : "";
    glfwSetWindowTitle(window_, title_.c_str());
}

void ofAppGLFWWindow::setFrameRate(float targetRate) {
    if (targetRate > 0) frameRate_ = targetRate;
}

void ofAppGLFWWindow::hideCursor() {
    if (window_) glfwSetInputMode(window_, GLFW_CURSOR, GLFW_CURSOR_HIDDEN);
}

void ofAppGLFWWindow::showCursor() {
    if (window_) glfwSetInputMode(window_, GLFW_CURSOR, GLFW_CURSOR_NORMAL);
}

void ofSetupOpenGL(int w, int h, int screenMode) {
    if (!standardWindow) standardWindow = std::make_unique<ofAppGLFWWindow>();
    // While the window is open a second call changes nothing: open() returns true before it looks
    // at the size or the mode.
    if (!standardWindow->open(w, h, screenMode)) std::exit(1);
}

void ofRunApp(ofBaseApp* app) {
    // Ownership is taken before the check, so the application is deleted even when there is no
    // open window to run it in.
    std::unique_ptr<ofBaseApp> owned(app);
    if (!standardWindow || !standardWindow->isOpen()) return;
    standardWindow->runAppViaInfiniteLoop(app);
    owned.reset(); // the application goes while its context still exists
    // Must precede glfwTerminate, which destroys any remaining window itself and would leave
    // window_ pointing at nothing valid.
    standardWindow->close();
    glfwTerminate();
}

ofAppGLFWWindow* ofGetGLFWWindow() {
    return standardWindow.get();
}
