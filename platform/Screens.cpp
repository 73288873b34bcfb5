// Coordinate conversion between screen coordinates (bottom-left of the main screen, y up) and the
// window system's desktop coordinates (top-left of the main monitor, y down); pure functions.
#include "Screens.h"

#include <algorithm>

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

ScreenSpace screenSpace(const std::vector<ScreenInfo>& screens) {
    if (screens.empty()) return {};
    return {double(screens[0].x), double(screens[0].y), double(screens[0].height)};
}

Rect screenFrame(const ScreenInfo& screen, const ScreenSpace& space) {
    return desktopRectToScreen(
        {double(screen.x), double(screen.y), double(screen.width), double(screen.height)}, space);
}

} // namespace platform
