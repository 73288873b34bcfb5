// Preview snapshots on a real context: known frames scaled to 160 by 120, written as PNG
// and decoded here with FreeImage itself (not through the framework's reader), pixel by pixel.
#include "GlTestContext.h"
#include "ofAppRunner.h"
#include "ofFbo.h"
#include "ofGLRenderer.h"
#include "ofGraphics.h"
#include "ofPixels.h"
#include "ofTexture.h"
#include "previewSnapshot.h"

#include <FreeImage.h>
#include <GL/glew.h>
#include <GLFW/glfw3.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct rgb {
    int r, g, b;
};

// The PNG at `path`, top row first, as FreeImage reads it.
struct decodedPng {
    int width = 0, height = 0, bpp = 0;
    std::vector<rgb> pixels;
    rgb at(int x, int y) const { return pixels[size_t(y) * width + x]; }
};

decodedPng decode(const std::string& path) {
    decodedPng out;
    FIBITMAP* bitmap = FreeImage_Load(FIF_PNG, path.c_str(), 0);
    if (!bitmap) return out;
    out.width = int(FreeImage_GetWidth(bitmap));
    out.height = int(FreeImage_GetHeight(bitmap));
    out.bpp = int(FreeImage_GetBPP(bitmap));
    for (int y = 0; y < out.height; ++y)
        for (int x = 0; x < out.width; ++x) {
            RGBQUAD c;
            FreeImage_GetPixelColor(bitmap, unsigned(x), unsigned(out.height - 1 - y),
                                    &c); // bottom row first
            out.pixels.push_back({c.rgbRed, c.rgbGreen, c.rgbBlue});
        }
    FreeImage_Unload(bitmap);
    return out;
}

// Counts the pixels that differ from `expected(x, y)` by more than 1 in a channel; reports the first.
template <class F> int mismatches(const decodedPng& png, F expected, std::string& first) {
    int n = 0;
    for (int y = 0; y < png.height; ++y)
        for (int x = 0; x < png.width; ++x) {
            const rgb got = png.at(x, y), want = expected(x, y);
            if (std::abs(got.r - want.r) > 1 || std::abs(got.g - want.g) > 1 ||
                std::abs(got.b - want.b) > 1) {
                if (n++ == 0)
                    first = std::string("(") + std::to_string(x) + ", " + std::to_string(y) + ") is " +
                            std::to_string(got.r) + " " + std::to_string(got.g) + " " +
                            std::to_string(got.b) + ", expected " + std::to_string(want.r) + " " +
                            std::to_string(want.g) + " " + std::to_string(want.b);
            }
        }
    return n;
}

class PreviewSnapshotTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        FreeImage_Initialise(FALSE);
        ofSetCurrentRenderer(std::make_shared<ofGLRenderer>(false), true);
    }
    void SetUp() override {
        testgl::makeMainCurrent();
        dir = fs::temp_directory_path() / ("nuvix-preview-" + std::to_string(::getpid()));
        fs::create_directories(dir);
    }
    void TearDown() override {
        testgl::makeMainCurrent();
        fs::remove_all(dir);
    }
    std::string file(const std::string& name) const { return (dir / name).string(); }

    fs::path dir;
};

} // namespace

// A 640 by 480 texture (rows top first) in four quadrants: a red column every fourth pixel, solid
// green, a blue row every fourth pixel, solid white. Two exact halvings average each 4 by 4 block:
// (250 + 3 x 10) / 4 = 70 where one line in four is lit. Scaling in one bilinear step would instead
// read columns 4i+1 and 4i+2 only and give 10, and a flipped or mirrored copy moves the quadrants.
TEST_F(PreviewSnapshotTest, ATextureIsAveragedDownTo160By120Upright) {
    const int W = 640, H = 480;
    std::vector<unsigned char> data(size_t(W) * H * 3);
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            unsigned char* p = &data[(size_t(y) * W + x) * 3];
            rgb c;
            if (y < H / 2)
                c = x < W / 2 ? rgb{x % 4 == 0 ? 250 : 10, 0, 0} : rgb{0, 200, 0};
            else
                c = x < W / 2 ? rgb{0, 0, y % 4 == 0 ? 250 : 10} : rgb{255, 255, 255};
            p[0] = (unsigned char)c.r;
            p[1] = (unsigned char)c.g;
            p[2] = (unsigned char)c.b;
        }
    ofTexture frame;
    frame.loadData(data.data(), W, H, GL_RGB);
    ASSERT_TRUE(savePreview(frame, file("quadrants.png")));

    const decodedPng png = decode(file("quadrants.png"));
    ASSERT_EQ(png.width, 160);
    ASSERT_EQ(png.height, 120);
    EXPECT_EQ(png.bpp, 24);
    std::string first;
    EXPECT_EQ(mismatches(
                  png,
                  [](int x, int y) {
                      if (y < 60) return x < 80 ? rgb{70, 0, 0} : rgb{0, 200, 0};
                      return x < 80 ? rgb{0, 0, 70} : rgb{255, 255, 255};
                  },
                  first),
              0)
        << first;
}

// The output's frame reaches the snapshot as the output application copies it: loadScreenData from
// the window, stored bottom-up. A 640 by 480 window cleared to (10, 20, 30) with its top-left
// quarter filled red gives a thumbnail whose top-left 80 by 60 is red.
TEST_F(PreviewSnapshotTest, AWindowFrameKeepsItsTopAtTheTop) {
    GLFWwindow* window = testgl::makeSharedWindow(640, 480);
    ASSERT_NE(window, nullptr);
    glfwMakeContextCurrent(window);
    ofViewport(0, 0, 640, 480);
    ofSetupScreenPerspective(640, 480);
    ofClear(10, 20, 30, 255);
    ofFill();
    ofSetColor(250, 0, 0);
    ofRect(0, 0, 320, 240);
    ofSetColor(255);
    ofTexture frame;
    frame.allocate(640, 480, GL_RGB);
    frame.loadScreenData(0, 0, 640, 480);
    const bool saved = savePreview(frame, file("window.png"));
    frame.clear();
    testgl::makeMainCurrent();
    ofFboReleaseContext(window);
    glfwDestroyWindow(window);
    ASSERT_TRUE(saved);

    const decodedPng png = decode(file("window.png"));
    ASSERT_EQ(png.width, 160);
    ASSERT_EQ(png.height, 120);
    std::string first;
    EXPECT_EQ(mismatches(
                  png,
                  [](int x, int y) {
                      return x < 80 && y < 60 ? rgb{250, 0, 0} : rgb{10, 20, 30};
                  },
                  first),
              0)
        << first;
}

TEST_F(PreviewSnapshotTest, NoFrameWritesNoFile) {
    ofTexture never;
    EXPECT_FALSE(savePreview(never, file("none.png")));
    EXPECT_FALSE(fs::exists(file("none.png")));
}
