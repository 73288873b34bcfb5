// The bundle copier: a whole application bundle copied beside itself under the first free clone
// name, links as links, nothing overwritten, nothing left of a copy that fails, and no bundle under
// a clone's name until it is whole.
#pragma once

#include <string>

namespace platform {

// Copies the bundle source beside itself as parent/appName-CloneN.app (lexically normal), N the
// first free number; links inside are copied as links and nothing is overwritten. The copy is made
// in a hidden folder beside it (".CPID") and renamed to its name once whole;
// such folders that clones of processes now gone left are removed first. A mode the file system
// cannot keep (FAT) does not fail the copy, unless a program would lose its owner's execute bit.
// Returns the new bundle's path, or "" (with the reason printed, naming the step that failed,
// given in *failed as printed, and any partial copy removed). Safe on any thread.
std::string cloneBundle(const std::string& source, const std::string& parent, const std::string& appName,
                        std::string* failed = nullptr);

// Copies the regular file from into to, a name made here (never one that is there), with from's
// permission bits, by reads and writes of its own; a mode the file system cannot keep is let go as
// for a clone. Returns "" once copied, else what failed, naming its step ("cannot write /x/y
// (Input/output error)", "the disk is full (No space left on device) writing /x/y"), with the
// error number in *error. What it made of to stays for the caller to remove. Safe on any thread.
std::string copyNewFile(const std::string& from, const std::string& to, int* error = nullptr);

} // namespace platform
