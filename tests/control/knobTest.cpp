// Knob: drag arithmetic, ring clicks, the step areas, MIDI value mapping and learning, and the
// value arc, number and caption it draws.
#include "ControlTestSupport.h"
#include "ofGraphics.h"
#include "simpleKnob.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

// A knob of diameter 46 at (100, 100): radius 23, centre (123, 123).
class Knob : public ::testing::Test {
protected:
    // Runs before each test, so every test gets a fresh hub, knob and renderer. The base folder
    // does not exist, so knob.png cannot load and the drawing tests work without the picture.
    void SetUp() override {
        renderer = std::make_shared<ofRecordingRenderer>(760, 560);
        ofSetCurrentRenderer(renderer);
        knob.setSlider(100, 100, 46);
        knob.setName("fade");
        knob.setObj(hub, "/nonexistent/");
        knob.enable();
    }
    // Declared before the knob, so it is destroyed after the knob that was attached to it in
    // SetUp.
    eventsObject hub;
    simpleKnob knob;
    // The same object as the current renderer, kept here so that a test can clear and read back
    // what the knob drew.
    std::shared_ptr<ofRecordingRenderer> renderer;
};

// The two axes add up before the limit: 11.5 right gives 50 and 11.5 up gives 15, so 65. A pull of
// 230 to the left gives -1000 and stops at -100.
TEST_F(Knob, DragAddsOneHundredPerRadiusAcrossAndThirtyPerRadiusUp) {
    struct Case {
        int start;
        float dx, dy; // pointer offset from the press at the centre
        int value;
    } cases[] = {
        {0, 23, 0, 100},    {0, -23, 0, -100}, {50, 46, 0, 100}, // 250 is limited
        {0, 0, 23, -30},    {0, 0, -23, 30},   {0, 11.5f, -11.5f, 65}, {10, 2.3f, 0, 20},
        {0, -230, 0, -100}, {-40, 0, 0, -40},  {0, 0.1f, 0, 0}, // 0.43 truncates to 0
    };
    for (const Case& c : cases) {
        knob.knobState = c.start;
        pressAt(hub, 123, 123);
        ASSERT_TRUE(knob.dragging);
        dragTo(hub, 123 + c.dx, 123 + c.dy);
        EXPECT_EQ(knob.knobState, c.value) << c.start << " " << c.dx << " " << c.dy;
        EXPECT_FLOAT_EQ(knob.getState(), float(c.value));
        // Ends the drag, so the next case's press takes its own start value as the base.
        releaseAt(hub, 123, 123);
        EXPECT_FALSE(knob.dragging);
    }
}

TEST_F(Knob, ADragThatLeavesTheDialKeepsItHoveredUntilTheRelease) {
    moveTo(hub, 123, 123);
    EXPECT_TRUE(knob.hover);
    pressAt(hub, 123, 123);
    dragTo(hub, 200, 123);
    EXPECT_TRUE(knob.hover);
    // 77 pixels to the right would add 334, so the value stops at 100.
    EXPECT_EQ(knob.knobState, 100);
    releaseAt(hub, 200, 123);
    // The release point is 77 pixels from the centre, outside the dial, so hover ends with the
    // drag that had kept it.
    EXPECT_FALSE(knob.hover);
    moveTo(hub, 200, 123);
    // Were the drag still on, this point, 23 left of the press, would take the value to -100.
    dragTo(hub, 100, 123); // no drag after the release
    EXPECT_EQ(knob.knobState, 100);
}

// The value is the distance from the click to the dial's top (123, 100), divided by 52, the
// distance from there to the ring's bottom (123, 152). The side of the vertical line gives the
// sign, and the fraction is cut: 5 / 52 gives 9.6, so -9.
TEST_F(Knob, RingClickSetsTheValueFromTheDistanceToTheDialTop) {
    struct Case {
        float x, y;
        int value;
    } cases[] = {
        {123.5f, 151, 98},  // bottom, mid-ring, right of centre: 51.0 / 52 * 100
        {122.5f, 151, -98}, // left of centre
        {123, 151, -98},    // on the vertical line: negative
        {123, 95, -9},      // top of the ring: 5 / 52 * -100
        {151, 123, 69},     // right: hypot(28, 23) = 36.24 / 52
        {123, 147, 7},      // 24 from the centre: between dial and ring, nothing
        {123, 155, 7},      // 32 from the centre: beyond the ring
    };
    for (const Case& c : cases) {
        // No ring click in the table yields 7, so a 7 afterwards shows that the click was ignored.
        knob.knobState = 7;
        pressAt(hub, c.x, c.y);
        EXPECT_EQ(knob.knobState, c.value) << c.x << "," << c.y;
        EXPECT_FALSE(knob.dragging);
    }
    // It has no hub, so the click goes straight to mouseClic. The distance to the top (17, 0) is
    // 41.9 and the divisor 40, which gives 104 before the limit.
    simpleKnob fadeKnob; // diameter 34: the bottom outer edge gives 100, not 104
    fadeKnob.setSlider(0, 0, 34);
    ofVec2f edge{17.5f, 41.9f};
    fadeKnob.mouseClic(edge);
    EXPECT_EQ(fadeKnob.knobState, 100);
}

// The bounds are exclusive: clicks exactly on 87, 105, 144, 156 or 168 change nothing. At 100 and
// -100 a further step leaves the value where it is.
TEST_F(Knob, StepAreasUnderTheKnobAddOrTakeOneWithinTheRange) {
    // Rows 156 < y < 168; minus 87 < x < 105, plus 144 < x < 160.
    struct Case {
        int start;
        float x, y;
        int value;
    } cases[] = {
        {0, 95, 160, -1}, {0, 150, 160, 1}, {100, 150, 160, 100},   {-100, 95, 160, -100},
        {0, 87, 160, 0},  {0, 105, 160, 0}, {0, 120, 160, 0},       {0, 144, 160, 0},
        {0, 95, 156, 0},  {0, 95, 168, 0},  {0, 159.5f, 167.5f, 1},
    };
    for (const Case& c : cases) {
        knob.knobState = c.start;
        testing::internal::CaptureStdout();
        pressAt(hub, c.x, c.y);
        std::string out = testing::internal::GetCapturedStdout();
        EXPECT_EQ(knob.knobState, c.value) << c.x << "," << c.y;
        // Picks the rows that hit the minus area, including the one already at -100, which still
        // prints its line. Misses have the value 0 and are not checked for output.
        if (c.x < 123 && c.value != 0) { EXPECT_EQ(out, "hit -\n"); }
    }
}

// The expected values are v * 200 / 127 - 100, cut toward zero: 0x20 is 32, giving -49.6 and so
// -49. 0x3F and 0x40 both land on 0. The rows depend on their order, since the last one expects
// the value the row before left.
TEST_F(Knob, LearnedControllerMapsItsSevenBitValueOntoTheRange) {
    knob.enableMidi();
    knob.midiKey = "Keys: 1 Control 7";
    struct Case {
        const char* key;
        int value;
    } cases[] = {
        {"Keys: 1 Control 7 = 7F ", 100}, {"Keys: 1 Control 7 = 40 ", 0},
        {"Keys: 1 Control 7 = 01 ", -98}, {"Keys: 1 Control 7 = 3F ", 0},
        {"Keys: 1 Control 7 = 20 ", -49}, {"Keys: 1 Control 8 = 7F ", -49}, // another controller: unchanged
    };
    for (const Case& c : cases) {
        sendKey(hub, c.key);
        EXPECT_EQ(knob.knobState, c.value) << c.key;
    }
}

TEST_F(Knob, LearnModeLearnsWhileHoveredAndAClickOnTheDialForgets) {
    knob.enableMidi();
    hub.midiLearn = true;
    // Hover decides which knob learns, so the pointer must be on the dial before the key arrives.
    moveTo(hub, 123, 123);
    knob.knobState = 12;
    testing::internal::CaptureStdout();
    // 0x64 is 100 and would map to 57, so the 12 expected below shows that the message was only
    // learned. The key is stored without its " = 64 " part.
    sendKey(hub, "Keys: 2 Control 9 = 64 ");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Learn fade > Keys: 2 Control 9\n");
    EXPECT_EQ(knob.midiKey, "Keys: 2 Control 9");
    EXPECT_EQ(knob.knobState, 12) << "learning does not move the knob";

    // In learn mode a press on the dial clears the key instead of starting a drag.
    pressAt(hub, 123, 123);
    EXPECT_EQ(knob.midiKey, "");
    EXPECT_FALSE(knob.dragging);
    pressAt(hub, 123.5f, 151); // the ring still sets the value
    EXPECT_EQ(knob.knobState, 98);
    hub.midiLearn = false;
}

// The percent is the value times 0.4, cut toward zero: 99 gives 39.6, so 39. At 100 or -100 the
// arc covers 40 percent of the circle on its side, starting from the top.
TEST_F(Knob, ArcFollowsTheTruncatedPercentAndTheValueIsCentredUnderTheKnob) {
    struct Case {
        int value;
        float endX, endY; // last outer vertex of the arc, radius 29 around (123, 123)
    } cases[] = {
        // 99 -> 39 percent: the arc ends at 1.5708 - 0.39 * 6.2832 rad
        {99, 123 + 29 * std::cos(1.5708f - 2.450448f), 123 - 29 * std::sin(1.5708f - 2.450448f)},
        {-1, 123, 94}, // 0 percent: every vertex at the top
        {-100, 123 + 29 * std::cos(1.5708f + 2.51328f), 123 - 29 * std::sin(1.5708f + 2.51328f)},
    };
    for (const Case& c : cases) {
        knob.knobState = c.value;
        renderer->clearCommands();
        knob._draw();
        auto meshes = renderer->getCommands(ofDrawKind::Mesh);
        ASSERT_EQ(meshes.size(), 1u);
        const auto& v = meshes[0].vertices;
        // 120 pairs of one outer and one inner vertex: even indices lie on radius 29, odd ones on
        // 23, so 238 is the last outer one.
        ASSERT_EQ(v.size(), 240u);
        EXPECT_EQ(meshes[0].mode, OF_PRIMITIVE_TRIANGLE_STRIP);
        EXPECT_NEAR(v[0].x, 123, 1e-3);
        EXPECT_NEAR(v[0].y, 94, 1e-3);
        EXPECT_NEAR(v[1].y, 100, 1e-3) << "inner edge of the band at the dial's radius";
        EXPECT_NEAR(v[238].x, c.endX, 2e-3) << c.value;
        EXPECT_NEAR(v[238].y, c.endY, 2e-3) << c.value;
        auto text = firstGlyphs(*renderer);
        ASSERT_EQ(text.size(), 2u);
        // Glyphs are 8 wide, so "-100" is 32 wide and starts at 107, while "99" starts at 115.
        const float width = 8.0f * float(std::to_string(c.value).size());
        EXPECT_FLOAT_EQ(text[0].x, 123 - width / 2);
        EXPECT_FLOAT_EQ(text[0].y, 157); // baseline 167
        EXPECT_FLOAT_EQ(text[1].x, 107); // "fade": 23 - 16 + 100
        EXPECT_FLOAT_EQ(text[1].y, 78);  // baseline 88
    }
    knob.knobState = 250; // an owner's out-of-range value is limited when drawn
    knob._draw();
    EXPECT_EQ(knob.knobState, 100);
}

// The tint needs both midiOn and learn mode: blue while no key is learned, green once one is. The
// last row has learn mode without midiOn and gets none.
TEST_F(Knob, DialEdgesAndTheLearnTint) {
    struct Case {
        bool midiOn, learn, learned, hover;
        std::vector<ofRecordedColor> tint; // the filled disc, if any
        float outer;                       // grey of the outer edge
    } cases[] = {
        {false, false, false, false, {}, 0},
        {true, false, true, true, {}, 0x44},
        {true, true, false, false, {{100, 100, 200, 140}}, 0},
        {true, true, true, false, {{100, 200, 100, 140}}, 0},
        {false, true, true, false, {}, 0},
    };
    for (const Case& c : cases) {
        knob.midiOn = c.midiOn;
        hub.midiLearn = c.learn;
        knob.midiKey = c.learned ? "Keys: 1 Control 7" : "";
        knob.hover = c.hover;
        renderer->clearCommands();
        knob._draw();
        auto circles = renderer->getCommands(ofDrawKind::Circle);
        // Two outlines are drawn in every state, the dial's edge and then the ring's outer edge;
        // the tint disc comes third when there is one.
        ASSERT_EQ(circles.size(), 2 + c.tint.size());
        // Every circle is centred on the dial's centre (123, 123).
        for (const ofDrawCommand& circle : circles) {
            // The vertices are averaged, because the mean of points spread evenly around a circle
            // is its centre.
            ofVec3f centre;
            for (const ofVec3f& v : circle.vertices)
                centre += v / float(circle.vertices.size());
            EXPECT_NEAR(centre.x, 123, 1e-3);
            EXPECT_NEAR(centre.y, 123, 1e-3);
        }
        EXPECT_FALSE(circles[0].fill);
        EXPECT_FLOAT_EQ(circles[0].args[3], 23);
        EXPECT_FLOAT_EQ(circles[0].color.r, 0);
        EXPECT_FLOAT_EQ(circles[1].args[3], 29);
        EXPECT_FLOAT_EQ(circles[1].color.r, c.outer);
        if (!c.tint.empty()) {
            EXPECT_TRUE(circles[2].fill);
            EXPECT_FLOAT_EQ(circles[2].args[3], 23);
            // Red is 100 in both tints, so green and blue are what tell them apart.
            EXPECT_FLOAT_EQ(circles[2].color.g, c.tint[0].g);
            EXPECT_FLOAT_EQ(circles[2].color.b, c.tint[0].b);
            EXPECT_FLOAT_EQ(circles[2].color.a, 140);
        }
    }
    hub.midiLearn = false;
}

} // namespace
