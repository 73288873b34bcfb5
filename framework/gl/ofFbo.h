// Frame-buffer objects: an RGBA colour texture and (by default) a 24-bit depth texture.
//
// Orientation: what is drawn into an ofFbo is stored image-like, the top of the drawing in texture
// row 0, because begin() flips the projection vertically (the renderer's setVFlip) for as long as
// the buffer is bound; draw() therefore draws it upright, and a negative height mirrors it.
//
// Contexts: the textures are shared between the windows' contexts, framebuffer objects are not, so
// one framebuffer object is made lazily in each context that binds the ofFbo (keyed by the current
// context's handle, ofGLContext.h) and re-attached there after a re-allocation. A framebuffer object
// is deleted only while its own context is current; call ofFboReleaseContext() before destroying a
// context.
//
// begin() saves the previous framebuffer bindings and pushes the renderer's view (viewport,
// projection, model-view, matrix mode, flip); end() restores them, so ofFbos nest. An unallocated
// ofFbo's begin() masks every write until end(): drawing into it changes nothing.
#pragma once

#include "ofGLContext.h"
#include "ofGLUtils.h"
#include "ofPixels.h"
#include "ofTexture.h"
#include "ofTypes.h"

#include <map>
#include <vector>

class ofFbo : public ofBaseDraws, public ofBaseHasTexture {
public:
    struct Settings {
        int width = 0;
        int height = 0;
        int numColorbuffers = 1;           // one colour attachment is supported
        bool useDepth = false;             // 24-bit depth attachment
        bool useStencil = false;           // the depth attachment becomes GL_DEPTH24_STENCIL8
        bool depthStencilAsTexture = true; // the depth attachment is always a texture here
        GLenum textureTarget = GL_TEXTURE_2D;
        GLint internalformat = GL_RGBA;
        GLint depthStencilInternalFormat = GL_DEPTH_COMPONENT24;
        GLint wrapModeHorizontal = GL_CLAMP_TO_EDGE;
        GLint wrapModeVertical = GL_CLAMP_TO_EDGE;
        GLint minFilter = GL_LINEAR;
        GLint maxFilter = GL_LINEAR;
        int numSamples = 0; // accepted, not used: no multisampling
    };

    ofFbo();
    ~ofFbo() override;
    // A copy is a new buffer allocated with the same settings (the content is not copied).
    ofFbo(const ofFbo& other);
    ofFbo& operator=(const ofFbo& other);

    // Colour in `internalformat` plus a 24-bit depth texture.
    void allocate(int width, int height, int internalformat = GL_RGBA, int numSamples = 0);
    void allocate(Settings settings);
    bool isAllocated() const { return allocated; }
    // Frees the textures and the framebuffer objects (those of other contexts when they are next current).
    void destroy();

    // Binds the buffer for drawing; with setupScreen the screen set-up for its size.
    void begin(bool setupScreen = true);
    void end();

    void draw(float x, float y) override;
    void draw(float x, float y, float w, float h) override;
    float getWidth() override { return float(settings.width); }
    float getHeight() override { return float(settings.height); }
    float getWidth() const { return float(settings.width); }
    float getHeight() const { return float(settings.height); }

    ofTexture& getTextureReference() override { return colorTexture; }
    ofTexture& getTextureReference(int attachmentPoint) { return colorTexture; }
    const ofTexture& getTextureReference() const { return colorTexture; }
    ofTexture& getDepthTexture() { return depthTexture; }
    void setUseTexture(bool) override {}
    const Settings& getSettings() const { return settings; }

    // The colour texture in image order (top row first).
    bool readToPixels(ofPixels& pixels) const;
    // Copies this buffer's colour into another allocated ofFbo, scaled to its size.
    void copyTo(ofFbo& target) const;
    // Copies this buffer's colour into `target` texel for texel, as target.loadScreenData(0, 0, w, h)
    // copies it while the buffer is bound (allocated, or grown to fit, the way it does that).
    void copyTo(ofTexture& target);
    // The framebuffer object of the current context (made if needed); 0 without GL.
    GLuint getFbo();
    // Binds without touching the view (raw GL binding in the current context); unbind() binds 0.
    void bind();
    void unbind();

    // GL_FRAMEBUFFER_COMPLETE of the bound framebuffer, logged when it is not.
    bool checkStatus();
    // Whether `id` is this buffer's framebuffer object in `context`.
    bool holdsFramebuffer(ofGLContextHandle context, GLuint id) const;

private:
    struct ContextFbo {
        GLuint id = 0;
        unsigned generation = 0; // allocation it is attached to
    };
    void attach(GLuint id);
    void forgetContextObjects();

    Settings settings;
    ofTexture colorTexture;
    ofTexture depthTexture;
    std::map<ofGLContextHandle, ContextFbo> contextFbos;
    unsigned generation = 0;
    bool allocated = false;

    friend void ofFboReleaseContext(ofGLContextHandle context);
};

// Deletes (when `context` is current) or forgets every framebuffer object made in `context`; call it
// before the context is destroyed, so a later context at the same address starts afresh.
void ofFboReleaseContext(ofGLContextHandle context);

// Number of ofFbo begin() calls not yet ended (all contexts).
int ofFboGetBindingDepth();
