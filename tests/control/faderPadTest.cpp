// Fader and XY pad: start positions, drag limits and the value arithmetic, the pad's margin,
// setStates, learn mode and drawing.
#include "ControlTestSupport.h"
#include "doubleSlider.h"
#include "ofGraphics.h"
#include "simpleSlider.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Drives a fader and an XY pad with simulated pointer input and checks their positions, values and
// recorded drawing. Pointer tests connect a widget to the hub with setObj and enable it, then send
// presses, drags and releases through the hub and read the widget's fields and getters. googletest
// builds a new fixture for each test, so learn mode and draw commands do not carry over. Widgets
// are locals of the test body, so they are destroyed before the hub they are connected to.
class Widgets : public ::testing::Test {
protected:
    void SetUp() override {
        renderer = std::make_shared<ofRecordingRenderer>(760, 560);
        ofSetCurrentRenderer(renderer);
    }
    eventsObject hub;
    std::shared_ptr<ofRecordingRenderer> renderer;
};

// The control tab's 28 by 52 fader at (200, 124): the cap travels 136 +- 12.
TEST_F(Widgets, FaderStartsAtZeroAndItsCapFollowsFourPixelsAboveThePointer) {
    simpleSlider fader;
    fader.set(200, 124, 28, 52);
    fader.name = "low";
    fader.setObj(hub);
    fader.enable();
    EXPECT_EQ(fader.pos, 136);
    EXPECT_FLOAT_EQ(fader.getState(), 0);
    // The cap goes to the pointer's y minus 4, cut to a whole pixel and held within 124..148; the
    // value is (136 - pos) / 12 * 50. Pointer 131.5 gives 127.5, so 127, and 9 / 12 * 50 = 37.5.
    struct Case {
        float pointerY;
        int pos;
        float value;
    } cases[] = {
        {140, 136, 0},   {0, 124, 50},         {1000, 148, -50},           {128, 124, 50},
        {152, 148, -50}, {131.5f, 127, 37.5f}, {144.9f, 140, -16.666668f},
    };
    testing::internal::CaptureStdout();
    pressAt(hub, 214, 150);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Clic low\n");
    EXPECT_EQ(fader.pos, 136) << "the press itself does not move the cap";
    for (const Case& c : cases) {
        dragTo(hub, 500, c.pointerY); // horizontally anywhere
        EXPECT_EQ(fader.pos, c.pos) << c.pointerY;
        EXPECT_FLOAT_EQ(fader.getState(), c.value) << c.pointerY;
    }
    releaseAt(hub, 500, 500);
    dragTo(hub, 214, 0);
    // 140 is left over from the last case, pointer 144.9.
    EXPECT_EQ(fader.pos, 140) << "no drag after the release";
}

TEST_F(Widgets, FaderIgnoresEdgePressesAndPressesInLearnMode) {
    simpleSlider fader;
    fader.set(200, 124, 28, 52);
    fader.setObj(hub);
    fader.enable();
    // One point on each side: x 200 and 200 + 28, y 124 and 124 + 52. The bounds are exclusive.
    for (auto [x, y] : {std::pair{200.0f, 150.0f}, {228.0f, 150.0f}, {214.0f, 124.0f}, {214.0f, 176.0f}}) {
        pressAt(hub, x, y);
        EXPECT_FALSE(fader.dragging) << x << "," << y;
    }
    hub.midiLearn = true;
    pressAt(hub, 214, 150);
    EXPECT_FALSE(fader.dragging);
    hub.midiLearn = false;
    moveTo(hub, 214, 150);
    EXPECT_TRUE(fader.hover);
    // Disabling must clear the hover itself, as no further move is sent here.
    fader.disable();
    EXPECT_FALSE(fader.hover);
    pressAt(hub, 214, 150);
    EXPECT_FALSE(fader.dragging);
}

TEST_F(Widgets, FaderDrawsASevenPixelCapWhoseTopIsAtItsPosition) {
    simpleSlider fader;
    fader.set(200, 124, 28, 52);
    fader.setObj(hub);
    fader._draw();
    auto rects = renderer->getCommands(ofDrawKind::Rectangle);
    ASSERT_EQ(rects.size(), 1u);
    // The negative height draws upwards from 143, so the top is 143 - 7 = 136, the start position.
    EXPECT_EQ(rects[0].args, (std::vector<float>{200, 143, 0, 28, -7}));
    EXPECT_FLOAT_EQ(rects[0].color.r, 200);
    EXPECT_TRUE(rects[0].fill);
}

// The control tab's 140 by 95 pad at (575, 300): centre (645, 347).
TEST_F(Widgets, PadValuesFromPressesDragsAndSetStates) {
    doubleSlider pad;
    pad.setSlider(575, 300, 140, 95);
    pad.name = "par 1 & 2";
    pad.setObj(hub);
    pad.enable();
    EXPECT_EQ(pad.posX, 645);
    EXPECT_EQ(pad.posY, 347);
    // Across is (x - 645) / 70 * 100. Up counts from the unrounded middle, 347.5, at 95 / 44 per
    // pixel, so y 347 reads 0.5 * 95 / 44 = 1.08 rather than 0.
    struct Case {
        float x, y;
        float across, up;
    } presses[] = {
        {715, 347, 100, 1.0795455f},         // 70 right of the centre
        {575.5f, 300.5f, 0, 0},              // on the corner: outside (truncated to the edges)
        {719, 399, 105.71429f, -111.19318f}, // in the right and bottom margins
        {576, 301, -98.571434f, 100.39773f},
    };
    for (const Case& c : presses) {
        // Back to the centre and not dragging, so a case cannot pass on the state of the one
        // before.
        pad.setStates(0, 0);
        pad.dragging = false;
        pressAt(hub, c.x, c.y);
        const bool inside = c.x >= 576;
        EXPECT_EQ(pad.dragging, inside);
        if (inside) {
            EXPECT_FLOAT_EQ(pad.getState1(), c.across) << c.x;
            EXPECT_FLOAT_EQ(pad.getState2(), c.up) << c.y;
        }
        releaseAt(hub, 0, 0);
    }
    // After a press in the bottom margin the first drag step brings the point back to the edge.
    pressAt(hub, 700, 399);
    EXPECT_EQ(pad.posY, 399);
    dragTo(hub, 700, 399);
    EXPECT_EQ(pad.posY, 395);
    EXPECT_FLOAT_EQ(pad.getState2(), -102.55682f);
    dragTo(hub, 100, -50);
    EXPECT_EQ(pad.posX, 575);
    EXPECT_EQ(pad.posY, 300);
    EXPECT_FLOAT_EQ(pad.getState1(), -100);
    EXPECT_FLOAT_EQ(pad.getState2(), 102.55682f);
    releaseAt(hub, 0, 0);

    // 37 is 25.9 pixels right of 645; the position is cut to 670, so it reads back as 25 / 70 *
    // 100 = 35.71.
    pad.setStates(37, 0);
    EXPECT_EQ(pad.posX, 670);
    EXPECT_NEAR(pad.getState1(), 35.714287f, 1e-4);
    pad.setStates(0, 100);
    EXPECT_EQ(pad.posY, 300);
    pad.setStates(-100, -100);
    EXPECT_EQ(pad.posX, 575);
    EXPECT_EQ(pad.posY, 395);
}

// An even height puts the middle on a whole pixel, 300 + 47, so the half-pixel offset of the
// 95-high pad is gone.
TEST_F(Widgets, PadAtItsExactCentreReadsZero) {
    doubleSlider pad;
    pad.setSlider(575, 300, 140, 94);
    EXPECT_FLOAT_EQ(pad.getState1(), 0);
    EXPECT_FLOAT_EQ(pad.getState2(), 0);
}

TEST_F(Widgets, PadDrawsALightRingAroundADarkCentreOffsetByFive) {
    doubleSlider pad;
    pad.setSlider(575, 300, 140, 95);
    for (bool hover : {false, true}) {
        pad.hover = hover;
        // The renderer accumulates commands; without this the second pass would find four discs.
        renderer->clearCommands();
        pad._draw();
        auto discs = renderer->getCommands(ofDrawKind::Circle);
        ASSERT_EQ(discs.size(), 2u);
        // The larger disc comes first, so the smaller one covers its middle and leaves a ring 2
        // pixels wide.
        EXPECT_EQ(discs[0].args, (std::vector<float>{650, 352, 0, 10}));
        EXPECT_EQ(discs[1].args, (std::vector<float>{650, 352, 0, 8}));
        EXPECT_FLOAT_EQ(discs[0].color.r, hover ? 0x88 : 0x66);
        EXPECT_FLOAT_EQ(discs[1].color.r, 0x33);
        EXPECT_EQ(discs[0].circleResolution, 128);
    }
}

} // namespace
