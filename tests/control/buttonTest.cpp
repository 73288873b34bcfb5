// Push button and colour swatch: hit tests on truncated coordinates, hover and its redraw
// requests, firing, MIDI learn, subscriptions, caption placement and drawing.
#include "ControlTestSupport.h"
#include "ofGraphics.h"
#include "simpleBtn.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

// Places one enabled 20 by 10 button at (100, 50) on a hub. Each test posts mouse and key events
// to the hub and reads the button's fields, so a press counts for x from 101 to 119 and y from 51
// to 59.
class Button : public ::testing::Test {
protected:
    void SetUp() override {
        renderer = std::make_shared<ofRecordingRenderer>(760, 560);
        ofSetCurrentRenderer(renderer);
        button.set(100, 50, 20, 10);
        button.setObj(hub);
        button.enable();
    }
    // Declared before the button so that it is destroyed after it: a button takes its
    // subscriptions off the hub when it goes, so the hub must still exist then.
    eventsObject hub;
    simpleBtn button;
    std::shared_ptr<ofRecordingRenderer> renderer;
};

TEST_F(Button, PressFiresOnlyStrictlyInsideTheTruncatedPointer) {
    struct Case {
        float x, y;
        bool fires;
    } cases[] = {
        {101, 51, true},       {119, 59, true},  {110, 55, true},  {100, 55, false}, // left edge
        {120, 55, false},      {110, 50, false}, {110, 60, false},                   // right, top, bottom
        {100.9f, 55, false},                                                         // truncated to the edge
        {119.9f, 59.9f, true},                                                       // truncated to 119, 59
        {99, 55, false},       {110, 49, false},
    };
    for (const Case& c : cases) {
        // A press leaves fired raised until something clears it, so without this a hit would carry
        // over into the next case.
        button.fired = 0;
        pressAt(hub, c.x, c.y);
        EXPECT_EQ(button.fired, c.fires ? 1 : 0) << c.x << "," << c.y;
        EXPECT_EQ(button.pressed, c.fires) << c.x << "," << c.y;
        // The release lands outside the button and still has to clear pressed, otherwise a button
        // left by the pointer would stay down.
        releaseAt(hub, 0, 0);
        EXPECT_FALSE(button.pressed);
    }
}

TEST_F(Button, HoverRequestsOneRedrawOnEntryAndOneOnExit) {
    hub.redraw = false;
    int redraws = 0;
    // The pointer enters at step 1 and leaves at step 4. Steps 2 and 3 move within the button and
    // step 5 moves outside it, and these must ask for nothing.
    const float path[][2] = {{90, 55}, {105, 55}, {110, 55}, {115, 52}, {130, 55}, {140, 55}};
    const bool hovered[] = {false, true, true, true, false, false};
    for (int i = 0; i < 6; ++i) {
        moveTo(hub, path[i][0], path[i][1]);
        EXPECT_EQ(button.hover, hovered[i]) << i;
        EXPECT_EQ(button.mouseY, int(path[i][1]));
        if (hub.redraw) ++redraws;
        // Lowered after every move, so that a request is counted only at the step that raised it.
        hub.redraw = false;
    }
    EXPECT_EQ(redraws, 2);
    moveTo(hub, 10, 33.7f);
    EXPECT_EQ(button.mouseY, 33) << "every move is seen, inside or not";
}

TEST_F(Button, TwoPressesMakeOneActionAndDisableStopsListening) {
    pressAt(hub, 110, 55);
    // Nothing has taken the first press yet. The second leaves fired at 1, because it is a flag
    // and not a count of presses.
    pressAt(hub, 111, 55);
    EXPECT_EQ(button.fired, 1);
    button.disable();
    // Disabling also drops the press that was still waiting, so a tab shown again does not act on
    // an old click.
    EXPECT_EQ(button.fired, 0);
    pressAt(hub, 110, 55);
    moveTo(hub, 110, 55);
    EXPECT_EQ(button.fired, 0);
    EXPECT_FALSE(button.hover);
    button.enable();
    button.enable(); // a second enable keeps one subscription
    EXPECT_EQ(hub.mouseClicEvent.size(), 1u);
}

TEST_F(Button, MidiLearnLearnsWhileHoveredFiresOnTheKeyAndForgetsOnAClick) {
    // It covers the same rectangle as the fixture's button, so the pointer is over both. Only the
    // one with MIDI enabled prints a Learn line.
    simpleBtn plain; // no MIDI: fires as usual in learn mode
    plain.set(100, 50, 20, 10);
    plain.setObj(hub);
    plain.enable();
    button.setName("Break");
    button.enableMidi();
    hub.midiLearn = true;

    moveTo(hub, 110, 55);
    testing::internal::CaptureStdout();
    // The pointer over the button is what picks it as the learner. The stored key is the text
    // before " =", so the value 7F is left out.
    sendKey(hub, "Keys: 1 Note On 3C = 7F ");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Learn Break > Keys: 1 Note On 3C\n");
    EXPECT_EQ(button.midiKey, "Keys: 1 Note On 3C");
    EXPECT_EQ(button.fired, 0) << "learning does not fire";

    // Moved off first: with the pointer still over the button in learn mode, the message would be
    // learned again instead of firing.
    moveTo(hub, 300, 300);
    sendKey(hub, "Keys: 1 Note On 3C = 40 ");
    EXPECT_EQ(button.fired, 1) << "the learned key fires, whatever its value";
    button.fired = 0;
    sendKey(hub, "Keys: 1 Note On 3D = 7F ");
    EXPECT_EQ(button.fired, 0);

    // The MIDI subscription is separate from the mouse ones that disable removes.
    button.disable(); // a hidden tab's learned button still follows its key
    hub.midiLearn = false;
    sendKey(hub, "Keys: 1 Note On 3C = 7F ");
    EXPECT_EQ(button.fired, 1);
    button.fired = 0;

    button.enable();
    hub.midiLearn = true;
    pressAt(hub, 110, 55);
    EXPECT_EQ(button.midiKey, "") << "a click in learn mode forgets the key";
    EXPECT_EQ(button.fired, 0);
    EXPECT_EQ(plain.fired, 1);
}

TEST_F(Button, KeysWithoutValueCompareWholeAndAnEmptyKeyNeverMatches) {
    button.enableMidi();
    sendKey(hub, ": 0 ");
    EXPECT_EQ(button.fired, 0) << "nothing learned yet";
    // The trailing space matters. A message without " =" is compared as it stands, so "Keys: 3 "
    // matches here, while "Keys: 3 = 01 " is cut to "Keys: 3" and does not.
    button.midiKey = "Keys: 3 ";
    sendKey(hub, "Keys: 3 ");
    EXPECT_EQ(button.fired, 1);
    button.fired = 0;
    sendKey(hub, "Keys: 3 = 01 ");
    EXPECT_EQ(button.fired, 0) << "the part before \" =\" is the key: \"Keys: 3\"";
}

TEST_F(Button, DestroyedButtonsLeaveNoSubscriptionBehind) {
    {
        simpleBtn temp;
        temp.set(0, 0, 50, 50);
        temp.setObj(hub);
        temp.enable();
        temp.enableMidi();
        // One subscription is the fixture's button and one is temp. The MIDI list holds temp
        // alone, as the fixture's button has not enabled MIDI here.
        EXPECT_EQ(hub.mouseMoveEvent.size(), 2u);
        EXPECT_EQ(hub.midiKeyEvent.size(), 1u);
    }
    EXPECT_EQ(hub.mouseMoveEvent.size(), 1u);
    EXPECT_EQ(hub.mouseClicEvent.size(), 1u);
    EXPECT_EQ(hub.mouseReleasedEvent.size(), 1u);
    EXPECT_EQ(hub.midiKeyEvent.size(), 0u);
    // The point lies inside the area temp covered. A subscription left behind would make the hub
    // call into a destroyed button.
    pressAt(hub, 10, 10);
    sendKey(hub, "Keys: 1 Note On 3C = 7F ");
}

TEST_F(Button, CaptionIsCentredWithItsBaselineFourPixelsBelowTheMiddle) {
    simpleBtn b;
    b.set(603, 25, 57, 22);
    b.setObj(hub);
    // With no caption the text starts at the middle: 57 / 2 + 603 = 631.5. The baseline is 22 / 2
    // + 25 + 4 = 40.
    EXPECT_FLOAT_EQ(b.textX, 631.5f);
    EXPECT_FLOAT_EQ(b.textY, 40.0f);
    b.setName("Save");
    EXPECT_FLOAT_EQ(b.textX, 615.5f); // (28.5 - 16) + 603
    // textX is worked out when the name is set, from the place the button has then, so set has to
    // come before setName.
    b.set(0, 0, 57, 22);              // moving the button keeps the caption where it was
    EXPECT_FLOAT_EQ(b.textX, 615.5f);
}

TEST_F(Button, DrawsHoverLightFillLearnTintAndCaption) {
    // Expected rectangles are in drawing order, the hover light first. In learn mode a MIDI button
    // gets a tint in place of its fill, blue without a key and green with one, so the fifth case
    // shows no white at 80. In style 1 fill is the alpha of white, and a hovered button draws that
    // rectangle even at 0. Style 2 draws an opaque grey instead, lighter under the pointer.
    struct Case {
        bool hover, midiOn, learn, learned;
        int fill, style;
        std::vector<ofRecordedColor> rects;
    } cases[] = {
        {false, false, false, false, 0, 1, {}},
        {false, false, false, false, 80, 1, {{255, 255, 255, 80}}},
        {true, false, false, false, 0, 1, {{255, 255, 255, 40}, {255, 255, 255, 0}}},
        {true, true, true, false, 0, 1, {{255, 255, 255, 40}, {100, 100, 200, 140}}},
        {false, true, true, true, 80, 1, {{100, 200, 100, 140}}},
        {false, true, false, true, 0, 1, {}},
        {false, false, false, false, 0, 2, {{30, 30, 30, 255}}},
        {true, false, false, false, 0, 2, {{255, 255, 255, 40}, {120, 120, 120, 255}}},
    };
    button.setName("ab");
    for (const Case& c : cases) {
        button.hover = c.hover;
        button.midiOn = c.midiOn;
        hub.midiLearn = c.learn;
        button.midiKey = c.learned ? "Keys: 1 Note On 3C" : "";
        button.fill = c.fill;
        button.style = c.style;
        renderer->clearCommands();
        button._draw();
        auto rects = renderer->getCommands(ofDrawKind::Rectangle);
        ASSERT_EQ(rects.size(), c.rects.size()) << c.fill << " " << c.hover;
        for (size_t i = 0; i < rects.size(); ++i) {
            // The arguments are x, y, z, width and height: each layer covers the whole button.
            EXPECT_EQ(rects[i].args, (std::vector<float>{100, 50, 0, 20, 10}));
            EXPECT_FLOAT_EQ(rects[i].color.r, c.rects[i].r);
            EXPECT_FLOAT_EQ(rects[i].color.g, c.rects[i].g);
            EXPECT_FLOAT_EQ(rects[i].color.b, c.rects[i].b);
            EXPECT_FLOAT_EQ(rects[i].color.a, c.rects[i].a);
        }
        auto text = firstGlyphs(*renderer);
        ASSERT_EQ(text.size(), 1u);
        EXPECT_FLOAT_EQ(text[0].x, 102); // (10 - 8) + 100
        EXPECT_FLOAT_EQ(text[0].y, 49);  // baseline 59, cell top 10 above
        EXPECT_FLOAT_EQ(text[0].color.r, 0xAA);
    }
    hub.midiLearn = false;
}

TEST_F(Button, SwatchDrawsItsColourWithAnOutlineOnlyWhenSelected) {
    simpleBtnColor swatch;
    swatch.set(40, 60, 30, 20);
    swatch.fill = 0x12AB34;
    for (bool selected : {false, true}) {
        swatch.selected = selected;
        renderer->clearCommands();
        swatch._draw();
        auto shapes = renderer->getCommands(ofDrawKind::Polygon);
        // The outline is drawn before the body, which then covers its inside. Unselected, front
        // and back are the same shape, the body.
        ASSERT_EQ(shapes.size(), selected ? 2u : 1u);
        const auto& outline = shapes.front();
        float minX = 1e9, maxX = -1e9, minY = 1e9, maxY = -1e9;
        for (const auto& v : outline.vertices) {
            minX = std::min(minX, v.x), maxX = std::max(maxX, v.x);
            minY = std::min(minY, v.y), maxY = std::max(maxY, v.y);
        }
        if (selected) {
            EXPECT_FLOAT_EQ(outline.color.a, 180);
            // The outline reaches 3 pixels past each side: 40 - 3 = 37 and 40 + 30 + 3 = 73
            // across, 60 - 3 = 57 and 60 + 20 + 3 = 83 down.
            EXPECT_NEAR(minX, 37, 1e-3);
            EXPECT_NEAR(maxX, 73, 1e-3);
            EXPECT_NEAR(minY, 57, 1e-3);
            EXPECT_NEAR(maxY, 83, 1e-3);
        }
        const auto& body = shapes.back();
        // fill is read as 0xRRGGBB here, unlike the push button's, which is an alpha in style 1.
        EXPECT_FLOAT_EQ(body.color.r, 0x12);
        EXPECT_FLOAT_EQ(body.color.g, 0xAB);
        EXPECT_FLOAT_EQ(body.color.b, 0x34);
        EXPECT_FLOAT_EQ(body.color.a, 255);
        auto edges = renderer->getCommands(ofDrawKind::Rectangle);
        ASSERT_EQ(edges.size(), 4u);
        // Strips along the top and left edges, 2 pixels thick and then 1 pixel thick over them, so
        // the outermost pixel is shaded twice.
        const std::vector<float> expected[] = {
            {40, 60, 0, 30, 2}, {40, 60, 0, 2, 20}, {40, 60, 0, 30, 1}, {40, 60, 0, 1, 20}};
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(edges[i].args, expected[i]);
            EXPECT_FLOAT_EQ(edges[i].color.a, 40);
        }
        EXPECT_TRUE(firstGlyphs(*renderer).empty());
    }
}

// The tabs' placing helper: place, caption, background and hub in one call, any earlier press
// cleared; the button takes the mouse only once enabled, as the tabs enable on showing.
TEST(ButtonHelpers, PlaceButtonPlacesCaptionsAndBindsWithoutSubscribing) {
    eventsObject hub;
    simpleBtn b;
    // Raised beforehand to show that placing clears a press.
    b.fired = 1;
    simpleBtn& placed = placeButton(b, hub, 10, 20, 30, 40, "send", 50);
    // The button itself comes back, which lets a caller chain enableMidi as further down.
    EXPECT_EQ(&placed, &b);
    EXPECT_EQ(b.x, 10);
    EXPECT_EQ(b.y, 20);
    EXPECT_EQ(b.width, 30);
    EXPECT_EQ(b.height, 40);
    EXPECT_EQ(b.name, "send");
    EXPECT_FLOAT_EQ(b.textX, 9);  // 30 / 2 - 4 * 4 + 10
    EXPECT_FLOAT_EQ(b.textY, 44); // 40 / 2 + 20 + 4
    EXPECT_EQ(b.fill, 50);
    EXPECT_EQ(b.events, &hub);
    EXPECT_EQ(b.fired, 0);
    EXPECT_FALSE(b.midiOn);
    // Inside the placed area, 10 to 40 across and 20 to 60 down, so only the missing enable keeps
    // it from firing.
    pressAt(hub, 25, 40);
    EXPECT_EQ(b.fired, 0);
    b.enable();
    pressAt(hub, 25, 40);
    EXPECT_EQ(b.fired, 1);

    simpleBtn plain;
    placeButton(plain, hub, 0, 0, 8, 8).enableMidi();
    EXPECT_EQ(plain.name, "");
    EXPECT_EQ(plain.fill, 0);
    EXPECT_TRUE(plain.midiOn);
}

// One press, by the mouse or a learned MIDI key, acts in one frame only.
TEST(ButtonHelpers, TakePressReportsEachPressOnce) {
    eventsObject hub;
    simpleBtn b;
    placeButton(b, hub, 100, 50, 20, 10).enableMidi();
    b.enable();
    // Set directly, which spares the test the learn step.
    b.midiKey = "note 1";
    EXPECT_FALSE(takePress(b));
    pressAt(hub, 110, 55);
    releaseAt(hub, 110, 55);
    // takePress reads fired and lowers it in one call, so a second call in the same frame finds
    // nothing.
    EXPECT_TRUE(takePress(b));
    EXPECT_EQ(b.fired, 0);
    EXPECT_FALSE(takePress(b));
    // The text before " =" is "note 1", equal to the key, so the message raises the same flag as a
    // click.
    sendKey(hub, "note 1 = 127");
    EXPECT_TRUE(takePress(b));
    EXPECT_FALSE(takePress(b));
}

} // namespace
