// Frame server over POSIX shared memory: each published frame is written into an object named
// after the server, guarded by an even/odd frame counter so a reader in another process can take
// a consistent copy without a lock. The writer holds an flock on its object for its lifetime,
// which tells a live writer from one that is gone. Leans on GLFW and raw GL for the window frame.
#include "ofxSyphonServer.h"

#include <GL/glew.h>
#include <GLFW/glfw3.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <mutex>
#include <new>

namespace {
constexpr size_t kHeaderBytes = 32; // pixels start 16-aligned
static_assert(sizeof(ofxSyphonFrameHeader) == kHeaderBytes, "header layout changed");
constexpr off_t kFrameOffset = offsetof(ofxSyphonFrameHeader, frame);
// Names tried after the server's own one is held by another running process.
constexpr int kNameAttempts = 8;

// Objects this process published and still owns; withdrawn at exit, since the one server of the
// program lives in the never-freed shared state and its destructor never runs, and at the quick
// exit the quit watchdog takes, from its own thread, while a stuck frame holds the main thread.
struct LiveObject {
    std::string shm;
    dev_t device;
    ino_t inode;
};

std::vector<LiveObject>& liveObjects() {
    static auto* objects = new std::vector<LiveObject>(); // outlives the exit handler below
    return *objects;
}

std::mutex& liveObjectsLock() {
    static auto* lock = new std::mutex();
    return *lock;
}

// Unlinks the named object only while the name still refers to the object this process made:
// one that was removed and created again by someone else is theirs.
void unlinkIfOurs(const std::string& shm, dev_t device, ino_t inode) {
    int fd = shm_open(shm.c_str(), O_RDONLY, 0);
    if (fd < 0) return;
    struct stat st {};
    if (fstat(fd, &st) == 0 && st.st_dev == device && st.st_ino == inode) shm_unlink(shm.c_str());
    close(fd);
}

void withdrawAllAtExit() {
    std::lock_guard<std::mutex> hold(liveObjectsLock());
    for (const auto& o : liveObjects())
        unlinkIfOurs(o.shm, o.device, o.inode);
}

void remember(const std::string& shm, dev_t device, ino_t inode) {
    std::lock_guard<std::mutex> hold(liveObjectsLock());
    static bool registered = false;
    if (!registered) {
        std::atexit(withdrawAllAtExit);
        std::at_quick_exit(withdrawAllAtExit);
        registered = true;
    }
    liveObjects().push_back({shm, device, inode});
}

void forget(const std::string& shm) {
    std::lock_guard<std::mutex> hold(liveObjectsLock());
    auto& objects = liveObjects();
    for (auto it = objects.begin(); it != objects.end(); ++it)
        if (it->shm == shm) {
            objects.erase(it);
            return;
        }
}

bool processRunning(pid_t pid) {
    return pid > 0 && (kill(pid, 0) == 0 || errno == EPERM);
}

bool writeAll(int fd, const void* data, size_t bytes, off_t offset) {
    const auto* p = static_cast<const unsigned char*>(data);
    while (bytes > 0) {
        ssize_t n = pwrite(fd, p, bytes, offset);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        p += n;
        bytes -= static_cast<size_t>(n);
        offset += n;
    }
    return true;
}

bool readAll(int fd, void* data, size_t bytes, off_t offset) {
    auto* p = static_cast<unsigned char*>(data);
    while (bytes > 0) {
        ssize_t n = pread(fd, p, bytes, offset);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        p += n;
        bytes -= static_cast<size_t>(n);
        offset += n;
    }
    return true;
}

enum class Claim { Ours, Taken, Failed };

// Creates the object exclusively and for the owner only. An existing object whose writer still
// holds its lock (or that belongs to another user) is left alone; one whose writer is gone is
// removed and made afresh.
Claim claimObject(const std::string& shm, int& fdOut, struct stat& stOut) {
    for (int attempt = 0; attempt < 4; ++attempt) {
        int fd = shm_open(shm.c_str(), O_RDWR | O_CREAT | O_EXCL, 0600);
        if (fd >= 0) {
            fchmod(fd, 0600); // exact, whatever the umask
            struct stat st {};
            // Someone inspecting the new object before it is locked may take it for stale and
            // remove it; the link count then tells, and the claim starts again.
            if (flock(fd, LOCK_EX | LOCK_NB) == 0 && fstat(fd, &st) == 0 && st.st_nlink > 0) {
                fdOut = fd;
                stOut = st;
                return Claim::Ours;
            }
            close(fd);
            continue;
        }
        if (errno != EEXIST) {
            std::cout << "ofxSyphonServer: cannot create shared memory " << shm << ": "
                      << std::strerror(errno) << std::endl;
            return Claim::Failed;
        }
        int old = shm_open(shm.c_str(), O_RDONLY, 0);
        if (old < 0) {
            if (errno == ENOENT) continue; // gone meanwhile
            return Claim::Taken;           // not ours to read, so not ours to replace
        }
        struct stat st {};
        if (flock(old, LOCK_EX | LOCK_NB) != 0 || fstat(old, &st) != 0 || st.st_uid != geteuid()) {
            close(old);
            return Claim::Taken;
        }
        if (st.st_nlink > 0) {
            ofxSyphonFrameHeader h{};
            bool named = readAll(old, &h, sizeof h, 0) && h.magic == ofxSyphonFrameHeader::MAGIC;
            std::cout << "ofxSyphonServer: replacing shared memory " << shm << " left by ";
            if (named && h.pid != 0)
                std::cout << "process " << h.pid << ", no longer running" << std::endl;
            else
                std::cout << "a writer no longer running" << std::endl;
            shm_unlink(shm.c_str());
        }
        close(old);
    }
    std::cout << "ofxSyphonServer: cannot claim shared memory " << shm << std::endl;
    return Claim::Failed;
}
} // namespace

std::string ofxSyphonServer::sharedMemoryName(const std::string& serverName) {
    std::string s = "/" + serverName;
    for (size_t i = 1; i < s.size(); ++i)
        if (s[i] == '/') s[i] = '_';
    return s;
}

ofxSyphonServer::~ofxSyphonServer() {
    withdraw();
}

void ofxSyphonServer::withdraw() {
    if (fd >= 0) {
        unlinkIfOurs(shmName, device, inode);
        forget(shmName);
        close(fd); // releases the lock
    }
    fd = -1;
    shmName.clear();
    publishedName.clear();
}

void ofxSyphonServer::setName(const std::string& n) {
    if (n == name && fd >= 0) return;
    withdraw();
    name = n;
    published = 0;
}

bool ofxSyphonServer::openObject() {
    const std::string pid = std::to_string(getpid());
    for (int k = 0; k < kNameAttempts; ++k) {
        // Appended piece by piece: GCC 12 warns (-Wrestrict) on a literal added before a temporary
        // string once operator+ is inlined at -O3.
        std::string candidate = name;
        if (k > 0) {
            candidate += ' ';
            candidate += pid;
            if (k > 1) {
                candidate += '.';
                candidate += std::to_string(k);
            }
        }
        const std::string shm = sharedMemoryName(candidate);
        struct stat st {};
        int newFd = -1;
        Claim c = claimObject(shm, newFd, st);
        if (c == Claim::Failed) return false;
        if (c == Claim::Taken) continue;
        fd = newFd;
        device = st.st_dev;
        inode = st.st_ino;
        shmName = shm;
        publishedName = candidate;
        remember(shm, device, inode);
        if (k > 0)
            std::cout << "ofxSyphonServer: \"" << name << "\" is published by another running process, "
                      << "publishing as \"" << candidate << "\"" << std::endl;
        return true;
    }
    std::cout << "ofxSyphonServer: no free shared memory name for \"" << name << "\"" << std::endl;
    return false;
}

// Writes go through pwrite rather than a mapping: an object that someone shrinks meanwhile is
// simply extended again, where a store into a mapping past its end would raise SIGBUS.
bool ofxSyphonServer::publishPixels(const unsigned char* rgba, int width, int height) {
    if (!rgba || width <= 0 || height <= 0 || name.empty()) return false;
    const size_t pixelBytes = static_cast<size_t>(width) * static_cast<size_t>(height) * 4;
    if (fd < 0 && !openObject()) return false;
    struct stat st {};
    if (fstat(fd, &st) != 0) return false;
    if (st.st_nlink == 0) {
        // Removed or replaced from outside: what is written here no reader would see.
        std::cout << "ofxSyphonServer: shared memory " << shmName << " was removed, publishing again"
                  << std::endl;
        forget(shmName);
        close(fd);
        fd = -1;
        if (!openObject() || fstat(fd, &st) != 0) return false;
    }
    const uint64_t total = kHeaderBytes + pixelBytes;
    if (static_cast<uint64_t>(st.st_size) < total && ftruncate(fd, static_cast<off_t>(total)) != 0) {
        std::cout << "ofxSyphonServer: cannot size shared memory " << shmName << std::endl;
        return false;
    }

    // Odd counter first, so readers back off while the size and the pixels change; even again
    // last. Each pwrite lands in the shared pages in program order.
    const uint64_t writing = published * 2 + 1;
    ofxSyphonFrameHeader h{};
    h.magic = ofxSyphonFrameHeader::MAGIC;
    h.width = static_cast<uint32_t>(width);
    h.height = static_cast<uint32_t>(height);
    h.headerSize = kHeaderBytes;
    h.frame = writing;
    h.pid = static_cast<uint32_t>(getpid());
    const uint64_t done = writing + 1;
    bool ok = writeAll(fd, &writing, sizeof writing, kFrameOffset) && writeAll(fd, &h, sizeof h, 0) &&
              writeAll(fd, rgba, pixelBytes, kHeaderBytes) && writeAll(fd, &done, sizeof done, kFrameOffset);
    if (!ok) {
        std::cout << "ofxSyphonServer: cannot write shared memory " << shmName << ": " << std::strerror(errno)
                  << std::endl;
        return false;
    }
    ++published;
    return true;
}

void ofxSyphonServer::publishScreen() {
    if (name.empty()) return;
    GLFWwindow* win = glfwGetCurrentContext();
    if (!win) return;
    int w = 0, h = 0;
    glfwGetFramebufferSize(win, &w, &h);
    if (w <= 0 || h <= 0) return;

    GLint readFbo = 0, packAlign = 4;
    glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &readFbo);
    glGetIntegerv(GL_PACK_ALIGNMENT, &packAlign);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    const size_t row = static_cast<size_t>(w) * 4;
    scratch.resize(row * static_cast<size_t>(h) * 2);
    unsigned char* bottomUp = scratch.data();
    unsigned char* topDown = scratch.data() + row * h;
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp);
    glPixelStorei(GL_PACK_ALIGNMENT, packAlign);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(readFbo));
    for (int y = 0; y < h; ++y)
        std::memcpy(topDown + row * y, bottomUp + row * (h - 1 - y), row);
    publishPixels(topDown, w, h);
}

// Reads with pread as well, so an object shrunk under the reader ends the attempt instead of
// faulting; sizes from the header are checked in 64 bits against the object before any copy.
bool ofxSyphonReadFrame(const std::string& serverName, ofxSyphonFrame& out) {
    const std::string shm = ofxSyphonServer::sharedMemoryName(serverName);
    int fd = shm_open(shm.c_str(), O_RDONLY, 0);
    if (fd < 0) return false;
    bool ok = false;
    for (int attempt = 0; attempt < 100 && !ok; ++attempt) {
        if (attempt > 0) usleep(200);
        struct stat st {};
        if (fstat(fd, &st) != 0 || static_cast<uint64_t>(st.st_size) < sizeof(ofxSyphonFrameHeader)) break;
        const uint64_t size = static_cast<uint64_t>(st.st_size);
        ofxSyphonFrameHeader h{};
        if (!readAll(fd, &h, sizeof h, 0)) continue;
        if (h.magic != ofxSyphonFrameHeader::MAGIC || h.headerSize < sizeof(ofxSyphonFrameHeader)) break;
        if (h.frame & 1) continue;
        uint64_t bytes = 0;
        if (__builtin_mul_overflow(uint64_t(h.width), uint64_t(h.height), &bytes) ||
            __builtin_mul_overflow(bytes, uint64_t(4), &bytes))
            break;
        if (h.headerSize > size || bytes > size - h.headerSize) break;
        try {
            out.pixels.resize(static_cast<size_t>(bytes));
        } catch (const std::bad_alloc&) {
            break;
        }
        uint64_t after = 0;
        if (!readAll(fd, out.pixels.data(), out.pixels.size(), static_cast<off_t>(h.headerSize)) ||
            !readAll(fd, &after, sizeof after, kFrameOffset) || after != h.frame)
            continue;
        out.width = h.width;
        out.height = h.height;
        out.frame = h.frame / 2;
        out.writerPid = h.pid;
        out.writerRunning = processRunning(static_cast<pid_t>(h.pid));
        ok = true;
    }
    close(fd);
    if (!ok) out.pixels.clear();
    return ok;
}
