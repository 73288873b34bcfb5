// The control window's pictures against the places their widgets draw them in: a picture larger than
// its place (by its size, whatever its bytes) is refused from its header with one line, the knobs
// share one decode of knob.png, so a damaged one is said once, and the build's pictures all fit.
#include "Global.h"
#include "HeaderOnlyPng.h"
#include "LogCapture.h"
#include "eventsObject.h"
#include "interfacePictures.h"
#include "interfaceSheets.h"
#include "itemPreset.h"
#include "simpleColor.h"
#include "simpleKnob.h"
#include "tabOptions.h"

#include "ofAppBaseWindow.h"
#include "ofAppRunner.h"
#include "ofGraphics.h"
#include "ofImage.h"
#include "ofRecordingRenderer.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

namespace {
namespace fs = std::filesystem;

// A bundle folder of its own with Contents/Resources and data/images, removed at the end.
class scratchBundle {
public:
    scratchBundle() {
        static int n = 0;
        root = fs::temp_directory_path() /
               ("nuvix-pictures-" + std::to_string(::getpid()) + "-" + std::to_string(n++));
        fs::create_directories(resources());
        fs::create_directories(root / "data" / "images");
    }
    ~scratchBundle() {
        std::error_code ec;
        fs::remove_all(root, ec);
    }
    std::string base() const { return root.string() + "/"; }
    fs::path resources() const { return root / "Contents" / "Resources"; }
    fs::path root;
};

void writeBytes(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

void writePicture(const fs::path& path, int w, int h) {
    ofPixels p;
    p.allocate(w, h, 4);
    ASSERT_TRUE(ofSaveImage(p, path.string()));
}

class sizedWindow : public ofAppBaseWindow {
public:
    ofPoint getWindowSize() override { return ofPoint(1024, 768); }
};

// Sets a widget up on the bundle and says whether it holds its picture.
using widgetLoad = std::function<bool(eventsObject&, Global&, const std::string& base)>;

bool knobLoads(eventsObject& hub, Global&, const std::string& base) {
    simpleKnob knob;
    knob.setSlider(581, 114, 46);
    knob.setObj(hub, base);
    return knob.image && knob.image->isAllocated();
}

bool colourPanelLoads(eventsObject& hub, Global& gl, const std::string& base) {
    simpleColor editor;
    editor.setup(hub, &gl, 0, 0, base);
    return editor.panelImage.isAllocated();
}

bool optionsLoads(eventsObject& hub, Global& gl, const std::string&) {
    tabOptions tab;
    tab.setup(hub, &gl);
    return tab.backgroundImage.isAllocated();
}

bool previewLoads(eventsObject& hub, Global&, const std::string& base) {
    itemPreset tile;
    tile.setObj(hub, base);
    tile.setImage(base + "data/images/01.png");
    return tile.thumbnail.isAllocated();
}
} // namespace

// Each picture at its place's size loads; one pixel wider or higher than the place, or a 59-byte file
// whose header says 8192x8192, is refused with one line naming the file and both sizes.
TEST(InterfacePictures, APictureLargerThanItsPlaceIsRefusedFromItsHeader) {
    ofSetCurrentRenderer(std::make_shared<ofRecordingRenderer>(760, 560));
    sizedWindow window;
    ofSetAppWindow(&window);
    struct Widget {
        const char* what;
        const char* file; // inside the bundle
        int w, h;         // the place it is drawn in
        widgetLoad load;
    };
    const Widget widgets[] = {
        {"knob", "Contents/Resources/knob.png", 62, 62, knobLoads},
        {"colour panel", "Contents/Resources/color-panel.png", 352, 276, colourPanelLoads},
        {"options tab", "Contents/Resources/options.png", 760, 560, optionsLoads},
        {"preview", "data/images/01.png", 160, 120, previewLoads},
    };
    for (const Widget& widget : widgets) {
        struct Size {
            int w, h;
            bool byHeaderOnly;
        };
        const Size sizes[] = {{widget.w, widget.h, false},
                              {widget.w + 1, widget.h, false},
                              {widget.w, widget.h + 1, false},
                              {8192, 8192, true}};
        for (const Size& size : sizes) {
            SCOPED_TRACE(std::string(widget.what) + " " + std::to_string(size.w) + "x" +
                         std::to_string(size.h));
            scratchBundle bundle;
            const fs::path file = bundle.root / widget.file;
            if (size.byHeaderOnly)
                writeBytes(file, headerOnlyPng(8192, 8192, 6)); // 8192x8192 RGBA in 59 bytes
            else
                writePicture(file, size.w, size.h);
            Global gl;
            gl.basePath = bundle.base();
            eventsObject hub;
            LogCapture log;
            ::testing::internal::CaptureStdout(); // the widgets' own start lines
            const bool loaded = widget.load(hub, gl, bundle.base());
            ::testing::internal::GetCapturedStdout();
            const bool fits = size.w == widget.w && size.h == widget.h;
            EXPECT_EQ(loaded, fits);
            std::vector<std::string> aboutFile;
            for (const auto& line : log.lines)
                if (line.message.find(file.string()) != std::string::npos) aboutFile.push_back(line.message);
            if (fits) {
                EXPECT_TRUE(aboutFile.empty());
                continue;
            }
            ASSERT_EQ(aboutFile.size(), 1u);
            EXPECT_EQ(aboutFile[0], "loadImage(): couldn't load image from \"" + file.string() +
                                        "\": it is " + std::to_string(size.w) + "x" + std::to_string(size.h) +
                                        " pixels, more than the " + std::to_string(widget.w) + "x" +
                                        std::to_string(widget.h) + " its use can take");
        }
    }
    ofSetAppWindow(nullptr);
}

// The control tab's eleven knobs hold one decode of knob.png; a damaged one is refused once for all.
TEST(InterfacePictures, TheKnobsShareOneDecodeAndADamagedPictureIsSaidOnce) {
    ofSetCurrentRenderer(std::make_shared<ofRecordingRenderer>(760, 560));
    struct Case {
        const char* what;
        bool damaged;
    };
    for (const Case& c : {Case{"whole", false}, Case{"cut short", true}}) {
        SCOPED_TRACE(c.what);
        scratchBundle bundle;
        const fs::path file = bundle.resources() / "knob.png";
        writePicture(file, 62, 62);
        if (c.damaged) {
            std::ifstream in(file, std::ios::binary);
            const std::string png(std::istreambuf_iterator<char>(in), {});
            in.close();
            writeBytes(file, png.substr(0, png.size() / 2));
        }
        eventsObject hub;
        LogCapture log;
        std::vector<std::unique_ptr<simpleKnob>> knobs;
        for (int i = 0; i < 11; ++i) {
            knobs.push_back(std::make_unique<simpleKnob>());
            knobs.back()->setSlider(41 + 90 * (i % 8), 444, 46);
            knobs.back()->setObj(hub, bundle.base());
        }
        for (const auto& k : knobs)
            EXPECT_EQ(k->image.get(), knobs.front()->image.get());
        ASSERT_TRUE(knobs.front()->image);
        EXPECT_EQ(knobs.front()->image->isAllocated(), !c.damaged);
        EXPECT_EQ(log.lines.size(), c.damaged ? 1u : 0u);
        if (c.damaged && !log.lines.empty()) {
            const std::string start = "loadImage(): couldn't load image from \"" + file.string() +
                                      "\": it could not be decoded as PNG (";
            EXPECT_EQ(log.lines[0].message.substr(0, start.size()), start);
        }
    }
}

// Every picture the build draws fits the place its widget gives it, so a stock bundle loads them all.
TEST(InterfacePictures, EveryPictureTheBuildDrawsFitsItsPlace) {
    namespace p = interfacePictures;
    for (const interfacePicture& place :
         {p::logo, p::topBar, p::control, p::controlLit, p::presetMenu, p::scrollThumb, p::tileFrame, p::knob,
          p::colorPanel, p::colorOverlay, p::options}) {
        SCOPED_TRACE(place.file);
        const imageSheet* sheet = findSheet(place.file);
        ASSERT_NE(sheet, nullptr);
        EXPECT_LE(sheet->width, place.width);
        EXPECT_LE(sheet->height, place.height);
    }
}
