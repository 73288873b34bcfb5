// ofPixels operations and ofImage file round trips through FreeImage, without textures or GL.
#include "HeaderOnlyPng.h"
#include "LogCapture.h"
#include "ofImage.h"
#include "ofPixels.h"

#include <gtest/gtest.h>
#include <jpeglib.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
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

namespace {
void writeFile(const std::string& path, const std::string& bytes) {
    FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
}

std::string fileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

std::string saved(const std::string& name, int w, int h) {
    ofImage out;
    out.setUseTexture(false);
    out.setFromPixels(pattern(w, h, 3));
    const std::string path = tempPath(name);
    EXPECT_TRUE(out.saveImage(path));
    return path;
}
} // namespace

// The dimensions are read from the header before any pixel is decoded: a picture larger than its
// use (a preview's 160x120, or by default the largest texture side, 16384 without a context) is
// refused with one line; one that fits loads.
TEST(ImageFiles, PicturesLargerThanTheirUseAreRefusedFromTheirHeader) {
    const std::string huge = tempPath("huge.png");
    writeFile(huge, headerOnlyPng(20000, 20000));
    const std::string wide = saved("wide.png", 161, 120), fits = saved("fits.png", 160, 120);
    struct Case {
        std::string path;
        int maxW, maxH;
        std::string why; // empty: loads
    };
    const Case cases[] = {
        {huge, 160, 120, "it is 20000x20000 pixels, more than the 160x120 its use can take"},
        {huge, 0, 0, "it is 20000x20000 pixels, more than the 16384x16384 its use can take"},
        {wide, 160, 120, "it is 161x120 pixels, more than the 160x120 its use can take"},
        {wide, 0, 0, ""},
        {fits, 160, 120, ""},
        {fits, 160, 119, "it is 160x120 pixels, more than the 160x119 its use can take"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path + " " + std::to_string(c.maxW) + "x" + std::to_string(c.maxH));
        LogCapture log;
        ofImage img;
        img.setUseTexture(false);
        EXPECT_EQ(img.loadImage(c.path, c.maxW, c.maxH), c.why.empty());
        if (c.why.empty()) {
            EXPECT_TRUE(log.lines.empty());
            EXPECT_TRUE(img.isAllocated());
            continue;
        }
        EXPECT_FALSE(img.isAllocated());
        ASSERT_EQ(log.lines.size(), 1u);
        EXPECT_EQ(log.lines[0].message, "loadImage(): couldn't load image from \"" + c.path + "\": " + c.why);
    }
}

namespace {
// A 16x16 grey JPEG written by libjpeg, baseline or progressive, whose frame header then claims
// claimW x claimH: a file of about a kilobyte that only its header makes large.
std::string jpegClaiming(bool progressive, unsigned claimW, unsigned claimH) {
    jpeg_compress_struct info;
    jpeg_error_mgr errors;
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char* out = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &out, &size);
    info.image_width = info.image_height = 16;
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    if (progressive) jpeg_simple_progression(&info);
    jpeg_start_compress(&info, TRUE);
    unsigned char row[16 * 3];
    for (int i = 0; i < 16 * 3; ++i)
        row[i] = (unsigned char)(i * 5);
    while (info.next_scanline < 16) {
        JSAMPROW rows[1] = {row};
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    std::string bytes(reinterpret_cast<char*>(out), size);
    std::free(out);
    // The frame header: FF C0 (baseline) or FF C2 (progressive), its length, the precision, then
    // the height and the width, big-endian.
    const size_t sof = bytes.find(progressive ? "\xFF\xC2" : "\xFF\xC0");
    if (sof == std::string::npos) return {};
    bytes[sof + 5] = char(claimH >> 8);
    bytes[sof + 6] = char(claimH & 0xFF);
    bytes[sof + 7] = char(claimW >> 8);
    bytes[sof + 8] = char(claimW & 0xFF);
    return bytes;
}

// A JNG (a JPEG in PNG's chunks) whose JHDR says w x h, carrying the given JPEG stream.
std::string jngOf(uint32_t w, uint32_t h, const std::string& jpeg) {
    using namespace headeronlypng;
    const std::string header = bigEndian(w) + bigEndian(h) + std::string{10, 8, 8, 8, 0, 0, 0, 0};
    return std::string("\x8bJNG\r\n\x1a\n", 8) + chunk("JHDR", header) + chunk("JDAT", jpeg) +
           chunk("IEND", "");
}

// The address sanitizer's shadow memory leaves no room for a bound on the address space.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kAddressSanitizer = true;
#else
constexpr bool kAddressSanitizer = false;
#endif

// Address space for this process from now on: what it holds plus extra bytes.
bool limitAddressSpace(size_t extra) {
    long pages = 0;
    FILE* statm = std::fopen("/proc/self/statm", "r");
    if (!statm) return false;
    const bool read = std::fscanf(statm, "%ld", &pages) == 1;
    std::fclose(statm);
    const rlimit limit{rlim_t(pages) * rlim_t(::sysconf(_SC_PAGESIZE)) + extra, RLIM_INFINITY};
    return read && ::setrlimit(RLIMIT_AS, &limit) == 0;
}
} // namespace

// A JPEG larger than its use is refused from its frame header, baseline or progressive, before its
// scans are read: a progressive decode sets aside every coefficient of the claimed picture (about
// 3 GB for 32000x32000 in 4:2:0) before the first pixel. A JNG is as large as its JHDR or the JPEG
// inside it says, the larger. Each load runs in a child given 256 MB more than it holds; one that
// fits loads there with its own size.
TEST(ImageFiles, AJpegLargerThanItsUseIsRefusedBeforeItsScansAreRead) {
    struct Case {
        const char* name;
        bool progressive;
        unsigned w, h;       // what the JPEG's frame header says
        unsigned jngW, jngH; // 0: a JPEG file; else a JNG whose JHDR says this
        std::string line;    // empty: loads
    };
    const std::string tooLarge = "it is 32000x32000 pixels, more than the 160x120 its use can take";
    const Case cases[] = {
        {"baseline.jpg", false, 32000, 32000, 0, 0, tooLarge},
        {"progressive.jpg", true, 32000, 32000, 0, 0, tooLarge},
        {"progressiveWide.jpg", true, 161, 16, 0, 0,
         "it is 161x16 pixels, more than the 160x120 its use can take"},
        {"progressiveFits.jpg", true, 16, 16, 0, 0, ""},
        {"huge.jng", true, 32000, 32000, 32000, 32000, tooLarge},
        {"hugeInside.jng", true, 32000, 32000, 16, 16, tooLarge},
        {"fits.jng", true, 16, 16, 16, 16, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = tempPath(c.name);
        const std::string jpeg = jpegClaiming(c.progressive, c.w, c.h);
        ASSERT_FALSE(jpeg.empty());
        const std::string bytes = c.jngW > 0 ? jngOf(c.jngW, c.jngH, jpeg) : jpeg;
        ASSERT_LT(bytes.size(), 2000u);
        writeFile(path, bytes);
        const std::string expected =
            c.line.empty() ? "" : "loadImage(): couldn't load image from \"" + path + "\": " + c.line;
        EXPECT_EXIT(
            {
                if (!kAddressSanitizer && !limitAddressSpace(size_t(256) << 20)) std::_Exit(3);
                LogCapture log;
                ofImage img;
                img.setUseTexture(false);
                const bool loaded = img.loadImage(path, 160, 120);
                const std::string said = log.lines.empty() ? "" : log.lines[0].message;
                std::fprintf(stderr, "said: %s\n", said.c_str());
                const bool right = expected.empty()
                                       ? loaded && img.width == 16 && img.height == 16 && log.lines.empty()
                                       : !loaded && log.lines.size() == 1 && said == expected;
                std::_Exit(right ? 0 : 1);
            },
            ::testing::ExitedWithCode(0), "");
    }
}

// A file that does not decode is named escaped, with the cause.
TEST(ImageFiles, DecodeFailuresNameTheFileEscapedAndTheCause) {
    const std::string png = fileBytes(saved("good.png", 64, 48));
    ASSERT_GT(png.size(), 200u);
    struct Case {
        std::string name, bytes, shown, why;
    };
    const Case cases[] = {
        {"cut\n.png", png.substr(0, png.size() / 2), "cut\\x0a.png", "it could not be decoded as PNG ("},
        {"text.dat", "not a picture", "text.dat", "its format is not one of the picture formats read here"},
        {"empty.dat", "", "empty.dat", "it is empty"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        const std::string path = tempPath(c.name);
        writeFile(path, c.bytes);
        LogCapture log;
        ofImage img;
        img.setUseTexture(false);
        EXPECT_FALSE(img.loadImage(path));
        ASSERT_EQ(log.lines.size(), 1u);
        const std::string& line = log.lines[0].message;
        const std::string start =
            "loadImage(): couldn't load image from \"" + tempPath(c.shown) + "\": " + c.why;
        EXPECT_EQ(line.substr(0, start.size()), start) << line;
        EXPECT_EQ(line.find('\n'), std::string::npos);
    }
}

// A JPEG cut short decodes with its lost rows grey: the picture is kept as decoded, and one warning
// line says it is damaged in the decoder's words. The whole file says nothing.
TEST(ImageFiles, AJpegCutShortIsShownAsDecodedAndSaidOnce) {
    const std::string whole = saved("whole.jpg", 160, 120);
    const std::string bytes = fileBytes(whole);
    ASSERT_GT(bytes.size(), 6000u);
    const std::string cut = tempPath("cut.jpg");
    writeFile(cut, bytes.substr(0, 1500));
    struct Case {
        std::string path, line;
    };
    const Case cases[] = {
        {whole, ""},
        {cut, "loadImage(): the picture \"" + cut +
                  "\" is damaged (JPEG said: Premature end of JPEG file): it is shown as far as it could be "
                  "decoded"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        LogCapture log;
        ofImage img;
        img.setUseTexture(false);
        ASSERT_TRUE(img.loadImage(c.path));
        EXPECT_EQ(img.width, 160);
        EXPECT_EQ(img.height, 120);
        if (c.line.empty()) {
            EXPECT_TRUE(log.lines.empty());
            continue;
        }
        ASSERT_EQ(log.lines.size(), 1u);
        EXPECT_EQ(log.lines[0].level, OF_LOG_WARNING);
        EXPECT_EQ(log.lines[0].message, c.line);
        // The rows past the cut are the decoder's grey.
        EXPECT_EQ(img.getColor(80, 119), ofColor(128, 128, 128));
    }
}

// Whoever asks for a picture while another still holds it gets that very image: one decode for all,
// and a file refused (too large for the bound, or cut short) is refused once for all of them, with one
// line. The same file under another bound is another image.
TEST(SharedImages, HoldersShareOneDecodeAndARefusalIsSaidOnce) {
    const std::string good = saved("shared.png", 64, 48);
    const std::string cut = tempPath("shared-cut.png");
    const std::string png = fileBytes(good);
    writeFile(cut, png.substr(0, png.size() / 2));
    struct Case {
        std::string path;
        int maxW, maxH;
        bool loads;
        std::string why; // the one line's cause, when refused
    };
    const Case cases[] = {
        {good, 64, 48, true, ""},
        {good, 63, 48, false, "it is 64x48 pixels, more than the 63x48 its use can take"},
        {cut, 64, 48, false, "it could not be decoded as PNG ("},
    };
    std::vector<std::shared_ptr<ofImage>> kept; // every case's images held till the end
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path + " " + std::to_string(c.maxW));
        LogCapture log;
        std::vector<std::shared_ptr<ofImage>> holders;
        for (int i = 0; i < 11; ++i)
            holders.push_back(ofLoadSharedImage(c.path, c.maxW, c.maxH));
        for (const auto& h : holders) {
            ASSERT_NE(h, nullptr);
            EXPECT_EQ(h, holders.front());
        }
        EXPECT_EQ(holders.front()->isAllocated(), c.loads);
        if (c.loads) {
            EXPECT_TRUE(log.lines.empty());
            EXPECT_EQ(holders.front()->width, 64);
        } else {
            ASSERT_EQ(log.lines.size(), 1u);
            const std::string start = "loadImage(): couldn't load image from \"" + c.path + "\": " + c.why;
            EXPECT_EQ(log.lines[0].message.substr(0, start.size()), start);
        }
        for (const auto& other : kept)
            EXPECT_NE(other, holders.front());
        kept.push_back(holders.front());
    }
}
