// What the updater does with a drop: the bundles among the dropped paths get the executable that the
// updater carries, written safely over their "Contents/MacOS/NUVIX", and the status text lists them.
#pragma once

#include <ostream>
#include <string>
#include <vector>

// At most this many bundles per drop; a larger drop is refused as a whole.
constexpr size_t UPDATER_MAX_BUNDLES = 12;

// Writes `bytes` over bundle + "/Contents/MacOS/NUVIX". The target must already be a regular file
// and no part of the path below the bundle (nor the bundle itself) may be a symbolic link; the bytes
// go to a new file beside the target with the target's permission bits (and owner, where allowed),
// are flushed to disk and renamed over it, so the old executable stays whole until the new one is
// complete and a running copy of it goes on undisturbed. Empty `bytes` write nothing. True when the
// new file is in place; on failure nothing is left behind and the target is unchanged. Regular files
// in the MacOS folder named like its temporaries (".NUVIX.update-PID-N") whose process is gone are
// removed first.
bool replaceBundleExecutable(const std::string& bundle, const std::vector<char>& bytes);

// The drop handler: no paths change nothing; more than 12 set `status` to the refusal; otherwise
// `status` is cleared and each path ending in "app" is updated from appPath +
// "/Contents/Update/NUVIX" (read again for every bundle), with the progress lines on `out` and a line
// in `status` for every bundle updated. SIGXFSZ is ignored from the first drop on, so a write beyond the
// file-size limit fails (EFBIG) and is reported like any failed write instead of ending the process.
void updateDroppedBundles(const std::vector<std::string>& files, const std::string& appPath,
                          std::string& status, std::ostream& out);
