// Preview PNGs as FreeImage itself decodes them (not through the framework's reader), and the
// comparison the preview tests make between a preview made now and the one the bundle ships.
#pragma once

#include <FreeImage.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace previewimage {

struct image {
    int width = 0, height = 0;
    std::vector<RGBQUAD> pixels;
};

inline image load(const std::string& path) {
    image out;
    FIBITMAP* bitmap = FreeImage_Load(FIF_PNG, path.c_str(), 0);
    if (!bitmap) return out;
    out.width = int(FreeImage_GetWidth(bitmap));
    out.height = int(FreeImage_GetHeight(bitmap));
    for (int y = 0; y < out.height; ++y)
        for (int x = 0; x < out.width; ++x) {
            RGBQUAD c;
            FreeImage_GetPixelColor(bitmap, unsigned(x), unsigned(y), &c);
            out.pixels.push_back(c);
        }
    FreeImage_Unload(bitmap);
    return out;
}

// Pixels whose channels differ by more than 8 (room for another version of the software rasteriser).
inline int differing(const image& a, const image& b) {
    int n = 0;
    for (size_t i = 0; i < a.pixels.size() && i < b.pixels.size(); ++i) {
        const RGBQUAD &p = a.pixels[i], &q = b.pixels[i];
        if (std::abs(p.rgbRed - q.rgbRed) > 8 || std::abs(p.rgbGreen - q.rgbGreen) > 8 ||
            std::abs(p.rgbBlue - q.rgbBlue) > 8)
            ++n;
    }
    return n;
}

// At most 1 % of a preview's 19200 pixels may differ.
constexpr int kDifferingAllowed = 192;

} // namespace previewimage
