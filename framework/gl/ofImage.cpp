// ofImage and ofLoadImage/ofSaveImage: FreeImage decodes and encodes files (PNG, JPEG and the rest
// of its formats), converted to 8-bit grey, RGB or RGBA rows top first; an ofTexture draws them.
// Screen grabs read the current read buffer with the top-left origin the drawing uses. A file's
// dimensions are read from its header before its pixels are decoded (a JPEG's by libjpeg itself, as
// FreeImage's header read of a progressive JPEG takes in all its scans; a JNG's from its chunks and
// the JPEG inside), and a picture larger than its use (by default the largest texture) is refused
// undecoded; a picture many users draw is decoded once.
#include "ofImage.h"

#include "ofFileUtils.h"
#include "ofGLUtils.h"
#include "ofLog.h"
#include "ofUtils.h"

#include <FreeImage.h>
#include <jpeglib.h>

#include <algorithm>
#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <iterator>
#include <map>
#include <mutex>
#include <string>
#include <tuple>
#include <vector>

namespace {
// The largest picture file read: far above any picture of the largest output size.
constexpr uint64_t kMaxImageFileBytes = uint64_t(256) << 20;

// The last thing FreeImage said while this thread decoded, for the line that says why a file failed.
thread_local std::string freeImageMessage;

void keepFreeImageMessage(FREE_IMAGE_FORMAT, const char* message) {
    if (message) freeImageMessage = message;
}

void initFreeImage() {
    static bool done = false;
    if (!done) {
        FreeImage_Initialise(FALSE);
        FreeImage_SetOutputMessage(keepFreeImageMessage);
        done = true;
    }
}

std::string formatName(FREE_IMAGE_FORMAT fif) {
    const char* name = FreeImage_GetFormatFromFIF(fif);
    return name ? name : "unknown";
}

// Why a decode gave nothing: FreeImage's own message when it said one.
std::string decodeFailure(FREE_IMAGE_FORMAT fif) {
    if (!freeImageMessage.empty())
        return "it could not be decoded as " + formatName(fif) + " (" + ofPrintable(freeImageMessage) + ")";
    return "it could not be decoded as " + formatName(fif) + " (damaged or cut short)";
}

// libjpeg's errors end its call through a jump back into jpegSize, with the library's words kept.
struct jpegErrors {
    jpeg_error_mgr manager;
    std::jmp_buf back;
    char message[JMSG_LENGTH_MAX];
};

[[noreturn]] void jpegFailed(j_common_ptr info) {
    jpegErrors* errors = reinterpret_cast<jpegErrors*>(info->err);
    (*info->err->format_message)(info, errors->message);
    std::longjmp(errors->back, 1);
}

void jpegQuiet(j_common_ptr) {}

// The size a JPEG's frame header gives, read up to its first scan and no further: libjpeg sets
// aside no coefficient or pixel buffer before a decode is started. False with libjpeg's words in
// message when the header is damaged. Nothing here owns a resource across the jump.
bool jpegSize(const std::string& bytes, unsigned& w, unsigned& h, std::string& message) {
    jpeg_decompress_struct info;
    jpegErrors errors;
    info.err = jpeg_std_error(&errors.manager);
    errors.manager.error_exit = jpegFailed;
    errors.manager.output_message = jpegQuiet;
    errors.message[0] = '\0';
    if (setjmp(errors.back)) {
        jpeg_destroy_decompress(&info);
        message = errors.message;
        return false;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(bytes.data()), (unsigned long)bytes.size());
    jpeg_read_header(&info, TRUE);
    w = info.image_width;
    h = info.image_height;
    jpeg_destroy_decompress(&info);
    return true;
}

uint32_t bigEndian32(const std::string& bytes, size_t at) {
    return uint32_t((unsigned char)bytes[at]) << 24 | uint32_t((unsigned char)bytes[at + 1]) << 16 |
           uint32_t((unsigned char)bytes[at + 2]) << 8 | uint32_t((unsigned char)bytes[at + 3]);
}

// A JNG's size: the larger of what its JHDR chunk says and what the frame headers of the JPEG
// streams it carries (colour and alpha) say, for FreeImage's header read of a JNG decodes that JPEG.
bool jngSize(const std::string& bytes, unsigned& w, unsigned& h, std::string& message) {
    static const std::string signature("\x8bJNG\r\n\x1a\n", 8);
    if (bytes.compare(0, signature.size(), signature) != 0) return false;
    std::string colour, alpha;
    bool header = false;
    for (size_t at = signature.size(); at + 12 <= bytes.size();) {
        const uint32_t length = bigEndian32(bytes, at);
        if (length > bytes.size() - at - 12) break;
        const std::string type = bytes.substr(at + 4, 4);
        if (type == "JHDR" && length >= 8) {
            w = bigEndian32(bytes, at + 8);
            h = bigEndian32(bytes, at + 12);
            header = true;
        } else if (type == "JDAT") {
            colour.append(bytes, at + 8, length);
        } else if (type == "JDAA") {
            alpha.append(bytes, at + 8, length);
        }
        at += 12 + size_t(length);
    }
    if (!header) return false;
    for (const std::string* stream : {&colour, &alpha}) {
        unsigned sw = 0, sh = 0;
        if (stream->empty()) continue;
        if (!jpegSize(*stream, sw, sh, message)) return false;
        w = std::max(w, sw);
        h = std::max(h, sh);
    }
    return true;
}

// FreeImage keeps 24/32-bit pixels in the platform's byte order (BGR on little-endian machines).
void swapToFreeImageOrder(unsigned char* data, std::size_t bytes, int channels) {
#if FREEIMAGE_COLORORDER == FREEIMAGE_COLORORDER_BGR
    if (channels < 3) return;
    for (std::size_t i = 0; i + 2 < bytes; i += channels)
        std::swap(data[i], data[i + 2]);
#endif
}

// A standard 8-bit-per-channel bitmap (grey, RGB or RGBA) made from any decoded bitmap.
FIBITMAP* toStandard(FIBITMAP* dib, int& channels) {
    FIBITMAP* std8 = dib;
    if (FreeImage_GetImageType(dib) != FIT_BITMAP) {
        if (FreeImage_GetImageType(dib) == FIT_RGB16)
            std8 = FreeImage_ConvertTo24Bits(dib);
        else if (FreeImage_GetImageType(dib) == FIT_RGBA16)
            std8 = FreeImage_ConvertTo32Bits(dib);
        else
            std8 = FreeImage_ConvertToStandardType(dib, TRUE);
        if (!std8) return nullptr;
    }
    const unsigned bpp = FreeImage_GetBPP(std8);
    const FREE_IMAGE_COLOR_TYPE ct = FreeImage_GetColorType(std8);
    FIBITMAP* out = nullptr;
    if (ct == FIC_MINISBLACK && bpp == 8) {
        channels = 1;
        out = FreeImage_Clone(std8);
    } else if (ct == FIC_MINISBLACK || ct == FIC_MINISWHITE) {
        channels = 1;
        out = FreeImage_ConvertToGreyscale(std8);
    } else if (ct == FIC_RGBALPHA || FreeImage_IsTransparent(std8)) {
        channels = 4;
        out = FreeImage_ConvertTo32Bits(std8);
    } else {
        channels = 3;
        out = FreeImage_ConvertTo24Bits(std8);
    }
    if (std8 != dib) FreeImage_Unload(std8);
    return out;
}

int qualityFlag(ofImageQualityType q) {
    switch (q) {
    case OF_IMAGE_QUALITY_BEST:
        return JPEG_QUALITYSUPERB;
    case OF_IMAGE_QUALITY_HIGH:
        return JPEG_QUALITYGOOD;
    case OF_IMAGE_QUALITY_MEDIUM:
        return JPEG_QUALITYNORMAL;
    case OF_IMAGE_QUALITY_LOW:
        return JPEG_QUALITYAVERAGE;
    default:
        return JPEG_QUALITYBAD;
    }
}
} // namespace

int ofGetMaxTextureSide() {
    if (ofGLContextIsCurrent()) {
        GLint side = 0;
        glGetIntegerv(GL_MAX_TEXTURE_SIZE, &side);
        if (side > 0) return int(side);
    }
    return OF_MAX_TEXTURE_SIDE_WITHOUT_GL;
}

bool ofLoadImage(ofPixels& pix, const std::string& fileName, int maxWidth, int maxHeight) {
    initFreeImage();
    const std::string path = ofToDataPath(fileName, true);
    pix.clear();
    auto refuse = [&](const std::string& why) {
        ofLogError("ofImage") << "loadImage(): couldn't load image from \"" << ofPrintable(path)
                              << "\": " << why;
        return false;
    };
    // Read through the checked reader and decoded from memory: FreeImage would open a FIFO (and
    // wait) or a device as readily as a picture.
    std::string bytes;
    if (const ofFileProblem problem = ofReadFileChecked(path, kMaxImageFileBytes, bytes))
        return refuse("it " + problem.why);
    FIMEMORY* memory =
        FreeImage_OpenMemory(reinterpret_cast<BYTE*>(bytes.data()), static_cast<DWORD>(bytes.size()));
    if (!memory) return refuse("no memory to read it from");
    FREE_IMAGE_FORMAT fif = FreeImage_GetFileTypeFromMemory(memory, 0);
    if (fif == FIF_UNKNOWN) fif = FreeImage_GetFIFFromFilename(path.c_str());
    std::string why;
    if (fif == FIF_UNKNOWN || !FreeImage_FIFSupportsReading(fif)) {
        why = bytes.empty() ? "it is empty" : "its format is not one of the picture formats read here";
    } else if (!FreeImage_FIFSupportsNoPixels(fif)) {
        why = "its format (" + formatName(fif) + ") cannot be measured before it is decoded";
    } else {
        // The header alone first: the dimensions decide whether the pixels are decoded at all.
        const int wMax = maxWidth > 0 ? maxWidth : ofGetMaxTextureSide();
        const int hMax = maxHeight > 0 ? maxHeight : ofGetMaxTextureSide();
        freeImageMessage.clear();
        unsigned w = 0, h = 0;
        if (fif == FIF_JPEG || fif == FIF_JNG) {
            std::string message;
            if (!(fif == FIF_JPEG ? jpegSize : jngSize)(bytes, w, h, message)) {
                freeImageMessage = message;
                w = h = 0;
            }
        } else if (FIBITMAP* header = FreeImage_LoadFromMemory(fif, memory, FIF_LOAD_NOPIXELS)) {
            w = FreeImage_GetWidth(header);
            h = FreeImage_GetHeight(header);
            FreeImage_Unload(header);
        }
        if (w == 0 || h == 0)
            why = decodeFailure(fif);
        else if (w > unsigned(wMax) || h > unsigned(hMax))
            why = "it is " + std::to_string(w) + "x" + std::to_string(h) + " pixels, more than the " +
                  std::to_string(wMax) + "x" + std::to_string(hMax) + " its use can take";
    }
    FIBITMAP* dib = nullptr;
    if (why.empty()) {
        freeImageMessage.clear();
        FreeImage_SeekMemory(memory, 0, SEEK_SET);
        dib = FreeImage_LoadFromMemory(fif, memory, fif == FIF_JPEG ? JPEG_ACCURATE : 0);
        if (!dib) why = decodeFailure(fif);
    }
    FreeImage_CloseMemory(memory);
    if (!dib) return refuse(why);
    // A decoder that returned a picture may still have said it is damaged (a JPEG cut short decodes
    // with its missing rows grey): the picture is kept, and the line says why it looks wrong.
    if (!freeImageMessage.empty())
        ofLogWarning("ofImage") << "loadImage(): the picture \"" << ofPrintable(path) << "\" is damaged ("
                                << formatName(fif) << " said: " << ofPrintable(freeImageMessage)
                                << "): it is shown as far as it could be decoded";
    int channels = 0;
    FIBITMAP* conv = toStandard(dib, channels);
    FreeImage_Unload(dib);
    if (!conv) {
        ofLogError("ofImage") << "loadImage(): unsupported pixel format in \"" << ofPrintable(path) << "\"";
        return false;
    }
    const int w = int(FreeImage_GetWidth(conv)), h = int(FreeImage_GetHeight(conv));
    pix.allocate(w, h, channels);
    FreeImage_ConvertToRawBits(pix.getPixels(), conv, w * channels, channels * 8, FI_RGBA_RED_MASK,
                               FI_RGBA_GREEN_MASK, FI_RGBA_BLUE_MASK, TRUE);
    FreeImage_Unload(conv);
    swapToFreeImageOrder(pix.getPixels(), pix.size(), channels);
    return true;
}

std::shared_ptr<ofImage> ofLoadSharedImage(const std::string& fileName, int maxWidth, int maxHeight) {
    using key = std::tuple<std::string, int, int>;
    // Never destroyed: holders may let their images go after static destruction has begun.
    static auto* held = new std::map<key, std::weak_ptr<ofImage>>();
    static auto* guard = new std::mutex();
    const key k{ofToDataPath(fileName, true), maxWidth, maxHeight};
    std::lock_guard<std::mutex> lock(*guard);
    for (auto it = held->begin(); it != held->end();)
        it = it->second.expired() ? held->erase(it) : std::next(it);
    std::weak_ptr<ofImage>& slot = (*held)[k];
    if (std::shared_ptr<ofImage> image = slot.lock()) return image;
    auto image = std::make_shared<ofImage>();
    image->loadImage(std::get<0>(k), maxWidth, maxHeight);
    slot = image;
    return image;
}

bool ofSaveImage(const ofPixels& pix, const std::string& fileName, ofImageQualityType quality) {
    initFreeImage();
    const std::string path = ofToDataPath(fileName, true);
    if (!pix.isAllocated()) {
        ofLogError("ofImage") << "saveImage(): nothing to save to \"" << ofPrintable(path) << "\"";
        return false;
    }
    FREE_IMAGE_FORMAT fif = FreeImage_GetFIFFromFilename(path.c_str());
    if (fif == FIF_UNKNOWN || !FreeImage_FIFSupportsWriting(fif)) {
        ofLogError("ofImage") << "saveImage(): unknown image format for \"" << ofPrintable(path) << "\"";
        return false;
    }
    int channels = pix.getNumChannels();
    ofPixels copy = pix;
    if (channels == 2) {
        copy.setNumChannels(4);
        channels = 4;
    }
    swapToFreeImageOrder(copy.getPixels(), copy.size(), channels);
    FIBITMAP* dib = FreeImage_ConvertFromRawBits(copy.getPixels(), copy.getWidth(), copy.getHeight(),
                                                 copy.getWidth() * channels, channels * 8, FI_RGBA_RED_MASK,
                                                 FI_RGBA_GREEN_MASK, FI_RGBA_BLUE_MASK, TRUE);
    if (dib && ((fif == FIF_JPEG && channels == 4) || !FreeImage_FIFSupportsExportBPP(fif, channels * 8))) {
        // JPEG keeps no alpha: the picture is saved as RGB.
        FIBITMAP* rgb = FreeImage_ConvertTo24Bits(dib);
        FreeImage_Unload(dib);
        dib = rgb;
    }
    bool ok = dib && FreeImage_Save(fif, dib, path.c_str(), fif == FIF_JPEG ? qualityFlag(quality) : 0);
    if (dib) FreeImage_Unload(dib);
    if (!ok) ofLogError("ofImage") << "saveImage(): couldn't save image to \"" << ofPrintable(path) << "\"";
    return ok;
}

ofImage::ofImage(const std::string& fileName) {
    loadImage(fileName);
}

ofImage::ofImage(const ofImage& other)
    : width(other.width), height(other.height), bpp(other.bpp), type(other.type), pixels(other.pixels),
      bUseTexture(other.bUseTexture) {
    if (bUseTexture) update();
}

ofImage& ofImage::operator=(const ofImage& other) {
    if (this == &other) return *this;
    pixels = other.pixels;
    bUseTexture = other.bUseTexture;
    tex.clear();
    afterPixelsChanged();
    return *this;
}

bool ofImage::loadImage(const std::string& fileName, int maxWidth, int maxHeight) {
    bool ok = ofLoadImage(pixels, fileName, maxWidth, maxHeight);
    if (!ok) tex.clear();
    afterPixelsChanged();
    return ok;
}

bool ofImage::saveImage(const std::string& fileName, ofImageQualityType quality) const {
    return ofSaveImage(pixels, fileName, quality);
}

void ofImage::allocate(int w, int h, ofImageType t) {
    pixels.allocate(w, h, t);
    afterPixelsChanged();
}

void ofImage::clear() {
    pixels.clear();
    tex.clear();
    afterPixelsChanged();
}

void ofImage::setUseTexture(bool use) {
    bUseTexture = use;
    if (!use) tex.clear();
}

void ofImage::setFromPixels(const unsigned char* data, int w, int h, ofImageType t, bool bOrderIsRGB) {
    pixels.setFromPixels(data, w, h, t);
    if (!bOrderIsRGB) pixels.swapRgb();
    afterPixelsChanged();
}

void ofImage::setFromPixels(const ofPixels& pix) {
    pixels = pix;
    afterPixelsChanged();
}

void ofImage::setImageType(ofImageType t) {
    pixels.setImageType(t);
    afterPixelsChanged();
}

void ofImage::afterPixelsChanged() {
    width = pixels.getWidth();
    height = pixels.getHeight();
    bpp = pixels.getBitsPerPixel();
    type = pixels.isAllocated() ? pixels.getImageType() : OF_IMAGE_UNDEFINED;
    if (bUseTexture) update();
}

void ofImage::update() {
    if (!bUseTexture || !pixels.isAllocated()) return;
    const ofTextureData& d = tex.getTextureData();
    const GLint internal = GLint(ofGetGLFormatFromChannels(pixels.getNumChannels()));
    if (!tex.isAllocated() || d.tex_w != width || d.tex_h != height || d.glTypeInternal != internal)
        tex.allocate(width, height, internal);
    tex.loadData(pixels);
}

void ofImage::grabScreen(int x, int y, int w, int h) {
    if (w <= 0 || h <= 0) return;
    pixels.allocate(w, h, OF_IMAGE_COLOR);
    if (ofGLObjectsCanUseGL()) {
        bool topRowFirst = false;
        int glY = ofGLScreenRegionY(y, h, topRowFirst);
        ofGLScopedPackedRows packed;
        glReadPixels(x, glY, w, h, GL_RGB, GL_UNSIGNED_BYTE, pixels.getPixels());
        if (!topRowFirst) pixels.mirror(true, false);
    }
    afterPixelsChanged();
}

void ofImage::resize(int w, int h) {
    if (pixels.resize(w, h)) afterPixelsChanged();
}

void ofImage::mirror(bool vertical, bool horizontal) {
    pixels.mirror(vertical, horizontal);
    afterPixelsChanged();
}

void ofImage::draw(float x, float y) {
    draw(x, y, 0, float(width), float(height));
}

void ofImage::draw(float x, float y, float w, float h) {
    draw(x, y, 0, w, h);
}

void ofImage::draw(float x, float y, float z, float w, float h) {
    if (!bUseTexture || !tex.isAllocated()) return;
    // Pixels set while GL could not be used reach the texture now.
    if (!tex.getTextureData().textureID && ofGLObjectsCanUseGL()) update();
    tex.draw(x, y, z, w, h);
}
