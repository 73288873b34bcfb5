// What the updater does with a drop: the bundles among the dropped paths get the executable that the
// updater carries, once it is known to be a whole executable for this machine, written safely over
// their "Contents/MacOS/NUVIX"; the status text lists every bundle with its result.
#pragma once

#include <cstddef>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

// At most this many bundles per drop; a larger drop is refused as a whole.
constexpr size_t UPDATER_MAX_BUNDLES = 12;
// The largest carried executable read: far above any NUVIX build, with its debugging information.
constexpr unsigned long long UPDATER_MAX_EXECUTABLE_BYTES = 1ULL << 30;

// What became of one bundle, or of the check of the carried executable.
struct updateResult {
    bool ok = false;
    // Why not, in one line for the console (paths escaped), and in a few words for the window.
    std::string why;
    std::string shortWhy;
};

// Why the bytes are not a whole executable for this machine, empty when they are: an ELF header of
// this machine's class, byte order and architecture for an executable (or position-independent
// executable), and a file at least as long as its program headers, segments and section headers
// say.
std::string elfExecutableProblem(const char* data, size_t size);
// The checks of elfExecutableProblem that the ELF header alone allows, on the first `size` bytes of a
// file of fileSize bytes: its identity and fields, and its program and section header tables inside
// the file. A file refused here is refused by the whole check too, with the same reason.
std::string elfHeaderProblem(const char* data, size_t size, uint64_t fileSize);

// The SHA-256 digest of the bytes in lower-case hexadecimal (OpenSSL's libcrypto).
std::string sha256Hex(const char* data, size_t size);

// The file beside the carried executable that holds its digest, written by the build in
// sha256sum's format ("HEX  NUVIX").
extern const char* const CARRIED_DIGEST_NAME;

// Reads the carried executable appPath + "/Contents/Update/NUVIX" into bytes and checks it: a
// regular file (checked before it is opened), not empty, a whole executable for this machine
// (elfExecutableProblem) and, where the digest file lies beside it, of that digest. Its ELF header
// is read and checked first (elfHeaderProblem), so a file that is no executable of this machine is
// refused after a read of its first bytes, however large it is; with a digest file the file is then
// digested as it is read, a piece at a time, and read whole only once of that digest, so a file of
// another digest is refused within a bounded amount of memory. On a problem bytes is empty.
updateResult readCarriedExecutable(const std::string& appPath, std::string& bytes);

// Writes `bytes` over bundle + "/Contents/MacOS/NUVIX". The target must already be a regular file
// and no part of the path below the bundle (nor the bundle itself) may be a symbolic link; the bytes
// go to a new file beside the target with the target's permission bits (and owner, where allowed),
// are flushed to disk and renamed over it, so the old executable stays whole until the new one is
// complete and a running copy of it goes on undisturbed. Empty `bytes` write nothing. On failure
// nothing is left behind, the target is unchanged and the result says why (a link, no executable,
// a full disk, the file-size limit, ...). Regular files in the MacOS folder named like its
// temporaries (".NUVIX.update-PID-N") whose process is gone are removed first.
updateResult replaceBundleExecutable(const std::string& bundle, const std::string& bytes);

// The drop handler: no paths change nothing; more than 12 set `status` to the refusal; otherwise
// `status` is cleared and each path ending in "app" (trailing slashes aside) is updated from
// appPath + "/Contents/Update/NUVIX" (read and checked once, at the drop's first bundle), with the progress
// lines on `out` (paths escaped; after "Is update ? : 0" a line saying why) and one line per
// bundle in `status`: its name (escaped, and shortened in the middle to nameColumns characters
// when it is longer and nameColumns is not 0) and " is update ", or " not updated: " and a short
// reason. SIGXFSZ is ignored from the first drop on, so a write beyond the file-size limit fails
// (EFBIG) and is reported like any failed write instead of ending the process.
void updateDroppedBundles(const std::vector<std::string>& files, const std::string& appPath,
                          std::string& status, std::ostream& out, size_t nameColumns = 0);

// text with "..." in place of its middle, `most` characters in all (at least its first and last
// characters); text itself when it has no more than `most`.
std::string shortenInTheMiddle(const std::string& text, size_t most);

// The status text as the window shows it: lines longer than `columns` characters are broken after
// the last ": " before that width, else at the last blank, else at the width, the rest indented by
// two blanks.
std::string wrapStatusLines(const std::string& status, size_t columns);
