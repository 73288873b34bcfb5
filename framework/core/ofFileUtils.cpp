// Files and folders over std::filesystem. Writes go to a temporary file that is renamed into place,
// so a crash never leaves a half-written file behind; reads of outside files are checked to be
// regular files under a size bound before they are opened (POSIX stat, open and read), so none
// waits on a FIFO, eats a device's endless stream or throws.
#include "ofFileUtils.h"

#include "ofLog.h"
#include "ofUtils.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <new>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {
// With the flag false the path comes back as given, so a relative one then depends on the
// process's working directory. The static helpers of ofFile and ofDirectory, as well as moveTo,
// pass their paths through here before touching the disk.
std::string resolve(const std::string& path, bool relativeToData) {
    return relativeToData ? ofToDataPath(path) : path;
}
} // namespace

namespace {
// A size for a line: "16 MB" for whole megabytes, else bytes.
std::string sizeText(uint64_t bytes) {
    // Only exact multiples are shortened, so the text never rounds a bound: 16777216 gives "16
    // MB", while 1500000 stays "1500000 bytes".
    const uint64_t mb = uint64_t(1) << 20;
    if (bytes >= mb && bytes % mb == 0) return std::to_string(bytes / mb) + " MB";
    return std::to_string(bytes) + " bytes";
}

ofFileProblem problem(ofFileProblem::Kind kind, std::string why) {
    ofFileProblem p;
    p.kind = kind;
    p.why = std::move(why);
    return p;
}

// Takes the error number as an argument, so a caller can save errno before another call overwrites
// it.
ofFileProblem cannotRead(int error) {
    return problem(ofFileProblem::UNREADABLE,
                   std::string("could not be read (") + std::strerror(error) + ")");
}

// What a file of this status is, when it is not a regular file under the bound.
ofFileProblem statusProblem(const struct stat& st, uint64_t maxBytes) {
    if (S_ISREG(st.st_mode)) {
        // The bound is inclusive: a file of exactly maxBytes passes, one byte more is TOO_LARGE.
        // The empty result has kind NONE and tests false.
        if (uint64_t(st.st_size) <= maxBytes) return {};
        return problem(ofFileProblem::TOO_LARGE, "is larger than " + sizeText(maxBytes) + " (" +
                                                     std::to_string(uint64_t(st.st_size)) + " bytes)");
    }
    const char* what = S_ISDIR(st.st_mode)                          ? "is a directory"
                       : S_ISFIFO(st.st_mode)                       ? "is a FIFO"
                       : S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode) ? "is a device"
                       : S_ISSOCK(st.st_mode)                       ? "is a socket"
                                                                    : "is not a regular file";
    return problem(ofFileProblem::NOT_A_FILE, what);
}
} // namespace

ofFileProblem ofCheckFileToRead(const std::string& path, uint64_t maxBytes) {
    struct stat st;
    if (::stat(path.c_str(), &st) != 0) {
        // Saved at once, as the lstat below may set errno anew. ENOTDIR (a file stands where the
        // path needs a folder) counts as missing like ENOENT; other errors, such as a denied
        // permission, are UNREADABLE.
        const int error = errno;
        if (error != ENOENT && error != ENOTDIR) return cannotRead(error);
        struct stat link;
        // stat follows links and lstat does not, so a path that fails the first but is a link for
        // the second is a link whose target is gone.
        if (::lstat(path.c_str(), &link) == 0 && S_ISLNK(link.st_mode))
            return problem(ofFileProblem::MISSING, "is a link to a file that does not exist");
        return problem(ofFileProblem::MISSING, "does not exist");
    }
    return statusProblem(st, maxBytes);
}

namespace {
// After the check: the file opened without waiting (should the name have become a FIFO since the
// check, the open does not wait) into fd and checked again once open, its status in st.
ofFileProblem openChecked(const std::string& path, uint64_t maxBytes, int& fd, struct stat& st) {
    // The caller owns fd whenever it is 0 or more on return, even when a problem comes back with
    // it, as the second check can fail on a file already open. With fd below 0 there is nothing to
    // close.
    fd = -1;
    ofFileProblem p = ofCheckFileToRead(path, maxBytes);
    if (p) return p;
    // O_NONBLOCK lets the open of a FIFO return without a writer, O_NOCTTY keeps a terminal from
    // becoming the controlling one, and O_CLOEXEC keeps the descriptor out of programs started by
    // exec.
    fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return errno == ENOENT ? problem(ofFileProblem::MISSING, "does not exist") : cannotRead(errno);
    // fstat asks about the descriptor, not the name, so this answer holds for the very file that
    // will be read, whatever the name points to by now.
    return ::fstat(fd, &st) != 0 ? cannotRead(errno) : statusProblem(st, maxBytes);
}
} // namespace

ofFileProblem ofReadFileInPieces(const std::string& path, uint64_t maxBytes,
                                 const std::function<void(const char*, size_t)>& take, uint64_t* fileSize) {
    // Zeroed first, so a caller sees 0 whenever the file fails the checks.
    if (fileSize) *fileSize = 0;
    int fd = -1;
    struct stat st;
    ofFileProblem p = openChecked(path, maxBytes, fd, st);
    if (fd < 0) return p;
    // Set before the loop, because take may use it on its first piece, as ofReadFileChecked does
    // to reserve memory.
    if (!p && fileSize) *fileSize = uint64_t(st.st_size);
    try {
        // A file that grows while it is read stops at the bound like a large one.
        char chunk[65536];
        uint64_t total = 0;
        // Ends at the end of the file or as soon as p holds a problem. Pieces already handed to
        // take are not taken back, so on a problem the caller must discard them.
        while (!p) {
            const ssize_t n = ::read(fd, chunk, sizeof chunk);
            if (n < 0) {
                // A signal came in before any byte was read; nothing is lost, so the read is
                // simply repeated.
                if (errno == EINTR) continue;
                p = cannotRead(errno);
            } else if (n == 0) {
                break;
            } else if (total + uint64_t(n) > maxBytes) {
                // The piece that crosses the bound is not handed on. With a bound of 100000 and
                // two full pieces of 65536, the first is taken and the second, making 131072, ends
                // the read.
                p = problem(ofFileProblem::TOO_LARGE, "is larger than " + sizeText(maxBytes));
            } else {
                total += uint64_t(n);
                take(chunk, size_t(n));
            }
        }
    } catch (const std::bad_alloc&) {
        // take may run out of memory while it stores a piece. Catching that here turns it into an
        // ordinary problem and lets the descriptor be closed below.
        p = cannotRead(ENOMEM);
    }
    ::close(fd);
    return p;
}

// The size reaches the lambda by reference: ofReadFileInPieces fills it in before the first piece
// arrives, so the 0 set here is not what gets reserved.
ofFileProblem ofReadFileChecked(const std::string& path, uint64_t maxBytes, std::string& bytes) {
    bytes.clear();
    uint64_t size = 0;
    ofFileProblem p = ofReadFileInPieces(
        path, maxBytes,
        [&](const char* data, size_t n) {
            // True for the first piece only, since a piece has at least one byte. Reserving the
            // whole size then spares the string from growing and copying again and again.
            if (bytes.empty()) bytes.reserve(size_t(size));
            bytes.append(data, n);
        },
        &size);
    if (p) {
        // Drops the pieces read before the problem, then asks for their memory back, which clear
        // alone would keep as capacity.
        bytes.clear();
        bytes.shrink_to_fit();
    }
    return p;
}

ofFileProblem ofReadFileHeadChecked(const std::string& path, uint64_t maxBytes, size_t count,
                                    std::string& head, uint64_t& fileSize) {
    head.clear();
    fileSize = 0;
    int fd = -1;
    struct stat st;
    ofFileProblem p = openChecked(path, maxBytes, fd, st);
    if (fd < 0) return p;
    if (!p) {
        fileSize = uint64_t(st.st_size);
        // Room for the full count, cut to what was really read at the end. For a count of 16 and a
        // file of 10 bytes, one read gives 10, the next gives 0, and head ends with 10 bytes.
        head.resize(count);
        size_t have = 0;
        while (have < count && !p) {
            // A read may return less than asked, so each round goes on at offset have and asks for
            // the rest.
            const ssize_t n = ::pread(fd, head.data() + have, count - have, off_t(have));
            if (n < 0 && errno == EINTR) continue;
            if (n < 0)
                p = cannotRead(errno);
            else if (n == 0)
                break;
            else
                have += size_t(n);
        }
        // A failed read drops the part already read, so head holds either a valid beginning or
        // nothing. fileSize keeps the size found at opening.
        head.resize(p ? 0 : have);
    }
    ::close(fd);
    return p;
}

ofBuffer ofBufferFromFile(const std::string& path, bool) {
    std::string data;
    ofBuffer buf;
    // A file that is empty and one that can't be read both give an empty buffer; a caller that
    // must tell them apart has to compare the size on disk, as copyFromTo does.
    const ofFileProblem p = ofReadFileChecked(ofToDataPath(path), OF_MAX_BUFFER_FILE_BYTES, data);
    if (p) {
        ofLogWarning("ofBufferFromFile") << "couldn't read \"" << ofPrintable(path) << "\": it " << p.why;
        return buf;
    }
    buf.set(data.data(), data.size());
    return buf;
}

std::string ofWriteTarget(const std::string& path, std::string& why) {
    std::string target = path;
    // As many links as the system itself follows in one lookup.
    for (int hops = 0; hops <= 40; ++hops) {
        struct stat st;
        // The walk ends at the first name that is not a link. A name that does not exist ends it
        // too, as a write may create it; only its folder has to be there.
        if (::lstat(target.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) {
            const std::string folder = ofFilePath::getEnclosingDirectory(target);
            struct stat dir;
            // An empty folder means a bare file name, which lies in the working directory and
            // needs no check.
            if (!folder.empty() && (::stat(folder.c_str(), &dir) != 0 || !S_ISDIR(dir.st_mode))) {
                // Shown without "x/../"; the walk itself keeps the path as the links give it, as a
                // linked folder's ".." is not its name's parent.
                auto shown = [](const std::string& p) {
                    return ofPrintable(fs::path(p).lexically_normal().string());
                };
                why = "its folder " + shown(folder) + " does not exist";
                if (target != path) why = "it is a link to " + shown(target) + ", and " + why;
                return "";
            }
            return target;
        }
        // A link's st_size is the length of its target text; where the file system reports 0, room
        // for 255 is used. The extra byte shows truncation: readlink adds no terminator, so a
        // result that fills the buffer may have been cut.
        std::vector<char> buf(size_t(st.st_size > 0 ? st.st_size : 255) + 1);
        const ssize_t n = ::readlink(target.c_str(), buf.data(), buf.size());
        if (n < 0 || size_t(n) >= buf.size()) break;
        const std::string next(buf.data(), size_t(n));
        // A relative target counts from the folder of the link: /a/b/link holding "../c/x" becomes
        // /a/b/../c/x, which the next round looks up.
        target = ofFilePath::isAbsolute(next) ? next : ofFilePath::getEnclosingDirectory(target) + next;
    }
    // Reached after 41 rounds that each found a link, so a chain of 40 links still resolves, or
    // when a link could not be read in full.
    why = "its chain of links does not end";
    return "";
}

// With the prefix "x.tmp", the name "x.tmp1234-56" gives 1234. "x.tmp-56", "x.tmp1234-" and
// "x.tmp1234" give 0, since the process id, the dash and the suffix must all be there.
pid_t ofTemporaryFileOwner(const std::string& name, const std::string& prefix, bool suffixDigitsOnly) {
    if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0) return 0;
    const std::string rest = name.substr(prefix.size());
    const size_t dash = rest.find('-');
    // At most nine digits may stand before the dash, so the number is at most 999999999 and
    // std::stol can't overflow below.
    if (dash == 0 || dash == std::string::npos || dash > 9 || dash + 1 == rest.size()) return 0;
    for (size_t i = 0; i < rest.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(rest[i]);
        const bool digit = c >= '0' && c <= '9';
        const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        if (i == dash) continue;
        // Before the dash only digits pass; after it letters pass too, unless suffixDigitsOnly is
        // set. A second dash is neither, so it rejects the name.
        if (!digit && (i < dash || suffixDigitsOnly || !letter)) return 0;
    }
    return pid_t(std::stol(rest.substr(0, dash)));
}

namespace {
// Removes the regular files of the folder (an open descriptor) for which leftover(name, its
// status) holds; links and folders stay.
template <class Leftover> void removeTemporaries(int folder, Leftover leftover) {
    // Opening "." anew gives the listing its own read position and a descriptor that closedir may
    // close, while the caller's folder descriptor stays open and unmoved.
    const int listing = ::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (listing < 0) return;
    DIR* dir = ::fdopendir(listing);
    if (!dir) {
        ::close(listing);
        return;
    }
    // Names are gathered first and removed after the listing is closed, so the folder is not
    // changed by this function while readdir walks it.
    std::vector<std::string> dead;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        struct stat st;
        if (name == "." || name == "..") continue;
        // leftover is asked twice: with a null status it judges the name alone, then with the
        // status it decides for good. A predicate must therefore accept null and return true for
        // each name it may later want removed.
        if (!leftover(name, nullptr)) continue; // by name first: most entries end here
        // Without AT_SYMLINK_NOFOLLOW a link to a regular file would pass as one; this way it
        // shows as a link and is left alone.
        if (::fstatat(folder, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode)) continue;
        if (leftover(name, &st)) dead.push_back(name);
    }
    ::closedir(dir);
    for (const std::string& name : dead)
        ::unlinkat(folder, name.c_str(), 0);
}

// Whether the process is gone; one that may still be at work (or that we may not signal) is not.
bool processGone(pid_t pid) {
    // Signal 0 sends nothing and only tests whether the process exists. The test for a positive
    // pid matters because kill takes 0 and negative numbers as process groups. An EPERM failure
    // means the process exists, so only ESRCH counts as gone.
    return pid > 0 && ::kill(pid, 0) != 0 && errno == ESRCH;
}
} // namespace

void ofRemoveDeadTemporaries(int folder, const std::string& prefix, bool suffixDigitsOnly) {
    removeTemporaries(folder, [&](const std::string& name, const struct stat* st) {
        const pid_t owner = ofTemporaryFileOwner(name, prefix, suffixDigitsOnly);
        // In the first pass a well-formed name is enough; the process is looked up only once the
        // entry is known to be a regular file.
        return owner > 0 && (!st || processGone(owner));
    });
}

void ofRemoveDeadPidTemporaries(int folder, const std::string& prefix) {
    removeTemporaries(folder, [&](const std::string& name, const struct stat* st) {
        // For a name shorter than the prefix this unsigned difference wraps round, so the size
        // test must stay first in the condition below. The limit of nine digits keeps std::stol in
        // range.
        const size_t digits = name.size() - prefix.size();
        if (name.size() <= prefix.size() || digits > 9 || name.compare(0, prefix.size(), prefix) != 0 ||
            name.find_first_not_of("0123456789", prefix.size()) != std::string::npos)
            return false;
        return !st || processGone(pid_t(std::stol(name.substr(prefix.size()))));
    });
}

void ofRemoveOldTemporaries(int folder, const std::string& prefix, size_t suffixLength,
                            int64_t olderThanSeconds) {
    // Read once, so every entry is measured against the same moment.
    const int64_t now = int64_t(::time(nullptr));
    removeTemporaries(folder, [&](const std::string& name, const struct stat* st) {
        if (name.size() != prefix.size() + suffixLength || name.compare(0, prefix.size(), prefix) != 0)
            return false;
        for (size_t i = prefix.size(); i < name.size(); ++i) {
            // isalnum is defined for unsigned char values and EOF only; a plain char above 127
            // could be negative.
            const unsigned char c = static_cast<unsigned char>(name[i]);
            if (!std::isalnum(c)) return false;
        }
        // With a limit of 3600, a file 3600 seconds old stays and one of 3601 goes. A modification
        // time in the future gives a negative age, so that file stays as well.
        return !st || now - int64_t(st->st_mtime) > olderThanSeconds;
    });
}

// The caller passes the error number it kept from the failed write. An empty answer tells it to
// use a message of its own.
std::string ofWriteErrorCause(int error) {
    const std::string cause = std::string(" (") + std::strerror(error) + ")";
    switch (error) {
    case ENOSPC:
        return "the disk is full" + cause;
    case EDQUOT:
        return "the disk quota is used up" + cause;
    case EFBIG:
        return "the file-size limit (ulimit -f) stops the write" + cause;
    default:
        return "";
    }
}

bool ofBufferToFile(const std::string& path, const ofBuffer& buffer, bool) {
    const std::string target = ofToDataPath(path);
    // The temporary file lies in the target's folder, so the rename stays within one file system,
    // and the process id keeps two processes from sharing it: process 42 writes "a.xml" through
    // "a.xml.tmp42".
    const std::string tmp = target + ".tmp" + std::to_string(::getpid());
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        if (!out) {
            ofLogError("ofBufferToFile") << "couldn't write \"" << target << "\"";
            return false;
        }
        out.write(buffer.getBinaryBuffer(), std::streamsize(buffer.size()));
        // Pushes the buffered bytes out now, so that a full disk shows in the stream's state
        // before the rename and the old target is kept.
        out.flush();
        if (!out) {
            ofLogError("ofBufferToFile") << "write failed for \"" << target << "\"";
            std::error_code ec;
            fs::remove(tmp, ec);
            return false;
        }
    }
    std::error_code ec;
    // The block above has closed the stream by now. On POSIX the rename replaces an existing
    // target in one step, so a reader finds either the old contents or the new.
    fs::rename(tmp, target, ec);
    if (ec) {
        ofLogError("ofBufferToFile") << "couldn't move into place \"" << target << "\": " << ec.message();
        // Reuses ec, which is fine only because the rename's message has been logged already.
        fs::remove(tmp, ec);
        return false;
    }
    return true;
}

// ---- ofFilePath ----
std::string ofFilePath::getFileExt(const std::string& filename) {
    std::string name = fs::path(filename).filename().string();
    size_t dot = name.rfind('.');
    // A leading dot marks a hidden name, not an extension: "a.tar.gz" gives "gz", while ".profile"
    // and "notes" give "".
    return (dot == std::string::npos || dot == 0) ? "" : name.substr(dot + 1);
}
std::string ofFilePath::removeExt(const std::string& filename) {
    size_t slash = filename.rfind('/');
    size_t dot = filename.rfind('.');
    // A dot before the last slash belongs to a folder, so "/a.b/c" comes back unchanged while
    // "/a.b/c.txt" becomes "/a.b/c".
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return filename;
    return filename.substr(0, dot);
}
std::string ofFilePath::getFileName(const std::string& path, bool) {
    // The slash has to go first: the filename of "/a/b/" is empty to std::filesystem, but that of
    // "/a/b" is "b".
    return fs::path(removeTrailingSlash(path)).filename().string();
}
std::string ofFilePath::getBaseName(const std::string& path) { return removeExt(getFileName(path)); }
std::string ofFilePath::getEnclosingDirectory(const std::string& path, bool) {
    std::string p = removeTrailingSlash(path);
    size_t slash = p.rfind('/');
    // The result keeps its slash, so a name can be appended directly: "/a/b" and "/a/b/" both give
    // "/a/", and a bare "b" gives "".
    return slash == std::string::npos ? "" : p.substr(0, slash + 1);
}
std::string ofFilePath::addTrailingSlash(const std::string& path) {
    // An empty path stays empty; a slash added to it would turn it into the root folder.
    return (path.empty() || path.back() == '/') ? path : path + "/";
}
std::string ofFilePath::removeTrailingSlash(const std::string& path) {
    // The size test keeps "/" itself, so the root does not become an empty path.
    std::string p = path;
    while (p.size() > 1 && p.back() == '/') p.pop_back();
    return p;
}
std::string ofFilePath::join(const std::string& a, const std::string& b) { return addTrailingSlash(a) + b; }
bool ofFilePath::isAbsolute(const std::string& path) { return !path.empty() && path[0] == '/'; }
std::string ofFilePath::getAbsolutePath(const std::string& path, bool relativeToData) {
    return resolve(path, relativeToData);
}

// ---- ofFile ----
bool ofFile::open(const std::string& path, Mode, bool) {
    // Only the path is stored; no descriptor is held and the mode is not used. For a file yet to
    // be written this returns false, but the path is kept and writeFromBuffer can still create it.
    path_ = ofToDataPath(path);
    return exists();
}
std::string ofFile::getFileName() const { return ofFilePath::getFileName(path_); }
std::string ofFile::getBaseName() const { return ofFilePath::getBaseName(path_); }
std::string ofFile::getExtension() const { return ofFilePath::getFileExt(path_); }
std::string ofFile::getEnclosingDirectory() const { return ofFilePath::getEnclosingDirectory(path_); }
bool ofFile::exists() const {
    // The overloads that take an error code report failures there and do not throw them; a failed
    // query answers false here.
    std::error_code ec;
    return !path_.empty() && fs::exists(path_, ec);
}
bool ofFile::isFile() const {
    std::error_code ec;
    return fs::is_regular_file(path_, ec);
}
bool ofFile::isDirectory() const {
    std::error_code ec;
    return fs::is_directory(path_, ec);
}
bool ofFile::isLink() const {
    std::error_code ec;
    // symlink_status looks at the link itself, whereas isFile and isDirectory follow it, so a link
    // to a file is both isLink and isFile.
    return fs::is_symlink(fs::symlink_status(path_, ec));
}
uint64_t ofFile::getSize() const {
    std::error_code ec;
    auto s = fs::file_size(path_, ec);
    // 0 stands for an empty file as well as for one whose size can't be had, such as a missing
    // one.
    return ec ? 0 : uint64_t(s);
}
ofBuffer ofFile::readToBuffer() const { return ofBufferFromFile(path_); }
bool ofFile::writeFromBuffer(const ofBuffer& buffer) const { return ofBufferToFile(path_, buffer); }
bool ofFile::remove(bool recursive) const {
    std::error_code ec;
    // On an error remove_all returns the largest unsigned value, which is above 0, so ec must be
    // tested too. A path that was not there counts 0 and gives false.
    if (recursive) return fs::remove_all(path_, ec) > 0 && !ec;
    return fs::remove(path_, ec) && !ec;
}
bool ofFile::copyTo(const std::string& path, bool relativeToData, bool overwrite) const {
    return copyFromTo(path_, path, relativeToData, overwrite);
}
bool ofFile::moveTo(const std::string& path, bool relativeToData, bool overwrite) {
    std::string target = resolve(path, relativeToData);
    std::error_code ec;
    if (fs::exists(target, ec) && !overwrite) return false;
    // A rename can't cross file systems; it then fails, and both the file and path_ stay as they
    // were.
    fs::rename(path_, target, ec);
    if (ec) return false;
    path_ = target;
    return true;
}
bool ofFile::doesFileExist(const std::string& path, bool relativeToData) {
    std::error_code ec;
    return fs::exists(resolve(path, relativeToData), ec);
}
bool ofFile::removeFile(const std::string& path, bool relativeToData) {
    std::error_code ec;
    return fs::remove(resolve(path, relativeToData), ec) && !ec;
}
bool ofFile::copyFromTo(const std::string& from, const std::string& to, bool relativeToData, bool overwrite) {
    const std::string src = resolve(from, relativeToData), dst = resolve(to, relativeToData);
    std::error_code ec;
    if (!fs::is_regular_file(src, ec)) return false;
    if (fs::exists(dst, ec) && !overwrite) return false;
    ofBuffer data = ofBufferFromFile(src);
    // An empty buffer means an empty source or a failed read, and the size on disk tells which. A
    // source above OF_MAX_BUFFER_FILE_BYTES thus gives false and does not leave an empty copy.
    if (data.size() == 0 && fs::file_size(src, ec) != 0) return false;
    return ofBufferToFile(dst, data);
}

// ---- ofDirectory ----
void ofDirectory::open(const std::string& path) {
    // A new folder drops the old listing, but the allowed extensions and the hidden-files setting
    // carry over to it.
    path_ = ofFilePath::addTrailingSlash(ofToDataPath(path));
    entries_.clear();
}
bool ofDirectory::exists() const {
    std::error_code ec;
    return fs::is_directory(path_, ec);
}
bool ofDirectory::create(bool recursive) const {
    std::error_code ec;
    // create_directories returns false for a folder that is already there, so exists() decides;
    // asking for an existing folder is a success.
    if (recursive) return fs::create_directories(path_, ec) || exists();
    return fs::create_directory(path_, ec) || exists();
}
bool ofDirectory::remove(bool recursive) const {
    std::error_code ec;
    if (recursive) return fs::remove_all(path_, ec) > 0 && !ec;
    return fs::remove(path_, ec) && !ec;
}
void ofDirectory::allowExt(const std::string& extension) {
    // Stored without the dot and in lower case, the form listDir compares with: ".PNG" and "png"
    // both end up as "png". Each call adds to the list, and a name passes if it matches one entry.
    std::string e = extension;
    if (!e.empty() && e[0] == '.') e.erase(0, 1);
    extensions_.push_back(ofToLower(e));
}
size_t ofDirectory::listDir() {
    entries_.clear();
    std::error_code ec;
    if (!fs::is_directory(path_, ec)) {
        ofLogError("ofDirectory") << "listDir: \"" << path_ << "\" is not a directory";
        return 0;
    }
    // The increment with ec does not throw; an error in the middle ends the loop, and the entries
    // found so far are kept.
    for (fs::directory_iterator it(path_, ec), end; !ec && it != end; it.increment(ec)) {
        std::string name = it->path().filename().string();
        if (!showHidden_ && !name.empty() && name[0] == '.') continue;
        if (!extensions_.empty()) {
            // The filter looks at names only, so subfolders go through it too: one without a dot
            // in its name has the extension "" and is left out unless "" was allowed.
            std::string ext = ofToLower(ofFilePath::getFileExt(name));
            if (std::find(extensions_.begin(), extensions_.end(), ext) == extensions_.end()) continue;
        }
        entries_.push_back(it->path().string());
    }
    // The system lists entries in no set order. This sort compares characters, not numbers, so
    // "img10.png" comes before "img2.png".
    std::sort(entries_.begin(), entries_.end());
    return entries_.size();
}
// An index past the end gives an empty string, and getName turns that into an empty name.
std::string ofDirectory::getPath(size_t i) const { return i < entries_.size() ? entries_[i] : std::string(); }
std::string ofDirectory::getName(size_t i) const { return ofFilePath::getFileName(getPath(i)); }
bool ofDirectory::doesDirectoryExist(const std::string& path, bool relativeToData) {
    std::error_code ec;
    return fs::is_directory(resolve(path, relativeToData), ec);
}
bool ofDirectory::createDirectory(const std::string& path, bool relativeToData, bool recursive) {
    std::error_code ec;
    const std::string p = resolve(path, relativeToData);
    // As in create, a folder that already exists is a success; a regular file of that name is not.
    if (recursive) return fs::create_directories(p, ec) || fs::is_directory(p, ec);
    return fs::create_directory(p, ec) || fs::is_directory(p, ec);
}
bool ofDirectory::removeDirectory(const std::string& path, bool deleteIfNotEmpty, bool relativeToData) {
    std::error_code ec;
    const std::string p = resolve(path, relativeToData);
    // Without deleteIfNotEmpty, a folder that still has entries makes fs::remove fail, and its
    // contents stay.
    if (deleteIfNotEmpty) return fs::remove_all(p, ec) > 0 && !ec;
    return fs::remove(p, ec) && !ec;
}
