/*
 * Checks the colour type's conversions between packed 0xRRGGBB integers, byte channels,
 * hue/saturation/brightness and floats. Each test builds its own colours, so no state passes
 * between them, and byte channels or brightness out of range are expected to clamp to 0..255, not
 * wrap.
 */
#include "ofColor.h"

#include <gtest/gtest.h>

TEST(Color, HexRoundTripKeepsEightBitChannels) {
    for (int hex : {0x000000, 0xFFFFFF, 0x123456, 0xFF00FF, 0x0A0B0C}) {
        ofColor c;
        c.setHex(hex);
        // Alpha stays out of the packed value: with a at 255, 0x123456 still comes back as
        // 0x123456.
        EXPECT_EQ(c.getHex(), hex);
        EXPECT_EQ(c.a, 255);
    }
    ofColor c = ofColor::fromHex(0x804020, 10);
    EXPECT_EQ(c.r, 0x80);
    EXPECT_EQ(c.g, 0x40);
    EXPECT_EQ(c.b, 0x20);
    EXPECT_EQ(c.a, 10);
}

TEST(Color, ChannelsClampOnConstruction) {
    ofColor c(300, -20, 128, 999);
    EXPECT_EQ(c.r, 255);
    EXPECT_EQ(c.g, 0);
    EXPECT_EQ(c.b, 128);
    EXPECT_EQ(c.a, 255);
}

TEST(Color, HsbRoundTripAndBrightnessClamp) {
    struct Case {
        int hex;
        // The scale is 0 to 255 for hue too, so green at 120 of 360 degrees is 255 / 3 = 85.
        float hue, sat, bri;
    } cases[] = {{0xFF0000, 0, 255, 255}, {0x00FF00, 255.0f / 3, 255, 255}, {0x0000FF, 2 * 255.0f / 3, 255, 255},
                 {0x808080, 0, 0, 128}};
    for (const auto& k : cases) {
        ofColor c = ofColor::fromHex(k.hex);
        float h, s, b;
        c.getHsb(h, s, b);
        EXPECT_NEAR(h, k.hue, 0.6) << std::hex << k.hex;
        EXPECT_NEAR(s, k.sat, 0.6);
        EXPECT_NEAR(b, k.bri, 0.6);
        ofColor back = ofColor::fromHsb(h, s, b);
        EXPECT_NEAR(back.r, (k.hex >> 16) & 0xFF, 1) << std::hex << k.hex;
        EXPECT_NEAR(back.g, (k.hex >> 8) & 0xFF, 1) << std::hex << k.hex;
        EXPECT_NEAR(back.b, k.hex & 0xFF, 1) << std::hex << k.hex;
    }
    ofColor c = ofColor::fromHex(0x402010);
    c.setBrightness(1000); // clamped to the channel range
    EXPECT_EQ(c.getBrightness(), 255);
    c.setBrightness(-5);
    EXPECT_EQ(c.getHex(), 0);
}

TEST(Color, FloatAndByteConversion) {
    ofFloatColor f(ofColor(255, 0, 51));
    EXPECT_FLOAT_EQ(f.r, 1.0f);
    EXPECT_FLOAT_EQ(f.g, 0.0f);
    // 51 / 255 = 0.2, and the way back must land on 51 again.
    EXPECT_NEAR(f.b, 0.2f, 1e-6);
    ofColor back(f);
    EXPECT_EQ(back.b, 51);
}
