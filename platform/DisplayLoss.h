// The end of the program when its X display goes away or takes one of its windows, kept apart from
// the rest of the backend like GlfwNative.h, so that the X headers and their macros stay in the
// files that need them.
#pragma once

#include <functional>
#include <optional>
#include <string>

namespace platform {

// The name the program gives the window behind an X id (its X window or its GLX drawable), or
// nothing for an id that is none of its windows.
using WindowNamer = std::function<std::optional<std::string>(unsigned long id)>;

// From now on the X display's failures end the program through Application's forced end, in place
// of Xlib's defaults, which print their own text and call exit() (so running the static destructors
// under the threads still at work, the audio callback among them):
// - a lost connection, with a line that says whether the display went away (its server ended) or
//   only the program's connection was closed (xkill, a server that dropped it);
// - a protocol error saying that one of the program's windows (as `names` knows them) no longer
//   exists (another program destroyed it), with a line naming the window.
// Any other protocol error is said, a few lines and then a count, and the program goes on. Call once
// the display is open (after glfwInit); a later call replaces `names`.
void endWhenTheDisplayGoes(WindowNamer names);

// What a protocol error comes to, without the X server. `gone`: the error says that the resource
// does not exist (BadWindow, BadDrawable, GLX's bad drawable or window); `name`: the program's name
// for the window it names, if it is one; `what`: Xlib's text for the error; `request` and `minor`:
// the failed request's codes. `ends` tells whether the line returned ends the program.
std::string xErrorLine(bool gone, const std::optional<std::string>& name, unsigned long resource,
                       const std::string& what, int request, int minor, bool& ends);
// The line for a lost connection to `display`: `answers` says whether its server still answers.
std::string lostConnectionLine(const std::string& display, bool answers);

} // namespace platform
