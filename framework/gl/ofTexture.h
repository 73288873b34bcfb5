// GL textures (shared between the windows' contexts). Texture row 0 is the top of the picture:
// draw() puts t = 0 at y; a texture filled from the window (loadScreenData) carries bFlipTexture
// and is drawn with its rows swapped, so every texture draws upright. A negative height mirrors.
// Without GL (recording renderer, or no current context) a texture keeps its sizes and makes its
// GL texture when GL can first be used; the recording renderer records its draws with texture id 0.
#pragma once

#include "ofGLUtils.h"
#include "ofPixels.h"
#include "ofTypes.h"

#include <memory>

class ofTextureData {
public:
    GLuint textureID = 0;
    GLenum textureTarget = GL_TEXTURE_2D;
    GLint glTypeInternal = GL_RGBA; // internal format given to allocate
    float tex_t = 0, tex_u = 0;     // texture coordinates of the far corner (1 for 2D, pixels for rect)
    float tex_w = 0, tex_h = 0;     // allocated size in texels
    float width = 0, height = 0;    // size of the picture it holds
    bool bFlipTexture = false;      // rows stored bottom-up (filled from the window)
    bool bAllocated = false;
    GLint minFilter = GL_LINEAR, magFilter = GL_LINEAR;
    GLint wrapModeHorizontal = GL_CLAMP_TO_EDGE, wrapModeVertical = GL_CLAMP_TO_EDGE;
};

class ofTexture : public ofBaseDraws {
public:
    ofTexture() = default;
    // Copies share the GL texture; it is deleted with the last copy (when a context is current).
    ofTexture(const ofTexture&) = default;
    ofTexture& operator=(const ofTexture&) = default;
    ~ofTexture() override = default;

    // Any internal format (GL_RGB, GL_RGBA, GL_LUMINANCE, GL_RGBA32F, GL_DEPTH_COMPONENT24 ...); sizes
    // are kept exactly (no power of two). useARB picks GL_TEXTURE_RECTANGLE.
    void allocate(int w, int h, int internalGlDataType, bool useARB = false);
    void allocate(int w, int h, int internalGlDataType, bool useARB, GLenum glFormat, GLenum pixelType);
    void allocate(const ofPixels& pix);
    // Releases the texture (the other copies keep it).
    void clear();

    // Uploads rows top first. Allocates (or re-allocates to fit) when needed.
    void loadData(const unsigned char* data, int w, int h, int glFormat);
    void loadData(const float* data, int w, int h, int glFormat);
    void loadData(const ofPixels& pix);
    // Copies the region (top-left origin) of the current read buffer; sets bFlipTexture for the window.
    void loadScreenData(int x, int y, int w, int h);
    // Reads the texture back into image order (top row first).
    bool readToPixels(ofPixels& pix) const;

    void draw(float x, float y) override;
    void draw(float x, float y, float w, float h) override;
    void draw(float x, float y, float z, float w, float h);
    void draw(const ofPoint& p) override { draw(p.x, p.y); }
    void draw(const ofPoint& p, float w, float h) override { draw(p.x, p.y, p.z, w, h); }
    // A part of the texture (sx, sy, sw, sh in texels, top-left origin) into (x, y, w, h).
    void drawSubsection(float x, float y, float w, float h, float sx, float sy, float sw, float sh);

    void bind();
    void unbind();

    void setTextureMinMagFilter(GLint minFilter, GLint magFilter);
    void setTextureWrap(GLint wrapModeHorizontal, GLint wrapModeVertical);

    float getWidth() override { return texData.width; }
    float getHeight() override { return texData.height; }
    float getWidth() const { return texData.width; }
    float getHeight() const { return texData.height; }
    bool isAllocated() const { return texData.bAllocated; }
    bool bAllocated() const { return texData.bAllocated; }
    // Makes the GL texture of an allocation done without GL, once GL can be used; true when it exists.
    bool ensureTexture();
    ofTextureData& getTextureData() { return texData; }
    const ofTextureData& getTextureData() const { return texData; }

private:
    struct Handle; // owns one GL texture name
    void applyParameters();
    void reapplyParameters();
    void drawQuad(float x, float y, float z, float w, float h, float s0, float t0, float s1, float t1);

    ofTextureData texData;
    std::shared_ptr<Handle> handle;
    GLenum allocFormat = GL_RGBA, allocPixelType = GL_UNSIGNED_BYTE;
    bool boundHere = false;
};
