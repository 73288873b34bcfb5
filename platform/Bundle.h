// Bundle paths: the application bundle that holds the running executable and its display name.
#pragma once

#include <string>

namespace platform {

// The bundle folder for an executable path: ".../X.app/Contents/MacOS/exe" gives ".../X.app";
// an executable outside such a layout gives its own folder.
std::string bundleFromExecutable(const std::string& executablePath);
// The display name of a bundle folder: its last component without a ".app" extension.
std::string displayNameAtPath(const std::string& bundlePath);

// The running executable (/proc/self/exe), its bundle folder (no trailing "/") and display name.
std::string executablePath();
std::string bundlePath();
std::string appName();

} // namespace platform
