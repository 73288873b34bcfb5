// The bundle copier behind the control window's clone button. Leans on std::filesystem for the walk,
// the folders and the links, on reads and writes of its own for the files (so a full disk is said as
// such), and on the framework's write-error words and escaping of the paths it prints.
#include "BundleCopy.h"

#include "ofFileUtils.h"
#include "ofUtils.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <stdexcept>
#include <system_error>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace platform {

namespace {
// The program's words for a step of the clone that failed on path with the system's error number:
// the disk's room or a limit as such, a path longer than the system takes as such, anything else
// with the system's words for the error. Every failure of the clone is said through it, never in
// the library's words.
std::string failureLine(int error, const std::string& path, const std::string& step = "cannot copy") {
    const std::string cause = ofWriteErrorCause(error);
    if (!cause.empty()) return cause + (error == EFBIG ? " of " : " writing ") + path;
    const std::string words = std::strerror(error);
    if (error == ENAMETOOLONG)
        return step + " " + path + ": the path is longer than the system takes (" + words + ")";
    return step + " " + path + " (" + words + ")";
}

// A failed step while copying, in the program's words.
struct copyFailure : std::runtime_error {
    copyFailure(int error, const fs::path& target)
        : std::runtime_error(failureLine(error, target.string())) {}
    explicit copyFailure(const std::string& line) : std::runtime_error(line) {}
};

// Copies one regular file with its permission bits into a name not there yet, by reads and
// writes of our own: a short copy then fails with the write's own error (ENOSPC on a full disk),
// where the library's copy reports EIO.
void copyFile(const fs::path& from, const fs::path& to, fs::perms perms) {
    const int in = ::open(from.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (in < 0) throw copyFailure(errno, from);
    const int out = ::open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (out < 0) {
        const int error = errno;
        ::close(in);
        throw copyFailure(error, to);
    }
    int error = 0;
    const fs::path* failed = &to;
    std::vector<char> chunk(size_t(1) << 16);
    for (;;) {
        const ssize_t n = ::read(in, chunk.data(), chunk.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            if (n < 0) error = errno, failed = &from;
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
    if (!error && ::fchmod(out, mode_t(perms & fs::perms::mask)) != 0) error = errno;
    if (::close(out) != 0 && !error) error = errno;
    ::close(in);
    if (error) throw copyFailure(error, *failed);
}

// Copies the tree under from into the empty folder to, links as links; throws on any failure.
void copyTree(const fs::path& from, const fs::path& to) {
    std::vector<std::pair<fs::path, fs::perms>> folders{{to, fs::status(from).permissions()}};
    for (auto it = fs::recursive_directory_iterator(from); it != fs::recursive_directory_iterator(); ++it) {
        // Lexical: resolving the entry would follow the very links that are to be copied as links.
        const fs::path target = to / it->path().lexically_relative(from);
        const fs::file_status st = it->symlink_status();
        if (fs::is_symlink(st)) {
            fs::copy_symlink(it->path(), target);
        } else if (fs::is_directory(st)) {
            if (!fs::create_directory(target)) throw copyFailure(EEXIST, target);
            folders.emplace_back(target, st.permissions());
        } else if (fs::is_regular_file(st)) {
            copyFile(it->path(), target, st.permissions());
        } else {
            throw copyFailure("cannot copy " + it->path().string() + ": it is not a file, folder or link");
        }
    }
    // Folder permissions last, so a read-only folder in the source still receives its files.
    for (auto it = folders.rbegin(); it != folders.rend(); ++it)
        fs::permissions(it->first, it->second);
}

// What the library throws (a folder or a link it could not make) in the program's words as well.
std::string failureText(const std::exception& e) {
    if (const auto* f = dynamic_cast<const fs::filesystem_error*>(&e)) {
        const std::error_category& category = f->code().category();
        if (category == std::generic_category() || category == std::system_category())
            return failureLine(f->code().value(), f->path1().string());
    }
    return e.what();
}
} // namespace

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
    int n = 1;
    auto nameFor = [&](int k) {
        return (fs::path(parent) / (appName + "-Clone" + std::to_string(k) + ".app"))
            .lexically_normal()
            .string();
    };
    while (fs::exists(fs::symlink_status(nameFor(n), ec)))
        ++n;
    const std::string destination = nameFor(n);
    // Made here, so that a name taken meanwhile is refused rather than written into.
    if (!fs::create_directory(destination, ec)) {
        if (ec.value() == ENOSPC || ec.value() == EDQUOT)
            return fail("Clone failed: " + ofPrintable(failureLine(ec.value(), destination)));
        return fail("Clone failed: cannot create " + ofPrintable(destination) +
                    (ec ? ": " + ec.message() : ""));
    }
    try {
        copyTree(fs::canonical(source), destination);
    } catch (const std::exception& e) {
        // The folder is this copy's own; remove_all never follows the links inside it.
        fs::remove_all(destination, ec);
        return fail("Clone failed: " + ofPrintable(failureText(e)));
    }
    std::cout << "Cloned to " << ofPrintable(destination) << std::endl;
    return destination;
}

} // namespace platform
