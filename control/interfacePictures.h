// The control window's interface pictures in the bundle's Contents/Resources, each with the place its
// widget draws it in. A picture is never drawn larger than that place, so one whose header says it is
// larger is refused before its pixels are decoded, with one line, and its widget draws without it.
#pragma once

#include "ofImage.h"

#include <memory>
#include <string>

struct interfacePicture {
    const char* file;  // name inside Contents/Resources
    int width, height; // the place it is drawn in
};

namespace interfacePictures {
constexpr interfacePicture logo{"logo.jpg", 360, 160};       // the splash's logo at (200, 200)
constexpr interfacePicture topBar{"top.png", 760, 80};       // the tab bar across the window's top
constexpr interfacePicture control{"control.png", 760, 560}; // the control tab, the whole window
constexpr interfacePicture controlLit{"control-lit.png", 760, 560};
constexpr interfacePicture presetMenu{"presets.png", 720, 42};      // the preset tab's menu at (20, 84)
constexpr interfacePicture scrollThumb{"scroll.png", 18, 48};       // the scroll bar's thumb at x 740
constexpr interfacePicture tileFrame{"item.png", 90, 90};           // a tile's 84 pixels and 3 around
constexpr interfacePicture knob{"knob.png", 62, 62};                // a 46-pixel dial and 8 around
constexpr interfacePicture colorPanel{"color-panel.png", 352, 276}; // the bank editor at (204, 80)
constexpr interfacePicture colorOverlay{"color.png", 128, 160};     // over the wheel at (420, 99)
constexpr interfacePicture options{"options.png", 760, 560};        // the options tab, the whole window
} // namespace interfacePictures

// Loads the picture from basePath + "Contents/Resources/" into image, bounded by its place.
bool loadInterfacePicture(ofImage& image, const std::string& basePath, const interfacePicture& picture);
// The picture bounded by its place, decoded once for every widget that draws it (ofLoadSharedImage).
std::shared_ptr<ofImage> sharedInterfacePicture(const std::string& basePath, const interfacePicture& picture);
