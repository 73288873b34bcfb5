// Bundle paths: the application bundle that holds the running executable and its display name.
#pragma once

#include <functional>
#include <string>
#include <system_error>

namespace platform {

// The bundle folder for an executable path: ".../X.app/Contents/MacOS/exe" gives ".../X.app";
// an executable outside such a layout gives its own folder.
std::string bundleFromExecutable(const std::string& executablePath);
// The display name of a bundle folder: its last component without a ".app" extension.
std::string displayNameAtPath(const std::string& bundlePath);

// The running executable (/proc/self/exe), its bundle folder (no trailing "/") and display name.
// When the executable's path cannot be read (a folder deeper than PATH_MAX), the first two give ""
// and why, when given, says so in words ("the path of the running program cannot be read
// (/proc/self/exe: File name too long)"): there is then no bundle to read or write.
std::string executablePath(std::string* why = nullptr);
std::string bundlePath(std::string* why = nullptr);
std::string appName();

// Where executablePath reads the executable's path from: /proc/self/exe unless a test puts a
// reader of its own (an empty one restores /proc/self/exe). The reader sets ec on failure.
using ExecutableLinkReader = std::function<std::string(std::error_code& ec)>;
void setExecutableLinkReader(ExecutableLinkReader reader);

} // namespace platform
