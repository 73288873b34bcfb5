// Xlib's handler of a fatal connection error, set process-wide: it must not return (Xlib would
// then exit), and here it hands the display's name to the forced end.
#include "DisplayLoss.h"

#include "Application.h"

#include <X11/Xlib.h>

namespace platform {

namespace {
int onLostDisplay(Display* display) {
    const char* name = display ? DisplayString(display) : nullptr;
    Application::displayLost(name ? name : "");
}
} // namespace

void endWhenTheDisplayGoes() {
    XSetIOErrorHandler(onLostDisplay);
}

} // namespace platform
