// The control tab: its widget placements and MIDI bindings, the preset strip, the preview fitted
// into its box, and the frame update's exchange with Global (buttons, knobs, pad, faders, meters,
// the slot buttons together with the preset tab's step resolution), and MIDI learn without a MIDI input.
#include "controlTabFixture.h"
#include "presetTabFixture.h"

#include "ofUtils.h"

#include <cmath>
#include <functional>
#include <optional>

using controltab::ControlTabTest;

namespace {
struct Placement {
    const char* name;
    const ofRectangle* widget;
    float x, y, w, h;
    bool learns;
};
} // namespace

TEST_F(ControlTabTest, WidgetsArePlacedAndBoundToMidiAsLaidOut) {
    start();
    tabControl& t = *tab;
    std::vector<Placement> table = {
        {"mod up", &t.modUpButton, 216, 321, 60, 26, true},
        {"prev", &t.prevButton, 348, 321, 26, 26, true},
        {"next", &t.nextButton, 386, 321, 26, 26, true},
        {"break", &t.breakButton, 488, 321, 60, 26, true},
        {"reset pars", &t.resetParsButton, 612, 324, 54, 20, true},
        {"reset fx", &t.resetFxButton, 675, 324, 54, 20, true},
        {"fade knob", &t.fadeKnob, 128, 173, 34, 34, true},
        {"par1 knob", &t.par1Knob, 581, 114, 46, 46, true},
        {"par2 knob", &t.par2Knob, 671, 114, 46, 46, true},
        {"pad", &t.parPad, 575, 200, 140, 95, false},
        {"colour", &t.colorButton, 24, 275, 178, 38, false},
        {"learn", &t.learnButton, 121, 91, 74, 20, false},
        {"auto shift", &t.autoButtons[0], 27, 121, 54, 20, false},
        {"auto break", &t.autoButtons[1], 27, 150, 54, 20, false},
        {"auto preset", &t.autoButtons[2], 27, 208, 54, 20, false},
        {"auto param", &t.autoButtons[3], 27, 179, 54, 20, false},
        {"auto colour", &t.autoButtons[4], 27, 237, 54, 20, false},
        {"auto slow", &t.autoSlowButton, 24, 90, 20, 20, false},
        {"fade button", &t.fadeButton, 119, 237, 54, 20, true},
        {"eq low", &t.eqSliders[0], 100, 124, 28, 52, false},
        {"eq mid", &t.eqSliders[1], 133, 124, 28, 52, false},
        {"eq high", &t.eqSliders[2], 166, 124, 28, 52, false},
    };
    for (int i = 0; i < 8; ++i) {
        table.push_back({"fx knob", t.fxKnobs[size_t(i)].get(), float(41 + 90 * i), 444, 46, 46, true});
        table.push_back({"fx button", t.fxButtons[size_t(i)].get(), float(37 + 90 * i), 521, 54, 20, true});
        table.push_back({"slot", t.slotButtons[size_t(i)].get(), float(23 + 90 * i), 358, 84, 68, true});
        table.push_back({"bank", t.bankButtons[size_t(i)].get(), float(27 + 22 * i), 324, 16, 20, true});
    }
    int learning = 0;
    for (const Placement& p : table) {
        EXPECT_EQ(p.widget->x, p.x) << p.name;
        EXPECT_EQ(p.widget->y, p.y) << p.name;
        EXPECT_EQ(p.widget->width, p.w) << p.name;
        EXPECT_EQ(p.widget->height, p.h) << p.name;
        learning += p.learns;
    }
    EXPECT_EQ(learning, 42);
    for (simpleBtn* b : {&t.modUpButton, &t.fadeButton, t.slotButtons[7].get(), t.bankButtons[0].get()})
        EXPECT_TRUE(b->midiOn);
    for (simpleBtn* b : {&t.colorButton, &t.learnButton, &t.autoButtons[0], &t.autoSlowButton})
        EXPECT_FALSE(b->midiOn);
    EXPECT_TRUE(t.fadeKnob.midiOn && t.par1Knob.midiOn && t.fxKnobs[3]->midiOn);
    EXPECT_EQ(t.par1Knob.name, "par 1");
    EXPECT_EQ(t.par2Knob.name, "par 2");
    EXPECT_EQ(t.parPad.name, "par 1 & 2");
    EXPECT_EQ(t.autoButtons[2].fill, 50); // the preset button until the first frame update
    EXPECT_EQ(t.autoButtons[3].fill, 0);
    EXPECT_EQ(g.eqGain[0], 1.0f);
}

TEST_F(ControlTabTest, MissingSectionsReportedAtSetup) {
    EXPECT_EQ(start(),
              "error with data folder / presets.xml colors\nerror with data folder / presets.xml midi\n");
    EXPECT_EQ(g.bankColor2[0], 0xFFCA00);
}

// The strip's rectangles in the static buffer: the highlight (alpha 160) and the dimming (alpha 180).
static std::vector<std::vector<float>> stripMarks(const ofRecordingRenderer& r) {
    std::vector<std::vector<float>> out;
    for (const ofDrawCommand& c : r.getCommands(ofDrawKind::Rectangle))
        if ((c.color.a == 160 && c.color.r == 255) || (c.color.a == 180 && c.color.r == 0))
            out.push_back({c.vertices[0].x, c.vertices[0].y, c.color.a});
    return out;
}

TEST_F(ControlTabTest, StripOfAMiddleRowMarksTheCurrentColumn) {
    makeTiles(90);
    start();
    g.presetIndex = 13; // row 1, column 5
    redraw();
    EXPECT_EQ(g.presetSlot, 5);
    for (int k = 0; k < 8; ++k)
        EXPECT_TRUE(g.presetSlotActive[size_t(k)]) << k;
    // Tile 13 sits at x 473; the strip origin is (-2, 358).
    EXPECT_EQ(stripMarks(*renderer), (std::vector<std::vector<float>>{{475, 360, 160}}));
    EXPECT_FALSE(hub.redraw);
}

TEST_F(ControlTabTest, StripOfAShortLastRowClosesTheEmptySlots) {
    makeTiles(90);
    start();
    g.presetIndex = 13;
    redraw();
    g.presetIndex = 89; // the last row holds tiles 88 and 89
    redraw();
    EXPECT_EQ(g.presetSlot, 1);
    const std::array<bool, 8> expected{true, true, false, false, false, false, false, false};
    EXPECT_EQ(g.presetSlotActive, expected);
    // A click on slot 1 reaches its button; slot 4 holds no tile and takes no click.
    clickCentre(*tab->slotButtons[1]);
    clickCentre(*tab->slotButtons[4]);
    EXPECT_EQ(tab->slotButtons[1]->fired, 1);
    EXPECT_EQ(tab->slotButtons[4]->fired, 0);
}

TEST_F(ControlTabTest, StripDimsAnInactiveTileAndClosesItsSlot) {
    makeTiles(90);
    tiles[11]->active = false; // row 1, column 3
    start();
    g.presetIndex = 13;
    redraw();
    EXPECT_FALSE(g.presetSlotActive[3]);
    EXPECT_TRUE(g.presetSlotActive[2] && g.presetSlotActive[4]);
    // Dimming at tile x + 1 (293 + 1 - 2), y 2 of the strip.
    EXPECT_EQ(stripMarks(*renderer), (std::vector<std::vector<float>>{{292, 360, 180}, {475, 360, 160}}));
    clickCentre(*tab->slotButtons[3]);
    EXPECT_EQ(tab->slotButtons[3]->fired, 0);
}

TEST_F(ControlTabTest, PreviewKeepsTheFramesAspectInsideItsBox) {
    struct Case {
        float w, h, x, y, pw, ph;
    };
    const Case cases[] = {
        {1920, 1080, 216, 107.625f, 332, 186.75f},
        {1024, 768, 235.33333f, 91, 293.33333f, 220},
        {332, 220, 216, 91, 331.99997f, 220}, // the box's own ratio is below the threshold
    };
    for (const Case& c : cases) {
        const auto r = tabControl::previewRect(c.w, c.h);
        EXPECT_NEAR(r[0], c.x, 1e-3) << c.w;
        EXPECT_NEAR(r[1], c.y, 1e-3) << c.w;
        EXPECT_NEAR(r[2], c.pw, 1e-3) << c.w;
        EXPECT_NEAR(r[3], c.ph, 1e-3) << c.w;
    }

    start();
    // Whether the control frame drew the output's frame in the preview box.
    auto previewDrawn = [&] {
        bool drawn = false;
        for (const ofDrawCommand& c : renderer->getCommands(ofDrawKind::Texture))
            if (std::abs(c.vertices[0].x - 216) < 1e-3 && std::abs(c.vertices[0].y - 107.625f) < 1e-3) {
                drawn = true;
                EXPECT_NEAR(c.args[3], 332, 1e-3);
                EXPECT_NEAR(c.args[4], 186.75, 1e-3);
            }
        return drawn;
    };
    redraw();
    EXPECT_FALSE(previewDrawn()) << "no output frame yet";
    g.renderTexture.allocate(1920, 1080, GL_RGB); // the output's first frame
    // An output slower than the control window: the control frames before its next frame show the
    // last one, not the background's placeholder.
    for (int frame = 0; frame < 3; ++frame) {
        redraw();
        EXPECT_TRUE(previewDrawn()) << "control frame " << frame << " after the output's frame";
    }
    EXPECT_TRUE(g.renderTexture.isAllocated());
}

// Lit, a button's caption is drawn again from control-lit.png over its white fill, at the
// button's own place in the picture; unlit buttons keep the light caption of the background.
TEST_F(ControlTabTest, LitButtonsDrawTheirCaptionOverTheFill) {
    ofPixels pix;
    pix.allocate(760, 560, 4);
    ASSERT_TRUE(ofSaveImage(pix, (root / "Contents" / "Resources" / "control-lit.png").string()));
    start();
    g.fxOn[3] = true; // zoom
    g.colorBank = 2;  // "3"
    g.breaker = true;
    update();
    redraw();
    // Small textured quads (glyphs among them), each with whether a fill at its corner came before it.
    std::vector<std::array<float, 7>> quads; // x, y, w, h, the texture's s and t there, after the fill
    std::vector<std::pair<float, float>> fills;
    for (const ofDrawCommand& c : renderer->getCommands()) {
        if (c.kind == ofDrawKind::Rectangle && c.args.size() >= 2) fills.emplace_back(c.args[0], c.args[1]);
        if (c.kind != ofDrawKind::Texture || c.args.size() < 5 || c.args[3] > 80 || c.args[4] > 30) continue;
        const float x = c.vertices[0].x, y = c.vertices[0].y;
        const bool after = std::find(fills.begin(), fills.end(), std::make_pair(x, y)) != fills.end();
        quads.push_back(
            {x, y, c.args[3], c.args[4], c.texCoords[0].x, c.texCoords[0].y, after ? 1.0f : 0.0f});
    }
    auto has = [&](float x, float y, float w, float h) {
        return std::any_of(quads.begin(), quads.end(), [&](const std::array<float, 7>& q) {
            return q[0] == x && q[1] == y && q[2] == w && q[3] == h && std::abs(q[4] - x / 760) < 1e-4f &&
                   std::abs(q[5] - y / 560) < 1e-4f && q[6] == 1;
        });
    };
    EXPECT_TRUE(has(307, 521, 54, 20)); // effect 3
    EXPECT_TRUE(has(71, 324, 16, 20));  // bank 3
    EXPECT_TRUE(has(488, 321, 60, 26)); // break
    auto anyAt = [&](float x, float y) {
        return std::any_of(quads.begin(), quads.end(), [&](const auto& q) { return q[0] == x && q[1] == y; });
    };
    EXPECT_FALSE(anyAt(217, 521)); // effect 2, off
    EXPECT_FALSE(anyAt(27, 324));  // bank 1
    EXPECT_FALSE(anyAt(27, 150));  // automatic break, off
}

TEST_F(ControlTabTest, NoFrameYetDrawsNoPreview) {
    start();
    redraw();
    size_t textures = renderer->count(ofDrawKind::Texture);
    renderer->clearCommands();
    tab->_draw();
    // Only the static buffer is drawn as a texture in an ordinary frame.
    EXPECT_EQ(renderer->count(ofDrawKind::Texture), 1u);
    EXPECT_GE(textures, 1u);
}

TEST_F(ControlTabTest, PressingTheCurrentSlotRaisesThePresetMod) {
    makeTiles(90);
    start();
    g.presetIndex = 13;
    redraw();
    struct Case {
        int mod, expected;
    };
    for (Case c : {Case{3, 4}, Case{8, 1}}) {
        g.presetMod = c.mod;
        tab->slotButtons[5]->fired = 1;
        EXPECT_EQ(update(), "Preset Mod : " + std::to_string(c.expected) + "\n");
        EXPECT_EQ(g.presetMod, c.expected);
        EXPECT_EQ(g.presetStep, 0);
        EXPECT_EQ(g.presetSlot, 5);
    }
}

TEST_F(ControlTabTest, PressingAnotherSlotRequestsTheStep) {
    makeTiles(90);
    start();
    g.presetIndex = 10; // column 2
    redraw();
    clickCentre(*tab->slotButtons[5]);
    update();
    EXPECT_EQ(g.presetStep, 3);
    EXPECT_EQ(g.presetSlot, 5);
    EXPECT_TRUE(hub.redraw);
}

TEST_F(ControlTabTest, MidiKeysOfInactiveAndEmptySlots) {
    makeTiles(90);
    tiles[84]->active = false; // row 10, column 4
    start();
    tab->slotButtons[4]->midiKey = ": 1 Control 20";
    tab->slotButtons[5]->midiKey = ": 1 Control 21";
    g.presetIndex = 82; // column 2
    redraw();
    ASSERT_FALSE(g.presetSlotActive[4]);
    // The learned key acts although the slot is closed to the mouse.
    sendKey(hub, ": 1 Control 20 = 7F ");
    update();
    EXPECT_EQ(g.presetStep, 2);
    EXPECT_EQ(g.presetSlot, 4);

    // On the two-tile last row slot 5 holds no tile: its key changes nothing.
    g.presetStep = 0;
    g.presetIndex = 88;
    redraw();
    ASSERT_EQ(g.presetSlot, 0);
    sendKey(hub, ": 1 Control 21 = 7F ");
    update();
    EXPECT_EQ(g.presetStep, 0);
    EXPECT_EQ(g.presetSlot, 0);
    EXPECT_EQ(tab->slotButtons[5]->fired, 0);
}

TEST_F(ControlTabTest, BankPressCopiesTheBankAtOnceAndLightsItNextFrame) {
    start();
    update(); // the first frame copies bank 0
    EXPECT_EQ(g.color2, 0xFFCA00);
    clickCentre(*tab->bankButtons[3]);
    update();
    EXPECT_EQ(g.colorBank, 3);
    EXPECT_EQ((std::array<int, 4>{g.color1, g.color2, g.color3, g.color4}),
              (std::array<int, 4>{0xFFFFFF, 0xFF00BB, 0x444444, 0x000000}));
    EXPECT_EQ(tab->bankButtons[3]->fill, 0);
    EXPECT_EQ(tab->bankButtons[0]->fill, 100);
    update();
    EXPECT_EQ(tab->bankButtons[3]->fill, 100);
    EXPECT_EQ(tab->bankButtons[0]->fill, 0);
    // The current bank pressed again leaves a colour drawn by a key alone.
    g.color1 = 0x123456;
    clickCentre(*tab->bankButtons[3]);
    update();
    EXPECT_EQ(g.color1, 0x123456);
    EXPECT_EQ(g.color2, 0xFF00BB);
}

TEST_F(ControlTabTest, ParameterAutomaticModeRevertsKnobDragsButNotThePad) {
    start();
    g.paramAuto = true;
    g.par1 = 40;
    g.par2 = -20;
    // Drag par1's dial 11.5 pixels to the right: +50 by hand.
    pressAt(hub, 604, 137);
    dragTo(hub, 615.5f, 137);
    releaseAt(hub, 615.5f, 137);
    ASSERT_EQ(tab->par1Knob.knobState, 50);
    update();
    EXPECT_EQ(tab->par1Knob.knobState, 40);
    EXPECT_EQ(g.par1, 40);

    // Held at (680, 230): (680 - 645) * 140 / 98 = 50 across, (230 - 247.5) * 95 / -44 = 37.78 up.
    pressAt(hub, 680, 230);
    update();
    EXPECT_EQ(g.par1, 50);
    EXPECT_EQ(g.par2, 37);
    EXPECT_EQ(tab->par1Knob.knobState, 50);
    EXPECT_EQ(tab->par2Knob.knobState, 37);
    releaseAt(hub, 680, 230);
}

TEST_F(ControlTabTest, KnobDragWritesParWithoutAutomaticMode) {
    start();
    g.paramAuto = false;
    pressAt(hub, 604, 137);
    dragTo(hub, 615.5f, 137);
    releaseAt(hub, 615.5f, 137);
    update();
    EXPECT_EQ(g.par1, 50);
    // The pad follows: x = 50 * 140 / 200 + 575 + 70.
    EXPECT_EQ(tab->parPad.posX, 680);
}

TEST_F(ControlTabTest, GlobalWinsInAFrameTheControllerChangedValues) {
    start();
    g.paramAuto = false;
    tab->par1Knob.knobState = 10;
    tab->fxKnobs[2]->knobState = 30;
    // The remote's drain, before the tab's update, writes what the controller sent.
    g.par1 = 25;
    g.fxValue[2] = 60;
    g.fxOn.fill(true);
    tab->resetFxButton.fired = 1;
    update();
    EXPECT_EQ(tab->par1Knob.knobState, 25);
    EXPECT_EQ(g.par1, 25);
    EXPECT_EQ(tab->fxKnobs[2]->knobState, 60);
    EXPECT_EQ(g.fxValue[2], 60);
    EXPECT_EQ(g.fxOn, (std::array<bool, 8>{}));

    tab->fxKnobs[2]->knobState = -45;
    update();
    EXPECT_EQ(g.fxValue[2], -45);
}

// Each knob shows Global. A turn that no one else answers is the performer's edit; turned in a
// frame in which another writer (the remote's drain) set the same value, the other value wins and
// the knob shows it, and the next turn edits from there. A turn of another knob in that frame holds.
TEST_F(ControlTabTest, AKnobEditsGlobalUnlessItsValueWasWrittenInTheSameFrame) {
    start();
    g.paramAuto = false;
    update();
    struct Row {
        const char* name;
        simpleKnob* knob;
        const int* value;
        std::function<void(int)> write;
    };
    const Row rows[] = {
        {"par1", &tab->par1Knob, &g.par1, [this](int v) { g.setPar1(v); }},
        {"par2", &tab->par2Knob, &g.par2, [this](int v) { g.setPar2(v); }},
        {"fade", &tab->fadeKnob, &g.fade, [this](int v) { g.setFade(v); }},
        {"amount 1", tab->fxKnobs[0].get(), &g.fxValue[0], [this](int v) { g.setFxValue(0, v); }},
        {"amount 8", tab->fxKnobs[7].get(), &g.fxValue[7], [this](int v) { g.setFxValue(7, v); }},
    };
    for (const Row& r : rows) {
        r.knob->knobState = 10;
        update();
        EXPECT_EQ(*r.value, 10) << r.name;
        r.knob->knobState = 60;
        r.write(-35);
        update();
        EXPECT_EQ(*r.value, -35) << r.name;
        EXPECT_EQ(r.knob->knobState, -35) << r.name;
        r.knob->knobState = -34;
        update();
        EXPECT_EQ(*r.value, -34) << r.name;
        EXPECT_EQ(r.knob->knobState, -34) << r.name;
    }
    tab->fadeKnob.knobState = 45;
    g.setFxValue(3, 12);
    update();
    EXPECT_EQ(g.fade, 45);
    EXPECT_EQ(g.fxValue[3], 12);
    EXPECT_EQ(tab->fxKnobs[3]->knobState, 12);
}

TEST_F(ControlTabTest, EffectButtonTogglesThePassAndFiresTheChange) {
    start();
    struct Counter {
        int n = 0;
        void on(int&) { ++n; }
    } counter;
    ofAddListener(g.changeEffectEvent, &counter, &Counter::on);
    int& changes = counter.n;
    clickCentre(*tab->fxButtons[6]);
    update();
    EXPECT_TRUE(g.fxOn[6]);
    EXPECT_EQ(tab->fxButtons[6]->fill, 100);
    EXPECT_EQ(changes, 1);
    clickCentre(*tab->fxButtons[6]);
    update();
    EXPECT_FALSE(g.fxOn[6]);
    EXPECT_EQ(tab->fxButtons[6]->fill, 0);
    EXPECT_EQ(changes, 2);
    ofRemoveListener(g.changeEffectEvent, &counter, &Counter::on);
}

TEST_F(ControlTabTest, LearnButtonTogglesMidiLearn) {
    start();
    clickCentre(tab->learnButton);
    update();
    EXPECT_TRUE(hub.midiLearn);
    EXPECT_EQ(tab->learnButton.fill, 100);
    clickCentre(tab->learnButton);
    update();
    EXPECT_FALSE(hub.midiLearn);
    EXPECT_EQ(tab->learnButton.fill, 0);

    // Leaving the tab switches learn off; the button keeps its light.
    clickCentre(tab->learnButton);
    update();
    ::testing::internal::CaptureStdout();
    tab->unactiveTab();
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "unactive tab control\n");
    EXPECT_FALSE(hub.midiLearn);
    EXPECT_EQ(tab->learnButton.fill, 100);
}

// Learn mode without a MIDI input is said over the top of the preview, right of the learn button,
// for as long as both hold; the mode itself stays on, for when a port opens.
TEST_F(ControlTabTest, LearnWithoutAMidiInputSaysSoWhileTheModeStaysOn) {
    start();
    bool portOpen = false;
    tab->midiInputOpen = [&portOpen] { return portOpen; };
    auto said = [&]() -> std::optional<DrawnString> {
        renderer->clearCommands();
        tab->_draw();
        for (const DrawnString& s : drawnStrings(*renderer))
            if (s.text == "No MIDI input: nothing to learn from") return s;
        return std::nullopt;
    };
    EXPECT_FALSE(said().has_value()) << "learn is off";

    clickCentre(tab->learnButton);
    EXPECT_EQ(update(), "No MIDI input: nothing to learn from\n");
    ASSERT_TRUE(hub.midiLearn);
    const std::optional<DrawnString> s = said();
    ASSERT_TRUE(s.has_value());
    // Baseline 91 + 18 - 5, the glyphs 10 pixels above it.
    EXPECT_EQ(s->x, 224);
    EXPECT_EQ(s->y, 94);
    EXPECT_EQ(s->color.r, 221);
    EXPECT_EQ(s->color.g, 136);
    EXPECT_EQ(s->color.b, 136);

    portOpen = true;
    EXPECT_FALSE(said().has_value()) << "a port opened";
    EXPECT_TRUE(hub.midiLearn);
    portOpen = false;
    EXPECT_TRUE(said().has_value()) << "the port closed again";

    clickCentre(tab->learnButton);
    EXPECT_EQ(update(), "");
    EXPECT_FALSE(said().has_value()) << "learn switched off";

    // With a port open, switching learn on says nothing.
    portOpen = true;
    clickCentre(tab->learnButton);
    EXPECT_EQ(update(), "");
    EXPECT_TRUE(hub.midiLearn);
    EXPECT_FALSE(said().has_value());
}

TEST_F(ControlTabTest, FaderGainsAndMeterHeights) {
    start();
    simpleSlider& low = tab->eqSliders[0];
    simpleSlider& high = tab->eqSliders[2];
    low.pos = int(low.y);             // cap at the top: +50
    high.pos = int(high.y + 52 - 28); // at the bottom: -50
    struct Level {
        float eq;
        int bar;
    };
    const Level levels[3] = {{4.75f, 38}, {4.7f, 37}, {0.2f, 1}};
    for (int i = 0; i < 3; ++i)
        g.eq[size_t(i)] = levels[i].eq;
    update();
    EXPECT_NEAR(g.eqGain[0], 1.8333333f, 1e-6);
    EXPECT_EQ(g.eqGain[1], 1.0f);
    EXPECT_NEAR(g.eqGain[2], 0.1666667f, 1e-6);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(tab->eqMeters[size_t(i)], levels[i].bar) << i;
    g.eq[0] = 100;
    update();
    EXPECT_EQ(tab->eqMeters[0], 38);
}

TEST_F(ControlTabTest, ShortcutsAndAutomaticModeButtons) {
    start();
    g.textEditing = true; // commands from the tab act while a field has the keyboard
    g.presetMod = 2;
    clickCentre(tab->modUpButton);
    clickCentre(tab->breakButton);
    clickCentre(tab->nextButton);
    update();
    EXPECT_EQ(g.presetMod, 3);
    EXPECT_TRUE(g.breaker);
    EXPECT_EQ(g.presetStep, 1);
    update();
    EXPECT_EQ(tab->breakButton.fill, 100);

    clickCentre(tab->autoButtons[3]); // param
    clickCentre(tab->autoSlowButton);
    update();
    EXPECT_TRUE(g.paramAuto);
    EXPECT_TRUE(g.autoSlow);
    EXPECT_EQ(tab->autoButtons[3].fill, 0); // lit from the next frame
    update();
    EXPECT_EQ(tab->autoButtons[3].fill, 100);
    EXPECT_EQ(tab->autoButtons[2].fill, 0); // preset mode off
}

TEST_F(ControlTabTest, ColourEditorClosesTheShortcutsToTheMouseOnly) {
    start();
    g.presetMod = 1;
    tab->modUpButton.midiKey = ": 1 Control 9";
    clickCentre(tab->colorButton);
    update();
    ASSERT_TRUE(tab->colorEditorOpen);
    clickCentre(tab->modUpButton);
    update();
    EXPECT_EQ(g.presetMod, 1);
    sendKey(hub, ": 1 Control 9 = 40 ");
    update();
    EXPECT_EQ(g.presetMod, 2);
    // Showing the tab again while the editor is open keeps them closed.
    tab->unactiveTab();
    tab->activeTab();
    clickCentre(tab->modUpButton);
    update();
    EXPECT_EQ(g.presetMod, 2);
    clickCentre(tab->colorButton);
    update();
    EXPECT_FALSE(tab->colorEditorOpen);
    clickCentre(tab->modUpButton);
    update();
    EXPECT_EQ(g.presetMod, 3);
}

TEST_F(ControlTabTest, ForcedRedrawComesInThe19thFrameAfterInit) {
    start();
    tab->init();
    update(); // the first frame's change watch requests a redraw; take it
    hub.redraw = false;
    update(17);
    EXPECT_FALSE(hub.redraw);
    update();
    EXPECT_TRUE(hub.redraw);
    EXPECT_EQ(tab->redrawCountdown, 0);
}

TEST_F(ControlTabTest, MidiDotShowsOnceAfterAKey) {
    start();
    tab->unactiveTab();
    sendKey(hub, ": 1 Control 3 = 7F ");
    tab->activeTab();
    auto dots = [&] {
        int n = 0;
        for (const ofDrawCommand& c : renderer->getCommands(ofDrawKind::Circle))
            if (c.args.size() >= 2 && c.args[0] == 102 && c.args[1] == 101) ++n;
        return n;
    };
    renderer->clearCommands();
    tab->_draw();
    EXPECT_EQ(dots(), 1);
    renderer->clearCommands();
    tab->_draw();
    EXPECT_EQ(dots(), 0);
}

// The control tab beside the real preset tab: a slot press is resolved in the same frame.
class ControlBesidePresetTabTest : public presettab::PresetTabTest {
protected:
    void TearDown() override {
        control.reset();
        presettab::PresetTabTest::TearDown();
    }
    std::unique_ptr<tabControl> control;
};

TEST_F(ControlBesidePresetTabTest, ASlotPressAcrossAnInactiveTileSelectsThePressedTile) {
    start();
    ::testing::internal::CaptureStdout();
    control = std::make_unique<tabControl>();
    control->setup(hub, &g);
    g.presetItems[19]->active = false;              // row 2, column 3
    g.presetIndex = g.presetItems[18]->presetIndex; // column 2
    hub.redraw = true;
    control->_draw();
    ASSERT_EQ(g.presetSlot, 2);
    pressAt(hub, 23 + 90 * 5 + 40, 390);
    releaseAt(hub, 23 + 90 * 5 + 40, 390);
    control->_update();
    tab->_update();
    ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(g.presetIndex, g.presetItems[21]->presetIndex);
    EXPECT_EQ(g.presetStep, 0);
}

TEST_F(ControlTabTest, SpeedDotFollowsTheSchemesBlinking) {
    start();
    struct Case {
        double t;
        bool slow, shown;
    };
    // Slow: cos(8 t) > 0.4; fast: cos(16 t) > 0.8.
    const Case cases[] = {
        {0.0, true, true},   {0.0, false, true},   // cos 0 = 1
        {0.1, true, true},   {0.1, false, false},  // cos 0.8 = 0.697; cos 1.6 = -0.029
        {0.15, true, false}, {0.03, false, true},  // cos 1.2 = 0.362; cos 0.48 = 0.887
        {0.04, false, true}, {0.05, false, false}, // cos 0.64 = 0.802; cos 0.8 = 0.697
    };
    for (const Case& c : cases) {
        ofSetTimeSource([t = c.t] { return t; });
        g.autoSlow = c.slow;
        renderer->clearCommands();
        tab->_draw();
        int dots = 0;
        for (const ofDrawCommand& d : renderer->getCommands(ofDrawKind::Circle))
            if (d.args[0] == 35 && d.args[1] == 101 && d.args[3] == 10) ++dots;
        EXPECT_EQ(dots, c.shown ? 1 : 0) << c.t << " " << c.slow;
    }
    ofResetTimeSource();
}

// Every handler of the tab and its widgets goes with it, the MIDI-key one seen by the tab itself too.
TEST_F(ControlTabTest, ADestroyedTabLeavesNothingListeningOnItsHub) {
    start();
    tab->activeTab();
    EXPECT_EQ(hub.midiKeyEvent.size(), 1u + 11u + 31u) << "the tab, 11 knobs and 31 buttons";
    tab.reset();
    EXPECT_EQ(hub.mouseMoveEvent.size(), 0u);
    EXPECT_EQ(hub.mouseReleasedEvent.size(), 0u);
    EXPECT_EQ(hub.mouseDragEvent.size(), 0u);
    EXPECT_EQ(hub.keyPressedEvent.size(), 0u);
    // Else the key and the press below would reach a destroyed tab.
    ASSERT_EQ(hub.midiKeyEvent.size(), 0u);
    ASSERT_EQ(hub.mouseClicEvent.size(), 0u);
    sendKey(hub, ": 1 Control 3 = 7F ");
    pressAt(hub, 600, 140);
}
