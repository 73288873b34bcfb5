// Global's defaults and colour banks, and the clamping entry points for outside input.
#include "Global.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {
// The start values other parts read before anything sets them.
TEST(Global, StartValuesOthersRelyOn) {
    Global g;
    EXPECT_EQ(g.presetCount, 0); // the preset table counts the slots up from it
    for (int i = 0; i < 3; ++i) // a gain of 0 would silence the analysis until the control tab exists
        EXPECT_FLOAT_EQ(g.eqGain[i], 1.0f) << i;
    ASSERT_EQ(g.fxOn.size(), 8u); // one per effect pass
    ASSERT_EQ(g.fxValue.size(), 8u);
    for (int i = 0; i < 8; ++i) { // the output starts with every effect off and at rest
        EXPECT_FALSE(g.fxOn[i]) << i;
        EXPECT_EQ(g.fxValue[i], 0) << i;
    }
    // The live controls at rest and no automatic mode running on the first frame.
    EXPECT_EQ(g.par1, 0);
    EXPECT_EQ(g.par2, 0);
    EXPECT_EQ(g.fade, 0);
    EXPECT_FALSE(g.shiftAuto || g.breakAuto || g.paramAuto || g.presetAuto || g.colorAuto || g.autoSlow);
    // What the control window shows at start.
    EXPECT_EQ(g.adminBackground, 0x222222);
    EXPECT_EQ(g.splashFrames, 80);
    EXPECT_EQ(g.versionText, "NUVIX LIVE 1.02");
    EXPECT_EQ(g.colorBank, 0);
    // The audio device table holds 16 inputs.
    EXPECT_EQ(g.inputNames.size(), 16u);
    EXPECT_EQ(g.inputIds.size(), 16u);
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
