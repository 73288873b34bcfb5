// PNG files built byte by byte for the tests of the picture bounds: a picture large by its header
// alone, whatever its bytes.
#pragma once

#include <cstdint>
#include <string>

namespace headeronlypng {
inline uint32_t crc32(const std::string& bytes) {
    uint32_t c = 0xFFFFFFFFu;
    for (unsigned char b : bytes) {
        c ^= b;
        for (int k = 0; k < 8; ++k)
            c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1u)));
    }
    return c ^ 0xFFFFFFFFu;
}

inline std::string bigEndian(uint32_t v) {
    return {char(v >> 24), char((v >> 16) & 0xFF), char((v >> 8) & 0xFF), char(v & 0xFF)};
}

inline std::string chunk(const std::string& type, const std::string& data) {
    return bigEndian(uint32_t(data.size())) + type + data + bigEndian(crc32(type + data));
}
} // namespace headeronlypng

// A PNG that is all header: an 8-bit picture of w x h pixels (colour type 2, RGB, or 6, RGBA) whose
// pixel data is a compressed stream that ends after its first two bytes. Only a reader that stops at
// the header can say how large it is; a decoder fails on it (after setting aside the whole bitmap).
inline std::string headerOnlyPng(uint32_t w, uint32_t h, char colourType = 2) {
    using namespace headeronlypng;
    const std::string header = bigEndian(w) + bigEndian(h) + std::string{8, colourType, 0, 0, 0};
    return std::string("\x89PNG\r\n\x1a\n", 8) + chunk("IHDR", header) + chunk("IDAT", "\x78\x01") +
           chunk("IEND", "");
}
