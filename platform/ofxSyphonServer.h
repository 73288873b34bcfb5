// The frame server: publishes the current window's frame to other processes through POSIX
// shared memory named after the server. Readers use ofxSyphonFrameReader (or the layout below).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Layout of the shared memory object: this header, then width * height RGBA8 pixels, rows from
// the top of the picture down. `frame` is even while the pixels are stable and odd while the
// server writes them; it grows by 2 with every published frame (frame number = frame / 2).
struct ofxSyphonFrameHeader {
    static constexpr uint32_t MAGIC = 0x5358564E; // "NVXS" in memory order
    uint32_t magic;
    uint32_t width;
    uint32_t height;
    uint32_t headerSize; // offset of the first pixel
    uint64_t frame;
};

class ofxSyphonServer {
public:
    ofxSyphonServer() = default;
    ~ofxSyphonServer();
    ofxSyphonServer(const ofxSyphonServer&) = delete;
    ofxSyphonServer& operator=(const ofxSyphonServer&) = delete;

    // Names the server; a renamed server withdraws the object published under the old name.
    void setName(const std::string& name);
    std::string getName() const { return name; }

    // Copies the current context's window frame (its default framebuffer) into the shared memory.
    // Does nothing without a name or without a current window context.
    void publishScreen();

    // Publishes given RGBA8 pixels (rows from the top down); the GL-free half of publishScreen.
    bool publishPixels(const unsigned char* rgba, int width, int height);

    // Frames published so far.
    uint64_t getFrameCount() const { return published; }

    // The shared memory object name used for a server name: "/" + name with '/' replaced by '_'.
    static std::string sharedMemoryName(const std::string& serverName);

private:
    bool ensureMapping(size_t bytes);
    void unmap();

    std::string name;
    std::string shmName;
    int fd = -1;
    void* mapping = nullptr;
    size_t mappedBytes = 0;
    uint64_t published = 0;
    std::vector<unsigned char> scratch;
};

// Reads the frames another process publishes under a server name.
struct ofxSyphonFrame {
    uint32_t width = 0;
    uint32_t height = 0;
    uint64_t frame = 0;                // number of frames published when this one was taken
    std::vector<unsigned char> pixels; // RGBA8, rows from the top down
};

// Takes one consistent frame of the named server; false when the server is absent or malformed.
bool ofxSyphonReadFrame(const std::string& serverName, ofxSyphonFrame& out);
