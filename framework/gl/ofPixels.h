// 8-bit pixel buffers: rows top to bottom, channels interleaved (1 grey, 3 RGB, 4 RGBA).
#pragma once

#include "ofColor.h"
#include "ofConstants.h"

#include <cstddef>
#include <vector>

class ofPixels {
public:
    ofPixels() = default;

    void allocate(int w, int h, int channels);
    void allocate(int w, int h, ofImageType type);
    // Copies w*h*channels bytes from `src`, rows top to bottom.
    void setFromPixels(const unsigned char* src, int w, int h, int channels);
    void setFromPixels(const unsigned char* src, int w, int h, ofImageType type);
    void clear();
    // Sets every byte to `value`.
    void set(unsigned char value);
    void set(int channel, unsigned char value);

    bool isAllocated() const { return width > 0 && height > 0; }
    unsigned char* getPixels() { return data.empty() ? nullptr : data.data(); }
    const unsigned char* getPixels() const { return data.empty() ? nullptr : data.data(); }
    unsigned char& operator[](std::size_t i) { return data[i]; }
    const unsigned char& operator[](std::size_t i) const { return data[i]; }

    int getWidth() const { return width; }
    int getHeight() const { return height; }
    int getNumChannels() const { return channels; }
    int getBytesPerPixel() const { return channels; }
    int getBitsPerPixel() const { return channels * 8; }
    ofImageType getImageType() const;
    std::size_t size() const { return data.size(); }
    int getPixelIndex(int x, int y) const { return (y * width + x) * channels; }

    // Out-of-range coordinates give transparent black; greyscale gives r = g = b.
    ofColor getColor(int x, int y) const;
    // Out-of-range coordinates are ignored.
    void setColor(int x, int y, const ofColor& c);

    void mirror(bool vertically, bool horizontally);
    // Bilinear resampling to w by h (nearest when shrinking below a pixel is not an issue).
    bool resize(int w, int h);
    void resizeTo(ofPixels& dst) const;
    void swapRgb();
    // Converts to another channel count (grey <-> RGB <-> RGBA); alpha added opaque.
    void setNumChannels(int channels);
    void setImageType(ofImageType type);

private:
    std::vector<unsigned char> data;
    int width = 0;
    int height = 0;
    int channels = 0;
};

int ofChannelsFromImageType(ofImageType type);
ofImageType ofImageTypeFromChannels(int channels);
