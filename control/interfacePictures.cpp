// Loading the control window's interface pictures bounded by the places their widgets draw them in;
// leans on the framework's image loader, which reads a picture's header before its pixels.
#include "interfacePictures.h"

namespace {
std::string resourcePath(const std::string& basePath, const interfacePicture& picture) {
    return basePath + "Contents/Resources/" + picture.file;
}
} // namespace

bool loadInterfacePicture(ofImage& image, const std::string& basePath, const interfacePicture& picture) {
    return image.loadImage(resourcePath(basePath, picture), picture.width, picture.height);
}

std::shared_ptr<ofImage> sharedInterfacePicture(const std::string& basePath,
                                                const interfacePicture& picture) {
    return ofLoadSharedImage(resourcePath(basePath, picture), picture.width, picture.height);
}
