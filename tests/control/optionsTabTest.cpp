// The options tab on the recording renderer, with a stand-in output window, a fake audio device
// source under the output side's rescan, fake display and MIDI port listings: the three lists,
// choosing their entries, the custom size and OSC field tables and the OPTIONS round trip.
#include "ControlTestSupport.h"
#include "Global.h"
#include "SoundInputList.h"
#include "eventsObject.h"
#include "ofAppBaseWindow.h"
#include "ofAppRunner.h"
#include "ofConstants.h"
#include "ofGraphics.h"
#include "ofSoundStream.h"
#include "ofUtils.h"
#include "settingsDocument.h"
#include "statusLine.h"
#include "tabOptions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

namespace optionstab {
namespace fs = std::filesystem;

// The output window as the framework sees it.
class OutputWindow : public ofAppBaseWindow {
public:
    void setWindowShape(int nw, int nh) override {
        w = nw;
        h = nh;
    }
    void setWindowPosition(int nx, int ny) override {
        x = nx;
        y = ny;
    }
    ofPoint getWindowSize() override { return ofPoint(float(w), float(h)); }
    ofPoint getWindowPosition() override { return ofPoint(float(x), float(y)); }
    int w = 1024, h = 768, x = 100, y = 900;
};

// Audio devices by index; an empty entry fails to probe.
class FakeDeviceSource : public ofSoundDeviceSource {
public:
    std::vector<std::optional<ofSoundDevice>> devices;
    bool begin() override { return true; }
    int getDeviceCount() override { return int(devices.size()); }
    bool getDeviceInfo(int index, ofSoundDevice& info) override {
        if (index < 0 || index >= int(devices.size()) || !devices[size_t(index)]) return false;
        info = *devices[size_t(index)];
        return true;
    }
    void end() override {}
};

std::optional<ofSoundDevice> device(const std::string& name, int inputs) {
    ofSoundDevice d;
    d.name = name;
    d.inputChannels = inputs;
    d.outputChannels = 2;
    return d;
}

// What the output application does with Global's events: resizes and moves its window, rescans
// the audio inputs on -1 and reopens the input otherwise; every call is logged.
struct OutputSide {
    OutputSide(Global& g, OutputWindow& w) : gl(g), window(w) {
        auto impl = std::make_shared<ofRtAudioSoundStream>();
        impl->setDeviceSource(source);
        stream.setSoundStream(impl);
        listeners.push(gl.resizeEvent.newListener(this, &OutputSide::resize, 200));
        listeners.push(gl.repositionEvent.newListener(this, &OutputSide::move, 200));
        listeners.push(gl.changeSoundInputEvent.newListener(this, &OutputSide::input, 200));
    }
    void resize(ofVec2f& s) {
        log.push_back("resize " + std::to_string(int(s.x)) + "x" + std::to_string(int(s.y)));
        window.setWindowShape(int(s.x), int(s.y));
    }
    void move(ofVec2f& p) {
        log.push_back("move " + std::to_string(int(p.x)) + "," + std::to_string(int(p.y)));
        window.setWindowPosition(int(p.x), int(p.y));
    }
    void input(int& id) {
        if (id < 0) {
            rescanSoundInputs(stream, gl);
            return;
        }
        log.push_back("input " + std::to_string(id));
    }
    Global& gl;
    OutputWindow& window;
    std::shared_ptr<FakeDeviceSource> source = std::make_shared<FakeDeviceSource>();
    ofSoundStream stream;
    std::vector<std::string> log;
    ofEventListeners listeners;
};

const std::vector<std::string> kResolutionCaptions{
    "VGA : 640x480",   "SVGA : 800x600",  "XGA : 1024x768",    "HD : 1280x720",   "WXGA : 1280x800",
    "FHD : 1920x1080", "UHD : 3840x2160", "3 SVGA : 2400x600", "3 XGA : 3072x768"};

class OptionsTabTest : public ::testing::Test {
protected:
    void SetUp() override {
        renderer = std::make_shared<ofRecordingRenderer>(760, 560);
        ofSetCurrentRenderer(renderer);
        ofSetAppWindow(&window);
        static int n = 0;
        root = fs::temp_directory_path() /
               ("nuvix-optionstab-" + std::to_string(getpid()) + "-" + std::to_string(n++));
        fs::create_directories(root);
        gl.basePath = root.string() + "/";
        gl.appName = "NUVIX";
        output = std::make_unique<OutputSide>(gl, window);
        tab = makeTab();
        // Fed as the control window feeds it: the tab's refusals, then Global's notices.
        status.addSource([this](std::vector<statusNotice>& out) { tab->refusals(out); });
        status.addGlobalSources(gl);
    }
    void TearDown() override {
        tab.reset();
        ofSetAppWindow(nullptr);
        std::error_code ec;
        fs::remove_all(root, ec);
    }
    std::unique_ptr<tabOptions> makeTab() {
        auto t = std::make_unique<tabOptions>();
        t->setup(hub, &gl);
        t->listDisplays = [this] {
            ++displayListings;
            return screens;
        };
        t->listMidiPorts = [this] {
            ++portListings;
            return ports;
        };
        t->openMidiPort = [this](unsigned int j) {
            opened.push_back(int(j));
            return true;
        };
        t->openUrl = [this](const std::string& url) {
            urls.push_back(url);
            return urlOpens;
        };
        return t;
    }
    static ofVec2f centre(const ofRectangle& r) { return {r.x + r.width / 2, r.y + r.height / 2}; }
    void hoverOver(const ofRectangle& r) { moveTo(hub, centre(r).x, centre(r).y); }
    void click(const ofRectangle& r) {
        hoverOver(r);
        pressAt(hub, centre(r).x, centre(r).y);
        releaseAt(hub, centre(r).x, centre(r).y);
    }
    // A click on a list's button and the frame that opens the list.
    void open(simpleBtn& button) {
        click(button);
        tab->_update();
    }
    // Opens the list under button, clicks entry j and runs the frame that acts on it.
    void choose(simpleBtn& button, std::vector<std::unique_ptr<simpleBtn>>& items, size_t j) {
        open(button);
        ASSERT_LT(j, items.size());
        click(*items[j]);
        tab->_update();
    }
    static std::vector<std::string> captions(const std::vector<std::unique_ptr<simpleBtn>>& items) {
        std::vector<std::string> out;
        for (const auto& b : items)
            out.push_back(b->name);
        return out;
    }
    // The status line above the panels as the next frame of the tab draws it, with the static part
    // drawn again: the glyphs at (24, 80), 10 pixels above its baseline 90.
    std::optional<DrawnString> statusLine() {
        hub.redraw = true;
        renderer->clearCommands();
        tab->_draw();
        status.draw(3);
        for (const DrawnString& s : drawnStrings(*renderer))
            if (s.x == 24 && s.y == 80) return s;
        return std::nullopt;
    }
    // Both lines of the status line as the next frame draws it (the second 13 pixels below the
    // first, at the baseline 103), joined by a newline; "" when there is none.
    std::string statusText() {
        hub.redraw = true;
        renderer->clearCommands();
        tab->_draw();
        status.draw(3);
        std::string text;
        for (const DrawnString& s : drawnStrings(*renderer))
            if (s.x == 24 && (s.y == 80 || s.y == 93)) text += (text.empty() ? "" : "\n") + s.text;
        return text;
    }
    // Runs f and returns what it printed.
    template <class F> std::string printed(F f) {
        ::testing::internal::CaptureStdout();
        f();
        return ::testing::internal::GetCapturedStdout();
    }

    std::shared_ptr<ofRecordingRenderer> renderer;
    OutputWindow window;
    fs::path root;
    Global gl;
    std::unique_ptr<OutputSide> output;
    eventsObject hub;
    std::unique_ptr<tabOptions> tab;
    ::statusLine status;
    std::vector<platform::ScreenInfo> screens;
    std::vector<std::string> ports;
    std::vector<int> opened;
    std::vector<std::string> urls;
    bool urlOpens = true;
    int displayListings = 0, portListings = 0;
};

// ---------------------------------------------------------------------------------------------
// Display list

struct DisplayCase {
    const char* name;
    std::vector<platform::ScreenInfo> screens;
    std::vector<std::string> displayCaptions;
    std::vector<std::pair<int, int>> corners; // records' x, y relative to the main display
    float lastEntryY;
};

class DisplayList : public OptionsTabTest, public ::testing::WithParamInterface<DisplayCase> {};

TEST_P(DisplayList, OpensOnAClickWithTheDisplaysThenTheResolutions) {
    const DisplayCase& c = GetParam();
    screens = c.screens;
    tab->activeTab();
    hoverOver(tab->displayButton);
    tab->_update();
    EXPECT_FALSE(tab->displayOpen); // resting on the button opens nothing
    EXPECT_EQ(displayListings, 0);
    open(tab->displayButton);
    EXPECT_TRUE(tab->displayOpen);
    EXPECT_EQ(tab->displayCount, int(c.displayCaptions.size()));
    std::vector<std::string> expected = c.displayCaptions;
    expected.insert(expected.end(), kResolutionCaptions.begin(), kResolutionCaptions.end());
    EXPECT_EQ(captions(tab->displayItems), expected);
    ASSERT_EQ(tab->displays.size(), expected.size());
    for (size_t n = 0; n < c.corners.size(); ++n) {
        EXPECT_EQ(tab->displays[n]->x, c.corners[n].first) << n;
        EXPECT_EQ(tab->displays[n]->y, c.corners[n].second) << n;
    }
    EXPECT_EQ(tab->displays.back()->x, 0);
    const simpleBtn& last = *tab->displayItems.back();
    EXPECT_EQ(last.x, 40);
    EXPECT_EQ(last.y, c.lastEntryY);
    EXPECT_EQ(last.width, 258);
    EXPECT_EQ(last.height, 24);
    EXPECT_EQ(last.style, 2);
}

// Entry j lies at 130 + 24 + 24 j.
INSTANTIATE_TEST_SUITE_P(
    Monitors, DisplayList,
    ::testing::Values(
        DisplayCase{"none", {}, {}, {}, 346},
        DisplayCase{"one", {{0, 0, 1920, 1080, "main"}}, {"Display 1 : 1920x1080"}, {{0, 0}}, 370},
        DisplayCase{"two",
                    {{0, 0, 1920, 1080, "main"}, {1920, 0, 1280, 1024, "right"}},
                    {"Display 1 : 1920x1080", "Display 2 : 1280x1024"},
                    {{0, 0}, {1920, 0}},
                    394},
        // The desktop's origin at the left display's corner, the main display at (1280, 200).
        DisplayCase{
            "threeAroundAnOffsetMain",
            {{1280, 200, 1920, 1080, "main"}, {0, 0, 1280, 1024, "left"}, {3200, 200, 2560, 1440, "right"}},
            {"Display 1 : 1920x1080", "Display 2 : 1280x1024", "Display 3 : 2560x1440"},
            {{0, 0}, {-1280, -200}, {1920, 0}},
            418}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(OptionsTabTest, ChoosingAResolutionResizesWithoutMovingAndNamesTheButton) {
    screens = {{0, 0, 1920, 1080, "main"}};
    tab->activeTab();
    choose(tab->displayButton, tab->displayItems, 6);
    EXPECT_EQ(output->log, std::vector<std::string>{"resize 1920x1080"});
    EXPECT_EQ(window.x, 100);
    EXPECT_EQ(window.y, 900);
    EXPECT_EQ(gl.echoFbo.getWidth(), 960);
    EXPECT_EQ(gl.echoFbo.getHeight(), 540);
    EXPECT_EQ(tab->displayButton.name, "FHD : 1920x1080");
}

// Screen coordinates are y up from the main display's bottom-left: a display level with the main
// one has its top-left corner at y 1080, one above it at 1080 + 1024, one lower by 56 at 1024.
TEST_F(OptionsTabTest, ChoosingADisplaySizesTheOutputAndMovesItsCornerOntoThatDisplay) {
    screens = {{0, 0, 1920, 1080, "main"},
               {1920, 0, 1280, 1024, "right"},
               {0, -1024, 1280, 1024, "above"},
               {-1920, 56, 1920, 1200, "lower left"}};
    tab->activeTab();
    const struct {
        size_t entry;
        std::vector<std::string> log;
        int echoW, echoH;
        const char* caption;
    } rows[] = {
        {1, {"resize 1280x1024", "move 1920,1080"}, 640, 512, "Display 2 : 1280x1024"},
        {2, {"resize 1280x1024", "move 0,2104"}, 640, 512, "Display 3 : 1280x1024"},
        {3, {"resize 1920x1200", "move -1920,1024"}, 960, 600, "Display 4 : 1920x1200"},
        {0, {"resize 1920x1080", "move 0,1080"}, 960, 540, "Display 1 : 1920x1080"},
    };
    for (const auto& row : rows) {
        output->log.clear();
        choose(tab->displayButton, tab->displayItems, row.entry);
        EXPECT_EQ(output->log, row.log) << row.caption;
        EXPECT_EQ(gl.echoFbo.getWidth(), row.echoW) << row.caption;
        EXPECT_EQ(gl.echoFbo.getHeight(), row.echoH) << row.caption;
        EXPECT_EQ(tab->displayButton.name, row.caption);
        // The choice closed the list, so the next row opens and rebuilds it.
        EXPECT_FALSE(tab->displayOpen);
        moveTo(hub, 600, 20);
        for (int f = 0; f < 5; ++f)
            tab->_update();
    }
    EXPECT_EQ(displayListings, 4);
}

// The display list lies over the custom size fields and the send button. Open, it takes a press on
// it alone, and it closes the moment the pointer leaves it and its button.
TEST_F(OptionsTabTest, OpenListTakesAPressAloneAndClosesAsThePointerLeaves) {
    screens = {{0, 0, 2560, 1600, "main"}};
    tab->activeTab();
    open(tab->displayButton);
    tab->_update();
    tab->_update();
    EXPECT_EQ(displayListings, 1); // rebuilt once per opening, not every frame
    EXPECT_TRUE(tab->displayOpen);

    // Entry 3 (XGA, y 226..250) lies over the width field (52..98, 230..250).
    moveTo(hub, 75, 240);
    tab->_update();
    EXPECT_TRUE(tab->displayOpen);
    EXPECT_TRUE(tab->displayItems[3]->hover);
    pressAt(hub, 75, 240);
    releaseAt(hub, 75, 240);
    EXPECT_FALSE(tab->widthText.focus);
    tab->_update();
    EXPECT_EQ(output->log, std::vector<std::string>{"resize 1024x768"});
    EXPECT_EQ(tab->displayButton.name, "XGA : 1024x768");
    EXPECT_FALSE(tab->displayOpen); // a choice closes the list

    // A press on the list's own button closes it; a press in the gap above entry 0 is the list's.
    open(tab->displayButton);
    pressAt(hub, 169, 153);
    releaseAt(hub, 169, 153);
    tab->_update();
    EXPECT_TRUE(tab->displayOpen);
    click(tab->displayButton);
    tab->_update();
    EXPECT_FALSE(tab->displayOpen);

    // Leaving: closed within the move itself, so the next press reaches what lies under the list.
    open(tab->displayButton);
    moveTo(hub, 250, 240);
    EXPECT_TRUE(tab->displayOpen);
    moveTo(hub, 320, 240); // right of the list
    EXPECT_FALSE(tab->displayOpen);
    click(tab->sendButton); // (192..298, 230..252), under entry 3
    EXPECT_EQ(tab->sendButton.fired, 1);
    EXPECT_EQ(tab->displayItems[3]->fired, 0);
    tab->_update();
    EXPECT_EQ(output->log, (std::vector<std::string>{"resize 1024x768", "resize 1024x768"}));
    EXPECT_EQ(displayListings, 3);
}

TEST_F(OptionsTabTest, ATabGoneWithItsListOpenLeavesTheHubFree) {
    tab->activeTab();
    open(tab->displayButton);
    ASSERT_TRUE(tab->displayOpen);
    tab.reset();
    moveTo(hub, 600, 20);
    pressAt(hub, 75, 240);
    EXPECT_EQ(hub.mouseClicEvent.size(), 0u);
}

// A performer's way from the display button straight down to the custom size (the pointer in
// 20-pixel steps, one control frame each): width 800, height 600, send. Each press reaches only the
// field or button under the pointer, so the output goes to 800 x 600 and nowhere else.
TEST_F(OptionsTabTest, StraightDownFromTheDisplayButtonTheCustomSizeTakesTheClicks) {
    screens = {{0, 0, 2560, 1600, "main"}};
    tab->activeTab();
    auto frameAt = [&](float x, float y) {
        moveTo(hub, x, y);
        tab->_update();
    };
    auto clickAt = [&](float x, float y) {
        frameAt(x, y);
        pressAt(hub, x, y);
        releaseAt(hub, x, y);
        tab->_update();
    };
    auto type = [&](const std::string& text) {
        for (int k = 0; k < 6; ++k) {
            int backspace = 127;
            ofNotifyEvent(hub.keyPressedEvent, backspace);
        }
        for (char ch : text) {
            int key = ch;
            ofNotifyEvent(hub.keyPressedEvent, key);
        }
        tab->_update();
    };
    frameAt(169, 141); // on "Custom Resolution"
    for (int y = 161; y < 240; y += 20)
        frameAt(169 - (169 - 75) * float(y - 141) / 99, float(y));
    clickAt(75, 240);
    EXPECT_TRUE(tab->widthText.focus);
    type("800");
    clickAt(146, 240);
    EXPECT_TRUE(tab->heightText.focus);
    EXPECT_FALSE(tab->widthText.focus);
    type("600");
    clickAt(245, 241);
    EXPECT_EQ(output->log, std::vector<std::string>{"resize 800x600"});
    EXPECT_EQ(window.w, 800);
    EXPECT_EQ(window.h, 600);
    EXPECT_FALSE(tab->displayOpen);
}

TEST_F(OptionsTabTest, LeavingTheTabEmptiesTheListsAndShowingItRebuildsTheMidiPortsAtOnce) {
    screens = {{0, 0, 1920, 1080, "main"}};
    ports = {"Port A"};
    tab->activeTab();
    open(tab->displayButton);
    ASSERT_EQ(tab->displayItems.size(), 10u);
    tab->unactiveTab();
    EXPECT_FALSE(tab->displayOpen);
    EXPECT_TRUE(tab->displayItems.empty());
    EXPECT_TRUE(tab->midiItems.empty());
    tab->activeTab();
    EXPECT_EQ(captions(tab->midiItems), std::vector<std::string>{"Port A"});
    EXPECT_TRUE(tab->displayItems.empty());
}

// A display wider than the chain draws (8192 without a GL context) is refused: the output keeps its
// size and place, and the button its caption.
TEST_F(OptionsTabTest, ADisplayAboveTheLargestOutputSizeIsRefusedWithALine) {
    screens = {{0, 0, 1920, 1080, "main"}, {1920, 0, 10240, 4320, "wall"}};
    tab->activeTab();
    const std::string out = printed([&] { choose(tab->displayButton, tab->displayItems, 1); });
    EXPECT_EQ(out, "Display 2 : 10240x4320 refused: above the largest output size 8192\n");
    EXPECT_TRUE(output->log.empty());
    EXPECT_EQ(window.w, 1024);
    EXPECT_EQ(window.x, 100);
    EXPECT_FALSE(gl.echoFbo.isAllocated());
    EXPECT_EQ(tab->displayButton.name, "Custom Resolution");
    const std::optional<DrawnString> said = statusLine();
    ASSERT_TRUE(said.has_value());
    EXPECT_EQ(said->text, "Display 2 : 10240x4320 refused: above the largest output size 8192");
    // A size that goes through takes the refusal back.
    printed([&] { choose(tab->displayButton, tab->displayItems, 0); });
    EXPECT_EQ(window.w, 1920);
    EXPECT_FALSE(statusLine().has_value());
}

// ---------------------------------------------------------------------------------------------
// Custom size

struct SizeCase {
    const char* name;
    const char* width;
    const char* height;
    const char* line; // printed and on the status line, or "" when the size goes through
    int echoW, echoH;
    simpleText tabOptions::*refused = nullptr; // the field marked with the refusal
    const char* taken = nullptr;               // the size taken, when the texts hold more than it
};

class CustomSize : public OptionsTabTest, public ::testing::WithParamInterface<SizeCase> {};

TEST_P(CustomSize, SendPassesAWholeSizeUpToTheLargestOutputSizeAndRefusesTheRest) {
    const SizeCase& c = GetParam();
    tab->activeTab();
    tab->widthText.text = c.width;
    tab->heightText.text = c.height;
    click(tab->sendButton);
    const std::string out = printed([&] { tab->_update(); });
    EXPECT_EQ(tab->sendButton.fired, 0);
    EXPECT_EQ(tab->displayButton.name, "Custom Resolution");
    if (*c.line) {
        EXPECT_EQ(out, std::string(c.line) + "\n");
        EXPECT_TRUE(output->log.empty());
        EXPECT_EQ(window.w, 1024);
        EXPECT_FALSE(gl.echoFbo.isAllocated());
        // Said in the window too, the refused field marked until it is edited.
        const std::optional<DrawnString> said = statusLine();
        ASSERT_TRUE(said.has_value());
        EXPECT_EQ(said->text, c.line);
        EXPECT_EQ((std::vector<float>{said->color.r, said->color.g, said->color.b}),
                  (std::vector<float>{0xDD, 0x88, 0x88}));
        simpleText& refused = (*tab).*c.refused;
        simpleText& other = &refused == &tab->widthText ? tab->heightText : tab->widthText;
        EXPECT_EQ(refused.color, 0x6A2A2A);
        EXPECT_EQ(other.color, 0x333333);
        other.text += "0";
        tab->_update();
        EXPECT_EQ(refused.color, 0x6A2A2A) << "the other field was edited";
        refused.text += "0";
        tab->_update();
        EXPECT_EQ(refused.color, 0x333333);
        EXPECT_FALSE(statusLine().has_value());
        return;
    }
    EXPECT_EQ(out, "");
    EXPECT_FALSE(statusLine().has_value());
    EXPECT_EQ(tab->widthText.color, 0x333333);
    EXPECT_EQ(tab->heightText.color, 0x333333);
    const std::string taken = c.taken ? std::string(c.taken) : std::string(c.width) + "x" + c.height;
    EXPECT_EQ(output->log, std::vector<std::string>{"resize " + taken});
    EXPECT_EQ(gl.echoFbo.getWidth(), c.echoW);
    EXPECT_EQ(gl.echoFbo.getHeight(), c.echoH);
}

// Without a GL context the largest output side is 8192.
INSTANTIATE_TEST_SUITE_P(
    Texts, CustomSize,
    ::testing::Values(
        SizeCase{"zero", "0", "600", "Custom size refused: width 0 is below 1", 0, 0, &tabOptions::widthText},
        SizeCase{"negative", "-5", "600", "Custom size refused: width -5 is below 1", 0, 0,
                 &tabOptions::widthText},
        SizeCase{"letters", "abc", "600", "Custom size refused: width \"abc\" is not a whole number", 0, 0,
                 &tabOptions::widthText},
        SizeCase{"trailing", "800", "600px", "Custom size refused: height \"600px\" is not a whole number", 0,
                 0, &tabOptions::heightText},
        SizeCase{"returnInside", "8\r00", "600",
                 "Custom size refused: width \"8\\x0d00\" is not a whole number", 0, 0,
                 &tabOptions::widthText},
        // Blanks and line ends around a number do not show: it reads as the number shown.
        SizeCase{"blanksAround", " 800 ", "600\r\n", "", 400, 300, nullptr, "800x600"},
        SizeCase{"huge", "100000", "600",
                 "Custom size refused: width 100000 is above the largest output size 8192", 0, 0,
                 &tabOptions::widthText},
        SizeCase{"textureLimit", "800", "16384",
                 "Custom size refused: height 16384 is above the largest output size 8192", 0, 0,
                 &tabOptions::heightText},
        SizeCase{"justAbove", "8193", "600",
                 "Custom size refused: width 8193 is above the largest output size 8192", 0, 0,
                 &tabOptions::widthText},
        SizeCase{"beyondInt", "800", "99999999999999999999",
                 "Custom size refused: height 99999999999999999999 is above the largest output "
                 "size 8192",
                 0, 0, &tabOptions::heightText},
        SizeCase{"fullHd", "1920", "1080", "", 960, 540}, SizeCase{"odd", "801", "601", "", 400, 300},
        SizeCase{"largest", "8192", "1", "", 4096, 1}),
    [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------------------------
// Status line

// Several notices take turns on the one line, 3 s each with their place among them: the refusals
// newest first, then the audio input's state, then what became of the settings file. A change in
// them starts again at the first new one, so a refusal shows the moment it is made.
TEST_F(OptionsTabTest, StatusLineNoticesTakeTurnsNewestRefusalFirstThenAudioThenSettings) {
    double now = 100;
    ofSetTimeSource([&now] { return now; });
    struct Reset {
        ~Reset() { ofResetTimeSource(); }
    } reset;
    std::ofstream(root / "presets.xml") << "<OPTIONS>";
    printed([&] { settingsDocument::load(gl); });
    const std::string settings =
        "presets.xml did not parse: defaults loaded, the old file kept as presets.xml.bad";
    ASSERT_EQ(gl.presetsXmlState.notice, settings);
    tab->activeTab();
    auto line = [&](double t) {
        now = t;
        const std::optional<DrawnString> s = statusLine();
        return s ? s->text : std::string("(none)");
    };
    EXPECT_EQ(line(100), settings) << "alone it takes no place number";

    gl.audioInputNotice = {noticeKind::inputBack, "Audio input back: USB Mic"};
    EXPECT_EQ(line(101), "Audio input back: USB Mic (1/2)");
    const std::optional<DrawnString> back = statusLine();
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ((std::vector<float>{back->color.r, back->color.g, back->color.b}),
              (std::vector<float>{0x88, 0xDD, 0x88}))
        << "good news in green";
    EXPECT_EQ(line(103.9), "Audio input back: USB Mic (1/2)");
    EXPECT_EQ(line(104.1), settings + " (2/2)");
    EXPECT_EQ(line(107.1), "Audio input back: USB Mic (1/2)");

    tab->widthText.text = "9000";
    click(tab->sendButton);
    now = 108;
    printed([&] { tab->_update(); });
    const std::string size = "Custom size refused: width 9000 is above the largest output size 8192";
    EXPECT_EQ(line(108), size + " (1/3)");
    EXPECT_EQ(line(111.5), "Audio input back: USB Mic (2/3)");
    EXPECT_EQ(line(114.5), settings + " (3/3)");
    EXPECT_EQ(line(117.5), size + " (1/3)");

    tab->oscPort1Text.text = "80";
    tab->oscRemoteText.text = "127.000.000.001";
    click(tab->oscSetupButton);
    printed([&] { tab->_update(); });
    const std::string osc = "OSC not set up: receive port 80 is outside 1025..65535";
    EXPECT_EQ(line(118), osc + " (1/4)");
    EXPECT_EQ(line(121.5), size + " (2/4)");

    // The width edited: its refusal goes, the others stay.
    tab->widthText.text = "900";
    tab->_update();
    EXPECT_EQ(line(122), osc + " (1/3)");
    EXPECT_EQ(line(125.5), "Audio input back: USB Mic (2/3)");

    // A notice too long for the window's width goes on below it, its place number at the end of
    // the second line.
    gl.audioInputNotice = {noticeKind::inputNotOpened, "No audio input: " + std::string(100, 'x')};
    tab->oscPort1Text.text = "5000";
    tab->_update();
    now = 130;
    EXPECT_EQ(statusText(),
              "No audio input: " + std::string(73, 'x') + "\n" + std::string(27, 'x') + " (1/2)");

    // A new notice further down the list takes the line at once, and the turns go on from it.
    gl.presetsXmlState.notice =
        "presets.xml not saved: the disk is full (No space left on device), nothing written";
    EXPECT_EQ(line(131), gl.presetsXmlState.notice + " (2/2)");
    now = 134.5;
    EXPECT_EQ(statusText(),
              "No audio input: " + std::string(73, 'x') + "\n" + std::string(27, 'x') + " (1/2)");
}

// The audio input's notice is coloured by its kind, whatever its text says: green only for an
// input that is there again, the notice red for every other kind.
TEST_F(OptionsTabTest, TheAudioNoticeIsColouredByItsKindNotItsText) {
    tab->activeTab();
    const std::vector<float> green{0x88, 0xDD, 0x88}, red{0xDD, 0x88, 0x88};
    const struct {
        noticeKind kind;
        const char* text;
        std::vector<float> color;
    } cases[] = {
        {noticeKind::inputBack, "Audio input back: USB Mic", green},
        {noticeKind::inputBack, "USB Mic is there again", green},
        {noticeKind::inputLost, "Audio input back: a text that says otherwise", red},
        {noticeKind::inputNotOpened, "No audio input: no audio device found", red},
        {noticeKind::inputStalled, "No audio input: USB Mic stopped delivering sound", red},
        {noticeKind::inputReadElsewhere,
         "Audio input read from Line In while USB Mic is not there; back to it when it returns", red},
    };
    for (const auto& c : cases) {
        gl.audioInputNotice = {c.kind, c.text};
        const std::optional<DrawnString> said = statusLine();
        ASSERT_TRUE(said.has_value()) << c.text;
        EXPECT_EQ(said->text, c.text);
        EXPECT_EQ((std::vector<float>{said->color.r, said->color.g, said->color.b}), c.color) << c.text;
    }
    gl.audioInputNotice = {};
    EXPECT_FALSE(statusLine().has_value());
    // The refusals and the settings file's state are never good news.
    EXPECT_EQ(statusLine::colorOf(noticeKind::refused), 0xDD8888);
    EXPECT_EQ(statusLine::colorOf(noticeKind::settingsFile), 0xDD8888);
}

// What the output refused, whatever asked for it ('f', an OSC control, a display), is said on the
// status line as the tab's own refusals are, once on the console; a size taken since takes it back.
TEST_F(OptionsTabTest, TheOutputsRefusalsAreSaidOnTheStatusLine) {
    tab->activeTab();
    const std::string fullScreen =
        "full screen 10240x1200 refused: above the largest output size 8192, keeping 800x600";
    EXPECT_EQ(printed([&] { gl.refuseOutput(fullScreen, "> main : "); }), "> main : " + fullScreen + "\n");
    EXPECT_EQ(printed([&] { tab->_update(); }), "");
    std::optional<DrawnString> said = statusLine();
    ASSERT_TRUE(said.has_value());
    EXPECT_EQ(said->text, fullScreen);
    EXPECT_EQ((std::vector<float>{said->color.r, said->color.g, said->color.b}),
              (std::vector<float>{0xDD, 0x88, 0x88}));

    // A size from OSC past the largest replaces it.
    EXPECT_EQ(printed([&] { EXPECT_FALSE(gl.requestResize(9000, 600)); }),
              "Output size 9000x600 refused: above the largest output size 8192\n");
    tab->_update();
    said = statusLine();
    ASSERT_TRUE(said.has_value());
    EXPECT_EQ(said->text, "Output size 9000x600 refused: above the largest output size 8192");

    gl.outputTaken();
    tab->_update();
    EXPECT_FALSE(statusLine().has_value());
}

// A character typed into a full field is refused visibly: the field marked and the status line
// saying what it holds (for the ports, where larger ones come from), once while it stays full;
// an edit of the field takes it back.
TEST_F(OptionsTabTest, ACharacterTypedIntoAFullFieldIsSaid) {
    const struct {
        simpleText tabOptions::*field;
        const char* full;
        const char* said; // as the status line shows it, its lines joined by a newline
    } cases[] = {
        {&tabOptions::oscPort1Text, "5000",
         "Receive port field is full at 4 digits: ports above 9999 come through NUVIX_OSC_SETTINGS\n"
         "or presets.xml"},
        {&tabOptions::oscPort2Text, "5001",
         "Send port field is full at 4 digits: ports above 9999 come through NUVIX_OSC_SETTINGS or\n"
         "presets.xml"},
        {&tabOptions::widthText, "12345", "Width field is full at 5 digits"},
        {&tabOptions::oscRemoteText, "169.254.000.001", "Controller address field is full at 15 characters"},
    };
    tab->activeTab();
    for (const auto& c : cases) {
        simpleText& field = (*tab).*c.field;
        click(field);
        field.text = c.full;
        field.cursor = int(field.text.size());
        const auto typeSeven = [&] {
            return printed([&] {
                int key = '7';
                ofNotifyEvent(hub.keyPressedEvent, key);
                tab->_update();
            });
        };
        std::string line = c.said; // printed whole
        std::replace(line.begin(), line.end(), '\n', ' ');
        EXPECT_EQ(typeSeven(), line + "\n") << "the refusal, and nothing of the key";
        EXPECT_EQ(field.text, c.full);
        EXPECT_EQ(statusText(), c.said);
        EXPECT_EQ(field.color, 0x6A2A2A) << c.full;
        EXPECT_EQ(typeSeven(), "") << "said once";
        printed([&] {
            int backspace = OF_KEY_BACKSPACE;
            ofNotifyEvent(hub.keyPressedEvent, backspace);
            tab->_update();
        });
        EXPECT_EQ(field.color, 0x333333) << c.full;
        EXPECT_EQ(statusText(), "") << c.full;
    }
}

// ---------------------------------------------------------------------------------------------
// Audio input list

struct AudioCase {
    const char* name;
    std::vector<std::optional<ofSoundDevice>> devices;
    std::vector<std::string> entries;
    const char* captionAfterOpening;
    size_t chosen;
    const char* chosenLog; // "" when nothing can be chosen
    int chosenId;
};

std::vector<std::optional<ofSoundDevice>> manyInputs(int n) {
    std::vector<std::optional<ofSoundDevice>> d;
    for (int i = 0; i < n; ++i)
        d.push_back(device("Maker: Input " + std::to_string(i), 2));
    return d;
}

std::vector<std::string> inputNames(int n) {
    std::vector<std::string> v;
    for (int i = 0; i < n; ++i)
        v.push_back("Input " + std::to_string(i));
    return v;
}

class AudioList : public OptionsTabTest, public ::testing::WithParamInterface<AudioCase> {};

TEST_P(AudioList, RescansOnOpeningAndChoosingSwitchesTheInput) {
    const AudioCase& c = GetParam();
    output->source->devices = c.devices;
    tab->inputButton.setName("Before");
    tab->activeTab();
    open(tab->inputButton);
    EXPECT_EQ(captions(tab->inputItems), c.entries);
    EXPECT_EQ(tab->inputButton.name, c.captionAfterOpening);
    EXPECT_TRUE(output->log.empty()); // a rescan only
    if (!*c.chosenLog) return;
    const simpleBtn& last = *tab->inputItems.back();
    EXPECT_EQ(last.x, 460);
    EXPECT_EQ(last.y, 130 + 24 + 24 * float(c.entries.size() - 1));
    click(*tab->inputItems[c.chosen]);
    tab->_update();
    EXPECT_EQ(output->log, std::vector<std::string>{c.chosenLog});
    EXPECT_EQ(gl.inputId, c.chosenId);
    EXPECT_EQ(tab->inputButton.name, c.entries[c.chosen]);
}

INSTANTIATE_TEST_SUITE_P(
    Inputs, AudioList,
    ::testing::Values(AudioCase{"none", {}, {}, "Before", 0, "", 0},
                      AudioCase{"one", {device("Maker: Mic", 2)}, {"Mic"}, "Mic", 0, "input 0", 0},
                      // Sixteen listed; inputId 0 is the first.
                      AudioCase{"seventeen", manyInputs(17), inputNames(16), "Input 0", 15, "input 15", 15},
                      // Device 1 fails to probe and device 3 has no inputs: ids 0, 2, 4.
                      AudioCase{"oneFailingToProbe",
                                {device("M: Mic", 1), std::nullopt, device("M: Line In", 2),
                                 device("M: Out", 0), device("M: USB", 1)},
                                {"Mic", "Line In", "USB"},
                                "Mic",
                                2,
                                "input 4",
                                4}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(OptionsTabTest, OpenAudioListMasksTheMidiButtonUnderIt) {
    output->source->devices = manyInputs(5);
    ports = {"Port A"};
    tab->activeTab();
    open(tab->inputButton);
    // Entry 3 lies at y 226..250 over the MIDI button (460..718, 230..252).
    click(*tab->inputItems[3]);
    EXPECT_EQ(tab->midiButton.fired, 0);
    tab->_update();
    EXPECT_EQ(output->log, std::vector<std::string>{"input 3"});
}

// ---------------------------------------------------------------------------------------------
// MIDI port list

TEST_F(OptionsTabTest, MidiPortNamedByTheCaptionIsReopenedAtEveryShowingAndChoosingOpensAnother) {
    ports = {"Midi Through:Midi Through Port-0", "nanoKONTROL2:nanoKONTROL2 MIDI 1"};
    tab->activeTab();
    EXPECT_EQ(tab->midiButton.name, "No MIDI port"); // the start caption "No MIDI Port" names no port
    EXPECT_TRUE(opened.empty());

    tab->midiButton.setName("nanoKONTROL2:nanoKONTROL2 MIDI 1");
    tab->unactiveTab();
    tab->activeTab();
    tab->unactiveTab();
    tab->activeTab();
    EXPECT_EQ(opened, (std::vector<int>{1, 1}));
    EXPECT_EQ(captions(tab->midiItems), ports);
    EXPECT_EQ(tab->midiItems[1]->y, 230 + 24 + 24);

    const int listingsBefore = portListings;
    choose(tab->midiButton, tab->midiItems, 0);
    EXPECT_EQ(portListings, listingsBefore + 1);
    EXPECT_EQ(opened.back(), 0);
    EXPECT_EQ(tab->midiButton.name, "Midi Through:Midi Through Port-0");
}

TEST_F(OptionsTabTest, WithoutASequencerTheMidiListIsEmptyAndNoPortOpens) {
    if (fs::exists("/dev/snd/seq")) GTEST_SKIP() << "this machine has an ALSA sequencer";
    tabOptions plain; // the system's own port listing and the hub's input
    plain.setup(hub, &gl);
    plain.activeTab();
    EXPECT_TRUE(plain.midiItems.empty());
    EXPECT_EQ(plain.midiButton.name, "No MIDI port");
    EXPECT_FALSE(hub.midiIn.isOpen());
    plain.unactiveTab();
}

// ---------------------------------------------------------------------------------------------
// OSC settings

struct OscCase {
    const char* name;
    const char* remote;
    const char* port1;
    const char* port2;
    const char* line;                          // printed prefix when refused, "" when applied
    simpleText tabOptions::*refused = nullptr; // the field marked with the refusal
    // "address receivePort sendPort" as handed to the remote, when the fields hold more.
    const char* handed = nullptr;
};

class OscFields : public OptionsTabTest, public ::testing::WithParamInterface<OscCase> {};

TEST_P(OscFields, SetupOscAppliesOnlyAReachableAddressAndPortsInRange) {
    const OscCase& c = GetParam();
    tab->activeTab();
    tab->oscRemoteText.text = c.remote;
    tab->oscPort1Text.text = c.port1;
    tab->oscPort2Text.text = c.port2;
    click(tab->oscSetupButton);
    const std::string out = printed([&] { tab->_update(); });
    EXPECT_EQ(tab->oscSetupButton.fired, 0);
    std::vector<int> marks;
    for (simpleText* t : {&tab->oscRemoteText, &tab->oscPort1Text, &tab->oscPort2Text})
        marks.push_back(t->color);
    if (*c.line) {
        EXPECT_EQ(out.rfind(c.line, 0), 0u) << out;
        EXPECT_EQ(gl.oscBindRequests, 0) << "no bind asked for";
        EXPECT_EQ(gl.oscRemote, "");
        EXPECT_EQ(gl.oscPort1, "");
        // The printed line on the status line, its field marked until it is edited.
        // The window holds 89 characters a line: a longer one goes on below, broken at a blank.
        const std::string printedLine = out.substr(0, out.size() - 1);
        std::string shown = statusText();
        EXPECT_EQ(shown.find('\n') != std::string::npos, printedLine.size() > 89) << shown;
        std::replace(shown.begin(), shown.end(), '\n', ' ');
        EXPECT_EQ(shown, printedLine);
        std::vector<int> expected;
        for (simpleText* t : {&tab->oscRemoteText, &tab->oscPort1Text, &tab->oscPort2Text})
            expected.push_back(t == &((*tab).*c.refused) ? 0x6A2A2A : 0x333333);
        EXPECT_EQ(marks, expected);
        ((*tab).*c.refused).text.pop_back();
        tab->_update();
        EXPECT_EQ(((*tab).*c.refused).color, 0x333333);
        EXPECT_EQ(statusText(), "");
        return;
    }
    EXPECT_EQ(out, "");
    EXPECT_EQ(marks, (std::vector<int>{0x333333, 0x333333, 0x333333}));
    EXPECT_FALSE(statusLine().has_value());
    // A bind asked of the remote, which alone switches OSC on once it has bound.
    EXPECT_EQ(gl.oscBindRequests, 1);
    EXPECT_FALSE(gl.oscOn);
    const std::string fields = std::string(c.remote) + " " + c.port1 + " " + c.port2;
    EXPECT_EQ(gl.oscRemote + " " + gl.oscPort1 + " " + gl.oscPort2, c.handed ? c.handed : fields);
}

INSTANTIATE_TEST_SUITE_P(
    Fields, OscFields,
    ::testing::Values(
        OscCase{"shortAddress", "10.0.0.12", "5000", "5001",
                "OSC not set up: controller address \"10.0.0.12\" is shorter than 11 characters\n",
                &tabOptions::oscRemoteText},
        OscCase{"elevenCharacters", "10.000.0.12", "5000", "5001", ""},
        OscCase{"zeroPadded", "169.254.000.001", "5000", "5001", ""},
        OscCase{"twelveCharacters", "192.168.1.10", "1025", "5001", ""},
        OscCase{"blanksAround", " 10.000.0.12\t", "5000 ", "\r5001", "", nullptr, "10.000.0.12 5000 5001"},
        OscCase{"unresolvableHost", "nohost.invalid", "5000", "5001",
                "OSC not set up: controller address \"nohost.invalid\" does not resolve",
                &tabOptions::oscRemoteText},
        OscCase{"unspecifiedAddress", "000.000.000.0", "5000", "5001",
                "OSC not set up: controller address \"000.000.000.0\" is 0.0.0.0\n",
                &tabOptions::oscRemoteText},
        OscCase{"portZero", "169.254.000.001", "0", "5001",
                "OSC not set up: receive port 0 is outside 1025..65535\n", &tabOptions::oscPort1Text},
        OscCase{"port80", "169.254.000.001", "80", "5001",
                "OSC not set up: receive port 80 is outside 1025..65535\n", &tabOptions::oscPort1Text},
        OscCase{"port1024", "169.254.000.001", "5000", "1024",
                "OSC not set up: send port 1024 is outside 1025..65535\n", &tabOptions::oscPort2Text},
        OscCase{"port65536", "169.254.000.001", "65536", "5001",
                "OSC not set up: receive port 65536 is outside 1025..65535\n", &tabOptions::oscPort1Text},
        OscCase{"portWithLetters", "169.254.000.001", "5000abc", "5001",
                "OSC not set up: receive port \"5000abc\" is not a whole number in 1025..65535\n",
                &tabOptions::oscPort1Text}),
    [](const auto& info) { return std::string(info.param.name); });

// Values typed as a performer types them, each ended with Return (or keypad Enter, Tab, Escape):
// the fields hold what they show, and send and "setup OSC" take it; a port typed too low is
// refused as the number it is.
TEST_F(OptionsTabTest, ValuesTypedAndEndedWithReturnAreReadAsShown) {
    tab->activeTab();
    const auto type = [&](simpleText& field, const std::string& typed, int end) {
        click(field);
        std::vector<int> keys(field.text.size(), OF_KEY_BACKSPACE);
        keys.insert(keys.end(), typed.begin(), typed.end());
        keys.push_back(end);
        printed([&] {
            for (int key : keys)
                ofNotifyEvent(hub.keyPressedEvent, key);
        });
        EXPECT_EQ(field.text, typed) << "ended with " << end;
    };
    type(tab->widthText, "800", 13);
    type(tab->heightText, "600", 3);
    click(tab->sendButton);
    EXPECT_EQ(printed([&] { tab->_update(); }), "");
    EXPECT_EQ(output->log, std::vector<std::string>{"resize 800x600"});

    type(tab->oscRemoteText, "127.000.0.1", 27);
    type(tab->oscPort2Text, "7341", 9);
    type(tab->oscPort1Text, "734", 13);
    click(tab->oscSetupButton);
    EXPECT_EQ(printed([&] { tab->_update(); }), "OSC not set up: receive port 734 is outside 1025..65535\n");
    EXPECT_EQ(gl.oscBindRequests, 0);
    type(tab->oscPort1Text, "7340", 13);
    click(tab->oscSetupButton);
    EXPECT_EQ(printed([&] { tab->_update(); }), "");
    EXPECT_EQ(gl.oscBindRequests, 1);
    EXPECT_EQ((std::vector<std::string>{gl.oscRemote, gl.oscPort1, gl.oscPort2}),
              (std::vector<std::string>{"127.000.0.1", "7340", "7341"}));
    EXPECT_FALSE(statusLine().has_value());
}

// What the remote says of a bind (Global::oscNotice) takes its turn on the status line after the
// tab's own refusals, in red, until the remote takes it back.
TEST_F(OptionsTabTest, TheRemotesNoticeTakesItsTurnAfterTheTabsRefusals) {
    double now = 100;
    ofSetTimeSource([&now] { return now; });
    struct Reset {
        ~Reset() { ofResetTimeSource(); }
    } reset;
    tab->activeTab();
    const std::string bind =
        "OSC setup failed: unable to bind udp socket on port 5000: Address already in use";
    gl.oscNotice = {noticeKind::refused, bind};
    std::optional<DrawnString> said = statusLine();
    ASSERT_TRUE(said.has_value());
    EXPECT_EQ(said->text, bind);
    EXPECT_EQ((std::vector<float>{said->color.r, said->color.g, said->color.b}),
              (std::vector<float>{0xDD, 0x88, 0x88}));

    tab->widthText.text = "0";
    click(tab->sendButton);
    printed([&] { tab->_update(); });
    const std::string size = "Custom size refused: width 0 is below 1";
    EXPECT_EQ(statusText(), size + " (1/2)");
    now = 103.5;
    EXPECT_EQ(statusText(), bind + " (2/2)");
    gl.oscNotice = {};
    EXPECT_EQ(statusText(), size);
}

TEST_F(OptionsTabTest, SyphonTogglesAndTheLinksOpenTheirPagesOrLogTheFailure) {
    tab->activeTab();
    click(tab->syphonButton);
    tab->_update();
    EXPECT_TRUE(gl.syphonOn);
    click(tab->syphonButton);
    tab->_update();
    EXPECT_FALSE(gl.syphonOn);

    click(tab->supportButton);
    tab->_update();
    urlOpens = false;
    click(tab->homeButton);
    ::testing::internal::CaptureStderr();
    tab->_update();
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(urls, (std::vector<std::string>{tabOptions::supportUrl, tabOptions::homeUrl}));
    EXPECT_EQ(err, std::string("Failed to open url: ") + tabOptions::homeUrl + "\n");
}

// The glyph quads start 10 pixels above the baseline; everything but the RAM readout is drawn
// 4 pixels below its place.
TEST_F(OptionsTabTest, StaticPartShowsTheSyphonStateServerNameAndVersionFourPixelsDown) {
    gl.versionText = "NUVIX LIVE 1.02";
    tab->activeTab();
    const struct {
        bool syphon;
        ofRecordedColor stateColour;
    } rows[] = {{true, {136, 221, 136, 255}}, {false, {221, 136, 136, 255}}};
    for (const auto& row : rows) {
        gl.syphonOn = row.syphon;
        hub.redraw = true;
        renderer->clearCommands();
        tab->_draw();
        EXPECT_FALSE(hub.redraw);
        std::vector<std::vector<float>> placed;
        for (const DrawnText& t : firstGlyphs(*renderer))
            if (t.x == 98 || t.x == 458) placed.push_back({t.x, t.y, t.color.r, t.color.g, t.color.b});
        // "Syphon on/off", "Server : NUVIX Out", the version, then the OSC field texts at x 102.
        EXPECT_EQ(placed, (std::vector<std::vector<float>>{
                              {98, 352, row.stateColour.r, row.stateColour.g, row.stateColour.b},
                              {98, 324, 255, 255, 255},
                              {458, 434, 200, 200, 200}}))
            << row.syphon;
    }
    // Without a redraw request the static part is not drawn again.
    renderer->clearCommands();
    tab->_draw();
    for (const DrawnText& t : firstGlyphs(*renderer))
        EXPECT_NE(t.x, 98);
}

// With another program publishing under the server's name, the frames go out from the first one on
// under that name followed by this process's id, and the tab names the server they go out under.
TEST_F(OptionsTabTest, ServerLineNamesTheServerTheFramesArePublishedUnder) {
    const std::string name = "NUVIX optionsTabTest " + std::to_string(getpid()) + " Out";
    ofxSyphonServer holder; // a second NUVIX, started first
    holder.setName(name);
    const unsigned char pixel[4] = {1, 2, 3, 255};
    ASSERT_TRUE(holder.publishPixels(pixel, 1, 1));
    gl.syphonServer.setName(name);
    tab->activeTab();
    auto serverLine = [&] {
        tab->_update();
        renderer->clearCommands();
        tab->_draw();
        for (const DrawnString& s : drawnStrings(*renderer))
            if (s.x == 98 && s.y == 324) return s.text;
        return std::string("(not drawn)");
    };
    EXPECT_EQ(serverLine(), "Server : " + name) << "nothing published yet";
    EXPECT_EQ(serverLine(), "(not drawn)") << "the static part is drawn again only when it changed";
    printed([&] { ASSERT_TRUE(gl.syphonServer.publishPixels(pixel, 1, 1)); });
    EXPECT_EQ(serverLine(), "Server : " + name + " " + std::to_string(getpid()));
}

// Captions start at the centre minus 4 pixels per character; their glyphs 10 pixels above the
// baseline at the centre + 4; the lists and their buttons are drawn 4 pixels down.
TEST_F(OptionsTabTest, ListsAreDrawnFourPixelsDownWhileOpenAndTheAudioListOverTheMidiButton) {
    screens = {{0, 0, 1920, 1080, "main"}};
    output->source->devices = manyInputs(5);
    tab->activeTab();
    auto glyphsAt = [this] {
        renderer->clearCommands();
        tab->_draw();
        std::vector<std::pair<float, float>> at;
        for (const DrawnText& t : firstGlyphs(*renderer))
            at.emplace_back(t.x, t.y);
        return at;
    };
    auto has = [](const std::vector<std::pair<float, float>>& v, float x, float y) {
        return std::find(v.begin(), v.end(), std::make_pair(x, y)) != v.end();
    };
    open(tab->displayButton);
    auto shown = glyphsAt();
    EXPECT_TRUE(has(shown, 101, 139)); // "Custom Resolution": 40 + 129 - 68, 130 + 11 + 4 + 4 - 10
    EXPECT_TRUE(has(shown, 85, 164));  // "Display 1 : 1920x1080": 40 + 129 - 84, 154 + 12 + 4 + 4 - 10
    EXPECT_TRUE(has(shown, 105, 380)); // "3 XGA : 3072x768": 40 + 129 - 64, 370 + 12 + 4 + 4 - 10

    moveTo(hub, 600, 20);
    auto closed = glyphsAt();
    EXPECT_TRUE(has(closed, 101, 139));
    EXPECT_FALSE(has(closed, 85, 164));

    // "No MIDI port" at 460 + 129 - 48, 230 + 11 + 8 - 10; "Input 3" at 460 + 129 - 28, 226 + 12 + 8 - 10.
    open(tab->inputButton);
    auto both = glyphsAt();
    const auto midi = std::find(both.begin(), both.end(), std::make_pair(541.0f, 239.0f));
    const auto input3 = std::find(both.begin(), both.end(), std::make_pair(561.0f, 236.0f));
    ASSERT_NE(midi, both.end());
    ASSERT_NE(input3, both.end());
    EXPECT_LT(midi, input3);
}

// ---------------------------------------------------------------------------------------------
// OPTIONS in the settings document

TEST_F(OptionsTabTest, OptionsAreSavedInOrderAndAReloadAppliesThemThroughTheEvents) {
    ports = {"Port A", "Port B"};
    output->source->devices = {device("M: Mic", 1), device("M: Line In", 2)};
    tab->activeTab();
    choose(tab->midiButton, tab->midiItems, 1);
    choose(tab->inputButton, tab->inputItems, 1);
    tab->oscRemoteText.text = "192.168.1.10";
    tab->oscPort1Text.text = "6000";
    tab->oscPort2Text.text = "6001";
    click(tab->oscSetupButton);
    tab->_update();
    tab->widthText.text = "800";
    tab->heightText.text = "600";
    click(tab->sendButton);
    tab->_update();
    window.setWindowPosition(300, 700);
    // A later typed address that was never applied is not what gets saved.
    tab->oscRemoteText.text = "10.1.1.1.1.1";

    tab->saveOptions();
    ASSERT_TRUE(settingsDocument::save(gl));
    std::ifstream in(root / "presets.xml");
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str(), "<OPTIONS>\n"
                          "    <MIDIPORT>Port B</MIDIPORT>\n"
                          "    <MICPORT>Line In</MICPORT>\n"
                          "    <WIDTH>800</WIDTH>\n"
                          "    <HEIGHT>600</HEIGHT>\n"
                          "    <X>300</X>\n"
                          "    <Y>700</Y>\n"
                          "    <DISPLAY>Custom Resolution</DISPLAY>\n"
                          "    <OSCREMOTE>192.168.1.10</OSCREMOTE>\n"
                          "    <OSCPORT1>6000</OSCPORT1>\n"
                          "    <OSCPORT2>6001</OSCPORT2>\n"
                          "</OPTIONS>\n");

    // A fresh start: the window at its start-up place, the first input selected, OSC off.
    tab.reset();
    hub.redraw = false;
    gl.presetsXml.clear();
    gl.oscOn = false;
    gl.oscRemote = gl.oscPort1 = gl.oscPort2 = "";
    gl.oscBindRequests = 0;
    gl.inputId = 0;
    window.setWindowShape(1024, 768);
    window.setWindowPosition(100, 900);
    opened.clear();
    output->log.clear();
    ASSERT_TRUE(settingsDocument::load(gl));
    tab = makeTab();
    int rescan = -1;
    ofNotifyEvent(gl.changeSoundInputEvent, rescan);
    const std::string out = printed([&] { tab->init(); });
    EXPECT_EQ(out, "Mic port searc in  2\nMic port match Line In\n");
    EXPECT_EQ(opened, std::vector<int>{1});
    EXPECT_EQ(tab->midiButton.name, "Port B");
    EXPECT_EQ(tab->inputButton.name, "Line In");
    EXPECT_EQ(gl.inputId, 1);
    EXPECT_EQ(output->log, (std::vector<std::string>{"input 1", "resize 800x600", "move 300,700"}));
    EXPECT_EQ(window.w, 800);
    EXPECT_EQ(window.x, 300);
    EXPECT_EQ(window.y, 700);
    EXPECT_EQ(gl.echoFbo.getWidth(), 400);
    EXPECT_EQ(gl.echoFbo.getHeight(), 300);
    EXPECT_EQ(tab->displayButton.name, "Custom Resolution");
    EXPECT_EQ(tab->oscRemoteText.text, "192.168.1.10");
    EXPECT_EQ(tab->oscPort1Text.text, "6000");
    EXPECT_EQ(tab->oscPort2Text.text, "6001");
    EXPECT_FALSE(gl.oscOn);
}

// The OSC fields show the settings in force and a save writes them, "setup OSC" pressed or not:
// those handed over for a bind in this run (NUVIX_OSC_SETTINGS, as the remote takes them), else the
// file's; with neither, the fields keep their defaults and the save has nothing to write.
TEST_F(OptionsTabTest, OscFieldsShowTheSettingsInForceAndASaveWithoutAPressKeepsThem) {
    const std::string fileOsc = "<OSCREMOTE>192.168.1.10</OSCREMOTE><OSCPORT1>6000</OSCPORT1>"
                                "<OSCPORT2>6001</OSCPORT2>";
    const struct {
        const char* name;
        std::string document;
        const char* handed; // "address receivePort sendPort" handed for a bind, or nullptr
        const char* shown;  // the three fields
        const char* saved;  // OSCREMOTE OSCPORT1 OSCPORT2 as written
    } cases[] = {
        {"file", "<OPTIONS>" + fileOsc + "</OPTIONS>", nullptr, "192.168.1.10 6000 6001",
         "192.168.1.10 6000 6001"},
        {"fileAndHanded", "<OPTIONS>" + fileOsc + "</OPTIONS>", "127.000.0.1 22230 22231",
         "127.000.0.1 22230 22231", "127.000.0.1 22230 22231"},
        {"handedWithoutOptions", "<COLORS/>", "127.000.0.1 22230 22231", "127.000.0.1 22230 22231",
         "127.000.0.1 22230 22231"},
        {"fileWithoutOsc", "<OPTIONS><WIDTH>800</WIDTH></OPTIONS>", nullptr, "  ", "  "},
        {"nothing", "<COLORS/>", nullptr, "169.254.000.0 5000 5001", "  "},
    };
    for (const auto& c : cases) {
        gl.presetsXml.clear();
        ASSERT_TRUE(gl.presetsXml.loadFromBuffer(c.document)) << c.name;
        gl.oscRemote = gl.oscPort1 = gl.oscPort2 = "";
        gl.oscBindRequests = 0;
        if (c.handed) {
            std::istringstream in(c.handed);
            in >> gl.oscRemote >> gl.oscPort1 >> gl.oscPort2;
            ++gl.oscBindRequests;
        }
        tab = makeTab();
        printed([&] { tab->init(); });
        EXPECT_EQ(tab->oscRemoteText.text + " " + tab->oscPort1Text.text + " " + tab->oscPort2Text.text,
                  c.shown)
            << c.name;
        // Fields edited but never applied are not what a save writes.
        tab->oscPort1Text.text = "7777";
        tab->saveOptions();
        EXPECT_EQ(gl.presetsXml.getValue("OPTIONS:OSCREMOTE", std::string("-")) + " " +
                      gl.presetsXml.getValue("OPTIONS:OSCPORT1", std::string("-")) + " " +
                      gl.presetsXml.getValue("OPTIONS:OSCPORT2", std::string("-")),
                  c.saved)
            << c.name;
    }
}

// Values of the file holding control bytes are shown in the fields and the display caption in the
// escaped form the console lines give them.
TEST_F(OptionsTabTest, LoadedValuesAreShownWithTheirControlBytesEscaped) {
    struct Case {
        const char* element;
        std::string value;
        const char* shown;
    };
    const Case cases[] = {
        {"DISPLAY", "disp \x1b]0;X\x07 \x1b[2J", "disp \\x1b]0;X\\x07 \\x1b[2J"},
        {"OSCREMOTE", "10.0.0.1\x1b[2J", "10.0.0.1\\x1b[2J"},
        {"OSCPORT1", "50\x07" "00", "50\\x0700"},
        {"OSCPORT2", "\x7f" "5001", "\\x7f5001"},
        {"OSCPORT2", "5001", "5001"},
    };
    for (const Case& c : cases) {
        gl.presetsXml.clear();
        ASSERT_TRUE(gl.presetsXml.loadFromBuffer(std::string("<OPTIONS><") + c.element + ">" + c.value +
                                                 "</" + c.element + "></OPTIONS>"));
        tab = makeTab();
        printed([&] { tab->init(); });
        const std::string shown = std::string(c.element) == "DISPLAY"     ? tab->displayButton.name
                                  : std::string(c.element) == "OSCREMOTE" ? tab->oscRemoteText.text
                                  : std::string(c.element) == "OSCPORT1"  ? tab->oscPort1Text.text
                                                                          : tab->oscPort2Text.text;
        EXPECT_EQ(shown, c.shown) << c.element;
    }
}

// The size fields and the display caption tell the output's size: after a load, a list choice, a
// send and a resize from elsewhere (full screen, OSC); a caption naming another size gives way.
TEST_F(OptionsTabTest, SizeFieldsAndDisplayCaptionFollowTheOutputSize) {
    const auto load = [&](const std::string& display) {
        gl.presetsXml.clear();
        ASSERT_TRUE(gl.presetsXml.loadFromBuffer("<OPTIONS><WIDTH>800</WIDTH><HEIGHT>600</HEIGHT><DISPLAY>" +
                                                 display + "</DISPLAY></OPTIONS>"));
        tab = makeTab();
        printed([&] { tab->init(); });
    };
    load("XGA : 1024x768");
    EXPECT_EQ(window.w, 800);
    EXPECT_EQ(window.h, 600);
    EXPECT_EQ(tab->widthText.text, "800");
    EXPECT_EQ(tab->heightText.text, "600");
    EXPECT_EQ(tab->displayButton.name, "Custom Resolution");
    load("SVGA : 800x600");
    EXPECT_EQ(tab->displayButton.name, "SVGA : 800x600");
    EXPECT_EQ(tab->widthText.text, "800");

    tab->activeTab();
    choose(tab->displayButton, tab->displayItems, 5); // no displays: entry 5 is FHD
    EXPECT_EQ(tab->widthText.text, "1920");
    EXPECT_EQ(tab->heightText.text, "1080");
    EXPECT_EQ(tab->displayButton.name, "FHD : 1920x1080");

    tab->widthText.text = "640";
    tab->heightText.text = "360";
    click(tab->sendButton);
    tab->_update();
    EXPECT_EQ(window.w, 640);
    EXPECT_EQ(tab->displayButton.name, "Custom Resolution");

    // Resized from elsewhere: the next frame shows it; a field being typed into keeps its text.
    click(tab->widthText);
    tab->widthText.text = "12";
    window.setWindowShape(1280, 720);
    tab->_update();
    EXPECT_EQ(tab->widthText.text, "12");
    EXPECT_EQ(tab->heightText.text, "720");
}

struct LoadCase {
    const char* name;
    const char* options; // the OPTIONS section's inner elements
    const char* printedLines;
    std::vector<std::string> log;
    const char* micCaption;
    const char* midiCaption;
};

class OptionsLoad : public OptionsTabTest, public ::testing::WithParamInterface<LoadCase> {};

TEST_P(OptionsLoad, MissingOrOddValuesFallBack) {
    const LoadCase& c = GetParam();
    ports = {"Port A"};
    output->source->devices = {device("M: Mic", 1)};
    int rescan = -1;
    ofNotifyEvent(gl.changeSoundInputEvent, rescan);
    std::ofstream(root / "presets.xml") << c.options;
    ASSERT_TRUE(settingsDocument::load(gl));
    const std::string out = printed([&] { tab->init(); });
    EXPECT_EQ(out, c.printedLines);
    EXPECT_EQ(output->log, c.log);
    EXPECT_EQ(tab->inputButton.name, c.micCaption);
    EXPECT_EQ(tab->midiButton.name, c.midiCaption);
    EXPECT_TRUE(opened.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Documents, OptionsLoad,
    ::testing::Values(
        LoadCase{"noSection",
                 "<COLORS></COLORS>\n",
                 "error with data folder / presets.xml options\n",
                 {},
                 "Mic",
                 "No MIDI port"},
        LoadCase{"absentDevicesAndNoSize",
                 "<OPTIONS><MIDIPORT>Gone Port</MIDIPORT><MICPORT>Gone Mic</MICPORT><X>5</X></OPTIONS>\n",
                 "MIDI port \"Gone Port\" is not present, keeping No MIDI port\n"
                 "Mic port searc in  1\n"
                 "Audio input \"Gone Mic\" is not present, keeping Mic\n",
                 {"resize 1024x768", "move 5,0"},
                 "Mic",
                 "No MIDI port"},
        // Values holding a terminal's escape sequence and a line break are printed escaped.
        LoadCase{
            "controlCharactersInValues",
            "<OPTIONS><MIDIPORT>Gone&#x1B;[2J&#10;Port</MIDIPORT><MICPORT>Gone\x7fMic</MICPORT></OPTIONS>\n",
            "MIDI port \"Gone\\x1b[2J\\x0aPort\" is not present, keeping No MIDI port\n"
            "Mic port searc in  1\n"
            "Audio input \"Gone\\x7fMic\" is not present, keeping Mic\n",
            {"resize 1024x768", "move 0,0"},
            "Mic",
            "No MIDI port"},
        LoadCase{"zeroWidth",
                 "<OPTIONS><WIDTH>0</WIDTH><HEIGHT>900</HEIGHT></OPTIONS>\n",
                 "Mic port searc in  1\n",
                 {"resize 1024x768", "move 0,0"},
                 "Mic",
                 "No MIDI port"},
        // The output starts at the largest output side (8192 without a GL context), with a line.
        LoadCase{"sizeAboveTheLargestOutput",
                 "<OPTIONS><WIDTH>100000</WIDTH><HEIGHT>900</HEIGHT></OPTIONS>\n",
                 "Mic port searc in  1\n"
                 "presets.xml size 100000x900 is above the largest output size 8192, using 8192x900\n",
                 {"resize 8192x900", "move 0,0"},
                 "Mic",
                 "No MIDI port"},
        LoadCase{"theTextureLimitOnBothSides",
                 "<OPTIONS><WIDTH>16384</WIDTH><HEIGHT>16384</HEIGHT></OPTIONS>\n",
                 "Mic port searc in  1\n"
                 "presets.xml size 16384x16384 is above the largest output size 8192, using 8192x8192\n",
                 {"resize 8192x8192", "move 0,0"},
                 "Mic",
                 "No MIDI port"},
        // Numbers that do not parse whole are refused with a line; the size falls back as for none.
        LoadCase{"sizesThatAreNoWholeNumbers",
                 "<OPTIONS><WIDTH>1e308</WIDTH><HEIGHT>600px</HEIGHT><X>12.5</X><Y>40</Y></OPTIONS>\n",
                 "Mic port searc in  1\n"
                 "presets.xml: OPTIONS:WIDTH \"1e308\" is not a whole number, not used\n"
                 "presets.xml: OPTIONS:HEIGHT \"600px\" is not a whole number, not used\n"
                 "presets.xml: OPTIONS:X \"12.5\" is not a whole number, not used\n",
                 {"resize 1024x768", "move 0,40"},
                 "Mic",
                 "No MIDI port"},
        // A position from the file takes the clamp every other reposition takes.
        LoadCase{"positionsAtTheEndsOfInt",
                 "<OPTIONS><X>2147483647</X><Y>-2147483648</Y></OPTIONS>\n",
                 "Mic port searc in  1\n",
                 {"resize 1024x768", "move 1000000,-1000000"},
                 "Mic",
                 "No MIDI port"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace optionstab
