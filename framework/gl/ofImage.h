// Images: pixels loaded from and saved to PNG/JPEG (and whatever else FreeImage reads) plus an
// optional texture for drawing. Pixels are in image order (top row first), RGB(A) byte order.
#pragma once

#include "ofPixels.h"
#include "ofTexture.h"
#include "ofTypes.h"

#include <memory>
#include <string>

class ofImage : public ofBaseDraws, public ofBaseHasTexture {
public:
    ofImage() = default;
    explicit ofImage(const std::string& fileName);
    // Copies clone the pixels and build their own texture.
    ofImage(const ofImage& other);
    ofImage& operator=(const ofImage& other);

    // Relative names go through ofToDataPath. A file that cannot be read, or whose header says it is
    // wider than maxWidth or higher than maxHeight (0: the largest texture side), logs one line,
    // clears the image and returns false; such a picture is never decoded.
    bool loadImage(const std::string& fileName, int maxWidth = 0, int maxHeight = 0);
    bool load(const std::string& fileName) { return loadImage(fileName); }
    // The format follows the extension (".png", ".jpg" ...); false (with a log line) on failure.
    bool saveImage(const std::string& fileName, ofImageQualityType quality = OF_IMAGE_QUALITY_BEST) const;
    bool save(const std::string& fileName, ofImageQualityType quality = OF_IMAGE_QUALITY_BEST) const {
        return saveImage(fileName, quality);
    }

    void allocate(int w, int h, ofImageType type);
    void clear();
    bool isAllocated() const { return pixels.isAllocated(); }
    bool bAllocated() const { return pixels.isAllocated(); }

    void setUseTexture(bool use) override;
    bool isUsingTexture() const { return bUseTexture; }
    ofTexture& getTextureReference() override { return tex; }

    void setFromPixels(const unsigned char* data, int w, int h, ofImageType type, bool bOrderIsRGB = true);
    void setFromPixels(const ofPixels& pix);
    unsigned char* getPixels() { return pixels.getPixels(); }
    ofPixels& getPixelsRef() { return pixels; }
    const ofPixels& getPixelsRef() const { return pixels; }
    ofColor getColor(int x, int y) const { return pixels.getColor(x, y); }
    void setColor(int x, int y, const ofColor& c) { pixels.setColor(x, y, c); }
    void setImageType(ofImageType type);

    // Uploads the pixels to the texture (when the texture is in use).
    void update();
    // Reads the region (top-left origin) of the current read buffer into the pixels.
    void grabScreen(int x, int y, int w, int h);
    void resize(int w, int h);
    void mirror(bool vertical, bool horizontal);

    void draw(float x, float y) override;
    void draw(float x, float y, float w, float h) override;
    void draw(float x, float y, float z, float w, float h);
    float getWidth() override { return float(width); }
    float getHeight() override { return float(height); }

    int width = 0;
    int height = 0;
    int bpp = 0; // bits per pixel: 8, 24 or 32
    ofImageType type = OF_IMAGE_UNDEFINED;

private:
    void afterPixelsChanged();

    ofPixels pixels;
    ofTexture tex;
    bool bUseTexture = true;
};

// The largest texture side: GL_MAX_TEXTURE_SIZE of the current context, or, without one,
// OF_MAX_TEXTURE_SIDE_WITHOUT_GL (the largest that common drivers take).
constexpr int OF_MAX_TEXTURE_SIDE_WITHOUT_GL = 16384;
int ofGetMaxTextureSide();

// FreeImage-backed file access for ofPixels (used by ofImage). The dimensions come from the file's
// header first; a picture larger than maxWidth x maxHeight (0: the largest texture side) is refused
// with one line before its pixels are decoded, as is a format whose header cannot be read alone.
// A decode that returns a picture the decoder called damaged (a JPEG cut short) keeps the picture and
// says so in one warning line.
bool ofLoadImage(ofPixels& pix, const std::string& fileName, int maxWidth = 0, int maxHeight = 0);
// The picture at fileName bounded as loadImage bounds it, decoded once for all who hold it: while one
// caller still holds the image, the next one asking for the same file and bounds gets that very image,
// a refused or missing file included (empty, its line said once). Never null.
std::shared_ptr<ofImage> ofLoadSharedImage(const std::string& fileName, int maxWidth, int maxHeight);
bool ofSaveImage(const ofPixels& pix, const std::string& fileName,
                 ofImageQualityType quality = OF_IMAGE_QUALITY_BEST);
