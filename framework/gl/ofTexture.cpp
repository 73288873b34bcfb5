// ofTexture: one shared GL texture name per allocation, drawn through the current renderer's
// textured quad. Rows follow image order (t = 0 at the top); window copies carry a flip flag.
// Leans on ofGLUtils for context checks and scoped bindings; no GL call without a current context.
#include "ofTexture.h"

#include "ofGraphics.h"
#include "ofLog.h"

#include <algorithm>
#include <vector>

// Keeps sizes, format and filters in texData and makes the GL texture, owned by a shared handle,
// once GL can be used. allocate() records the layout and ensureTexture() turns it into a GL
// texture; loads, draws and bind() call ensureTexture() again, so an allocation made without GL
// catches up at first use. Uploads and window copies may fill only part of the allocation,
// starting at texel (0, 0); tex_t and tex_u then mark the far corner of the picture for the draw
// methods.
struct ofTexture::Handle {
    GLuint id = 0;
    explicit Handle(GLuint id) : id(id) {}
    ~Handle() {
        // Deleting needs a context of the share group; without one the name goes with the group.
        if (id && ofGLContextIsCurrent()) glDeleteTextures(1, &id);
    }
};

namespace {
bool isFloatFormat(GLint f) {
    return f == GL_RGBA32F || f == GL_RGB32F || f == GL_RGBA16F || f == GL_RGB16F || f == GL_R32F ||
           f == GL_LUMINANCE32F_ARB || f == GL_DEPTH_COMPONENT32F;
}

// glTexImage2D checks that format and type fit together even when it gets no data. Packed
// depth-stencil therefore needs its 24_8 type, while plain depth takes floats whatever its
// internal format.
GLenum defaultPixelType(GLint internal) {
    GLenum fmt = ofGetGLFormatFromInternal(internal);
    if (fmt == GL_DEPTH_COMPONENT) return GL_FLOAT;
    if (fmt == GL_DEPTH_STENCIL) return GL_UNSIGNED_INT_24_8;
    return isFloatFormat(internal) ? GL_FLOAT : GL_UNSIGNED_BYTE;
}

// Draws through the renderer unless that renderer needs GL and no context is current.
bool canDraw() {
    auto& r = ofGetCurrentRenderer();
    return r && (!r->usesGL() || ofGLContextIsCurrent());
}
} // namespace

void ofTexture::allocate(int w, int h, int internalGlDataType, bool useARB) {
    allocate(w, h, internalGlDataType, useARB, ofGetGLFormatFromInternal(internalGlDataType),
             defaultPixelType(internalGlDataType));
}

// Takes only the size and channel count from the pixels; nothing is uploaded here.
void ofTexture::allocate(const ofPixels& pix) {
    allocate(pix.getWidth(), pix.getHeight(), ofGetGLFormatFromChannels(pix.getNumChannels()));
}

void ofTexture::allocate(int w, int h, int internal, bool useARB, GLenum glFormat, GLenum pixelType) {
    const GLenum target = useARB ? GLenum(GL_TEXTURE_RECTANGLE) : GLenum(GL_TEXTURE_2D);
    // The same allocation again (the per-frame window copy) keeps an unshared texture name.
    const bool reuse = handle && handle.use_count() == 1 && texData.bAllocated && texData.tex_w == w &&
                       texData.tex_h == h && texData.glTypeInternal == internal &&
                       texData.textureTarget == target;
    // A name shared with copies is not reused: this object lets go of it and gets a new one, so
    // the copies keep their picture. clear() also puts filters and wrap modes back to their
    // defaults, while reuse keeps them and the old texels.
    if (!reuse) clear();
    if (w <= 0 || h <= 0) return;
    texData.textureTarget = target;
    texData.glTypeInternal = internal;
    texData.tex_w = texData.width = float(w);
    texData.tex_h = texData.height = float(h);
    // Rectangle textures are addressed in texels, 2D ones from 0 to 1: for 640 by 480 the far
    // corner is (640, 480) or (1, 1).
    texData.tex_t = useARB ? float(w) : 1.f;
    texData.tex_u = useARB ? float(h) : 1.f;
    texData.bFlipTexture = false;
    texData.bAllocated = true;
    allocFormat = glFormat;
    allocPixelType = pixelType;
    if (!reuse) ensureTexture();
}

// Allocated without GL (no context yet): the GL texture is made once GL can be used.
bool ofTexture::ensureTexture() {
    if (texData.textureID) return true;
    if (!texData.bAllocated || !ofGLObjectsCanUseGL()) return false;
    GLuint id = 0;
    glGenTextures(1, &id);
    handle = std::make_shared<Handle>(id);
    texData.textureID = id;
    ofGLScopedTextureBind bind(texData.textureTarget, id);
    glTexImage2D(texData.textureTarget, 0, texData.glTypeInternal, int(texData.tex_w), int(texData.tex_h), 0,
                 allocFormat, allocPixelType, nullptr);
    // Must run while the texture is bound. GL's default minifying filter for 2D textures expects
    // mipmaps, and only level 0 is made here, so without these parameters the texture would be
    // incomplete.
    applyParameters();
    return true;
}

void ofTexture::clear() {
    handle.reset();
    texData = ofTextureData();
}

void ofTexture::applyParameters() {
    if (!texData.textureID) return;
    GLenum t = texData.textureTarget;
    glTexParameteri(t, GL_TEXTURE_MIN_FILTER, texData.minFilter);
    glTexParameteri(t, GL_TEXTURE_MAG_FILTER, texData.magFilter);
    glTexParameteri(t, GL_TEXTURE_WRAP_S, texData.wrapModeHorizontal);
    glTexParameteri(t, GL_TEXTURE_WRAP_T, texData.wrapModeVertical);
}

// Filters and wrap modes are kept in texData and handed to GL whenever a texture exists.
void ofTexture::reapplyParameters() {
    if (!texData.textureID || !ofGLContextIsCurrent()) return;
    ofGLScopedTextureBind bind(texData.textureTarget, texData.textureID);
    applyParameters();
}

void ofTexture::setTextureMinMagFilter(GLint minFilter, GLint magFilter) {
    // Stored before GL is tried, so a texture made later by ensureTexture() still gets these
    // values.
    texData.minFilter = minFilter;
    texData.magFilter = magFilter;
    reapplyParameters();
}

void ofTexture::setTextureWrap(GLint wrapModeHorizontal, GLint wrapModeVertical) {
    texData.wrapModeHorizontal = wrapModeHorizontal;
    texData.wrapModeVertical = wrapModeVertical;
    reapplyParameters();
}

namespace {
template <class T> void uploadRows(ofTexture& tex, const T* data, int w, int h, int glFormat, GLenum type) {
    ofTextureData& d = tex.getTextureData();
    if (!d.bAllocated || w > d.tex_w || h > d.tex_h) {
        // Target and internal format are read before allocate(), whose clear() resets them; a
        // texture that has to grow thus keeps both. The reference d stays valid, because clear()
        // assigns to texData in place.
        bool arb = d.textureTarget == GL_TEXTURE_RECTANGLE;
        GLint internal = d.bAllocated ? d.glTypeInternal : glFormat;
        // Only a first allocation picks a float format to suit float data; an allocated texture
        // keeps the internal format it has.
        if (type == GL_FLOAT && !d.bAllocated) internal = glFormat == GL_RGB ? GL_RGB32F : GL_RGBA32F;
        tex.allocate(w, h, internal, arb, glFormat, type);
    }
    d.width = float(w);
    d.height = float(h);
    bool arb = d.textureTarget == GL_TEXTURE_RECTANGLE;
    // A smaller picture leaves the allocation as it is and moves the far corner: 100 by 50 in a
    // 200 by 100 2D texture gives (0.5, 0.5), in a rectangle texture (100, 50).
    d.tex_t = arb ? float(w) : w / d.tex_w;
    d.tex_u = arb ? float(h) : h / d.tex_h;
    d.bFlipTexture = false;
    // With null data, or while GL cannot be used, the sizes are already updated but no texels are
    // written.
    if (!data || !tex.ensureTexture()) return;
    ofGLScopedPackedRows packed;
    ofGLScopedTextureBind bind(d.textureTarget, d.textureID);
    glTexSubImage2D(d.textureTarget, 0, 0, 0, w, h, glFormat, type, data);
}
} // namespace

void ofTexture::loadData(const unsigned char* data, int w, int h, int glFormat) {
    uploadRows(*this, data, w, h, glFormat, GL_UNSIGNED_BYTE);
}

void ofTexture::loadData(const float* data, int w, int h, int glFormat) {
    uploadRows(*this, data, w, h, glFormat, GL_FLOAT);
}

void ofTexture::loadData(const ofPixels& pix) {
    if (!pix.isAllocated()) return;
    loadData(pix.getPixels(), pix.getWidth(), pix.getHeight(),
             ofGetGLFormatFromChannels(pix.getNumChannels()));
}

void ofTexture::loadScreenData(int x, int y, int w, int h) {
    if (w <= 0 || h <= 0) return;
    // A region that fits keeps the larger allocation, so its texels outside w by h are left over
    // from earlier and tex_t and tex_u keep draws away from them.
    if (!texData.bAllocated || w > texData.tex_w || h > texData.tex_h)
        allocate(w, h, texData.bAllocated ? texData.glTypeInternal : GL_RGB,
                 texData.textureTarget == GL_TEXTURE_RECTANGLE);
    bool arb = texData.textureTarget == GL_TEXTURE_RECTANGLE;
    texData.width = float(w);
    texData.height = float(h);
    texData.tex_t = arb ? float(w) : w / texData.tex_w;
    texData.tex_u = arb ? float(h) : h / texData.tex_h;
    texData.bFlipTexture = false;
    if (!ensureTexture()) return;
    bool topRowFirst = false;
    int glY = ofGLScreenRegionY(y, h, topRowFirst);
    ofGLScopedTextureBind bind(texData.textureTarget, texData.textureID);
    glCopyTexSubImage2D(texData.textureTarget, 0, 0, 0, x, glY, w, h);
    // The window's rows arrive bottom first: the flag makes draw() put them the right way up.
    texData.bFlipTexture = !topRowFirst;
}

bool ofTexture::readToPixels(ofPixels& pix) const {
    if (!texData.textureID || !ofGLContextIsCurrent()) return false;
    int channels = ofGetNumChannelsFromGLFormat(texData.glTypeInternal);
    GLenum fmt = ofGetGLFormatFromChannels(channels);
    int tw = int(texData.tex_w), th = int(texData.tex_h);
    // glGetTexImage returns the whole level, so the buffer is sized by the allocation and not by
    // the picture.
    std::vector<unsigned char> all(std::size_t(tw) * th * channels);
    {
        ofGLScopedPackedRows packed;
        ofGLScopedTextureBind bind(texData.textureTarget, texData.textureID);
        glGetTexImage(texData.textureTarget, 0, fmt, GL_UNSIGNED_BYTE, all.data());
    }
    int w = int(texData.width), h = int(texData.height);
    pix.allocate(w, h, channels);
    // Cuts the picture out of the wider rows. With 3 channels, a 200 texel allocation and a
    // picture 100 wide, row 2 is read from byte 1200 and written to byte 600.
    for (int row = 0; row < h; ++row)
        std::copy_n(&all[std::size_t(row) * tw * channels], std::size_t(w) * channels,
                    pix.getPixels() + std::size_t(row) * w * channels);
    if (texData.bFlipTexture) pix.mirror(true, false);
    return true;
}

void ofTexture::drawQuad(float x, float y, float z, float w, float h, float s0, float t0, float s1,
                         float t1) {
    if (!texData.bAllocated || !canDraw()) return;
    // The result is not checked: a renderer that needs no GL still gets the draw, with texture id
    // 0.
    ensureTexture();
    ofGetCurrentRenderer()->drawTexture(texData.textureID, texData.textureTarget, x, y, z, w, h, s0, t0, s1,
                                        t1);
}

void ofTexture::draw(float x, float y) {
    draw(x, y, 0, texData.width, texData.height);
}

void ofTexture::draw(float x, float y, float w, float h) {
    draw(x, y, 0, w, h);
}

void ofTexture::draw(float x, float y, float z, float w, float h) {
    // Swapping the two t values turns a bottom-up picture upright without touching its texels:
    // with tex_u 1, the top edge samples t = 1 and the bottom edge t = 0.
    float top = texData.bFlipTexture ? texData.tex_u : 0.f;
    float bottom = texData.bFlipTexture ? 0.f : texData.tex_u;
    drawQuad(x, y, z, w, h, 0, top, texData.tex_t, bottom);
}

void ofTexture::drawSubsection(float x, float y, float w, float h, float sx, float sy, float sw, float sh) {
    if (texData.width <= 0 || texData.height <= 0) return;
    // Scales by the picture's size, not the allocation's: sx 25 in a picture 100 wide with tex_t
    // 0.5 gives 0.125, which is texel 25 of 200. In a rectangle texture tex_t is 100 and the
    // result is 25.
    float s0 = sx / texData.width * texData.tex_t;
    float s1 = (sx + sw) / texData.width * texData.tex_t;
    float t0 = sy / texData.height * texData.tex_u;
    float t1 = (sy + sh) / texData.height * texData.tex_u;
    if (texData.bFlipTexture) {
        // Measures from the other end for bottom-up rows: the top quarter, 0 to 0.25, becomes 1 to
        // 0.75 when tex_u is 1.
        t0 = texData.tex_u - t0;
        t1 = texData.tex_u - t1;
    }
    drawQuad(x, y, 0, w, h, s0, t0, s1, t1);
}

void ofTexture::bind() {
    if (!ensureTexture()) return;
    glEnable(texData.textureTarget);
    glBindTexture(texData.textureTarget, texData.textureID);
    boundHere = true;
}

void ofTexture::unbind() {
    // Without an earlier successful bind() on this object nothing happens, so a failed bind() does
    // not make its unbind() disturb the caller's texture state.
    if (!boundHere) return;
    boundHere = false;
    if (!ofGLContextIsCurrent()) return;
    glBindTexture(texData.textureTarget, 0);
    glDisable(texData.textureTarget);
}
