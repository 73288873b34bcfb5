// Global's defaults and colour banks, and the clamping entry points for outside input.
#include "Global.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {
TEST(Global, DefaultsTable) {
    Global g;
    struct Row {
        const char* field;
        long long value;
        long long expected;
    };
    const Row rows[] = {
        {"adminBackground", g.adminBackground, 0x222222},
        {"splashFrames", g.splashFrames, 80},
        {"color1", g.color1, 0xFFFFFF},
        {"color2", g.color2, 0xFFCA00},
        {"color3", g.color3, 0xA300D9},
        {"color4", g.color4, 0x000000},
        {"colorBank", g.colorBank, 0},
        {"fade", g.fade, 0},
        {"fadeOn", g.fadeOn, 0},
        {"par1", g.par1, 0},
        {"par2", g.par2, 0},
        {"banger", g.banger, 0},
        {"presetCount", g.presetCount, 0},
        {"presetIndex", g.presetIndex, 0},
        {"presetMod", g.presetMod, 0},
        {"presetStep", g.presetStep, 0},
        {"presetSlot", g.presetSlot, 0},
        {"inputCount", g.inputCount, 0},
        {"inputId", g.inputId, 0},
        {"syphonOn", g.syphonOn, 0},
        {"oscOn", g.oscOn, 0},
        {"oscUpdated", g.oscUpdated, 0},
        {"forceRedraw", g.forceRedraw, 0},
        {"textEditing", g.textEditing, 0},
        {"shiftAuto", g.shiftAuto, 0},
        {"breakAuto", g.breakAuto, 0},
        {"paramAuto", g.paramAuto, 0},
        {"presetAuto", g.presetAuto, 0},
        {"colorAuto", g.colorAuto, 0},
        {"autoSlow", g.autoSlow, 0},
        {"presetsIndexed", g.presetsIndexed, 0},
        {"breaker", g.breaker, 0},
        {"fxOn size", static_cast<long long>(g.fxOn.size()), 8},
        {"fxValue size", static_cast<long long>(g.fxValue.size()), 8},
        {"inputNames size", static_cast<long long>(g.inputNames.size()), 16},
        {"inputIds size", static_cast<long long>(g.inputIds.size()), 16},
    };
    for (const auto& r : rows)
        EXPECT_EQ(r.value, r.expected) << r.field;

    EXPECT_EQ(g.versionText, "NUVIX LIVE 1.02");
    EXPECT_TRUE(g.appName.empty() && g.basePath.empty() && g.presetsPath.empty());
    EXPECT_FLOAT_EQ(g.magnitude, 0.0f);
    for (int i = 0; i < 8; ++i) {
        EXPECT_FALSE(g.fxOn[i]);
        EXPECT_EQ(g.fxValue[i], 0);
        EXPECT_FALSE(g.presetSlotActive[i]);
    }
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(g.beatInterval[i], 0);
        EXPECT_FLOAT_EQ(g.beatEnvelope[i], 0.0f);
        EXPECT_FLOAT_EQ(g.eq[i], 0.0f);
        EXPECT_FLOAT_EQ(g.eqGain[i],
                        1.0f); // a gain of 0 would silence the analysis until the control tab exists
    }
    for (int i = 0; i < 16; ++i) {
        EXPECT_TRUE(g.inputNames[i].empty());
        EXPECT_EQ(g.inputIds[i], 0);
    }
    EXPECT_TRUE(g.presetNames.empty() && g.presetImages.empty() && g.presetTitles.empty());
    EXPECT_TRUE(g.droppedFiles.empty() && g.presetItems.empty());
    EXPECT_TRUE(g.par1Label.empty() && g.par2Label.empty());
    EXPECT_FALSE(g.echoFbo.isAllocated());
    EXPECT_TRUE(g.changeEffectEvent.empty() && g.changeSoundInputEvent.empty() && g.fullScreenEvent.empty() &&
                g.resizeEvent.empty() && g.repositionEvent.empty());
}

TEST(Global, ColourBanksAtConstruction) {
    const int banks[8][4] = {
        {0xFFFFFF, 0xFFCA00, 0xA300D9, 0x000000}, {0xFFFFFF, 0xAAAAAA, 0x444444, 0x000000},
        {0x000000, 0xFFFFFF, 0x00FFEE, 0x444444}, {0xFFFFFF, 0xFF00BB, 0x444444, 0x000000},
        {0xFFEF0D, 0xE8840C, 0xAA0000, 0x400C88}, {0x00FF00, 0xFFEF0D, 0xFF0000, 0x000000},
        {0x74FFF2, 0xFF73EC, 0xFEEB26, 0xFFFFFF}, {0x000000, 0x222222, 0x444444, 0xFFFFFF},
    };
    Global g;
    for (int b = 0; b < 8; ++b) {
        EXPECT_EQ(g.bankColor1[b], banks[b][0]) << "bank " << b;
        EXPECT_EQ(g.bankColor2[b], banks[b][1]) << "bank " << b;
        EXPECT_EQ(g.bankColor3[b], banks[b][2]) << "bank " << b;
        EXPECT_EQ(g.bankColor4[b], banks[b][3]) << "bank " << b;
    }
    // The current colours start as bank 0.
    EXPECT_EQ(g.color1, banks[0][0]);
    EXPECT_EQ(g.color2, banks[0][1]);
    EXPECT_EQ(g.color3, banks[0][2]);
    EXPECT_EQ(g.color4, banks[0][3]);
}

TEST(Global, OutsideValuesAreClampedAndNonFiniteDropped) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        double in;
        bool accepted;
        int expected; // field value afterwards (it starts at 7)
    };
    const Case amounts[] = {{0, true, 0},     {55.9, true, 55}, {-55.9, true, -55},
                            {100, true, 100}, {250, true, 100}, {-1e12, true, -100},
                            {nan, false, 7},  {inf, false, 7},  {-inf, false, 7}};
    for (const auto& c : amounts) {
        Global g;
        g.par1 = g.par2 = g.fade = g.fxValue[7] = 7;
        EXPECT_EQ(g.setPar1(c.in), c.accepted) << c.in;
        EXPECT_EQ(g.setPar2(c.in), c.accepted) << c.in;
        EXPECT_EQ(g.setFade(c.in), c.accepted) << c.in;
        EXPECT_EQ(g.setFxValue(7, c.in), c.accepted) << c.in;
        EXPECT_EQ(g.par1, c.expected) << c.in;
        EXPECT_EQ(g.par2, c.expected) << c.in;
        EXPECT_EQ(g.fade, c.expected) << c.in;
        EXPECT_EQ(g.fxValue[7], c.expected) << c.in;
    }

    const Case mods[] = {{3, true, 3}, {0, true, 1},   {-4, true, 1},
                         {9, true, 8}, {8.7, true, 8}, {nan, false, 7}};
    for (const auto& c : mods) {
        Global g;
        g.presetMod = 7;
        EXPECT_EQ(g.setPresetMod(c.in), c.accepted) << c.in;
        EXPECT_EQ(g.presetMod, c.expected) << c.in;
    }

    Global g;
    EXPECT_FALSE(g.setFxValue(8, 10)); // only 8 effects
    EXPECT_FALSE(g.setFxValue(-1, 10));
    EXPECT_TRUE(g.setColor(2, 0x1FFFFFF));
    EXPECT_EQ(g.color2, 0xFFFFFF);
    EXPECT_TRUE(g.setColor(4, -5));
    EXPECT_EQ(g.color4, 0);
    EXPECT_FALSE(g.setColor(5, 1));
    EXPECT_TRUE(g.setBankColor(7, 1, 0x123456));
    EXPECT_EQ(g.bankColor1[7], 0x123456);
    EXPECT_FALSE(g.setBankColor(8, 1, 0));
}

TEST(Global, SelectingABankCopiesItsColours) {
    Global g;
    ASSERT_TRUE(g.setColorBank(4));
    EXPECT_EQ(g.colorBank, 4);
    EXPECT_EQ(g.color1, 0xFFEF0D);
    EXPECT_EQ(g.color2, 0xE8840C);
    EXPECT_EQ(g.color3, 0xAA0000);
    EXPECT_EQ(g.color4, 0x400C88);
    ASSERT_TRUE(g.setColorBank(99)); // clamped to the last bank
    EXPECT_EQ(g.colorBank, 7);
    EXPECT_EQ(g.color4, 0xFFFFFF);
    EXPECT_FALSE(g.setColorBank(std::nan("")));
    EXPECT_EQ(g.colorBank, 7);
}
} // namespace
