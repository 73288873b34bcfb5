// The bundle carries a 160 by 120 PNG preview for every built-in preset, under "data/images/" and
// the preset's id: the signature and the header chunk of each file are read here.
#include "builtinPresets.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <string>

namespace {
uint32_t bigEndian(const unsigned char* p) {
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | uint32_t(p[3]);
}
} // namespace

TEST(PreviewImagesTest, EveryBuiltinPresetHasA160By120PngInTheBundle) {
    static const unsigned char signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    for (const presetIdentity& row : kBuiltinIdentities) {
        const std::string path = std::string(NUVIX_BUNDLE_DIR) + "/data/images/" + row.id + ".png";
        std::ifstream in(path, std::ios::binary);
        unsigned char head[24] = {};
        ASSERT_TRUE(in.read(reinterpret_cast<char*>(head), sizeof head)) << path;
        EXPECT_TRUE(std::equal(signature, signature + 8, head)) << path;
        EXPECT_EQ(std::string(reinterpret_cast<char*>(head + 12), 4), "IHDR") << path;
        EXPECT_EQ(bigEndian(head + 16), 160u) << path;
        EXPECT_EQ(bigEndian(head + 20), 120u) << path;
    }
}
