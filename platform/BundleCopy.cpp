// The bundle copier behind the control window's clone button: the copy is made under a temporary
// name beside the bundle and renamed into place once whole. Leans on std::filesystem for the walk,
// the folders and the links, on reads and writes of its own for the files (so a full disk is said as
// such), and on the framework's write-error words and escaping of the paths it prints.
#include "BundleCopy.h"

#include "ofFileUtils.h"
#include "ofUtils.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <stdexcept>
#include <system_error>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace platform {

namespace {
// A failed step while copying, in the program's words, with its error number: the disk's room or a
// limit as such, a path longer than the system takes as such, anything else with the step ("cannot
// read", "cannot create", ...) and the system's words for the error. Every failure of the clone is
// said through it, never in the library's words.
struct copyFailure : std::runtime_error {
    copyFailure(int error, const std::string& step, const fs::path& target)
        : std::runtime_error(describe(error, step, target.string())), error(error) {}
    explicit copyFailure(const std::string& line) : std::runtime_error(line) {}
    int error = 0;

    static std::string describe(int error, const std::string& step, const std::string& target) {
        const std::string cause = ofWriteErrorCause(error);
        if (!cause.empty()) return cause + (error == EFBIG ? " of " : " writing ") + target;
        const std::string words = std::strerror(error);
        if (error == ENAMETOOLONG)
            return step + " " + target + ": the path is longer than the system takes (" + words + ")";
        return step + " " + target + " (" + words + ")";
    }
};

// Whether a failed change of mode is one the file system cannot make at all (FAT: the kernel's
// driver answers EPERM for a mode outside its mask, a FUSE driver ENOSYS), rather than a fault of
// the copy: the file is there, whole, with the modes that file system gives every file.
bool modeNotKept(int error) {
    return error == EPERM || error == ENOSYS || error == ENOTSUP || error == EOPNOTSUPP;
}

// The paths of the copy as the user will find them: the clone's temporary folder shown under the
// name it takes once whole.
struct copyNames {
    fs::path from, to, shownAs;
    fs::path shown(const fs::path& target) const {
        const fs::path inside = target.lexically_relative(to);
        return inside == "." ? shownAs : shownAs / inside;
    }
};

// Copies one regular file with its permission bits into a name not there yet, by reads and
// writes of our own: a short copy then fails with the write's own error (ENOSPC on a full disk),
// where the library's copy reports EIO. A mode the file system cannot keep is let go, except the
// owner's execute bit: a program must stay one.
void copyFile(const fs::path& from, const fs::path& to, fs::perms perms, const copyNames& names) {
    const int in = ::open(from.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (in < 0) throw copyFailure(errno, "cannot open", from);
    const int out = ::open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (out < 0) {
        const int error = errno;
        ::close(in);
        throw copyFailure(error, "cannot create", names.shown(to));
    }
    int error = 0;
    std::string step = "cannot write";
    fs::path failed = names.shown(to);
    std::vector<char> chunk(size_t(1) << 16);
    for (;;) {
        const ssize_t n = ::read(in, chunk.data(), chunk.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            if (n < 0) error = errno, step = "cannot read", failed = from;
            break;
        }
        for (ssize_t done = 0; done < n && !error;) {
            const ssize_t w = ::write(out, chunk.data() + done, size_t(n - done));
            if (w < 0 && errno == EINTR) continue;
            if (w < 0)
                error = errno;
            else
                done += w;
        }
        if (error) break;
    }
    const mode_t mode = mode_t(perms & fs::perms::mask);
    if (!error && ::fchmod(out, mode) != 0) {
        const int chmodError = errno;
        struct stat st;
        const bool runs = ::fstat(out, &st) == 0 && (st.st_mode & S_IXUSR);
        if (!modeNotKept(chmodError) || ((mode & S_IXUSR) && !runs)) {
            error = chmodError;
            step = (mode & S_IXUSR) ? "cannot make executable" : "cannot set the mode of";
        }
    }
    if (::close(out) != 0 && !error) error = errno, step = "cannot write";
    ::close(in);
    if (error) throw copyFailure(error, step, failed);
}

// Copies the tree under from into the empty folder to, links as links; throws on any failure.
void copyTree(const copyNames& names) {
    const fs::path& from = names.from;
    const fs::path& to = names.to;
    std::vector<std::pair<fs::path, fs::perms>> folders{{to, fs::status(from).permissions()}};
    for (auto it = fs::recursive_directory_iterator(from); it != fs::recursive_directory_iterator(); ++it) {
        // Lexical: resolving the entry would follow the very links that are to be copied as links.
        const fs::path target = to / it->path().lexically_relative(from);
        const fs::file_status st = it->symlink_status();
        std::error_code ec;
        if (fs::is_symlink(st)) {
            fs::copy_symlink(it->path(), target, ec);
            if (ec) throw copyFailure(ec.value(), "cannot create", names.shown(target));
        } else if (fs::is_directory(st)) {
            if (!fs::create_directory(target, ec))
                throw copyFailure(ec ? ec.value() : EEXIST, "cannot create", names.shown(target));
            folders.emplace_back(target, st.permissions());
        } else if (fs::is_regular_file(st)) {
            copyFile(it->path(), target, st.permissions(), names);
        } else {
            throw copyFailure("cannot copy " + it->path().string() + ": it is not a file, folder or link");
        }
    }
    // Folder permissions last, so a read-only folder in the source still receives its files; a
    // mode the file system cannot keep is let go, as for files.
    for (auto it = folders.rbegin(); it != folders.rend(); ++it)
        if (::chmod(it->first.c_str(), mode_t(it->second & fs::perms::mask)) != 0 && !modeNotKept(errno))
            throw copyFailure(errno, "cannot set the mode of", names.shown(it->first));
}

// What the library throws (a folder or a link it could not make) in the program's words as well.
std::string failureText(const std::exception& e) {
    if (const auto* f = dynamic_cast<const fs::filesystem_error*>(&e)) {
        const std::error_category& category = f->code().category();
        if (category == std::generic_category() || category == std::system_category())
            return copyFailure::describe(f->code().value(), "cannot copy", f->path1().string());
    }
    return e.what();
}

// The clone is built as parent/.CPID (.CPID-K when a clone of this process left that one behind)
// and renamed into place once whole: a clone ended midway (a quit, a kill) leaves at most such a
// folder, never a bundle under a clone's name. The name is kept short, so a clone whose own path
// is near the longest the system takes has room for it too.
std::string temporaryName(int k) {
    return ".C" + std::to_string(::getpid()) + (k > 0 ? "-" + std::to_string(k) : "");
}

// The process whose clone left the folder of that name, or 0 for any other name.
pid_t temporaryOwner(const std::string& name) {
    if (name.size() < 3 || name.compare(0, 2, ".C") != 0) return 0;
    const size_t digitsEnd = std::min(name.find_first_not_of("0123456789", 2), name.size());
    if (digitsEnd == 2 || digitsEnd - 2 > 9) return 0;
    if (digitsEnd != name.size() &&
        (name[digitsEnd] != '-' || digitsEnd + 1 == name.size() ||
         name.find_first_not_of("0123456789", digitsEnd + 1) != std::string::npos))
        return 0;
    return pid_t(std::stol(name.substr(2, digitsEnd - 2)));
}

// Removes what clones of processes that are gone left in parent; a running clone's folder stays.
void removeDeadTemporaries(const fs::path& parent) {
    std::error_code ec;
    for (fs::directory_iterator it(parent, ec), end; !ec && it != end; it.increment(ec)) {
        const pid_t owner = temporaryOwner(it->path().filename().string());
        if (owner <= 0 || ::kill(owner, 0) == 0 || errno != ESRCH) continue;
        std::error_code ignored;
        if (fs::is_directory(it->symlink_status(ignored))) fs::remove_all(it->path(), ignored);
    }
}

// Renames the whole copy to name unless something took that name meanwhile.
int renameNoReplace(const fs::path& from, const fs::path& to) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
    if (errno != EINVAL && errno != ENOSYS) return errno;
    // A file system without the flag (some FUSE drivers): looked at first, then renamed.
    std::error_code ec;
    if (fs::exists(fs::symlink_status(to, ec))) return EEXIST;
    return ::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}
} // namespace

std::string copyNewFile(const std::string& from, const std::string& to, int* error) {
    try {
        std::error_code ec;
        const fs::file_status st = fs::status(from, ec);
        if (ec) throw copyFailure(ec.value(), "cannot open", from);
        copyFile(from, to, st.permissions(), copyNames{from, to, to});
    } catch (const copyFailure& e) {
        if (error) *error = e.error;
        return e.what();
    }
    if (error) *error = 0;
    return "";
}

std::string cloneBundle(const std::string& source, const std::string& parent, const std::string& appName,
                        std::string* failed) {
    const auto fail = [failed](const std::string& line) {
        std::cout << line << std::endl;
        if (failed) *failed = line;
        return std::string();
    };
    std::error_code ec;
    if (!fs::is_directory(source, ec))
        return fail("Clone failed: no bundle at " +
                    ofPrintable(fs::path(source).lexically_normal().string()));
    auto nameFor = [&](int k) {
        return (fs::path(parent) / (appName + "-Clone" + std::to_string(k) + ".app"))
            .lexically_normal()
            .string();
    };
    auto firstFree = [&](int from) {
        while (fs::exists(fs::symlink_status(nameFor(from), ec)))
            ++from;
        return from;
    };
    int n = firstFree(1);
    removeDeadTemporaries(fs::path(parent));
    std::string temporary;
    bool made = false;
    ec.clear();
    for (int k = 0; k < 100 && !made && !ec; ++k) {
        temporary = (fs::path(parent) / temporaryName(k)).lexically_normal().string();
        made = fs::create_directory(temporary, ec);
    }
    if (!made) {
        if (ec.value() == ENOSPC || ec.value() == EDQUOT || ec.value() == ENAMETOOLONG)
            return fail("Clone failed: " +
                        ofPrintable(copyFailure::describe(ec.value(), "cannot create", nameFor(n))));
        return fail("Clone failed: cannot create " + ofPrintable(nameFor(n)) +
                    (ec ? ": " + ec.message() : ""));
    }
    try {
        copyTree(copyNames{fs::canonical(source), temporary, nameFor(n)});
    } catch (const std::exception& e) {
        // The folder is this copy's own; remove_all never follows the links inside it.
        fs::remove_all(temporary, ec);
        return fail("Clone failed: " + ofPrintable(failureText(e)));
    }
    // A name taken while the copy was made is left alone: the next free one is taken.
    int error = 0;
    for (int tries = 0; tries < 100; ++tries, n = firstFree(n + 1))
        if ((error = renameNoReplace(temporary, nameFor(n))) != EEXIST && error != ENOTEMPTY) break;
    if (error) {
        fs::remove_all(temporary, ec);
        return fail("Clone failed: cannot rename the whole copy to " + ofPrintable(nameFor(n)) + " (" +
                    std::strerror(error) + ")");
    }
    const std::string destination = nameFor(n);
    std::cout << "Cloned to " << ofPrintable(destination) << std::endl;
    return destination;
}

} // namespace platform
