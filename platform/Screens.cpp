// Coordinate conversion between screen coordinates (bottom-left of the main screen, y up) and the
// window system's desktop coordinates (top-left of the main monitor, y down), and where a frame
// goes on the screens that exist; pure functions.
#include "Screens.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace platform {

Point screenToDesktop(Point p, const ScreenSpace& s) {
    return {s.mainX + p.x, s.mainY + s.mainHeight - p.y};
}

Point desktopToScreen(Point p, const ScreenSpace& s) {
    return {p.x - s.mainX, s.mainY + s.mainHeight - p.y};
}

Rect screenRectToDesktop(const Rect& r, const ScreenSpace& s) {
    Point topLeft = screenToDesktop({r.x, r.y + r.height}, s);
    return {topLeft.x, topLeft.y, r.width, r.height};
}

Rect desktopRectToScreen(const Rect& r, const ScreenSpace& s) {
    Point bottomLeft = desktopToScreen({r.x, r.y + r.height}, s);
    return {bottomLeft.x, bottomLeft.y, r.width, r.height};
}

Rect constrainToBounds(const Rect& frame, const Rect& bounds) {
    Rect out = frame;
    // Right and bottom edges first, then left and top, so the top-left wins when it cannot fit.
    if (out.x + out.width > bounds.x + bounds.width) out.x = bounds.x + bounds.width - out.width;
    if (out.x < bounds.x) out.x = bounds.x;
    if (out.y < bounds.y) out.y = bounds.y;
    if (out.y + out.height > bounds.y + bounds.height) out.y = bounds.y + bounds.height - out.height;
    return out;
}

int screenIndexFor(const Rect& d, const std::vector<ScreenInfo>& screens) {
    int best = 0;
    double bestArea = 0;
    for (size_t i = 0; i < screens.size(); ++i) {
        const ScreenInfo& s = screens[i];
        double w = std::min(d.x + d.width, double(s.x + s.width)) - std::max(d.x, double(s.x));
        double h = std::min(d.y + d.height, double(s.y + s.height)) - std::max(d.y, double(s.y));
        if (w > 0 && h > 0 && w * h > bestArea) {
            bestArea = w * h;
            best = int(i);
        }
    }
    return best;
}

namespace {
bool contains(const ScreenInfo& s, double x, double y) {
    return x >= s.x && x < double(s.x) + s.width && y >= s.y && y < double(s.y) + s.height;
}

// Whether the screens cover a desktop rectangle: the screens' edges cut it into cells, and each
// cell lies on one screen or on none.
bool covered(const Rect& d, const std::vector<ScreenInfo>& screens) {
    std::vector<double> xs{d.x, d.x + d.width}, ys{d.y, d.y + d.height};
    for (const ScreenInfo& s : screens) {
        for (double x : {double(s.x), double(s.x) + s.width})
            if (x > d.x && x < d.x + d.width) xs.push_back(x);
        for (double y : {double(s.y), double(s.y) + s.height})
            if (y > d.y && y < d.y + d.height) ys.push_back(y);
    }
    std::sort(xs.begin(), xs.end());
    std::sort(ys.begin(), ys.end());
    for (size_t i = 0; i + 1 < xs.size(); ++i)
        for (size_t j = 0; j + 1 < ys.size(); ++j) {
            if (xs[i + 1] <= xs[i] || ys[j + 1] <= ys[j]) continue;
            double cx = (xs[i] + xs[i + 1]) / 2, cy = (ys[j] + ys[j + 1]) / 2;
            if (std::none_of(screens.begin(), screens.end(),
                             [&](const ScreenInfo& s) { return contains(s, cx, cy); }))
                return false;
        }
    return true;
}
} // namespace

ScreenInfo workArea(const ScreenInfo& screen) {
    ScreenInfo w = screen;
    if (screen.workWidth > 0 && screen.workHeight > 0) {
        w.x = screen.workX;
        w.y = screen.workY;
        w.width = screen.workWidth;
        w.height = screen.workHeight;
    }
    return w;
}

// The coordinate space stays the main screen's whole display; only the room for windows shrinks.
Rect placeOnScreens(const Rect& frame, const std::vector<ScreenInfo>& screens) {
    if (screens.empty() || frame.width <= 0 || frame.height <= 0) return frame;
    const ScreenSpace space = screenSpace(screens);
    const Rect d = screenRectToDesktop(frame, space);
    std::vector<ScreenInfo> areas;
    for (const ScreenInfo& s : screens)
        areas.push_back(workArea(s));
    if (covered(d, areas)) return frame;
    Rect best = d;
    double bestDistance = std::numeric_limits<double>::infinity();
    for (const ScreenInfo& s : areas) {
        if (s.width <= 0 || s.height <= 0) continue;
        double scale = std::min({1.0, s.width / d.width, s.height / d.height});
        Rect r{0, 0, std::floor(d.width * scale), std::floor(d.height * scale)};
        r.x = std::clamp(d.x, double(s.x), s.x + s.width - r.width);
        r.y = std::clamp(d.y, double(s.y), s.y + s.height - r.height);
        double distance = std::hypot(r.x - d.x, r.y - d.y);
        if (distance < bestDistance) {
            bestDistance = distance;
            best = r;
        }
    }
    return desktopRectToScreen(best, space);
}

ScreenSpace screenSpace(const std::vector<ScreenInfo>& screens) {
    if (screens.empty()) return {};
    return {double(screens[0].x), double(screens[0].y), double(screens[0].height)};
}

Rect screenFrame(const ScreenInfo& screen, const ScreenSpace& space) {
    return desktopRectToScreen(
        {double(screen.x), double(screen.y), double(screen.width), double(screen.height)}, space);
}

} // namespace platform
