// Text field: focus by press (with the 5-pixel margin below), the key table (room, control codes,
// delete, code 8, arrows), Global::textEditing through drawing, and the drawn outline and cursor.
#include "ControlTestSupport.h"
#include "Global.h"
#include "ofGraphics.h"
#include "ofUtils.h"
#include "simpleText.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

class TextField : public ::testing::Test {
protected:
    void SetUp() override {
        renderer = std::make_shared<ofRecordingRenderer>(760, 560);
        ofSetCurrentRenderer(renderer);
        field.set(10, 20, 40, 16);
        field.color = 0x333333;
        field.setObj(hub, &gl);
        field.enable();
    }
    void TearDown() override { ofResetTimeSource(); }
    Global gl;
    eventsObject hub;
    simpleText field;
    std::shared_ptr<ofRecordingRenderer> renderer;
};

TEST_F(TextField, KeyTable) {
    struct Case {
        float width;
        std::string text;
        int cursor;
        int key;
        std::string after;
        int cursorAfter;
    } cases[] = {
        {40, "5000", 4, '1', "5000", 4},  // 30 > 32 fails: full
        {46, "5000", 4, '1', "50001", 5}, // 36 > 32
        {46, "5000", 0, '9', "95000", 1}, // inserted at the cursor
        {32, "ab", 2, 'c', "abc", 3},
        {32, "abc", 3, 'd', "abc", 3},
        // Return, keypad Enter, Tab and Escape are no characters: the field shows all it holds.
        {128, "ab", 2, 13, "ab", 2},
        {128, "ab", 1, 3, "ab", 1},
        {128, "ab", 2, 9, "ab", 2},
        {128, "ab", 2, 27, "ab", 2},
        {128, "ab", 2, 1, "ab", 2},
        {128, "ab", 2, 31, "ab", 2},
        {128, "ab", 2, ' ', "ab ", 3}, // the first character
        {128, "ab", 1, 'z', "azb", 2},
        {128, "ab", 2, 'z' + 1, "ab", 2}, // '{' and above
        {128, "ab", 2, 200, "ab", 2},
        {128, "ab", 2, 0, "ab", 2},
        {128, "abc", 0, 127, "abc", 0},
        {128, "abc", 2, 127, "ac", 1},
        {128, "abc", 3, 127, "ab", 2},
        // Code 8, a backspace, removes the character before the cursor as delete does.
        {128, "ab", 2, 8, "a", 1},
        {128, "abc", 1, 8, "bc", 0},
        {32, "abc", 2, 8, "ac", 1}, // with no room left too
        {32, "abc", 3, 8, "ab", 2},
        {32, "abc", 0, 8, "abc", 0},
        {128, "abc", 0, 356, "abc", 0},
        {128, "abc", 2, 356, "abc", 1},
        {128, "abc", 2, 63234, "abc", 1},
        {128, "abc", 3, 358, "abc", 3},
        {128, "abc", 1, 358, "abc", 2},
        {128, "abc", 1, 63235, "abc", 2},
        {128, "abc", 3, 63235, "abc", 3},
        {128, "ab", 9, 'x', "abx", 3}, // a cursor left past a shorter text set by the owner
    };
    testing::internal::CaptureStdout();
    for (const Case& c : cases) {
        field.width = c.width;
        field.text = c.text;
        field.cursor = c.cursor;
        field.focus = true;
        int key = c.key;
        ofNotifyEvent(hub.keyPressedEvent, key);
        EXPECT_EQ(field.text, c.after) << c.text << " key " << c.key << " at " << c.cursor;
        EXPECT_EQ(field.cursor, c.cursorAfter) << c.text << " key " << c.key << " at " << c.cursor;
    }
    testing::internal::GetCapturedStdout();
}

// A character the full field does not take is counted for its owner to say; the 40-pixel port
// field takes 4, the 46-pixel size field 5, the 128-pixel address field 15.
TEST_F(TextField, CharactersTypedIntoAFullFieldAreCounted) {
    struct Case {
        float width;
        std::string text;
        int key;
        int refused;
        int capacity;
    } cases[] = {
        {40, "5000", '1', 1, 4},  {40, "500", '1', 0, 4},   {46, "5000", '1', 0, 5},
        {46, "50000", '1', 1, 5}, {128, "169.254.000.001", '.', 1, 15},
        {40, "5000", 13, 0, 4},   // a control key is no character typed
        {40, "5000", 127, 0, 4},  // delete
        {40, "5000", 200, 0, 4},  // never taken, full or not
    };
    testing::internal::CaptureStdout();
    for (const Case& c : cases) {
        field.width = c.width;
        field.text = c.text;
        field.cursor = int(c.text.size());
        field.focus = true;
        field.refusedKeys = 0;
        int key = c.key;
        ofNotifyEvent(hub.keyPressedEvent, key);
        EXPECT_EQ(field.refusedKeys, c.refused) << c.width << " " << c.text << " key " << c.key;
        EXPECT_EQ(field.capacity(), c.capacity) << c.width;
    }
    testing::internal::GetCapturedStdout();
}

// A typed key is the field's business only: nothing of it reaches the console.
TEST_F(TextField, KeysWithoutFocusChangeNothingAndFocusedKeysPrintNothing) {
    field.text = "ab";
    int key = 'c';
    ofNotifyEvent(hub.keyPressedEvent, key);
    EXPECT_EQ(field.text, "ab");
    field.focus = true;
    field.cursor = 2;
    testing::internal::CaptureStdout();
    for (int typed : {int('c'), 127, 13, 0xF702}) {
        key = typed;
        ofNotifyEvent(hub.keyPressedEvent, key);
    }
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(field.text, "ab");
    EXPECT_EQ(field.cursor, 1);
}

TEST_F(TextField, PressesGiveAndTakeTheKeyboard) {
    field.text = "5000";
    struct Case {
        float x, y;
        bool focus;
    } cases[] = {
        {11, 21, true},  {49, 35, true},  {30, 39, true}, // 3 below the drawn field still counts
        {30, 41, false}, {10, 30, false}, {50, 30, false}, {30, 20, false},
    };
    for (const Case& c : cases) {
        field.focus = false;
        field.cursor = 0;
        gl.textEditing = true;
        pressAt(hub, c.x, c.y);
        EXPECT_EQ(field.focus, c.focus) << c.x << "," << c.y;
        EXPECT_EQ(field.cursor, c.focus ? 4 : 0);
        EXPECT_EQ(gl.textEditing, c.focus) << "a press outside clears the flag";
    }
}

TEST_F(TextField, ADrawnFocusedFieldSilencesTheShortcuts) {
    pressAt(hub, 20, 25);
    ASSERT_TRUE(field.focus);
    EXPECT_FALSE(gl.textEditing) << "raised from the first drawing on";
    field._draw();
    EXPECT_TRUE(gl.textEditing);
    gl.setKey('a');
    EXPECT_FALSE(gl.presetAuto);
    field.disable();
    EXPECT_FALSE(field.focus);
    EXPECT_TRUE(gl.textEditing) << "disabling leaves the flag as it was";
}

TEST_F(TextField, DrawsBackgroundTextOutlineAndABlinkingCursor) {
    field.text = "ab";
    field.focus = true;
    field.cursor = 1;
    ofSetTimeSource([] { return 0.5235988; }); // sin(3t) = 1: full brightness 200
    field._draw();
    auto rects = renderer->getCommands(ofDrawKind::Rectangle);
    ASSERT_EQ(rects.size(), 2u);
    EXPECT_EQ(rects[0].args, (std::vector<float>{10, 20, 0, 40, 16}));
    EXPECT_TRUE(rects[0].fill);
    EXPECT_FLOAT_EQ(rects[0].color.r, 0x33);
    EXPECT_FALSE(rects[1].fill);
    EXPECT_FLOAT_EQ(rects[1].color.r, 200);
    auto lines = renderer->getCommands(ofDrawKind::Line);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].args, (std::vector<float>{22, 34, 0, 22, 22, 0})); // x + 8 + 4
    EXPECT_FLOAT_EQ(lines[0].color.r, 200);
    auto text = firstGlyphs(*renderer);
    ASSERT_EQ(text.size(), 1u);
    EXPECT_FLOAT_EQ(text[0].x, 14);
    EXPECT_FLOAT_EQ(text[0].y, 22); // baseline 32
    EXPECT_TRUE(ofGetFill());

    ofSetTimeSource([] { return 0.0; }); // sin 0: half brightness
    renderer->clearCommands();
    field._draw();
    EXPECT_FLOAT_EQ(renderer->getCommands(ofDrawKind::Line)[0].color.r, 100);
}

} // namespace
