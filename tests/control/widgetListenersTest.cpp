// The subscriptions of the control widgets: each widget's handlers on its hub end with the widget,
// and a widget may outlive its hub.
#include "ControlTestSupport.h"
#include "Global.h"
#include "doubleSlider.h"
#include "itemPreset.h"
#include "simpleBtn.h"
#include "simpleColor.h"
#include "simpleKnob.h"
#include "simpleSlider.h"
#include "simpleText.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

size_t listeners(const eventsObject& hub) {
    return hub.mouseMoveEvent.size() + hub.mouseClicEvent.size() + hub.mouseReleasedEvent.size() +
           hub.mouseDragEvent.size() + hub.mouseScrollEvent.size() + hub.keyPressedEvent.size() +
           hub.midiKeyEvent.size();
}

// Every event of the hub, each at a point inside all the widgets below.
void fireEverything(eventsObject& hub) {
    moveTo(hub, 10, 10);
    pressAt(hub, 10, 10);
    dragTo(hub, 12, 12);
    releaseAt(hub, 12, 12);
    ofVec2f wheel(0, 3);
    ofNotifyEvent(hub.mouseScrollEvent, wheel);
    int key = 'a';
    ofNotifyEvent(hub.keyPressedEvent, key);
    sendKey(hub, "Keys: 1 Note On 3C = 7F ");
}

struct Case {
    const char* name;
    size_t subscriptions; // what the widget holds once enabled (and bound to MIDI where it learns)
    std::shared_ptr<void> (*make)(eventsObject& hub, Global& g);
};

const Case kCases[] = {
    {"button", 4,
     [](eventsObject& hub, Global&) -> std::shared_ptr<void> {
         auto w = std::make_shared<simpleBtn>();
         w->set(0, 0, 40, 40);
         w->setObj(hub);
         w->enable();
         w->enableMidi();
         return w;
     }},
    {"knob", 5,
     [](eventsObject& hub, Global&) -> std::shared_ptr<void> {
         auto w = std::make_shared<simpleKnob>();
         w->setSlider(0, 0, 40);
         w->setObj(hub, "/nonexistent/");
         w->enable();
         w->enableMidi();
         return w;
     }},
    {"fader", 4,
     [](eventsObject& hub, Global&) -> std::shared_ptr<void> {
         auto w = std::make_shared<simpleSlider>();
         w->set(0, 0, 20, 60);
         w->setObj(hub);
         w->enable();
         return w;
     }},
    {"pad", 4,
     [](eventsObject& hub, Global&) -> std::shared_ptr<void> {
         auto w = std::make_shared<doubleSlider>();
         w->setSlider(0, 0, 40, 40);
         w->setObj(hub);
         w->enable();
         return w;
     }},
    {"text field", 4,
     [](eventsObject& hub, Global& g) -> std::shared_ptr<void> {
         auto w = std::make_shared<simpleText>();
         w->set(0, 0, 60, 20);
         w->setObj(hub, &g);
         w->enable();
         return w;
     }},
    {"preset tile", 5,
     [](eventsObject& hub, Global&) -> std::shared_ptr<void> {
         auto w = std::make_shared<itemPreset>();
         w->setObj(hub, "/nonexistent/");
         w->set(0, 0, 84, 84);
         w->enable();
         return w;
     }},
    // 32 swatches of 3 handlers, 3 fields of 4 and the editor's own 3.
    {"colour editor", 32 * 3 + 3 * 4 + 3,
     [](eventsObject& hub, Global& g) -> std::shared_ptr<void> {
         auto w = std::make_shared<simpleColor>();
         w->setup(hub, &g, 0, 0, "/nonexistent/");
         w->enable();
         return w;
     }},
};

TEST(WidgetListeners, ADestroyedWidgetLeavesNothingOnItsHub) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        Global g;
        eventsObject hub;
        ::testing::internal::CaptureStdout();
        std::shared_ptr<void> widget = c.make(hub, g);
        const size_t held = listeners(hub);
        fireEverything(hub);
        widget.reset();
        ::testing::internal::GetCapturedStdout();
        EXPECT_EQ(held, c.subscriptions);
        EXPECT_EQ(listeners(hub), 0u);
        // Reaches nothing of the widget (the sanitizer build would see it); with a handler left,
        // it would reach a destroyed widget.
        if (listeners(hub) == 0) fireEverything(hub);
    }
}

TEST(WidgetListeners, AWidgetMayOutliveItsHub) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        Global g;
        auto hub = std::make_unique<eventsObject>();
        ::testing::internal::CaptureStdout();
        std::shared_ptr<void> widget = c.make(*hub, g);
        hub.reset();
        widget.reset(); // its subscriptions end without their events
        ::testing::internal::GetCapturedStdout();
    }
}

} // namespace
