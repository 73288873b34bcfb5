// Xlib's handlers of a lost connection and of protocol errors, set process-wide. The first must not
// return (Xlib would then exit): it asks the display's server, on a connection of its own and for a
// moment at most, whether it still answers, and hands the line to the forced end. The second ends
// the program the same way when the error says that one of its windows is gone.
#include "DisplayLoss.h"

#include "Application.h"
#include "GlfwNative.h"
#include "ofReportQueue.h"
#include "ofUtils.h"

#include <X11/Xlib.h>
#include <X11/Xproto.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <iostream>
#include <memory>
#include <mutex>
#include <thread>

namespace platform {

namespace {
// GLX's error numbers past its first error (its protocol's GLXBadDrawable and GLXBadWindow).
constexpr int kGlxBadDrawable = 2, kGlxBadWindow = 12;
// How long a server is given to answer a new connection before it counts as gone.
constexpr double kAnswerWait = 1.0;

WindowNamer namer;
int glxErrorBase = -1;

// Whether an X server answers at `name` within `seconds`: a connection of its own, opened on a
// thread of its own, so that a server that takes the connection and never answers (one that is
// ending) holds nobody.
bool displayAnswers(const std::string& name, double seconds) {
    struct Answer {
        std::mutex mutex;
        std::condition_variable done;
        bool given = false, answers = false;
    };
    auto answer = std::make_shared<Answer>();
    std::thread([answer, name] {
        // Left open: the process ends at once, and a close would ask the server once more, which a
        // server that ends meanwhile would answer with a lost connection on this thread.
        Display* d = XOpenDisplay(name.c_str());
        std::lock_guard<std::mutex> lock(answer->mutex);
        answer->given = true;
        answer->answers = d != nullptr;
        answer->done.notify_all();
    }).detach();
    std::unique_lock<std::mutex> lock(answer->mutex);
    answer->done.wait_for(lock, std::chrono::duration<double>(seconds), [&] { return answer->given; });
    return answer->given && answer->answers;
}

int onLostDisplay(Display* display) {
    const char* name = display ? DisplayString(display) : nullptr;
    const std::string shown = name ? name : "";
    Application::endForWindowSystem(
        lostConnectionLine(shown, !shown.empty() && displayAnswers(shown, kAnswerWait)));
}

int onProtocolError(Display* display, XErrorEvent* e) {
    char what[160] = "";
    XGetErrorText(display, e->error_code, what, sizeof what);
    const int code = e->error_code;
    const bool gone = code == BadWindow || code == BadDrawable ||
                      (glxErrorBase >= 0 &&
                       (code == glxErrorBase + kGlxBadDrawable || code == glxErrorBase + kGlxBadWindow));
    const std::optional<std::string> name = namer ? namer(e->resourceid) : std::nullopt;
    bool ends = false;
    const std::string line =
        xErrorLine(gone, name, e->resourceid, what, e->request_code, e->minor_code, ends);
    if (ends) Application::endForWindowSystem(line);
    static ofReportThrottle throttle;
    const auto now = static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                               std::chrono::steady_clock::now().time_since_epoch())
                                               .count());
    if (throttle.admit(now))
        std::cout << line << std::endl;
    else if (const std::size_t more = throttle.due(now))
        std::cout << more << " more X errors ignored" << std::endl;
    return 0;
}

std::string hex(unsigned long id) {
    char text[24];
    std::snprintf(text, sizeof text, "0x%lx", id);
    return text;
}
} // namespace

std::string xErrorLine(bool gone, const std::optional<std::string>& name, unsigned long resource,
                       const std::string& what, int request, int minor, bool& ends) {
    ends = gone && name.has_value();
    if (ends)
        return "the window \"" + ofPrintable(*name) + "\" (X window " + hex(resource) +
               ") was destroyed by another program: ending";
    return "X error " + ofPrintable(what) + " on " + hex(resource) + " from request " +
           std::to_string(request) + "." + std::to_string(minor) + ": ignored";
}

std::string lostConnectionLine(const std::string& display, bool answers) {
    if (answers) return "the connection to the display " + ofPrintable(display) + " was closed: ending";
    return "the display " + ofPrintable(display) + " went away: ending";
}

void endWhenTheDisplayGoes(WindowNamer names) {
    namer = std::move(names);
    glxErrorBase = glxFirstError();
    XSetIOErrorHandler(onLostDisplay);
    XSetErrorHandler(onProtocolError);
}

} // namespace platform
