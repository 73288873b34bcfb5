// The display list on the window layer's fake backend: the monitors come from the platform's
// screen list, and choosing one sizes the real output window and puts its corner on that monitor.
#include "ControlTestSupport.h"
#include "Global.h"
#include "WindowTestSupport.h"
#include "eventsObject.h"
#include "nuvixWindow.h"
#include "ofGraphics.h"
#include "tabOptions.h"

#include <memory>

namespace {

// Forwards Global's resize and move requests to the output window as the output application does:
// a new size keeps the window's top-left corner, a move places that corner.
struct OutputForwarder {
    explicit OutputForwarder(Global& g) : gl(g) {
        listeners.push(gl.resizeEvent.newListener(this, &OutputForwarder::resize, 200));
        listeners.push(gl.repositionEvent.newListener(this, &OutputForwarder::move, 200));
    }
    static std::shared_ptr<nuvixWindow> output() { return nuvixWindower::instance()->getWindowPtr("RENDER"); }
    void resize(ofVec2f& s) {
        auto w = output();
        const ofPoint corner = w->getWindowPosition();
        w->setWindowShape(int(s.x), int(s.y));
        w->setWindowPosition(int(corner.x), int(corner.y));
    }
    void move(ofVec2f& p) { output()->setWindowPosition(int(p.x), int(p.y)); }
    Global& gl;
    ofEventListeners listeners;
};

class OptionsDisplays : public FakeWindows {};

TEST_F(OptionsDisplays, ChoosingAMonitorMovesAndSizesTheOutputWindowOntoIt) {
    fake->setScreens(
        {{0, 0, 1920, 1080, "main"}, {1920, 0, 1280, 1024, "right"}, {0, -1024, 1600, 1024, "above"}});
    ::testing::internal::CaptureStdout();
    launch();
    ::testing::internal::GetCapturedStdout();
    ofSetCurrentRenderer(std::make_shared<ofRecordingRenderer>(760, 560));

    Global gl;
    OutputForwarder forwarder(gl);
    eventsObject hub;
    tabOptions tab;
    tab.setup(hub, &gl);
    tab.activeTab();

    const struct {
        int entry;
        const char* caption;
        int x, y, width, height; // the output window on the desktop
    } rows[] = {
        {1, "Display 2 : 1280x1024", 1920, 0, 1280, 1024},
        {2, "Display 3 : 1600x1024", 0, -1024, 1600, 1024},
        {0, "Display 1 : 1920x1080", 0, 0, 1920, 1080},
    };
    for (const auto& row : rows) {
        moveTo(hub, 100, 140); // a click on the display button opens the list
        pressAt(hub, 100, 140);
        releaseAt(hub, 100, 140);
        tab._update();
        ASSERT_EQ(tab.displayItems.size(), 12u);
        const simpleBtn& entry = *tab.displayItems[size_t(row.entry)];
        const float cx = entry.x + 129, cy = entry.y + 12;
        moveTo(hub, cx, cy);
        pressAt(hub, cx, cy);
        releaseAt(hub, cx, cy);
        tab._update();
        platform::FakeWindow* o = nativeOf("RENDER");
        ASSERT_NE(o, nullptr);
        EXPECT_EQ(tab.displayButton.name, row.caption);
        EXPECT_EQ(o->x, row.x) << row.caption;
        EXPECT_EQ(o->y, row.y) << row.caption;
        EXPECT_EQ(o->width, row.width) << row.caption;
        EXPECT_EQ(o->height, row.height) << row.caption;
        EXPECT_EQ(ofGetWidth(), row.width);
        EXPECT_EQ(gl.echoFbo.getWidth(), row.width / 2);
        moveTo(hub, 600, 20);
        for (int f = 0; f < 5; ++f)
            tab._update();
    }
    tab.unactiveTab();
}

// The list follows the displays: open when one goes away, it closes; opened again, it lists those
// that remain (then the fixed sizes).
TEST_F(OptionsDisplays, TheListFollowsAChangeOfTheDisplays) {
    ::testing::internal::CaptureStdout();
    launch();
    ::testing::internal::GetCapturedStdout();
    ofSetCurrentRenderer(std::make_shared<ofRecordingRenderer>(760, 560));
    Global gl;
    eventsObject hub;
    tabOptions tab;
    tab.setup(hub, &gl);
    tab.activeTab();
    const auto open = [&] {
        moveTo(hub, 100, 140);
        pressAt(hub, 100, 140);
        releaseAt(hub, 100, 140);
        tab._update();
    };
    open();
    ASSERT_TRUE(tab.displayOpen);
    ASSERT_EQ(tab.displayItems.size(), 11u); // two displays and nine sizes
    fake->changeScreens({{0, 0, 1920, 1080, "main"}});
    tab._update();
    EXPECT_FALSE(tab.displayOpen);
    moveTo(hub, 600, 20);
    for (int f = 0; f < 5; ++f)
        tab._update();
    open();
    ASSERT_TRUE(tab.displayOpen);
    ASSERT_EQ(tab.displayItems.size(), 10u);
    EXPECT_EQ(tab.displays[0]->name, "Display 1 : 1920x1080");
    EXPECT_NE(tab.displays[1]->name.rfind("Display 2", 0), 0u);
    tab.unactiveTab();
}

} // namespace
