// The preview tool's snapshot: the control window's thumbnail maker on the output frame, written
// with the framework's image writer; the tool's own lines say what failed.
#include "previewSnapshot.h"

#include "ofImage.h"
#include "ofPixels.h"
#include "previewThumbnail.h"

#include <iostream>

bool savePreview(ofTexture& frame, const std::string& path) {
    ofPixels pixels;
    if (!previewThumbnail(frame, pixels)) {
        std::cout << "Preview : no frame to save for " << path << std::endl;
        return false;
    }
    if (!ofSaveImage(pixels, path)) {
        std::cout << "Preview : could not write " << path << std::endl;
        return false;
    }
    return true;
}
