// A file system that keeps no modes, as a FAT stick is (the kernel's driver answers EPERM, a FUSE
// driver ENOSYS), for the tests of the copies: linked into a test program, refusedModes.cpp stands
// in for chmod, fchmod and fchmodat of the C library, and while refuseModeChanges(error, mode)
// holds, every change of mode fails with that error and leaves a regular file with the one mode
// such a file system gives every file (its mount's mask: rwxr-xr-x by default, rw-r--r-- where only
// a program's name makes a file executable).
#pragma once

namespace testmodes {

// error 0 lets the changes through again.
void refuseModeChanges(int error, unsigned fileMode = 0755);
// Changes refused since the last refuseModeChanges.
int refusedModeChanges();

// Refuses mode changes with error for its lifetime.
struct scopedRefusal {
    explicit scopedRefusal(int error, unsigned fileMode = 0755) { refuseModeChanges(error, fileMode); }
    ~scopedRefusal() { refuseModeChanges(0); }
    scopedRefusal(const scopedRefusal&) = delete;
    scopedRefusal& operator=(const scopedRefusal&) = delete;
};

} // namespace testmodes
