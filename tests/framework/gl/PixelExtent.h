// Bounding box and count of the pixels of a region that pass a test (glyph and drawing checks).
#pragma once

#include "ofPixels.h"

#include <algorithm>

struct PixelExtent {
    int count = 0;
    int minX = 1 << 30, maxX = -1, minY = 1 << 30, maxY = -1; // relative to the region's origin
};

template <class Pred> PixelExtent pixelExtent(const ofPixels& p, int x0, int y0, int w, int h, Pred lit) {
    PixelExtent e;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            if (!lit(p.getColor(x0 + x, y0 + y))) continue;
            ++e.count;
            e.minX = std::min(e.minX, x);
            e.maxX = std::max(e.maxX, x);
            e.minY = std::min(e.minY, y);
            e.maxY = std::max(e.maxY, y);
        }
    return e;
}
