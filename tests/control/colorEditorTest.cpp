// The colour wheel's conversions, layouts and caching; the colour-bank editor's swatches, wheel
// zones and fields writing the banks of Global; the COLORS and MIDI sections of the control tab
// saved and read back.
#include "colorPicker.h"
#include "controlTabFixture.h"
#include "simpleColor.h"

#include <cmath>
#include <limits>

using controltab::ControlTabTest;

namespace {
std::array<int, 3> rgb(const ofColor& c) {
    return {c.r, c.g, c.b};
}
std::array<float, 4> rect(const ofRectangle& r) {
    return {r.x, r.y, r.width, r.height};
}
// Runs f with the picker's two printed lines swallowed.
template <class F> std::string quietly(F f) {
    ::testing::internal::CaptureStdout();
    f();
    return ::testing::internal::GetCapturedStdout();
}
} // namespace

TEST(ColorPickerTest, LayoutsOfTheConstructorAndTheEditor) {
    colorPicker p;
    EXPECT_EQ(p.wheelRadius, 67);
    EXPECT_EQ(p.wheelPad, 8);
    EXPECT_EQ(rect(p.wheelRect), (std::array<float, 4>{8, 8, 134, 134}));
    EXPECT_EQ(rect(p.scaleBarRect), (std::array<float, 4>{8, 154, 134, 26}));
    EXPECT_EQ(rect(p.colorRect), (std::array<float, 4>{8, 193, 134, 138}));
    EXPECT_TRUE(p.checkDimensions(425, 99, 120, 180));
    EXPECT_FALSE(p.checkDimensions(425, 99, 120, 180));
    EXPECT_EQ(p.wheelRadius, 54);
    EXPECT_EQ(p.wheelPad, 6);
    EXPECT_EQ(rect(p.wheelRect), (std::array<float, 4>{431, 105, 108, 108}));
    EXPECT_EQ(rect(p.scaleBarRect), (std::array<float, 4>{431, 223, 108, 21}));
    EXPECT_EQ(rect(p.colorRect), (std::array<float, 4>{431, 255, 108, 57}));
}

TEST(ColorPickerTest, ColourOfAWheelPoint) {
    struct Case {
        float angle, radius, scale;
        std::array<int, 3> rgb;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const Case cases[] = {
        {0, 1, 1, {255, 0, 0}},         {60, 1, 1, {255, 255, 0}},  {120, 1, 1, {0, 255, 0}},
        {180, 1, 1, {0, 255, 255}},     {240, 1, 1, {0, 0, 255}},   {300, 1, 1, {255, 0, 255}},
        {30, 0.5f, 1, {255, 191, 127}}, {-90, 1, 1, {127, 0, 255}}, {780, 1, 0.5f, {127, 127, 0}},
        {0, 0, 0.5f, {127, 127, 127}},  {0, 2, 1, {255, 0, 0}},     {nan, 1, 1, {255, 255, 255}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(rgb(colorPicker::getCircularColor(c.angle, c.radius, c.scale)), c.rgb)
            << c.angle << " " << c.radius;
}

TEST(ColorPickerTest, LoadingAColourAndReadingItBack) {
    struct Case {
        int in, out;
        float angle, radius, scale;
    };
    const Case cases[] = {
        {0xFFFF00, 0xFFFF00, 60, 1, 1},  {0xFF00FF, 0xFF00FF, 300, 1, 1},
        {0x00FFFF, 0x00FFFF, 180, 1, 1}, {0x808080, 0x808080, 0, 0, 128.0f / 255},
        {0xA300D9, 0xA200D9, -1, 1, -1}, // (163, 0, 217) comes back one step lower in red
        {0xFFEF0D, 0xFFEF0C, -1, -1, 1}, {0xFFCA00, 0xFFCA00, -1, 1, 1},
        {0xFF00BB, 0xFF00BB, -1, 1, 1},  {0x00FFEE, 0x00FFEE, -1, 1, 1},
        {0x7FFFFFFF, 0xFFFFFF, 0, 0, 1}, // bits above 23 are ignored
    };
    for (const Case& c : cases) {
        colorPicker p;
        const std::string printed = quietly([&] { p.setColor(c.in); });
        EXPECT_EQ(p.getColor(), c.out) << std::hex << c.in;
        EXPECT_EQ(printed,
                  " setColor " + std::to_string(c.in) + "\n setColor " + std::to_string(c.out) + "\n");
        if (c.angle >= 0) { EXPECT_NEAR(p.colorAngle, c.angle, 1e-4) << std::hex << c.in; }
        if (c.radius >= 0) { EXPECT_NEAR(p.colorRadius, c.radius, 1e-6) << std::hex << c.in; }
        if (c.scale >= 0) { EXPECT_NEAR(p.colorScale, c.scale, 1e-6) << std::hex << c.in; }
    }
}

TEST(ColorPickerTest, PointerOnTheWheelAndTheBar) {
    colorPicker p;
    p.checkDimensions(425, 99, 120, 180); // centre (485, 159), radius 54
    p.updateColorScale(485, 0);           // (485 - 431) / 108
    EXPECT_EQ(p.colorScale, 0.5f);
    p.updateColor(485, 159);
    EXPECT_EQ(p.colorRadius, 0);
    EXPECT_EQ(p.getColor(), 0x7F7F7F);
    p.updateColorScale(700, 0);
    EXPECT_EQ(p.colorScale, 1);
    p.updateColor(485, 120); // straight above: hue 90 at radius 39 / 54
    EXPECT_NEAR(p.colorAngle, 90, 1e-4);
    EXPECT_NEAR(p.colorRadius, 39.0f / 54, 1e-6);
    EXPECT_EQ(rgb(p.color), (std::array<int, 3>{162, 255, 70}));
    p.updateColor(900, 159); // far right: red at the rim
    EXPECT_NEAR(p.colorAngle, 0, 1e-4);
    EXPECT_EQ(p.colorRadius, 1);
    EXPECT_EQ(p.getColor(), 0xFF0000);
    p.updateColor(485, 300); // below: hue 270
    EXPECT_NEAR(p.colorAngle, -90, 1e-4);
    p.updateColorScale(400, 0);
    EXPECT_EQ(p.colorScale, 0);
    EXPECT_EQ(p.getColor(), 0);
}

TEST(ColorPickerTest, RadiusAndAngleSettersLeaveTheColour) {
    colorPicker p;
    p.setColorRadius(1);
    p.setColorAngle(0.5f);
    EXPECT_EQ(p.colorAngle, 180);
    EXPECT_EQ(p.getColor(), 0xFFFFFF);
    p.updateColorScale(8 + 134, 0); // the full bar at the constructor's layout
    EXPECT_EQ(p.getColor(), 0x00FFFF);
}

TEST(ColorPickerTest, WheelIsBuiltOnceForAFixedPlaceAndBrightness) {
    auto r = std::make_shared<ofRecordingRenderer>(760, 560);
    ofSetCurrentRenderer(r);
    colorPicker p;
    p.draw(425, 99, 120, 180);
    p.draw(425, 99, 120, 180);
    EXPECT_EQ(p.wheelBuilds, 1);
    // Step 50 of 200 is a quarter turn: the rim vertex straight above the centre, green-yellow.
    EXPECT_NEAR(p.wheelPoints[100].x, 485, 1e-3);
    EXPECT_NEAR(p.wheelPoints[100].y, 105, 1e-3);
    EXPECT_EQ(p.wheelPoints[101], ofVec2f(485, 159));
    EXPECT_EQ(p.wheelPoints[400], p.wheelPoints[0]);
    EXPECT_NEAR(p.wheelColors[100].r * 255, 127, 1e-3); // hue 90: (127, 255, 0)
    EXPECT_NEAR(p.wheelColors[100].g, 1.0, 1e-6);
    EXPECT_NEAR(p.wheelColors[100].b, 0.0, 1e-6);
    EXPECT_EQ(p.wheelColors[101], ofFloatColor(1, 1, 1, 1));
    p.updateColorScale(485, 0);
    p.draw(425, 99, 120, 180);
    EXPECT_EQ(p.wheelBuilds, 2);
    // Each draw is one wheel strip and one bar gradient.
    EXPECT_EQ(r->count(ofDrawKind::Mesh), 6u);
}

class ColorEditorTest : public ControlTabTest {
protected:
    void SetUp() override {
        ControlTabTest::SetUp();
        editor.setup(hub, &g, 35, 245, g.basePath);
        editor.enable();
        editor._draw();
    }
    void TearDown() override {
        editor.disable();
        ControlTabTest::TearDown();
    }
    std::string frame() {
        return quietly([&] { editor._update(); });
    }
    simpleColor editor;
};

TEST_F(ColorEditorTest, ClickingASwatchLoadsItIntoTheWheelAndTheFields) {
    frame();
    click(300, 200); // bank 3, colour 2
    EXPECT_EQ(frame(), "color check 13\ncolor value 16711867\n setColor 16711867\n setColor 16711867\n");
    EXPECT_EQ(editor.selectedSwatch, 13);
    EXPECT_TRUE(editor.swatches[13]->selected);
    frame(); // swatch 0 came before the click in that frame's pass; it loses its mark now
    EXPECT_FALSE(editor.swatches[0]->selected);
    EXPECT_EQ(editor.redText.text, "255");
    EXPECT_EQ(editor.greenText.text, "0");
    EXPECT_EQ(editor.blueText.text, "187");
    EXPECT_EQ(g.bankColor2[3], 0xFF00BB);
}

TEST_F(ColorEditorTest, TypedChannelsSetTheSelectedSwatch) {
    click(300, 200);
    frame();
    editor.redText.focus = true;
    editor.redText.text = "255";
    editor.greenText.text = "255";
    editor.blueText.text = "0";
    frame();
    EXPECT_EQ(editor.swatches[13]->fill, 0xFFFF00);
    EXPECT_EQ(g.bankColor2[3], 0xFFFF00);
    // Values keep their low 8 bits; text that is no number reads 0.
    editor.redText.text = "300";
    editor.greenText.text = "-1";
    editor.blueText.text = "x";
    frame();
    EXPECT_EQ(g.bankColor2[3], 0x2CFF00);
}

TEST_F(ColorEditorTest, DraggingTheWheelWritesTheBankAndTheCurrentColours) {
    g.colorBank = 2;
    click(260, 170); // bank 2, colour 1: black, so brightness 0
    frame();
    pressAt(hub, 539, 230); // the right end of the bar: full brightness
    releaseAt(hub, 539, 230);
    pressAt(hub, 539, 159); // the wheel's right rim
    frame();
    EXPECT_EQ(g.bankColor1[2], 0xFF0000);
    EXPECT_EQ(g.color1, 0xFF0000);
    EXPECT_EQ(g.color2, g.bankColor2[2]);
    moveTo(hub, 485, 120);
    frame();
    EXPECT_EQ(g.bankColor1[2], 0xA2FF46);
    EXPECT_EQ(editor.swatches[8]->fill, 0xA2FF46);

    // Dragged onto the bar, the wheel's press leaves the brightness alone.
    moveTo(hub, 500, 240);
    EXPECT_EQ(editor.picker.colorScale, 1);
    releaseAt(hub, 5, 5); // outside the editor: the drag ends
    EXPECT_FALSE(editor.wheelDragging);
    moveTo(hub, 539, 159);
    frame();
    EXPECT_EQ(g.bankColor1[2], 0xA2FF46);

    // With another bank selected the current colours stay that bank's.
    g.colorBank = 0;
    pressAt(hub, 539, 159);
    releaseAt(hub, 539, 159);
    frame();
    EXPECT_EQ(g.bankColor1[2], 0xFF0000);
    EXPECT_EQ(g.color1, 0xFFFFFF);
}

TEST_F(ControlTabTest, TheEditorTakesTheMouseOnlyWhileShownAndOpensOnTheSelectedColour) {
    g.bankColor1[0] = 0x00FFEE;
    start();
    tab->colorButton.fired = 1;
    update();
    // The first frame shown keeps swatch 0's colour: the wheel was loaded from it.
    EXPECT_EQ(g.bankColor1[0], 0x00FFEE);
    EXPECT_EQ(g.color1, 0x00FFEE);
    redraw(); // the editor is drawn, which places its wheel zone
    tab->colorButton.fired = 1;
    update();
    ASSERT_FALSE(tab->colorEditorOpen);
    // Presses on the wheel's and a swatch's places while the editor is hidden change nothing.
    pressAt(hub, 539, 159);
    releaseAt(hub, 539, 159);
    click(300, 200);
    EXPECT_EQ(tab->colorEditor.picker.getColor(), 0x00FFEE);
    EXPECT_EQ(tab->colorEditor.swatches[13]->fired, 0);
    tab->colorButton.fired = 1;
    update();
    EXPECT_EQ(g.bankColor1[0], 0x00FFEE);
    EXPECT_EQ(tab->colorEditor.selectedSwatch, 0);
    // Shown, a press on the wheel's right rim turns the edited colour red.
    pressAt(hub, 539, 159);
    releaseAt(hub, 539, 159);
    update();
    EXPECT_EQ(g.bankColor1[0], 0xFF0000);
}

TEST_F(ControlTabTest, ClosingTheEditorWhileTypingGivesTheKeyboardBack) {
    start();
    tab->colorButton.fired = 1;
    update();
    redraw();
    click(440, 328); // the red field
    hub.redraw = true;
    tab->_draw(); // a field with the keyboard raises textEditing when drawn
    ASSERT_TRUE(g.textEditing);
    tab->colorButton.fired = 1;
    update();
    EXPECT_FALSE(g.textEditing);
    EXPECT_FALSE(tab->colorEditor.redText.focus);
}

TEST_F(ControlTabTest, ColourBanksSavedAndReadBack) {
    start();
    g.bankColor1[0] = 0x123456;
    g.bankColor4[7] = 0xABCDEF;
    tab->saveColorBank();
    std::string text;
    g.presetsXml.copyXmlToString(text);
    const std::string head = "<COLORS>\n    <BANK>\n        <COLOR1>1193046</COLOR1>\n"
                             "        <COLOR2>16763392</COLOR2>\n        <COLOR3>10682585</COLOR3>\n"
                             "        <COLOR4>0</COLOR4>\n    </BANK>\n    <BANK>\n";
    EXPECT_EQ(text.substr(0, head.size()), head);

    Global g2;
    eventsObject hub2;
    g2.basePath = g.basePath;
    ASSERT_TRUE(g2.presetsXml.loadFromBuffer(text));
    tabControl t2;
    EXPECT_EQ(quietly([&] { t2.setup(hub2, &g2); }), "error with data folder / presets.xml midi\n");
    EXPECT_EQ(g2.bankColor1, g.bankColor1);
    EXPECT_EQ(g2.bankColor2, g.bankColor2);
    EXPECT_EQ(g2.bankColor3, g.bankColor3);
    EXPECT_EQ(g2.bankColor4, g.bankColor4);
    // Built before the banks were read, the editor's swatches show the loaded colours once open.
    EXPECT_EQ(t2.colorEditor.swatches[31]->fill, 0xFFFFFF); // the built-in colour
    t2.colorButton.fired = 1;
    quietly([&] { t2._update(); });
    EXPECT_EQ(t2.colorEditor.swatches[31]->fill, 0xABCDEF);
    EXPECT_EQ(t2.colorEditor.swatches[4]->fill, 0xFFFFFF);
}

// The wheel truncates ((255, 200, 18) reads back with less blue), yet a colour nobody moved keeps
// every bit however often the editor opens and its swatches are clicked; the save writes it so.
TEST_F(ControlTabTest, OpeningTheEditorAndClickingSwatchesKeepEveryBankColourExactly) {
    start();
    std::array<int, 32> colours{};
    for (int i = 0; i < 32; ++i)
        colours[size_t(i)] = (0x2B5F91 * (i + 1) + 0x13) & 0xFFFFFF;
    colours[0] = 0xFFC812;  // (255, 200, 18)
    colours[13] = 0xA300D9; // (163, 0, 217)
    colours[31] = 0xFFEF0D; // (255, 239, 13)
    std::array<int, 8>* banks[4] = {&g.bankColor1, &g.bankColor2, &g.bankColor3, &g.bankColor4};
    for (int i = 0; i < 32; ++i)
        (*banks[i % 4])[size_t(i / 4)] = colours[size_t(i)];
    {
        colorPicker p;
        quietly([&] { p.setColor(0xFFC812); });
        ASSERT_NE(p.getColor(), 0xFFC812); // what the wheel alone would keep
    }
    for (int n = 0; n < 100; ++n) {
        tab->colorButton.fired = 1;
        update(); // opened
        redraw();
        const int swatch = (n * 7) % 32;
        clickCentre(*tab->colorEditor.swatches[size_t(swatch)]);
        update(2);
        tab->colorButton.fired = 1;
        update(); // closed
    }
    for (int i = 0; i < 32; ++i)
        EXPECT_EQ((*banks[i % 4])[size_t(i / 4)], colours[size_t(i)]) << "swatch " << i;

    tab->saveColorBank();
    ofxXmlSettings& doc = g.presetsXml;
    ASSERT_TRUE(doc.pushTag("COLORS"));
    ASSERT_EQ(doc.getNumTags("BANK"), 8);
    for (int b = 0; b < 8; ++b) {
        ASSERT_TRUE(doc.pushTag("BANK", b));
        for (int k = 0; k < 4; ++k)
            EXPECT_EQ(doc.getValue("COLOR" + std::to_string(k + 1), -1), colours[size_t(4 * b + k)])
                << "bank " << b << " colour " << k + 1;
        doc.popTag();
    }
    doc.popTag();

    // Only moving the wheel changes the edited colour: a press on the bar's right end keeps the
    // hue and makes it full brightness, through the wheel's conversion.
    tab->colorButton.fired = 1;
    update();
    redraw();
    clickCentre(*tab->colorEditor.swatches[0]);
    update();
    pressAt(hub, 539, 230);
    releaseAt(hub, 539, 230);
    update();
    EXPECT_EQ(g.bankColor1[0], tab->colorEditor.picker.getColor());
    EXPECT_NE(g.bankColor1[0], 0xFFC812);
}

TEST_F(ControlTabTest, ShortColourSectionBlackensTheMissingBanks) {
    // Values outside 0..0xFFFFFF are held to it; text that is no number reads 0.
    ASSERT_TRUE(g.presetsXml.loadFromBuffer("<COLORS><BANK><COLOR1>255</COLOR1><COLOR2>-5</COLOR2>"
                                            "<COLOR3>99999999</COLOR3><COLOR4>red</COLOR4></BANK>"
                                            "<BANK/><BANK/></COLORS>"));
    start();
    EXPECT_EQ(g.bankColor1[0], 255);
    EXPECT_EQ(g.bankColor2[0], 0);
    EXPECT_EQ(g.bankColor3[0], 0xFFFFFF);
    EXPECT_EQ(g.bankColor4[0], 0);
    for (int b = 1; b < 8; ++b)
        EXPECT_EQ(g.bankColor1[size_t(b)] + g.bankColor4[size_t(b)], 0) << b;
    update();
    EXPECT_EQ(g.color1, 255); // the first frame copies bank 0
}

TEST_F(ControlTabTest, MidiBindingsSavedAndReadBack) {
    start();
    tab->modUpButton.midiKey = ": 1 Control 1";
    tab->fadeKnob.midiKey = ": 1 Control 8";
    tab->fxKnobs[0]->midiKey = ": 1 Control 9";
    tab->fxButtons[7]->midiKey = ": 2 Note On 60";
    tab->bankButtons[0]->midiKey = ": 1 Control 25";
    tab->slotButtons[7]->midiKey = ": 1 Control 40";
    tab->fadeButton.midiKey = ": 1 Control 99";
    tab->saveMidiLearn();
    ofxXmlSettings& doc = g.presetsXml;
    ASSERT_TRUE(doc.pushTag("MIDI"));
    EXPECT_EQ(doc.getNumTags("KEY"), 41);
    const std::pair<int, const char*> expected[] = {{0, ": 1 Control 1"},   {1, ""},
                                                    {8, ": 1 Control 8"},   {9, ": 1 Control 9"},
                                                    {24, ": 2 Note On 60"}, {25, ": 1 Control 25"},
                                                    {40, ": 1 Control 40"}};
    for (auto [k, key] : expected)
        EXPECT_EQ(doc.getValue("KEY", std::string("?"), k), key) << k;
    doc.popTag();

    std::string text;
    doc.copyXmlToString(text);
    Global g2;
    eventsObject hub2;
    g2.basePath = g.basePath;
    ASSERT_TRUE(g2.presetsXml.loadFromBuffer(text));
    tabControl t2;
    quietly([&] { t2.setup(hub2, &g2); });
    const auto a = tab->midiKeys(), b = t2.midiKeys();
    for (int k = 0; k < tabControl::savedMidiKeys; ++k)
        EXPECT_EQ(*b[size_t(k)], *a[size_t(k)]) << k;
    EXPECT_EQ(t2.fadeButton.midiKey, ""); // the fade button's key is not kept
    // A loaded key fires its widget.
    sendKey(hub2, ": 1 Control 40 = 7F ");
    EXPECT_EQ(t2.slotButtons[7]->fired, 1);
}
