// The mode changes of the C library, taken over in the test program that links this file: each
// goes to the C library's own unless refused (see refusedModes.h). Defined in the program, they are
// the ones the program, its static libraries and the shared C++ library all call.
#include "refusedModes.h"

#include <atomic>
#include <cerrno>

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>

namespace {
std::atomic<int> refusal{0};
std::atomic<int> refused{0};
std::atomic<unsigned> givenMode{0755};

template <typename F> F next(const char* name) {
    return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

using fchmodatFn = int (*)(int, const char*, mode_t, int);
using fchmodFn = int (*)(int, mode_t);

// The mode the file system gives a regular file, whatever was asked.
void giveFileMode(int folder, const char* path, int fd) {
    struct stat st;
    if (path ? fstatat(folder, path, &st, 0) != 0 : fstat(fd, &st) != 0) return;
    if (!S_ISREG(st.st_mode)) return;
    static const auto realAt = next<fchmodatFn>("fchmodat");
    static const auto realFd = next<fchmodFn>("fchmod");
    if (path)
        realAt(folder, path, mode_t(givenMode.load()), 0);
    else
        realFd(fd, mode_t(givenMode.load()));
}

bool refuse(int folder, const char* path, int fd) {
    const int error = refusal.load();
    if (error == 0) return false;
    refused += 1;
    giveFileMode(folder, path, fd);
    errno = error;
    return true;
}
} // namespace

namespace testmodes {
void refuseModeChanges(int error, unsigned fileMode) {
    givenMode = fileMode;
    refusal = error;
    refused = 0;
}
int refusedModeChanges() {
    return refused.load();
}
} // namespace testmodes

extern "C" {
int chmod(const char* path, mode_t mode) {
    if (refuse(AT_FDCWD, path, -1)) return -1;
    static const auto real = next<int (*)(const char*, mode_t)>("chmod");
    return real(path, mode);
}
int fchmod(int fd, mode_t mode) {
    if (refuse(AT_FDCWD, nullptr, fd)) return -1;
    static const auto real = next<int (*)(int, mode_t)>("fchmod");
    return real(fd, mode);
}
int fchmodat(int folder, const char* path, mode_t mode, int flags) {
    if (refuse(folder, path, -1)) return -1;
    static const auto real = next<int (*)(int, const char*, mode_t, int)>("fchmodat");
    return real(folder, path, mode, flags);
}
}
