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
    // Only a renderer that is set and does not use GL refuses here. With no renderer at all the
    // answer rests on the context alone.
    if (r && !r->usesGL()) return false;
    return ofGLContextIsCurrent();
}

// Reading an error also removes it, so this is a way to start from a clean queue before calls
// whose errors matter. At most 32 are taken.
GLenum ofGLClearErrors() {
    GLenum first = GL_NO_ERROR;
    // Bounded: without a context glGetError may keep answering an error.
    for (int i = 0; i < 32; ++i) {
        GLenum e = glGetError();
        if (e == GL_NO_ERROR) break;
        // Later errors are still drained but do not replace the first, which lies closest to the
        // cause.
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
        // The code is written in decimal: 0x0507, which has no case here, becomes "GL error 1287".
        return "GL error " + std::to_string(err);
    }
}

bool ofGLCheckError(const std::string& where) {
    bool ok = true;
    // Capped at 32 like ofGLClearErrors(), so a glGetError that never comes back clean cannot loop
    // or log forever.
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
    // The bare numbers 4, 3 and 2 are the component counts that old GL accepts as internal
    // formats; 1 reaches the default and gives GL_LUMINANCE.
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
        // Also the answer for every format without a case, so a new internal format with several
        // channels needs its own case above.
        return GL_LUMINANCE;
    }
}

int ofGetNumChannelsFromGLFormat(GLint format) {
    // Going through the table lets one switch serve both kinds of format: GL_RGBA16F becomes
    // GL_RGBA and gives 4. Depth, alpha and luminance formats all count as 1.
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
    // Any count other than 1, 2 or 3 lands here, zero included.
    default:
        return GL_RGBA;
    }
}

int ofGLScreenRegionY(int y, int h, bool& topRowFirst) {
    GLint readFbo = 0;
    glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &readFbo);
    // In a bound framebuffer object row 0 is already the top line, so `y` needs no flip and `h`
    // plays no part.
    if (readFbo != 0) {
        topRowFirst = true;
        return y;
    }
    topRowFirst = false;
    int fbw = 0, fbh = 0;
    ofGetCurrentGLFramebufferSize(fbw, fbh);
    // Without a known framebuffer height, the viewport's top edge stands in for it: a viewport at
    // y 0 with height 600 gives 600.
    if (fbh <= 0) {
        GLint vp[4] = {0, 0, 0, 0};
        glGetIntegerv(GL_VIEWPORT, vp);
        fbh = vp[1] + vp[3];
    }
    // With a height of 600, y = 10 and h = 100 this gives 490. The region then fills GL rows 490
    // to 589, its top line being row 589, which is why ofImage::grabScreen() mirrors what it
    // reads.
    return fbh - y - h;
}

// Queries GL directly, so a context must be current. Each check can only rule copying out; state
// that would happen to have no effect, such as a scissor box covering everything, still gives
// false.
bool ofGLDrawCopiesTexels() {
    // Each of these changes, drops or moves what a fragment writes.
    static const GLenum changing[] = {
        GL_BLEND,         GL_ALPHA_TEST,     GL_DEPTH_TEST,         GL_STENCIL_TEST, GL_SCISSOR_TEST,
        GL_FOG,           GL_COLOR_LOGIC_OP, GL_POLYGON_STIPPLE,    GL_CULL_FACE,    GL_LIGHTING,
        GL_TEXTURE_GEN_S, GL_TEXTURE_GEN_T,  GL_RASTERIZER_DISCARD, GL_CLIP_PLANE0,  GL_CLIP_PLANE1,
        GL_CLIP_PLANE2,   GL_CLIP_PLANE3,    GL_CLIP_PLANE4,        GL_CLIP_PLANE5};
    for (GLenum e : changing)
        if (glIsEnabled(e)) return false;
    GLboolean mask[4] = {GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE};
    glGetBooleanv(GL_COLOR_WRITEMASK, mask);
    if (!(mask[0] && mask[1] && mask[2] && mask[3])) return false;
    GLint program = 0;
    glGetIntegerv(GL_CURRENT_PROGRAM, &program);
    if (program != 0) return false;
    GLint polygonMode[2] = {0, 0};
    // GL returns two values here, front and back, so the array needs both places.
    glGetIntegerv(GL_POLYGON_MODE, polygonMode);
    if (polygonMode[0] != GL_FILL || polygonMode[1] != GL_FILL) return false;
    GLfloat textureMatrix[16];
    glGetFloatv(GL_TEXTURE_MATRIX, textureMatrix);
    // Indices 0, 5, 10 and 15 are the diagonal of the 4x4 matrix, so this accepts exactly the
    // identity.
    for (int i = 0; i < 16; ++i)
        if (textureMatrix[i] != (i % 5 == 0 ? 1.f : 0.f)) return false;
    GLint envMode = 0;
    glGetTexEnviv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, &envMode);
    // GL_REPLACE ignores the current colour; GL_MODULATE multiplies by it. White with alpha 0.5
    // would halve the texel's alpha, so only four exact ones pass.
    if (envMode == GL_REPLACE) return true;
    if (envMode != GL_MODULATE) return false;
    GLfloat colour[4] = {0, 0, 0, 0};
    glGetFloatv(GL_CURRENT_COLOR, colour);
    return colour[0] == 1.f && colour[1] == 1.f && colour[2] == 1.f && colour[3] == 1.f;
}

namespace {
// Each texture target has its own binding, so the query must match the target or the destructor
// would bind another target's texture.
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
    // The old binding has to be read before glBindTexture replaces it. Both calls act on the
    // active texture unit, so the same unit must be active when the scope ends.
    glGetIntegerv(bindingQuery(target), &previous);
    glBindTexture(target, id);
}

ofGLScopedTextureBind::~ofGLScopedTextureBind() {
    glBindTexture(target, GLuint(previous));
}

// GL's default alignment of 4 pads rows: three RGB pixels take 9 bytes but would occupy 12. With 1
// they stay 9, matching buffers without gaps between rows, as in ofImage::grabScreen().
ofGLScopedPackedRows::ofGLScopedPackedRows() {
    glGetIntegerv(GL_PACK_ALIGNMENT, &pack);
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &unpack);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
}

ofGLScopedPackedRows::~ofGLScopedPackedRows() {
    // Puts back the values read, not the default 4, so these scopes can be nested.
    glPixelStorei(GL_PACK_ALIGNMENT, pack);
    glPixelStorei(GL_UNPACK_ALIGNMENT, unpack);
}
