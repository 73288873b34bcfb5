// Screens and the two coordinate systems: screen coordinates (origin at the bottom-left of the main
// screen, y up) used by the window layer's callers, and desktop coordinates (origin at the top-left
// of the main monitor, y down) used by the window system.
#pragma once

#include "PlatformBackend.h"

#include <vector>

namespace platform {

struct Point {
    double x = 0, y = 0;
};

// A rectangle; in screen coordinates (x, y) is its bottom-left corner, in desktop coordinates its top-left.
struct Rect {
    double x = 0, y = 0, width = 0, height = 0;
};

// Where the main screen sits on the desktop: its top-left corner and its height.
struct ScreenSpace {
    double mainX = 0, mainY = 0, mainHeight = 0;
};

Point screenToDesktop(Point p, const ScreenSpace& space);
Point desktopToScreen(Point p, const ScreenSpace& space);
Rect screenRectToDesktop(const Rect& r, const ScreenSpace& space);
Rect desktopRectToScreen(const Rect& r, const ScreenSpace& space);

// Moves a frame (screen coordinates) so that it lies fully inside bounds; where it cannot fit, its
// top-left corner stays inside (a title bar is never pushed off the top or the left).
Rect constrainToBounds(const Rect& frame, const Rect& bounds);

// The index of the screen that holds most of a desktop rectangle; 0 when none overlaps it.
int screenIndexFor(const Rect& desktopRect, const std::vector<ScreenInfo>& screens);

// Where a frame (screen coordinates) should start: unchanged while every part of it lies on some
// screen's work area; otherwise the nearest position that lies fully on one, scaled down (keeping
// its proportions, whole pixels) where it is larger than that. Unchanged without screens.
Rect placeOnScreens(const Rect& frame, const std::vector<ScreenInfo>& screens);
// A screen reduced to its work area (itself where it has none).
ScreenInfo workArea(const ScreenInfo& screen);

// The main screen's placement; zero when the backend knows no screen.
ScreenSpace screenSpace(const std::vector<ScreenInfo>& screens);
// A screen's frame in screen coordinates.
Rect screenFrame(const ScreenInfo& screen, const ScreenSpace& space);

} // namespace platform
