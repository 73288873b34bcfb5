// ofPixels operations and ofImage file round trips through FreeImage, without textures or GL.
#include "LogCapture.h"
#include "ofImage.h"
#include "ofPixels.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {
std::string tempPath(const std::string& name) {
    auto dir = std::filesystem::temp_directory_path() / ("nuvix_gl_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    return (dir / name).string();
}

// A picture whose every pixel differs from its neighbours and from its mirror images.
ofPixels pattern(int w, int h, int channels) {
    ofPixels p;
    p.allocate(w, h, channels);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < channels; ++c)
                p[p.getPixelIndex(x, y) + c] = (unsigned char)(x * 17 + y * 61 + c * 90);
    return p;
}
} // namespace

TEST(Pixels, ColorAccessFollowsTheChannelCount) {
    struct Case {
        int channels;
        ofColor set, expect;
    };
    const Case cases[] = {
        {1, ofColor(10, 200, 30, 40), ofColor(200, 200, 200, 255)},
        {3, ofColor(10, 200, 30, 40), ofColor(10, 200, 30, 255)},
        {4, ofColor(10, 200, 30, 40), ofColor(10, 200, 30, 40)},
    };
    for (const Case& c : cases) {
        ofPixels p;
        p.allocate(4, 3, c.channels);
        p.setColor(2, 1, c.set);
        EXPECT_EQ(p.getColor(2, 1), c.expect) << c.channels << " channels";
        EXPECT_EQ(p.getColor(1, 1).r, 0);
        // Outside the picture: ignored on write, transparent black on read.
        p.setColor(4, 0, c.set);
        EXPECT_EQ(p.getColor(-1, 0), ofColor(0, 0, 0, 0));
    }
}

TEST(Pixels, MirrorSwapsRowsAndColumns) {
    ofPixels p = pattern(5, 3, 3);
    ofPixels m = p;
    m.mirror(true, false);
    EXPECT_EQ(m.getColor(1, 0), p.getColor(1, 2));
    EXPECT_EQ(m.getColor(4, 1), p.getColor(4, 1));
    m = p;
    m.mirror(false, true);
    EXPECT_EQ(m.getColor(0, 2), p.getColor(4, 2));
    EXPECT_EQ(m.getColor(2, 0), p.getColor(2, 0));
}

TEST(Pixels, ResizeKeepsFlatAreasAndChangesTheSize) {
    ofPixels p;
    p.allocate(4, 4, 3);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            p.setColor(x, y, x < 2 ? ofColor(255, 0, 0) : ofColor(0, 0, 255));
    ASSERT_TRUE(p.resize(8, 2));
    EXPECT_EQ(p.getWidth(), 8);
    EXPECT_EQ(p.getHeight(), 2);
    EXPECT_EQ(p.getColor(0, 0), ofColor(255, 0, 0));
    EXPECT_EQ(p.getColor(7, 1), ofColor(0, 0, 255));
    EXPECT_FALSE(p.resize(0, 3));
}

TEST(Pixels, ChannelConversionKeepsColours) {
    ofPixels p = pattern(3, 2, 3);
    ofPixels q = p;
    q.setNumChannels(4);
    EXPECT_EQ(q.getNumChannels(), 4);
    EXPECT_EQ(q.getColor(2, 1), p.getColor(2, 1));
    EXPECT_EQ(q.getColor(2, 1).a, 255);
}

// Lossless formats give the pixels back byte for byte; JPEG within a small error.
TEST(ImageFiles, RoundTripThroughPngAndJpeg) {
    struct Case {
        const char* file;
        int channels;
        int loadedChannels;
        int tolerance;
    };
    const Case cases[] = {
        {"rgb.png", 3, 3, 0},  {"rgba.png", 4, 4, 0},  {"grey.png", 1, 1, 0},
        {"rgb.jpg", 3, 3, 40}, {"rgba.jpg", 4, 3, 40}, // JPEG keeps no alpha
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const int w = 16, h = 9;
        ofImage out;
        out.setUseTexture(false);
        ofPixels src = pattern(w, h, c.channels);
        if (c.tolerance) {
            // Smooth content so that the lossy codec stays close.
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x)
                    src.setColor(x, y, ofColor(x * 12, y * 20, 200 - x * 8, 255));
        }
        out.setFromPixels(src);
        const std::string path = tempPath(c.file);
        ASSERT_TRUE(out.saveImage(path));

        ofImage in;
        in.setUseTexture(false);
        ASSERT_TRUE(in.loadImage(path));
        EXPECT_EQ(in.width, w);
        EXPECT_EQ(in.height, h);
        EXPECT_EQ(in.getPixelsRef().getNumChannels(), c.loadedChannels);
        EXPECT_EQ(in.bpp, c.loadedChannels * 8);
        EXPECT_FALSE(in.getTextureReference().isAllocated());
        int worst = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                ofColor a = src.getColor(x, y), b = in.getColor(x, y);
                worst = std::max({worst, std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
                if (c.loadedChannels == 4) worst = std::max(worst, std::abs(a.a - b.a));
            }
        EXPECT_LE(worst, c.tolerance);
    }
}

TEST(ImageFiles, TopRowStaysOnTop) {
    ofPixels p;
    p.allocate(4, 4, 3);
    for (int x = 0; x < 4; ++x)
        p.setColor(x, 0, ofColor(255, 0, 0));
    ofImage img;
    img.setUseTexture(false);
    img.setFromPixels(p);
    const std::string path = tempPath("top.png");
    ASSERT_TRUE(img.saveImage(path));
    ofImage back;
    back.setUseTexture(false);
    ASSERT_TRUE(back.loadImage(path));
    EXPECT_EQ(back.getColor(1, 0), ofColor(255, 0, 0));
    EXPECT_EQ(back.getColor(1, 3), ofColor(0, 0, 0));
}

TEST(ImageFiles, FailuresLogAndLeaveAnEmptyImage) {
    LogCapture log;
    ofImage img;
    img.setUseTexture(false);
    img.allocate(2, 2, OF_IMAGE_COLOR);
    EXPECT_FALSE(img.loadImage(tempPath("missing.png")));
    EXPECT_FALSE(img.isAllocated());
    EXPECT_EQ(img.width, 0);
    EXPECT_FALSE(img.saveImage(tempPath("empty.png")));

    const std::string junk = tempPath("junk.png");
    FILE* f = std::fopen(junk.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fputs("not a picture", f);
    std::fclose(f);
    EXPECT_FALSE(img.loadImage(junk));

    img.allocate(2, 2, OF_IMAGE_COLOR);
    EXPECT_FALSE(img.saveImage(tempPath("noextension")));
    EXPECT_EQ(log.errorsContaining(""), 4);
}
