// Where the options tab and the control window's top bar place their widgets and where a preset tile
// draws its frame picture, each against its layout table rectangle by rectangle: a widget or picture
// one pixel off fails here.
#include "Global.h"
#include "adminApp.h"
#include "eventsObject.h"
#include "itemPreset.h"
#include "tabOptions.h"

#include "ofAppBaseWindow.h"
#include "ofAppRunner.h"
#include "ofGraphics.h"
#include "ofImage.h"
#include "ofRecordingRenderer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

namespace {
namespace fs = std::filesystem;

struct rect {
    float x, y, w, h;
};

void expectRect(const ofRectangle& got, const rect& want) {
    EXPECT_EQ(got.x, want.x);
    EXPECT_EQ(got.y, want.y);
    EXPECT_EQ(got.width, want.w);
    EXPECT_EQ(got.height, want.h);
}

// A bundle folder of its own, removed at the end.
class scratchFolder {
public:
    scratchFolder() {
        static int n = 0;
        root = fs::temp_directory_path() /
               ("nuvix-layout-" + std::to_string(::getpid()) + "-" + std::to_string(n++));
        fs::create_directories(root / "Contents" / "Resources");
    }
    ~scratchFolder() {
        std::error_code ec;
        fs::remove_all(root, ec);
    }
    std::string base() const { return root.string() + "/"; }
    fs::path root;
};

class sizedWindow : public ofAppBaseWindow {
public:
    ofPoint getWindowSize() override { return ofPoint(1024, 768); }
};

} // namespace

// The options tab's widgets after setup, with their start captions and texts, and the top bar's
// buttons of the control window (its tab buttons, save and clone) after the window's setup.
TEST(LayoutRectangles, OptionsTabAndTopBarWidgetsTakeTheirTableRectangles) {
    ofSetCurrentRenderer(std::make_shared<ofRecordingRenderer>(760, 560));
    sizedWindow window;
    ofSetAppWindow(&window);
    scratchFolder folder;
    Global gl;
    gl.basePath = folder.base();
    eventsObject hub;
    tabOptions tab;
    ::testing::internal::CaptureStderr(); // the missing background picture's line
    tab.setup(hub, &gl);
    ::testing::internal::GetCapturedStderr();
    // The whole control window, on a state of its own: the top bar is its own.
    Global windowGl;
    windowGl.basePath = folder.base();
    adminApp controlWindow(&windowGl);
    ::testing::internal::CaptureStdout(); // the first start's lines about presets.xml
    ::testing::internal::CaptureStderr(); // the missing pictures', the MIDI input's
    controlWindow.setup();
    ::testing::internal::GetCapturedStderr();
    ::testing::internal::GetCapturedStdout();
    const topMenu& bar = *controlWindow.tabBar;

    // Text fields show their text on 0x333333; buttons their caption, unlit.
    struct widgetRow {
        const char* name;
        const ofRectangle& widget;
        const std::string& shown;
        rect r;
        const char* text;
    };
    const widgetRow rows[] = {
        {"width", tab.widthText, tab.widthText.text, {52, 230, 46, 20}, "1920"},
        {"height", tab.heightText, tab.heightText.text, {123, 230, 46, 20}, "1080"},
        {"send", tab.sendButton, tab.sendButton.name, {192, 230, 106, 22}, "send"},
        {"audio input", tab.inputButton, tab.inputButton.name, {460, 130, 258, 22}, ""},
        {"display", tab.displayButton, tab.displayButton.name, {40, 130, 258, 22}, "Custom Resolution"},
        {"MIDI", tab.midiButton, tab.midiButton.name, {460, 230, 258, 22}, "No MIDI Port"},
        {"frame sharing", tab.syphonButton, tab.syphonButton.name, {192, 343, 104, 22}, "syphon run"},
        {"OSC address", tab.oscRemoteText, tab.oscRemoteText.text, {98, 395, 128, 20}, "169.254.000.0"},
        {"OSC receive port", tab.oscPort1Text, tab.oscPort1Text.text, {98, 422, 40, 20}, "5000"},
        {"OSC send port", tab.oscPort2Text, tab.oscPort2Text.text, {142, 422, 40, 20}, "5001"},
        {"setup OSC", tab.oscSetupButton, tab.oscSetupButton.name, {192, 423, 104, 22}, "setup OSC"},
        {"support page", tab.supportButton, tab.supportButton.name, {526, 476, 190, 22}, ""},
        {"home page", tab.homeButton, tab.homeButton.name, {526, 505, 190, 22}, ""},
        {"control tab", bar.controlTabButton, bar.controlTabButton.name, {252, 22, 74, 28}, ""},
        {"preset tab", bar.presetTabButton, bar.presetTabButton.name, {344, 22, 74, 28}, ""},
        {"options tab", bar.optionsTabButton, bar.optionsTabButton.name, {434, 22, 74, 28}, ""},
        {"save", controlWindow.saveButton, controlWindow.saveButton.name, {603, 25, 57, 22}, ""},
        {"clone", controlWindow.cloneButton, controlWindow.cloneButton.name, {676, 25, 57, 22}, ""},
    };
    for (const widgetRow& w : rows) {
        SCOPED_TRACE(w.name);
        expectRect(w.widget, w.r);
        EXPECT_EQ(w.shown, w.text);
    }
    for (const simpleText* f :
         {&tab.widthText, &tab.heightText, &tab.oscRemoteText, &tab.oscPort1Text, &tab.oscPort2Text})
        EXPECT_EQ(f->color, 0x333333);
    for (const simpleBtn* b : {&tab.sendButton, &tab.inputButton, &tab.displayButton, &tab.midiButton,
                               &tab.syphonButton, &tab.oscSetupButton, &tab.supportButton, &tab.homeButton})
        EXPECT_EQ(b->fill, 0);
    ofSetAppWindow(nullptr);
}

// The frame picture of a tile at (23, 140), 84 by 84: in the grid at (x - 3, y - 2) at its own size
// (90 by 90), in the control tab's strip at (x, 0) scaled to 88 by 68; an inactive tile draws it in
// neither.
TEST(LayoutRectangles, ATileDrawsItsFramePictureAtItsTablePlace) {
    scratchFolder folder;
    ofPixels frame;
    frame.allocate(90, 90, 4);
    ASSERT_TRUE(ofSaveImage(frame, (folder.root / "Contents" / "Resources" / "item.png").string()));
    struct Row {
        const char* what;
        bool active, strip;
        std::vector<rect> pictures; // textured quads larger than a glyph
    };
    const Row rows[] = {
        {"active, grid", true, false, {{20, 138, 90, 90}}},
        {"active, strip", true, true, {{23, 0, 88, 68}}},
        {"inactive, grid", false, false, {}},
        {"inactive, strip", false, true, {}},
    };
    eventsObject hub;
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        auto rec = std::make_shared<ofRecordingRenderer>(760, 560);
        ofSetCurrentRenderer(rec);
        itemPreset tile;
        tile.setObj(hub, folder.base());
        tile.set(23, 140, 84, 84);
        tile.name = "WAV01";
        tile.active = r.active;
        if (r.strip)
            tile._drawPreview();
        else
            tile._draw();
        std::vector<rect> drawn;
        for (const ofDrawCommand& c : rec->getCommands(ofDrawKind::Texture))
            if (c.args[3] > 16) drawn.push_back({c.args[0], c.args[1], c.args[3], c.args[4]});
        ASSERT_EQ(drawn.size(), r.pictures.size());
        for (size_t i = 0; i < drawn.size(); ++i) {
            EXPECT_EQ(drawn[i].x, r.pictures[i].x);
            EXPECT_EQ(drawn[i].y, r.pictures[i].y);
            EXPECT_EQ(drawn[i].w, r.pictures[i].w);
            EXPECT_EQ(drawn[i].h, r.pictures[i].h);
        }
    }
}
