// The input hub: the setMIDI filter, once-per-frame polling with the repeat rule, messages from
// the MIDI input object reaching the mailbox, and key texts reaching learnable buttons.
#include "ControlTestSupport.h"
#include "eventsObject.h"
#include "simpleBtn.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

ofxMidiMessage message(std::vector<unsigned char> bytes, const std::string& port = "Keys") {
    ofxMidiMessage m(&bytes);
    m.portName = port;
    return m;
}

struct Recorder {
    std::vector<std::string> keys;
    void onKey(std::string& key) { keys.push_back(key); }
};

TEST(EventsObject, StartsWithLearnOffARedrawRequestAndNoPort) {
    eventsObject hub;
    EXPECT_FALSE(hub.midiLearn);
    EXPECT_TRUE(hub.redraw);
    EXPECT_EQ(hub.lastMidiKey, "");
    EXPECT_FALSE(hub.midiIn.isOpen());
    EXPECT_EQ(hub.midiMessage().toNuvix(), ": 0 ");
}

TEST(EventsObject, SetMidiDropsNoteOffsAndZeroValues) {
    struct Case {
        const char* key;
        bool passes;
    } cases[] = {
        {"Keys: 1 Note On 3C = 7F ", true},
        {"Keys: 1 Note Off 3C = 40 ", false},
        {"Keys: 1 Note On 3C = 00 ", false},
        {"Keys: 1 Control 7 = 00 ", false},
        {"Keys: 1 Control 7 = 01 ", true},
        {"Keys: 1 E0 = 00 ", false},
        {"Keys: 1 E0 = 40 ", true},
        {"Keys: 3 ", true},
        {"My Off Port: 1 Control 7 = 40 ", false},
        {": 0 ", true},
        {"Keys: 1 Control 100 = 05 ", true}, // " = 00" must match exactly, not "100 = 0"
    };
    eventsObject hub;
    Recorder rec;
    ofAddListener(hub.midiKeyEvent, &rec, &Recorder::onKey);
    for (const Case& c : cases) {
        rec.keys.clear();
        hub.redraw = false;
        testing::internal::CaptureStdout();
        hub.setMIDI(c.key);
        std::string out = testing::internal::GetCapturedStdout();
        if (c.passes) {
            EXPECT_EQ(out, std::string("MIDI ") + c.key + "\n");
            EXPECT_EQ(rec.keys, std::vector<std::string>{c.key});
            EXPECT_TRUE(hub.redraw) << c.key;
        } else {
            EXPECT_EQ(out, "") << c.key;
            EXPECT_TRUE(rec.keys.empty()) << c.key;
            EXPECT_FALSE(hub.redraw) << c.key;
        }
    }
    ofRemoveListener(hub.midiKeyEvent, &rec, &Recorder::onKey);
}

TEST(EventsObject, PollingDispatchesEachNewKeyOnceAndOnlyTheLatestOfAFrame) {
    eventsObject hub;
    Recorder rec;
    ofAddListener(hub.midiKeyEvent, &rec, &Recorder::onKey);
    auto cc7 = message({0xB0, 0x07, 0x64});
    auto noteOn = message({0x90, 0x3C, 0x7F});
    auto noteOff = message({0x80, 0x3C, 0x00});
    auto cc8 = message({0xB0, 0x08, 0x10});
    // Messages arriving before each frame's poll, and the keys dispatched in that frame.
    struct Frame {
        std::vector<ofxMidiMessage> arrive;
        std::vector<std::string> dispatched;
    } frames[] = {
        {{}, {": 0 "}}, // the default message, once
        {{}, {}},
        {{cc7}, {"Keys: 1 Control 7 = 64 "}},
        {{cc7}, {}}, // the same value again
        {{noteOn}, {"Keys: 1 Note On 3C = 7F "}},
        {{noteOff}, {}},
        {{noteOn}, {"Keys: 1 Note On 3C = 7F "}},  // after its note off: again
        {{cc7, cc8}, {"Keys: 1 Control 8 = 10 "}}, // only the last of a frame is seen
        {{cc8, cc7, cc8}, {}},
    };
    testing::internal::CaptureStdout();
    int n = 0;
    for (Frame& f : frames) {
        rec.keys.clear();
        for (auto& m : f.arrive)
            hub.newMidiMessage(m);
        hub.pollMidi();
        EXPECT_EQ(rec.keys, f.dispatched) << "frame " << n;
        EXPECT_EQ(hub.lastMidiKey, hub.midiMessage().toNuvix());
        ++n;
    }
    testing::internal::GetCapturedStdout();
    ofRemoveListener(hub.midiKeyEvent, &rec, &Recorder::onKey);
}

TEST(EventsObject, MessagesFromTheMidiInputReachTheMailboxAndTheButtons) {
    eventsObject hub;
    hub.openMidi(0); // no sequencer here: no port, but the hub listens to its input
    simpleBtn button;
    button.set(0, 0, 10, 10);
    button.setObj(hub);
    button.enableMidi();
    button.midiKey = ": 1 Note On 3C";
    testing::internal::CaptureStdout();
    hub.midiIn.receiveBytes({0x90, 0x3C, 0x7F});
    EXPECT_EQ(hub.midiMessage().toNuvix(), ": 1 Note On 3C = 7F ");
    hub.pollMidi();
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(button.fired, 1);
    // A message shorter than its kind reads no byte past its end.
    hub.midiIn.receiveBytes({0xB0});
    EXPECT_EQ(hub.midiMessage().toNuvix(), ": 1 Control 0 = 00 ");
}

// A held area (a list lying over a button): a press inside reaches the holder alone, edges
// included; the first move out ends the hold before the widgets hear that move; then presses reach
// the button again. A second holder ends the first one's hold.
TEST(EventsObject, AHeldAreaTakesItsPressesAloneUntilThePointerLeavesIt) {
    eventsObject hub;
    simpleBtn under;
    under.set(10, 10, 40, 20);
    under.setObj(hub);
    under.enable();
    std::vector<std::string> log;
    const int owner = 0, other = 0;
    hub.holdPointer(
        &owner, ofRectangle(0, 0, 30, 30),
        [&](ofVec2f& p) {
            log.push_back("press " + std::to_string(int(p.x)) + "," + std::to_string(int(p.y)));
        },
        [&] { log.push_back("left " + std::to_string(under.hover)); });
    EXPECT_TRUE(hub.pointerHeldBy(&owner));
    moveTo(hub, 20, 20);
    EXPECT_TRUE(under.hover); // moves inside still reach the widgets: the list's entries light
    pressAt(hub, 20, 20);
    pressAt(hub, 30, 30); // the corner belongs to the area
    EXPECT_EQ(under.fired, 0);
    EXPECT_EQ(log, (std::vector<std::string>{"press 20,20", "press 30,30"}));
    moveTo(hub, 31, 20); // out: left while the button still thinks it is hovered
    EXPECT_EQ(log.back(), "left 1");
    EXPECT_FALSE(hub.pointerHeldBy(&owner));
    pressAt(hub, 31, 20);
    EXPECT_EQ(under.fired, 1);
    EXPECT_EQ(log.size(), 3u);

    // A press outside the area ends the hold too, and that press goes on to the widgets.
    under.fired = 0;
    hub.holdPointer(
        &owner, ofRectangle(0, 0, 15, 15), [&](ofVec2f&) { log.push_back("press"); },
        [&] { log.push_back("left"); });
    pressAt(hub, 40, 20);
    EXPECT_EQ(log.back(), "left");
    EXPECT_EQ(under.fired, 1);

    hub.holdPointer(&owner, ofRectangle(0, 0, 15, 15), nullptr, [&] { log.push_back("first left"); });
    hub.holdPointer(&other, ofRectangle(0, 0, 15, 15), nullptr, [&] { log.push_back("second left"); });
    EXPECT_EQ(log.back(), "first left");
    hub.releasePointer(&owner); // not the holder: nothing
    EXPECT_TRUE(hub.pointerHeldBy(&other));
    hub.releasePointer(&other);
    EXPECT_FALSE(hub.pointerHeldBy(&other));
    moveTo(hub, 100, 100);
    EXPECT_EQ(log.back(), "first left");      // released, not left
    EXPECT_EQ(hub.mouseClicEvent.size(), 1u); // only the button listens again
}

} // namespace
