// Frame server over POSIX shared memory: each published frame is copied into an object named
// after the server, guarded by an even/odd frame counter so a reader in another process can
// take a consistent copy without a lock. Leans on GLFW for the current window and raw GL reads.
#include "ofxSyphonServer.h"

#include <GL/glew.h>
#include <GLFW/glfw3.h>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <iostream>

namespace {
constexpr size_t kHeaderBytes = 32; // sizeof(ofxSyphonFrameHeader) rounded up, pixels 16-aligned
static_assert(sizeof(ofxSyphonFrameHeader) <= kHeaderBytes, "header grew");

// Names published by servers still alive; unlinked at exit, since the one server of the program
// lives in the never-freed shared state and its destructor never runs.
std::vector<std::string>& liveNames() {
    static auto* names = new std::vector<std::string>(); // outlives the exit handler below
    return *names;
}

void unlinkLiveNames() {
    for (const auto& n : liveNames())
        shm_unlink(n.c_str());
}

void forgetName(const std::string& n) {
    auto& names = liveNames();
    for (auto it = names.begin(); it != names.end(); ++it)
        if (*it == n) {
            names.erase(it);
            return;
        }
}

void rememberName(const std::string& n) {
    static bool registered = false;
    if (!registered) {
        std::atexit(unlinkLiveNames);
        registered = true;
    }
    liveNames().push_back(n);
}

uint64_t loadFrame(const ofxSyphonFrameHeader* h) {
    return __atomic_load_n(&h->frame, __ATOMIC_ACQUIRE);
}
void storeFrame(ofxSyphonFrameHeader* h, uint64_t v) {
    __atomic_store_n(&h->frame, v, __ATOMIC_RELEASE);
}
} // namespace

std::string ofxSyphonServer::sharedMemoryName(const std::string& serverName) {
    std::string s = "/" + serverName;
    for (size_t i = 1; i < s.size(); ++i)
        if (s[i] == '/') s[i] = '_';
    return s;
}

ofxSyphonServer::~ofxSyphonServer() {
    unmap();
    if (!shmName.empty()) {
        shm_unlink(shmName.c_str());
        forgetName(shmName);
    }
}

void ofxSyphonServer::unmap() {
    if (mapping) munmap(mapping, mappedBytes);
    mapping = nullptr;
    mappedBytes = 0;
    if (fd >= 0) close(fd);
    fd = -1;
}

void ofxSyphonServer::setName(const std::string& n) {
    if (n == name && fd >= 0) return;
    unmap();
    if (!shmName.empty()) {
        shm_unlink(shmName.c_str());
        forgetName(shmName);
    }
    name = n;
    shmName = name.empty() ? std::string() : sharedMemoryName(name);
    published = 0;
}

// Opens the object on first use and grows it (never shrinks, so a reader that checked the size
// can never fault on a page that vanished).
bool ofxSyphonServer::ensureMapping(size_t bytes) {
    if (shmName.empty()) return false;
    if (fd < 0) {
        fd = shm_open(shmName.c_str(), O_RDWR | O_CREAT, 0644);
        if (fd < 0) {
            std::cout << "ofxSyphonServer: cannot create shared memory " << shmName << ": "
                      << std::strerror(errno) << std::endl;
            return false;
        }
        rememberName(shmName);
    }
    if (mapping && mappedBytes >= bytes) return true;
    struct stat st {};
    if (fstat(fd, &st) != 0) return false;
    size_t size = static_cast<size_t>(st.st_size);
    if (size < bytes) {
        if (ftruncate(fd, static_cast<off_t>(bytes)) != 0) {
            std::cout << "ofxSyphonServer: cannot size shared memory " << shmName << std::endl;
            return false;
        }
        size = bytes;
    }
    void* m = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    if (m == MAP_FAILED) return false;
    if (mapping) munmap(mapping, mappedBytes);
    mapping = m;
    mappedBytes = size;
    return true;
}

bool ofxSyphonServer::publishPixels(const unsigned char* rgba, int width, int height) {
    if (!rgba || width <= 0 || height <= 0) return false;
    const size_t pixelBytes = static_cast<size_t>(width) * static_cast<size_t>(height) * 4;
    uint64_t counter = 0;
    if (mapping) {
        auto* h = static_cast<ofxSyphonFrameHeader*>(mapping);
        counter = loadFrame(h);
        storeFrame(h, counter | 1); // readers back off while the frame is rewritten
    }
    if (!ensureMapping(kHeaderBytes + pixelBytes)) return false;
    auto* h = static_cast<ofxSyphonFrameHeader*>(mapping);
    storeFrame(h, counter | 1);
    h->magic = ofxSyphonFrameHeader::MAGIC;
    h->width = static_cast<uint32_t>(width);
    h->height = static_cast<uint32_t>(height);
    h->headerSize = kHeaderBytes;
    std::memcpy(static_cast<unsigned char*>(mapping) + kHeaderBytes, rgba, pixelBytes);
    storeFrame(h, (counter | 1) + 1);
    ++published;
    return true;
}

void ofxSyphonServer::publishScreen() {
    if (shmName.empty()) return;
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

bool ofxSyphonReadFrame(const std::string& serverName, ofxSyphonFrame& out) {
    const std::string shm = ofxSyphonServer::sharedMemoryName(serverName);
    int fd = shm_open(shm.c_str(), O_RDONLY, 0);
    if (fd < 0) return false;
    bool ok = false;
    for (int attempt = 0; attempt < 100 && !ok; ++attempt) {
        struct stat st {};
        if (fstat(fd, &st) != 0 || static_cast<size_t>(st.st_size) < kHeaderBytes) break;
        size_t size = static_cast<size_t>(st.st_size);
        void* m = mmap(nullptr, size, PROT_READ, MAP_SHARED, fd, 0);
        if (m == MAP_FAILED) break;
        const auto* h = static_cast<const ofxSyphonFrameHeader*>(m);
        uint64_t before = loadFrame(h);
        bool formatOk =
            h->magic == ofxSyphonFrameHeader::MAGIC && h->headerSize >= sizeof(ofxSyphonFrameHeader);
        if (formatOk && (before & 1) == 0) {
            uint32_t w = h->width, ht = h->height, hs = h->headerSize;
            size_t bytes = static_cast<size_t>(w) * ht * 4;
            if (hs <= size && bytes <= size - hs) {
                out.pixels.assign(static_cast<const unsigned char*>(m) + hs,
                                  static_cast<const unsigned char*>(m) + hs + bytes);
                __atomic_thread_fence(__ATOMIC_ACQUIRE);
                if (loadFrame(h) == before) {
                    out.width = w;
                    out.height = ht;
                    out.frame = before / 2;
                    ok = true;
                }
            }
        } else if (!formatOk && (before & 1) == 0) {
            munmap(m, size);
            break;
        }
        munmap(m, size);
        if (!ok) usleep(200);
    }
    close(fd);
    return ok;
}
