// ofPixels: a plain 8-bit buffer with image-order rows (row 0 is the top of the picture).
// Everything here is CPU-only; textures and files build on it (ofTexture, ofImage).
#include "ofPixels.h"

#include <algorithm>
#include <cmath>
#include <cstring>

// Keeps pictures as one contiguous byte vector with interleaved channels, and does all sizing
// through the three-argument allocate(), which either sets width, height and channel count
// together with the buffer or clears everything. Image types are translated to channel counts at
// the edge, so the pixel code works on counts alone. Operations that change the size or channel
// count fill a second buffer and move it over this one, so pointers taken from getPixels() do not
// survive them.
int ofChannelsFromImageType(ofImageType type) {
    switch (type) {
    case OF_IMAGE_GRAYSCALE:
        return 1;
    case OF_IMAGE_COLOR:
        return 3;
    case OF_IMAGE_COLOR_ALPHA:
        return 4;
    default:
        return 0;
    }
}

// Two channels have no image type, so such a buffer reports OF_IMAGE_UNDEFINED although getColor()
// and setColor() handle it as grey plus alpha.
ofImageType ofImageTypeFromChannels(int channels) {
    switch (channels) {
    case 1:
        return OF_IMAGE_GRAYSCALE;
    case 3:
        return OF_IMAGE_COLOR;
    case 4:
        return OF_IMAGE_COLOR_ALPHA;
    default:
        return OF_IMAGE_UNDEFINED;
    }
}

void ofPixels::allocate(int w, int h, int ch) {
    if (w <= 0 || h <= 0 || ch <= 0) {
        clear();
        return;
    }
    width = w;
    height = h;
    channels = ch;
    // The cast comes first so the whole product is computed in size_t: 30000 x 30000 x 4 is 3.6
    // billion, more than an int holds. Old contents are overwritten with zeros even when the size
    // stays the same.
    data.assign(std::size_t(w) * h * ch, 0);
}

// An undefined type gives 0 channels, which makes the call clear the buffer.
void ofPixels::allocate(int w, int h, ofImageType type) {
    allocate(w, h, ofChannelsFromImageType(type));
}

// A null src leaves a zeroed picture of the requested size. Since allocate() runs first, src must
// not point into this object's own buffer.
void ofPixels::setFromPixels(const unsigned char* src, int w, int h, int ch) {
    allocate(w, h, ch);
    if (src && !data.empty()) std::memcpy(data.data(), src, data.size());
}

void ofPixels::setFromPixels(const unsigned char* src, int w, int h, ofImageType type) {
    setFromPixels(src, w, h, ofChannelsFromImageType(type));
}

void ofPixels::clear() {
    data.clear();
    data.shrink_to_fit();
    width = height = channels = 0;
}

void ofPixels::set(unsigned char value) {
    std::fill(data.begin(), data.end(), value);
}

void ofPixels::set(int channel, unsigned char value) {
    // This also covers a cleared buffer, where channels is 0 and the loop below would never
    // advance.
    if (channel < 0 || channel >= channels) return;
    for (std::size_t i = channel; i < data.size(); i += channels)
        data[i] = value;
}

ofImageType ofPixels::getImageType() const {
    return ofImageTypeFromChannels(channels);
}

// The default branch reads four bytes, so it relies on the count being at least 4 there.
ofColor ofPixels::getColor(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return ofColor(0, 0, 0, 0);
    const unsigned char* p = &data[getPixelIndex(x, y)];
    switch (channels) {
    case 1:
        return ofColor(p[0], p[0], p[0], 255);
    case 2:
        return ofColor(p[0], p[0], p[0], p[1]);
    case 3:
        return ofColor(p[0], p[1], p[2], 255);
    default:
        return ofColor(p[0], p[1], p[2], p[3]);
    }
}

// Grey formats store the colour's brightness with the fraction cut off; formats without an alpha
// channel drop c.a.
void ofPixels::setColor(int x, int y, const ofColor& c) {
    if (x < 0 || y < 0 || x >= width || y >= height) return;
    unsigned char* p = &data[getPixelIndex(x, y)];
    switch (channels) {
    case 1:
        p[0] = (unsigned char)c.getBrightness();
        break;
    case 2:
        p[0] = (unsigned char)c.getBrightness();
        p[1] = c.a;
        break;
    case 3:
        p[0] = c.r;
        p[1] = c.g;
        p[2] = c.b;
        break;
    default:
        p[0] = c.r;
        p[1] = c.g;
        p[2] = c.b;
        p[3] = c.a;
        break;
    }
}

void ofPixels::mirror(bool vertically, bool horizontally) {
    if (!isAllocated()) return;
    const std::size_t row = std::size_t(width) * channels;
    if (vertically) {
        std::vector<unsigned char> tmp(row);
        // Stopping at half the height keeps rows from being swapped back. With 5 rows, 0 and 4
        // then 1 and 3 change places, and row 2 stays.
        for (int y = 0; y < height / 2; ++y) {
            unsigned char* a = &data[y * row];
            unsigned char* b = &data[(height - 1 - y) * row];
            std::memcpy(tmp.data(), a, row);
            std::memcpy(a, b, row);
            std::memcpy(b, tmp.data(), row);
        }
    }
    if (horizontally) {
        for (int y = 0; y < height; ++y) {
            unsigned char* r = &data[y * row];
            for (int x = 0; x < width / 2; ++x) {
                unsigned char* a = r + x * channels;
                unsigned char* b = r + (width - 1 - x) * channels;
                for (int c = 0; c < channels; ++c)
                    std::swap(a[c], b[c]);
            }
        }
    }
}

// The caller picks the target size by allocating dst; a dst with another channel count is
// reallocated at that size to match the source.
void ofPixels::resizeTo(ofPixels& dst) const {
    if (!isAllocated() || !dst.isAllocated()) return;
    if (dst.channels != channels) dst.allocate(dst.width, dst.height, channels);
    // Pixel centres map onto each other; samples are blended from the four nearest source pixels.
    const float sx = float(width) / dst.width;
    const float sy = float(height) / dst.height;
    for (int y = 0; y < dst.height; ++y) {
        // Going from 4 rows to 2, sy is 2 and row 0 gives 0.5, an even mix of rows 0 and 1. Going
        // from 2 to 4, row 0 gives -0.25, which is raised to 0 so it cannot index above the
        // picture.
        float fy = std::max(0.f, (y + 0.5f) * sy - 0.5f);
        int y0 = std::min(int(fy), height - 1);
        // On the last row both indices are equal, so the blend returns that row unchanged instead
        // of reading past the end.
        int y1 = std::min(y0 + 1, height - 1);
        float ty = fy - y0;
        for (int x = 0; x < dst.width; ++x) {
            float fx = std::max(0.f, (x + 0.5f) * sx - 0.5f);
            int x0 = std::min(int(fx), width - 1);
            int x1 = std::min(x0 + 1, width - 1);
            float tx = fx - x0;
            unsigned char* out = &dst.data[dst.getPixelIndex(x, y)];
            for (int c = 0; c < channels; ++c) {
                float a = data[getPixelIndex(x0, y0) + c] * (1 - tx) + data[getPixelIndex(x1, y0) + c] * tx;
                float b = data[getPixelIndex(x0, y1) + c] * (1 - tx) + data[getPixelIndex(x1, y1) + c] * tx;
                out[c] = (unsigned char)std::lround(a * (1 - ty) + b * ty);
            }
        }
    }
}

bool ofPixels::resize(int w, int h) {
    if (!isAllocated() || w <= 0 || h <= 0) return false;
    if (w == width && h == height) return true;
    ofPixels dst;
    dst.allocate(w, h, channels);
    resizeTo(dst);
    *this = std::move(dst);
    return true;
}

// Swapping bytes 0 and 2 of a pixel turns RGB into BGR and back, so a second call undoes the
// first; alpha is untouched.
void ofPixels::swapRgb() {
    if (channels < 3) return;
    for (std::size_t i = 0; i + 2 < data.size(); i += channels)
        std::swap(data[i], data[i + 2]);
}

// Going through ofColor lets one loop serve every pair of counts. Dropping alpha discards it
// without blending the colour.
void ofPixels::setNumChannels(int ch) {
    if (!isAllocated() || ch == channels || ch < 1 || ch > 4) return;
    ofPixels dst;
    dst.allocate(width, height, ch);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            dst.setColor(x, y, getColor(x, y));
    *this = std::move(dst);
}

void ofPixels::setImageType(ofImageType type) {
    int ch = ofChannelsFromImageType(type);
    if (ch) setNumChannels(ch);
}
