// Start-up and shut-down of the two-window program, independent of the applications it shows:
// the caller supplies the steps that make the shared state and the two applications.
#pragma once

#include "PlatformBackend.h"
#include "nuvixWindowApp.h"

#include <functional>
#include <string>
#include <vector>

class nuvixWindow;

struct nuvixLaunchSteps {
    // Makes the shared state and returns the application's name (the control window's title).
    std::function<std::string()> createState;
    std::function<nuvixWindowApp*()> createControl;
    std::function<nuvixWindowApp*()> createOutput;
    // Resizes the output application (its window and what it draws at that size) when the output
    // has to be made smaller to fit a display; without it only the window is resized.
    std::function<void(int width, int height)> resizeOutput;
    // Once both windows are made and the output is placed, before the first frame.
    std::function<void()> beforeFirstFrame;
    // Told each time RENDER refuses a window manager's close, with the line said on the console.
    std::function<void(const std::string& line)> outputCloseRefused;
};

// The control window: titled, 30 frames per second, 760 by 560 after its set-up, on the main
// display. The output window "RENDER": borderless, 60 frames per second, 1024 by 768 at (1440, 900).
// Where part of a window would lie off its displays, it starts at the nearest place fully on one
// (made smaller if it is larger than that display) and a line says so. Each is shown once sized
// and placed, the control window last, above the output. A window manager's close of the control
// window ends the program as Ctrl+Q does; RENDER refuses one (answerCloses).
void nuvixLaunch(const nuvixLaunchSteps& steps);
// Keeps a window fully on one of `displays`, by the launch's rule: where part of its frame (at the
// place last asked of it) lies on none of them, it goes to the nearest place fully on one, made
// smaller (keeping its proportions, through `resize`) where it is larger, and a line naming the
// window by `name` says so.
void keepOnDisplays(nuvixWindow& w, const std::string& name, const std::vector<platform::ScreenInfo>& displays,
                    const std::function<void(int width, int height)>& resize);
// Gives a window its size and place by the launch's rule in one request to the window system.
// A hidden window is shown and waited for (the launch's wait, before the first frame): where the
// window manager puts it elsewhere, the rule goes again to the place it reports, and that is waited
// for too. A shown window's request is sent and not waited for: followPlace finishes it.
void placeOnDisplays(nuvixWindow& w, const std::string& name, const std::vector<platform::ScreenInfo>& displays,
                     const std::function<void(int width, int height)>& resize);
// Once a frame: where the window manager has put a window elsewhere than placeOnDisplays asked and
// kPlaceWait has passed, the window takes the place it reports and the rule goes to that place, with
// its line, in one request that is not followed again. Looks at the window system at most once and
// never waits.
void followPlace(nuvixWindow& w, const std::string& name, const std::vector<platform::ScreenInfo>& displays,
                 const std::function<void(int width, int height)>& resize);
// Runs the main loop until Ctrl+Q, SIGINT/SIGTERM/SIGHUP or the last window closed.
void nuvixRunLoop();
// Makes the shared context current, destroys the window manager (and with it both applications),
// then closes the shared context and the window system.
void nuvixShutdown();
