// A small colour + depth framebuffer for GL tests, read back bottom row first (GL order).
#pragma once

#include "ofGLUtils.h"

#include <array>
#include <vector>

// Redirects GL drawing into its own framebuffer from construction to destruction, so a test can
// read exact pixels without a window's surface. The constructor leaves the framebuffer bound and
// cleared to opaque black, and the readers take whatever framebuffer is bound at the time. A GL
// context must be current throughout, the destructor included.
class offscreenTarget {
public:
    offscreenTarget(int w, int h) : width(w), height(h) {
        glGenFramebuffers(1, &fbo);
        glGenRenderbuffers(2, rb);
        glBindRenderbuffer(GL_RENDERBUFFER, rb[0]);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, w, h);
        glBindRenderbuffer(GL_RENDERBUFFER, rb[1]);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, w, h);
        glBindFramebuffer(GL_FRAMEBUFFER, fbo);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, rb[0]);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, rb[1]);
        // A failure does not throw; callers check this flag before they draw.
        complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
        glViewport(0, 0, w, h);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    ~offscreenTarget() {
        // Later drawing goes to the default framebuffer, not to whichever one was bound before
        // construction.
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glDeleteFramebuffers(1, &fbo);
        glDeleteRenderbuffers(2, rb);
    }
    // A copy would delete the same GL names a second time.
    offscreenTarget(const offscreenTarget&) = delete;
    offscreenTarget& operator=(const offscreenTarget&) = delete;

    // RGBA of the pixel in column x, row y counted from the bottom.
    std::array<int, 4> pixel(int x, int y) const {
        unsigned char p[4] = {};
        glFinish();
        glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p);
        return {p[0], p[1], p[2], p[3]};
    }
    std::vector<unsigned char> readAll() const {
        // Four bytes per pixel keep each row a multiple of GL's default pack alignment of 4, so
        // rows have no padding: 64 x 64 gives 16384 bytes.
        std::vector<unsigned char> data(size_t(width * height * 4));
        glFinish();
        glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, data.data());
        return data;
    }

    int width, height;
    bool complete = false;

private:
    // rb[0] holds colour, rb[1] depth.
    GLuint fbo = 0, rb[2] = {};
};
