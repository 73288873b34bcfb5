// The end of the program when its X display goes away, kept apart from the rest of the backend
// like GlfwNative.h, so that the X headers and their macros stay in the files that need them.
#pragma once

namespace platform {
// From now on a lost connection to the X display (its server ended or dropped the connection) ends
// the program through Application::displayLost, in place of Xlib's default, which calls exit() and
// so runs the static destructors under the threads still at work (the audio callback among them).
// Call once the display is open (after glfwInit).
void endWhenTheDisplayGoes();
} // namespace platform
