// The frame server: publishes the current window's frame to other processes through POSIX
// shared memory named after the server. Readers use ofxSyphonReadFrame (or the layout below).
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <string>
#include <vector>

// Layout of the shared memory object: this header, then width * height RGBA8 pixels, rows from
// the top of the picture down. `frame` is even while the pixels are stable and odd while the
// server writes them; it grows by 2 with every published frame (frame number = frame / 2).
// `pid` is the writing process, so a reader can tell a feed whose writer is gone.
struct ofxSyphonFrameHeader {
    static constexpr uint32_t MAGIC = 0x5358564E; // "NVXS" in memory order
    uint32_t magic;
    uint32_t width;
    uint32_t height;
    uint32_t headerSize; // offset of the first pixel
    uint64_t frame;
    uint32_t pid;
    uint32_t reserved;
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
    // The name readers find the frames under: the server's name, or, while another running
    // process publishes under that name, the name followed by a space and this process's id.
    // Empty until the first frame is published.
    std::string getPublishedName() const { return publishedName; }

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
    bool openObject();
    void withdraw();

    std::string name;
    std::string publishedName;
    std::string shmName;
    int fd = -1;
    dev_t device = 0;
    ino_t inode = 0;
    uint64_t published = 0;
    std::vector<unsigned char> scratch;
};

// Reads the frames another process publishes under a server name.
struct ofxSyphonFrame {
    uint32_t width = 0;
    uint32_t height = 0;
    uint64_t frame = 0;                // number of frames published when this one was taken
    uint32_t writerPid = 0;            // the process that published it
    bool writerRunning = false;        // whether that process still exists
    std::vector<unsigned char> pixels; // RGBA8, rows from the top down
};

// Takes one consistent frame of the named server; false when the server is absent or malformed.
bool ofxSyphonReadFrame(const std::string& serverName, ofxSyphonFrame& out);
