// GL helpers shared by the framework's GL objects: is a context current, may GL be touched, error
// draining and format tables. Leans on the registered context queries (ofGLContext.h) and on the
// current renderer.
#include "ofGLUtils.h"

#include "ofGLContext.h"
#include "ofGraphics.h"
#include "ofLog.h"

bool ofGLContextIsCurrent() {
    return ofGetCurrentGLContext() != nullptr;
}

bool ofGLObjectsCanUseGL() {
    auto& r = ofGetCurrentRenderer();
    if (r && !r->usesGL()) return false;
    return ofGLContextIsCurrent();
}

GLenum ofGLClearErrors() {
    GLenum first = GL_NO_ERROR;
    // Bounded: without a context glGetError may keep answering an error.
    for (int i = 0; i < 32; ++i) {
        GLenum e = glGetError();
        if (e == GL_NO_ERROR) break;
        if (first == GL_NO_ERROR) first = e;
    }
    return first;
}

std::string ofGLErrorName(GLenum err) {
    switch (err) {
    case GL_NO_ERROR:
        return "GL_NO_ERROR";
    case GL_INVALID_ENUM:
        return "GL_INVALID_ENUM";
    case GL_INVALID_VALUE:
        return "GL_INVALID_VALUE";
    case GL_INVALID_OPERATION:
        return "GL_INVALID_OPERATION";
    case GL_INVALID_FRAMEBUFFER_OPERATION:
        return "GL_INVALID_FRAMEBUFFER_OPERATION";
    case GL_OUT_OF_MEMORY:
        return "GL_OUT_OF_MEMORY";
    case GL_STACK_OVERFLOW:
        return "GL_STACK_OVERFLOW";
    case GL_STACK_UNDERFLOW:
        return "GL_STACK_UNDERFLOW";
    default:
        return "GL error " + std::to_string(err);
    }
}

bool ofGLCheckError(const std::string& where) {
    bool ok = true;
    for (int i = 0; i < 32; ++i) {
        GLenum e = glGetError();
        if (e == GL_NO_ERROR) break;
        ok = false;
        ofLogError("ofGL") << where << ": " << ofGLErrorName(e);
    }
    return ok;
}

GLenum ofGetGLFormatFromInternal(GLint internalFormat) {
    switch (internalFormat) {
    case GL_RGBA:
    case GL_RGBA8:
    case GL_RGBA16:
    case GL_RGBA16F:
    case GL_RGBA32F:
    case 4:
        return GL_RGBA;
    case GL_RGB:
    case GL_RGB8:
    case GL_RGB16:
    case GL_RGB16F:
    case GL_RGB32F:
    case 3:
        return GL_RGB;
    case GL_LUMINANCE_ALPHA:
    case GL_LUMINANCE8_ALPHA8:
    case 2:
        return GL_LUMINANCE_ALPHA;
    case GL_DEPTH_COMPONENT:
    case GL_DEPTH_COMPONENT16:
    case GL_DEPTH_COMPONENT24:
    case GL_DEPTH_COMPONENT32:
    case GL_DEPTH_COMPONENT32F:
        return GL_DEPTH_COMPONENT;
    case GL_DEPTH24_STENCIL8:
        return GL_DEPTH_STENCIL;
    case GL_ALPHA:
    case GL_ALPHA8:
        return GL_ALPHA;
    default:
        return GL_LUMINANCE;
    }
}

int ofGetNumChannelsFromGLFormat(GLint format) {
    switch (ofGetGLFormatFromInternal(format)) {
    case GL_RGBA:
        return 4;
    case GL_RGB:
        return 3;
    case GL_LUMINANCE_ALPHA:
        return 2;
    default:
        return 1;
    }
}

GLenum ofGetGLFormatFromChannels(int channels) {
    switch (channels) {
    case 1:
        return GL_LUMINANCE;
    case 2:
        return GL_LUMINANCE_ALPHA;
    case 3:
        return GL_RGB;
    default:
        return GL_RGBA;
    }
}

int ofGLScreenRegionY(int y, int h, bool& topRowFirst) {
    GLint readFbo = 0;
    glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &readFbo);
    if (readFbo != 0) {
        topRowFirst = true;
        return y;
    }
    topRowFirst = false;
    int fbw = 0, fbh = 0;
    ofGetCurrentGLFramebufferSize(fbw, fbh);
    if (fbh <= 0) {
        GLint vp[4] = {0, 0, 0, 0};
        glGetIntegerv(GL_VIEWPORT, vp);
        fbh = vp[1] + vp[3];
    }
    return fbh - y - h;
}

namespace {
GLenum bindingQuery(GLenum target) {
    switch (target) {
    case GL_TEXTURE_RECTANGLE:
        return GL_TEXTURE_BINDING_RECTANGLE;
    case GL_TEXTURE_1D:
        return GL_TEXTURE_BINDING_1D;
    case GL_TEXTURE_3D:
        return GL_TEXTURE_BINDING_3D;
    default:
        return GL_TEXTURE_BINDING_2D;
    }
}
} // namespace

ofGLScopedTextureBind::ofGLScopedTextureBind(GLenum target, GLuint id) : target(target) {
    glGetIntegerv(bindingQuery(target), &previous);
    glBindTexture(target, id);
}

ofGLScopedTextureBind::~ofGLScopedTextureBind() {
    glBindTexture(target, GLuint(previous));
}

ofGLScopedPackedRows::ofGLScopedPackedRows() {
    glGetIntegerv(GL_PACK_ALIGNMENT, &pack);
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &unpack);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
}

ofGLScopedPackedRows::~ofGLScopedPackedRows() {
    glPixelStorei(GL_PACK_ALIGNMENT, pack);
    glPixelStorei(GL_UNPACK_ALIGNMENT, unpack);
}
