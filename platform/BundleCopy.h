// The bundle copier: a whole application bundle copied beside itself under the first free clone
// name, links as links, nothing overwritten, nothing left of a copy that fails.
#pragma once

#include <string>

namespace platform {

// Copies the bundle source beside itself as parent/appName-CloneN.app (lexically normal), N the
// first free number; links inside are copied as links and nothing is overwritten. Returns the new
// bundle's path, or "" (with the reason printed, given in *failed as printed, and any partial copy
// removed).
std::string cloneBundle(const std::string& source, const std::string& parent, const std::string& appName,
                        std::string* failed = nullptr);

} // namespace platform
