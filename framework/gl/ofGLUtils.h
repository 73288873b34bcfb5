// GL access for the framework: GLEW first, then GLU, plus small helpers about the current context.
#pragma once

#include <GL/glew.h>
#include <GL/glu.h>

#include <string>

// True when a GL context is current on this thread.
bool ofGLContextIsCurrent();

// True when GL objects may touch GL: the current renderer draws with GL and a context is current.
bool ofGLObjectsCanUseGL();

// Drains the GL error queue; returns the first error found (GL_NO_ERROR when there was none).
GLenum ofGLClearErrors();

// Logs every pending GL error under `where`; returns false when there was one.
bool ofGLCheckError(const std::string& where);

// Readable name of a GL error code ("GL_INVALID_OPERATION" ...).
std::string ofGLErrorName(GLenum err);

// Pixel format (GL_RGB, GL_RGBA, GL_LUMINANCE ...) that goes with an internal format.
GLenum ofGetGLFormatFromInternal(GLint internalFormat);

// Number of colour channels of a pixel format or internal format.
int ofGetNumChannelsFromGLFormat(GLint format);

// Pixel format for a number of channels: 1 GL_LUMINANCE, 2 GL_LUMINANCE_ALPHA, 3 GL_RGB, 4 GL_RGBA.
GLenum ofGetGLFormatFromChannels(int channels);

// Where a screen region (x, y, w, h with a top-left origin) lies in the read framebuffer: returns the
// GL row of its lowest line and sets `topRowFirst` when glReadPixels/glCopyTexSubImage2D deliver the
// region's top line first. A bound ofFbo stores its drawing image-like (top = row 0), so there the
// rows come top first; the window's framebuffer has its origin at the bottom.
int ofGLScreenRegionY(int y, int h, bool& topRowFirst);

// Whether a textured quad drawn now by the fixed-function pipeline writes each pixel it covers as
// its texel, unchanged, and every pixel inside the clip volume it covers: no blending, no alpha,
// depth, stencil or scissor test, no fog, logic op, stipple, clip plane, face culling, texture
// coordinate generation or texture matrix, every channel writable, filled polygons, no program,
// lighting off and the texture modulated by opaque white (or replacing the colour). Then copying the
// texels (glBlitFramebuffer) gives the same pixels as drawing them.
bool ofGLDrawCopiesTexels();

// Binds a texture for the scope and restores the previous binding of that target.
class ofGLScopedTextureBind {
public:
    ofGLScopedTextureBind(GLenum target, GLuint id);
    ~ofGLScopedTextureBind();
    ofGLScopedTextureBind(const ofGLScopedTextureBind&) = delete;
    ofGLScopedTextureBind& operator=(const ofGLScopedTextureBind&) = delete;

private:
    GLenum target;
    GLint previous = 0;
};

// Sets GL_PACK_ALIGNMENT and GL_UNPACK_ALIGNMENT to 1 for the scope (tightly packed rows).
class ofGLScopedPackedRows {
public:
    ofGLScopedPackedRows();
    ~ofGLScopedPackedRows();
    ofGLScopedPackedRows(const ofGLScopedPackedRows&) = delete;
    ofGLScopedPackedRows& operator=(const ofGLScopedPackedRows&) = delete;

private:
    GLint pack = 4, unpack = 4;
};
