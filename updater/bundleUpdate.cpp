// The updater's drop handling and its safe replacement of an executable: directories opened one by
// one without following links (openat with O_NOFOLLOW), a temporary file made exclusively beside the
// target, written, given the target's mode, synced and renamed over it; a write beyond the process's
// file-size limit fails like a full disk instead of ending the updater, and temporaries that a killed
// updater left are removed at the next update of the bundle. Leans on the framework's file and buffer
// classes for the paths and for reading the carried executable.
#include "bundleUpdate.h"

#include "ofFileUtils.h"

#include <cerrno>
#include <csignal>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <mutex>
#include <string>

namespace {

const char* const REFUSAL = "Too much apps to update (max 12)";

// Closes a descriptor when it goes out of scope.
class fdGuard {
public:
    explicit fdGuard(int fd = -1) : fd_(fd) {}
    ~fdGuard() {
        if (fd_ >= 0) ::close(fd_);
    }
    fdGuard(const fdGuard&) = delete;
    fdGuard& operator=(const fdGuard&) = delete;
    int get() const { return fd_; }
    // Closes now and reports whether the close succeeded (a failed close can mean lost data).
    bool close() {
        const int fd = fd_;
        fd_ = -1;
        return fd < 0 || ::close(fd) == 0;
    }

private:
    int fd_;
};

int openDirectory(int at, const char* name) {
    return ::openat(at, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
}

bool writeAll(int fd, const char* data, size_t size) {
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += n;
        size -= size_t(n);
    }
    return true;
}

const std::string TEMPORARY_PREFIX = ".NUVIX.update-";

// A name for the new file that no other update (of this or another process) uses at the same time.
std::string temporaryName() {
    static std::atomic<unsigned> counter{0};
    return TEMPORARY_PREFIX + std::to_string(::getpid()) + "-" + std::to_string(counter++);
}

bool allDigits(const std::string& s) {
    if (s.empty()) return false;
    for (char c : s)
        if (c < '0' || c > '9') return false;
    return true;
}

// The process id in a name temporaryName() makes (".NUVIX.update-PID-N"), or 0 for any other name.
pid_t temporaryOwner(const std::string& name) {
    if (name.compare(0, TEMPORARY_PREFIX.size(), TEMPORARY_PREFIX) != 0) return 0;
    const std::string rest = name.substr(TEMPORARY_PREFIX.size());
    const size_t dash = rest.find('-');
    if (dash == std::string::npos) return 0;
    const std::string pid = rest.substr(0, dash);
    if (!allDigits(pid) || !allDigits(rest.substr(dash + 1)) || pid.size() > 9) return 0;
    return pid_t(std::strtol(pid.c_str(), nullptr, 10));
}

// Removes the regular files in the folder that carry our temporary name and whose updater is gone
// (an updater killed while writing, by a signal or a power cut). Links and folders of that name, and
// the temporary of an updater still running, stay.
void removeDeadTemporaries(int folder) {
    const int listing = ::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (listing < 0) return;
    DIR* dir = ::fdopendir(listing);
    if (!dir) {
        ::close(listing);
        return;
    }
    std::vector<std::string> dead;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        const pid_t owner = temporaryOwner(name);
        if (owner <= 0) continue;
        struct stat st;
        if (::fstatat(folder, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode)) continue;
        if (::kill(owner, 0) == 0 || errno != ESRCH) continue; // its updater may still be writing it
        dead.push_back(name);
    }
    ::closedir(dir);
    for (const std::string& name : dead)
        ::unlinkat(folder, name.c_str(), 0);
}

bool endsWithApp(const std::string& path) {
    return path.size() >= 3 && path.compare(path.size() - 3, 3, "app") == 0;
}

} // namespace

bool replaceBundleExecutable(const std::string& bundle, const std::vector<char>& bytes) {
    if (bytes.empty() || bundle.empty()) return false;
    fdGuard root(::open(bundle.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (root.get() < 0) return false;
    fdGuard contents(openDirectory(root.get(), "Contents"));
    if (contents.get() < 0) return false;
    fdGuard macos(openDirectory(contents.get(), "MacOS"));
    if (macos.get() < 0) return false;

    struct stat target;
    if (::fstatat(macos.get(), "NUVIX", &target, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(target.st_mode))
        return false;
    removeDeadTemporaries(macos.get());

    const std::string tmp = temporaryName();
    fdGuard out(
        ::openat(macos.get(), tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (out.get() < 0) return false;
    // The owner first: changing it clears set-id bits, which the mode then restores.
    (void)!::fchown(out.get(), target.st_uid, target.st_gid);
    bool ok = writeAll(out.get(), bytes.data(), bytes.size()) &&
              ::fchmod(out.get(), target.st_mode & 07777) == 0 && ::fsync(out.get()) == 0;
    ok = out.close() && ok;
    if (ok) ok = ::renameat(macos.get(), tmp.c_str(), macos.get(), "NUVIX") == 0;
    if (!ok) {
        ::unlinkat(macos.get(), tmp.c_str(), 0);
        return false;
    }
    ::fsync(macos.get()); // the rename itself reaches the disk
    return true;
}

void updateDroppedBundles(const std::vector<std::string>& files, const std::string& appPath,
                          std::string& status, std::ostream& out) {
    if (files.empty()) return;
    // A write past the file-size limit (ulimit -f) then fails with EFBIG, which the replacement
    // handles like a full disk; by default the signal ends the process in the middle of the write.
    static std::once_flag fileSizeSignal;
    std::call_once(fileSizeSignal, [] { std::signal(SIGXFSZ, SIG_IGN); });
    if (files.size() > UPDATER_MAX_BUNDLES) {
        status = REFUSAL;
        return;
    }
    status.clear();
    for (const std::string& path : files) {
        out << "Drag in " << path << std::endl;
        if (!endsWithApp(path)) continue;
        out << "Try to update" << std::endl;
        ofFile bundle(path, ofFile::Reference);
        const std::string absolute = bundle.getAbsolutePath();
        out << "Try to update in : " << absolute << std::endl;
        const ofBuffer carried = ofBufferFromFile(appPath + "/Contents/Update/NUVIX", true);
        const std::vector<char> bytes(carried.getBinaryBuffer(), carried.getBinaryBuffer() + carried.size());
        const bool updated = replaceBundleExecutable(absolute, bytes);
        out << "Is update ? : " << (updated ? 1 : 0) << std::endl;
        if (updated) status += bundle.getFileName() + " is update \n";
    }
}
