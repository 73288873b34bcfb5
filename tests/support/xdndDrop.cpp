// Drops files on an X window the way a file manager does, by the drag-and-drop protocol of X (XDND,
// version 5): enter with the type text/uri-list, one position at the window's centre, the drop once
// the window says it takes it, the list handed over as the selection, then the window's finish.
// For the program tests and for trying a drop by hand under Xvfb.
// Usage: xdndDrop WINDOW FILE... (WINDOW as xdotool prints it; each FILE made absolute).
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <sys/select.h>

#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

struct Atoms {
    Atom enter, position, status, drop, finished, selection, actionCopy, uriList;
    explicit Atoms(Display* d)
        : enter(XInternAtom(d, "XdndEnter", False)), position(XInternAtom(d, "XdndPosition", False)),
          status(XInternAtom(d, "XdndStatus", False)), drop(XInternAtom(d, "XdndDrop", False)),
          finished(XInternAtom(d, "XdndFinished", False)), selection(XInternAtom(d, "XdndSelection", False)),
          actionCopy(XInternAtom(d, "XdndActionCopy", False)),
          uriList(XInternAtom(d, "text/uri-list", False)) {}
};

// "file:///a%20b/c.frag" for "/a b/c.frag": every byte but the unreserved ones and '/' escaped.
std::string fileUri(const std::string& path) {
    std::string uri = "file://";
    for (unsigned char c : path) {
        if (std::isalnum(c) || c == '/' || c == '-' || c == '_' || c == '.' || c == '~') {
            uri += char(c);
        } else {
            char escaped[4];
            std::snprintf(escaped, sizeof escaped, "%%%02X", c);
            uri += escaped;
        }
    }
    return uri;
}

void sendMessage(Display* d, Window to, Atom type, const long (&data)[5]) {
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = to;
    e.xclient.message_type = type;
    e.xclient.format = 32;
    for (int i = 0; i < 5; ++i)
        e.xclient.data.l[i] = data[i];
    XSendEvent(d, to, False, NoEventMask, &e);
    XFlush(d);
}

// Waits up to the deadline for the next event of the display; false when none came.
bool nextEvent(Display* d, XEvent& e, std::chrono::steady_clock::time_point deadline) {
    while (!XPending(d)) {
        const auto left = deadline - std::chrono::steady_clock::now();
        if (left <= std::chrono::steady_clock::duration::zero()) return false;
        const auto us = std::chrono::duration_cast<std::chrono::microseconds>(left).count();
        timeval tv{long(us / 1000000), long(us % 1000000)};
        fd_set fds;
        FD_ZERO(&fds);
        FD_SET(ConnectionNumber(d), &fds);
        select(ConnectionNumber(d) + 1, &fds, nullptr, nullptr, &tv);
    }
    XNextEvent(d, &e);
    return true;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: xdndDrop WINDOW FILE...\n");
        return 2;
    }
    Display* d = XOpenDisplay(nullptr);
    if (!d) {
        std::fprintf(stderr, "xdndDrop: cannot open the display\n");
        return 1;
    }
    const Window target = Window(std::strtoul(argv[1], nullptr, 0));
    const Atoms a(d);
    std::string list;
    for (int i = 2; i < argc; ++i)
        list += fileUri(std::filesystem::absolute(argv[i]).lexically_normal().string()) + "\r\n";

    // The source: a window of our own that owns the drag's selection.
    const Window source = XCreateSimpleWindow(d, DefaultRootWindow(d), 0, 0, 1, 1, 0, 0, 0);
    XSetSelectionOwner(d, a.selection, source, CurrentTime);
    XWindowAttributes attributes;
    int x = 0, y = 0;
    Window child;
    if (!XGetWindowAttributes(d, target, &attributes) ||
        !XTranslateCoordinates(d, target, DefaultRootWindow(d), attributes.width / 2, attributes.height / 2,
                               &x, &y, &child)) {
        std::fprintf(stderr, "xdndDrop: no window %s\n", argv[1]);
        return 1;
    }
    const long version = 5;
    sendMessage(d, target, a.enter, {long(source), version << 24, long(a.uriList), 0, 0});
    sendMessage(d, target, a.position,
                {long(source), 0, long(x) << 16 | long(y), CurrentTime, long(a.actionCopy)});

    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    bool dropped = false;
    for (XEvent e; nextEvent(d, e, deadline);) {
        if (e.type == ClientMessage && Atom(e.xclient.message_type) == a.status && !dropped) {
            if (!(e.xclient.data.l[1] & 1)) {
                std::fprintf(stderr, "xdndDrop: the window does not take files\n");
                return 1;
            }
            sendMessage(d, target, a.drop, {long(source), 0, CurrentTime, 0, 0});
            dropped = true;
        } else if (e.type == SelectionRequest && e.xselectionrequest.selection == a.selection) {
            const XSelectionRequestEvent& r = e.xselectionrequest;
            XEvent reply{};
            reply.xselection.type = SelectionNotify;
            reply.xselection.requestor = r.requestor;
            reply.xselection.selection = r.selection;
            reply.xselection.target = r.target;
            reply.xselection.time = r.time;
            reply.xselection.property = None;
            if (r.target == a.uriList) {
                XChangeProperty(d, r.requestor, r.property, a.uriList, 8, PropModeReplace,
                                reinterpret_cast<const unsigned char*>(list.data()), int(list.size()));
                reply.xselection.property = r.property;
            }
            XSendEvent(d, r.requestor, False, NoEventMask, &reply);
            XFlush(d);
        } else if (e.type == ClientMessage && Atom(e.xclient.message_type) == a.finished) {
            XCloseDisplay(d);
            return 0;
        }
    }
    std::fprintf(stderr, "xdndDrop: the window %s\n", dropped ? "did not finish the drop" : "did not answer");
    return 1;
}
