// The preset tab over 90 built-in presets and two external ones: tiles from the preset lists, the
// step requests, invert, sort and reset, drag reordering with its glide, click selection, the wheel
// and scroll bar, deletion in a throw-away bundle, tiles for presets imported while hidden, and
// what the static part draws.
#include "ControlTestSupport.h"
#include "presetTabFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using namespace presettab;

namespace {

// Centre of grid slot i while the grid is at the top.
ofVec2f slotCentre(int i) {
    return {float(23 + 90 * (i % 8) + 42), float(140 + 94 * (i / 8) + 42)};
}

void click(eventsObject& hub, ofVec2f p) {
    pressAt(hub, p.x, p.y);
    releaseAt(hub, p.x, p.y);
}

void drag(eventsObject& hub, ofVec2f from, ofVec2f to) {
    moveTo(hub, from.x, from.y);
    pressAt(hub, from.x, from.y);
    dragTo(hub, (from.x + to.x) / 2, (from.y + to.y) / 2);
    dragTo(hub, to.x, to.y);
    releaseAt(hub, to.x, to.y);
}

TEST_F(PresetTabTest, InitMakesOneTilePerPresetAndSelectsTheFirst) {
    g.presetIndex = 17;
    std::string printed = start();
    EXPECT_EQ(printed, "init tab preset\nerror with data folder / presets.xml presets\n");
    ASSERT_EQ(g.presetItems.size(), 92u);
    EXPECT_EQ(tab->items, g.presetItems);
    EXPECT_EQ(tab->tileCount, 92);
    EXPECT_EQ(tab->itemsAdded, 92);
    EXPECT_EQ(g.presetIndex, 0);
    EXPECT_EQ(selectedTiles(), std::vector<int>{0});
    struct Case {
        int i;
        const char* name;
        int type, badge;
        float x, y;
    };
    for (const Case& c : std::vector<Case>{{0, "B00", 0, 0, 23, 140},
                                           {9, "B09", 0, 0, 113, 234},
                                           {89, "B89", 0, 0, 113, 1174},
                                           {90, "Glow", 2, 0x205020, 203, 1174},
                                           {91, "Scene", 1, 0x202050, 293, 1174}}) {
        const itemPreset* t = g.presetItems[c.i];
        EXPECT_EQ(t->name, c.name);
        EXPECT_EQ(t->presetIndex, c.i);
        EXPECT_EQ(t->type, c.type) << c.name;
        EXPECT_EQ(t->badgeColor, c.badge) << c.name;
        EXPECT_EQ(t->x, c.x) << c.name;
        EXPECT_EQ(t->y, c.y) << c.name;
        EXPECT_EQ(t->width, 84);
        EXPECT_TRUE(t->active);
    }
}

TEST_F(PresetTabTest, NothingHappensBeforeInit) {
    tab = std::make_unique<tabPreset>();
    tab->setup(hub, &g);
    ::testing::internal::CaptureStdout();
    g.presetStep = 1;
    tab->_update();
    ofVec2f wheel{0, -3};
    ofNotifyEvent(hub.mouseScrollEvent, wheel);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
    EXPECT_TRUE(g.presetItems.empty());
    EXPECT_EQ(g.presetStep, 1);
}

TEST_F(PresetTabTest, StepRequests) {
    start();
    struct Case {
        const char* name;
        int from, step;
        std::vector<int> inactive;
        int to;                         // -1: no active tile reached, the selection stays
        std::vector<int> unusable = {}; // presets too slow to draw
    };
    const std::vector<Case> cases = {
        {"next", 5, 1, {}, 6},
        {"previous", 5, -1, {}, 4},
        {"next from the last wraps to the first", 91, 1, {}, 0},
        {"previous from the first wraps to the last", 0, -1, {}, 91},
        {"+3 from the second-to-last lands on the first", 90, 3, {}, 0},
        {"-2 from the first lands on the last", 0, -2, {}, 91},
        {"inactive tiles are skipped", 5, 1, {6, 7, 8, 9}, 10},
        {"skipping goes on through the wrap", 90, 1, {91, 0, 1}, 2},
        {"backwards through the wrap", 2, -1, {0, 1}, 91},
        {"the current tile is the only active one", 5, 1, join(range(0, 4), range(6, 91)), 5},
        {"a step of 8 moves one row", 12, 8, {}, 20},
        {"a preset too slow to draw is skipped", 89, 1, {}, 91, {90}},
        {"backwards over it", 91, -1, {}, 89, {90}},
        {"slow and inactive ones through the wrap", 91, 1, {1}, 3, {0, 2}},
    };
    for (const Case& c : cases) {
        for (itemPreset* t : g.presetItems)
            t->active = true;
        for (int i : c.inactive)
            g.presetItems[i]->active = false;
        g.presetRefusals.assign(g.presetItems.size(), "");
        for (int i : c.unusable)
            g.presetRefusals[i] = "refused";
        g.presetIndex = c.from;
        g.presetStep = c.step;
        std::string printed = framesPrinting(1);
        EXPECT_EQ(g.presetStep, 0) << c.name;
        EXPECT_EQ(g.presetIndex, c.to) << c.name;
        EXPECT_EQ(selectedTiles(), std::vector<int>{c.to}) << c.name;
        EXPECT_EQ(printed, "New preset index : " + std::to_string(c.to) + "\n") << c.name;
    }

    // No active tile at all: the selection stays, the request is cleared, nothing is printed.
    for (itemPreset* t : g.presetItems)
        t->active = false;
    g.presetIndex = 7;
    g.presetStep = 1;
    EXPECT_EQ(framesPrinting(1), "");
    EXPECT_EQ(g.presetStep, 0);
    EXPECT_EQ(g.presetIndex, 7);
    EXPECT_EQ(selectedTiles(), std::vector<int>{7});
}

TEST_F(PresetTabTest, ASelectionMadeElsewhereRedrawsTheFrame) {
    start();
    tab->_draw();
    frames(1);
    EXPECT_FALSE(hub.redraw);
    // A step from the output window's keys reaches the tab without any control-window event.
    g.presetStep = 1;
    framesPrinting(1);
    EXPECT_EQ(g.presetIndex, 1);
    EXPECT_TRUE(hub.redraw);
    tab->_draw();
    frames(1);
    EXPECT_FALSE(hub.redraw);
}

TEST_F(PresetTabTest, StepFollowsTheGridOrderNotTheTable) {
    start();
    // Tile 10 dragged onto tile 3: the grid reads 0 1 2 10 3 4 ...
    tab->activeTab();
    drag(hub, slotCentre(10), slotCentre(3));
    frames(10);
    g.presetIndex = 2;
    g.presetStep = 1;
    frames(1);
    EXPECT_EQ(g.presetIndex, 10);
    g.presetStep = 1;
    frames(1);
    EXPECT_EQ(g.presetIndex, 3);
}

TEST_F(PresetTabTest, AStepWaitsWhileNoTileHoldsTheCurrentPresetAndAClickResumesIt) {
    start();
    tab->activeTab();
    // Delete Glow (tile 90) while it is the current preset.
    g.presetIndex = 90;
    ofVec2f glow = slotCentre(90);
    moveTo(hub, glow.x, glow.y);
    int s = 's';
    ofNotifyEvent(hub.keyPressedEvent, s);
    ofNotifyEvent(hub.keyPressedEvent, s);
    framesPrinting(1);
    ASSERT_EQ(g.presetItems.size(), 91u);
    g.presetStep = 1;
    EXPECT_EQ(framesPrinting(11), "");
    EXPECT_EQ(g.presetStep, 1);
    EXPECT_EQ(g.presetIndex, 90);
    EXPECT_TRUE(selectedTiles().empty());
    // A click on tile 3 selects it and the waiting step moves on from there in the same frame.
    click(hub, slotCentre(3));
    EXPECT_EQ(framesPrinting(1), "New preset index : 4\n");
    EXPECT_EQ(g.presetIndex, 4);
    EXPECT_EQ(g.presetStep, 0);
    EXPECT_EQ(selectedTiles(), std::vector<int>{4});
}

TEST_F(PresetTabTest, ClickSelectsActiveTilesOnly) {
    start();
    tab->activeTab();
    g.presetItems[12]->active = false;
    click(hub, slotCentre(12));
    frames(1);
    EXPECT_EQ(g.presetIndex, 0);
    EXPECT_EQ(selectedTiles(), std::vector<int>{0});
    // 'q' over it activates it; the next click selects it.
    ofVec2f p = slotCentre(12);
    moveTo(hub, p.x, p.y);
    int q = 'q';
    ofNotifyEvent(hub.keyPressedEvent, q);
    click(hub, p);
    frames(1);
    EXPECT_EQ(g.presetIndex, 12);
    EXPECT_EQ(selectedTiles(), std::vector<int>{12});
    // A drag that ends on empty space snaps back and selects nothing.
    drag(hub, slotCentre(20), {740, 20});
    frames(2);
    EXPECT_EQ(g.presetIndex, 12);
    EXPECT_EQ(order(), range(0, 91));
    EXPECT_EQ(g.presetItems[20]->x, 23 + 90 * 4);
    EXPECT_EQ(g.presetItems[20]->y, 140 + 94 * 2);
}

// A preset the output left for taking too long per frame: a click on its tile is refused with its
// line and changes nothing, and its tile is drawn dimmed with a mark.
TEST_F(PresetTabTest, APresetTooSlowToDrawIsRefusedOnClickAndDimmed) {
    fillPresets(g, 8, {{"Glow", "Shader preset"}, {"Scene", "Quartz preset"}});
    start();
    tab->activeTab();
    g.presetRefusals = std::vector<std::string>(9);
    g.presetRefusals[8] = "Preset Glow is not used again in this run: one frame of it took 3.2 s";
    click(hub, slotCentre(8));
    EXPECT_EQ(framesPrinting(1), "Preset Glow is not used again in this run: one frame of it took 3.2 s\n");
    EXPECT_EQ(g.presetIndex, 0);
    EXPECT_EQ(selectedTiles(), std::vector<int>{0});
    click(hub, slotCentre(9)); // the usable one beside it
    EXPECT_EQ(framesPrinting(1), "");
    EXPECT_EQ(g.presetIndex, 9);

    renderer->clearCommands();
    hub.redraw = true;
    tab->_draw();
    // Tile 8 at (23, 234): a (0, 0, 0, 170) cover over it and "SLOW" at (26, 312) in (220, 90, 90).
    auto covers = [&](int x, int y) {
        for (const auto& c : renderer->getCommands())
            if (c.kind == ofDrawKind::Rectangle && c.args.size() >= 5 && c.args[0] == x && c.args[1] == y &&
                c.args[3] == 86 && c.args[4] == 87 && c.color.r == 0 && c.color.a == 170)
                return true;
        return false;
    };
    auto marked = [&](float x, float y) {
        for (const auto& t : firstGlyphs(*renderer))
            if (t.x == x && t.color.r == 220 && t.color.g == 90 && t.y > y - 12 && t.y <= y) return true;
        return false;
    };
    EXPECT_TRUE(covers(22, 233));
    EXPECT_TRUE(marked(26, 312));
    EXPECT_FALSE(covers(112, 233)); // tile 9
    EXPECT_FALSE(marked(116, 312));
}

TEST_F(PresetTabTest, InvertKeepsTheSelectedTileActive) {
    start();
    g.presetItems[3]->active = false;
    g.presetItems[4]->active = false;
    tab->invertButton.fired = 1;
    EXPECT_EQ(framesPrinting(1), "Pressed invert all\n");
    EXPECT_EQ(tab->invertButton.fired, 0);
    for (size_t i = 0; i < g.presetItems.size(); ++i)
        EXPECT_EQ(g.presetItems[i]->active, i == 0 || i == 3 || i == 4) << i;
    EXPECT_EQ(order(), range(0, 91));
}

TEST_F(PresetTabTest, SortPutsActiveTilesFirstAndResetRestoresTableOrder) {
    start();
    g.presetItems[0]->active = false;
    g.presetItems[1]->active = false;
    g.presetItems[50]->active = false;
    tab->sortButton.fired = 1;
    EXPECT_EQ(framesPrinting(1), "Pressed sort all\n");
    std::vector<int> sorted = join(join(range(2, 49), range(51, 91)), {0, 1, 50});
    EXPECT_EQ(order(), sorted);
    EXPECT_EQ(tab->layoutFrames, 9); // the glide began in the same frame
    frames(9);
    // Tile 2 glided into slot 0; B00 is in slot 89.
    EXPECT_EQ(g.presetItems[0]->x, 23);
    EXPECT_EQ(g.presetItems[0]->y, 140);
    EXPECT_EQ(g.presetItems[89]->presetIndex, 0);
    EXPECT_EQ(g.presetItems[89]->x, 113);
    EXPECT_EQ(g.presetItems[89]->y, 1174);

    tab->resetButton.fired = 1;
    EXPECT_EQ(framesPrinting(1), "Pressed reset all\n");
    EXPECT_EQ(order(), range(0, 91));
    EXPECT_FALSE(g.presetItems[0]->active);
    EXPECT_FALSE(g.presetItems[50]->active);
    EXPECT_TRUE(g.presetItems[2]->active);
}

TEST_F(PresetTabTest, DragReordersBothWaysAndGlides) {
    start();
    tab->activeTab();
    tab->_draw(); // frames the current preset
    drag(hub, slotCentre(10), slotCentre(3));
    frames(1);
    EXPECT_EQ(order(), join(join({0, 1, 2, 10}, range(3, 9)), range(11, 91)));
    EXPECT_EQ(g.presetIndex, 0); // a drag is no click
    EXPECT_EQ(tab->layoutFrames, 10);

    // The glide: tile 3 halves its way from slot 3 (x 293) to slot 4 (x 383), then snaps on.
    const itemPreset* t3 = g.presetItems[4];
    const std::vector<float> xs = {338, 360, 371, 377, 380, 381, 382, 382};
    for (size_t f = 0; f < xs.size(); ++f) {
        hub.redraw = false;
        frames(1);
        EXPECT_EQ(t3->x, xs[f]) << "glide frame " << f;
        EXPECT_EQ(t3->y, 140);
        EXPECT_TRUE(hub.redraw);
    }
    hub.redraw = false;
    frames(1);
    EXPECT_EQ(t3->x, 383);
    EXPECT_EQ(tab->layoutFrames, 0);
    EXPECT_FALSE(hub.redraw);
    EXPECT_EQ(t3->state, 0);

    // Back the other way: tile 10 (now in slot 3) onto slot 10.
    drag(hub, slotCentre(3), slotCentre(10));
    frames(10);
    EXPECT_EQ(order(), range(0, 91));
    EXPECT_EQ(g.presetItems[10]->x, 203);
    EXPECT_EQ(g.presetItems[10]->y, 234);

    // Tile 3 onto tile 10: tiles 4..10 move one slot back.
    drag(hub, slotCentre(3), slotCentre(10));
    frames(10);
    EXPECT_EQ(order(), join(join(range(0, 2), range(4, 10)), join({3}, range(11, 91))));
}

TEST_F(PresetTabTest, GlideWipesClicksAndDeletions) {
    start();
    tab->activeTab();
    tab->sortButton.fired = 1; // all active: the order stays, the glide starts
    framesPrinting(1);
    click(hub, slotCentre(7));
    frames(1);
    EXPECT_EQ(g.presetIndex, 0);
    frames(9);
    click(hub, slotCentre(7));
    frames(1);
    EXPECT_EQ(g.presetIndex, 7);
}

TEST_F(PresetTabTest, WheelScrollsByEightAndClamps) {
    start();
    struct Case {
        const char* name;
        int startTop;
        float wheel;
        int top;
    };
    // The last row's y is the top + 1034.
    const std::vector<Case> cases = {
        {"down one unit", 140, -1, 132},
        {"up one unit at the top", 140, 1, 139},
        {"up three units from above the top", 100, 3, 124},
        {"up far", 100, 40, 139},
        {"down until the last row reaches 441", 140, -200, 441 - 1034},
        {"down from the end", 441 - 1034, -1, 441 - 1034},
        {"a fraction is truncated", 140, -0.6f, 136},
    };
    for (const Case& c : cases) {
        const int shift = c.startTop - tab->slotY[0];
        for (int& y : tab->slotY)
            y += shift;
        ofVec2f wheel{0, c.wheel};
        ofNotifyEvent(hub.mouseScrollEvent, wheel);
        EXPECT_EQ(tab->slotY[0], c.top) << c.name;
        EXPECT_EQ(tab->slotY[91], c.top + 1034) << c.name;
        EXPECT_EQ(g.presetItems[0]->y, c.top) << c.name;
        EXPECT_EQ(g.presetItems[91]->y, c.top + 1034) << c.name;
    }
}

// 97 tiles fill twelve rows and start a thirteenth: scrolled to the end by the wheel or by the
// scroll bar's lowest point, the last tile stands wholly between the menu band (y 130) and the bottom
// message bar (y 540).
TEST_F(PresetTabTest, TheLastOfNinetySevenTilesScrollsFullyIntoView) {
    for (bool wheel : {true, false}) {
        SCOPED_TRACE(wheel ? "wheel" : "scroll bar");
        TearDown();
        SetUp();
        fillPresets(g, 90,
                    {{"S1", "Shader preset"},
                     {"S2", "Shader preset"},
                     {"S3", "Shader preset"},
                     {"S4", "Shader preset"},
                     {"S5", "Shader preset"},
                     {"S6", "Shader preset"},
                     {"Q1", "Quartz preset"}});
        start();
        ASSERT_EQ(tab->tileCount, 97);
        if (wheel) {
            ofVec2f down{0, -200};
            ofNotifyEvent(hub.mouseScrollEvent, down);
        } else {
            tab->scrollBar.pressed = true;
            tab->scrollBar.mouseY = 489;
            frames(1);
        }
        const itemPreset* last = g.presetItems.back();
        EXPECT_EQ(last->x, 23);
        EXPECT_GE(last->y, 130);
        EXPECT_LE(last->y + last->height, 540) << last->y;
    }
}

TEST_F(PresetTabTest, WheelWorksWhileHiddenAndLeavesADraggedTile) {
    start();
    tab->unactiveTab();
    g.presetItems[5]->state = 2;
    g.presetItems[5]->x = 400;
    g.presetItems[5]->y = 400;
    ofVec2f wheel{0, -2};
    ofNotifyEvent(hub.mouseScrollEvent, wheel);
    EXPECT_EQ(g.presetItems[4]->y, 124);
    EXPECT_EQ(g.presetItems[5]->y, 400);
}

TEST_F(PresetTabTest, ScrollBarDrag) {
    struct Case {
        const char* name;
        int presets;
        int mouseY;
        int top;
    };
    // span = slotY[tileCount - 32] - slotY[0]; top = 140 + trunc((150 - y) * span / 310).
    const std::vector<Case> cases = {
        {"92 tiles, pointer at 200", 92, 200, 140 - 106}, // span 658: -50 * 658 / 310 = -106.1
        {"92 tiles, pointer at 150 shows the top", 92, 150, 140},
        {"92 tiles, pointer above the bar", 92, 148, 140},
        {"92 tiles, pointer below the bar", 92, 490, 140},
        {"41 tiles", 41, 300, 140 - 45}, // span 94: -150 * 94 / 310 = -45.5
        {"40 tiles stay at the top", 40, 300, 140},
        {"12 tiles stay at the top", 12, 489, 140},
    };
    for (const Case& c : cases) {
        TearDown();
        SetUp();
        fillPresets(g, c.presets, {});
        start();
        tab->scrollBar.pressed = true;
        tab->scrollBar.mouseY = c.mouseY;
        frames(1);
        EXPECT_EQ(tab->slotY[0], c.top) << c.name;
        EXPECT_EQ(g.presetItems[0]->y, c.top) << c.name;
        EXPECT_EQ(g.presetItems.back()->y, c.top + 94 * ((c.presets - 1) / 8)) << c.name;
    }
}

TEST_F(PresetTabTest, DeletingAnExternalPresetRemovesItsFilesOnly) {
    writeText(root / "presets" / "Glow.frag", "void main(){}");
    writeText(root / "presets" / "preview" / "Glow.png", "png");
    writeText(root / "presets" / "Glow.qtz", "other kind, kept");
    // Scene's preview is a link to a file outside: the link goes, the file stays.
    writeText(root / "outside.png", "outside");
    fs::create_symlink(root / "outside.png", root / "presets" / "preview" / "Scene.png");
    fs::create_directories(root / "presets" / "Scene.qtz"); // not a file: kept
    start();
    tab->activeTab();
    auto deleteTile = [&](int slot) {
        ofVec2f p = slotCentre(slot);
        moveTo(hub, p.x, p.y);
        int s = 's';
        ofNotifyEvent(hub.keyPressedEvent, s);
        EXPECT_EQ(g.presetItems[slot]->state, 7);
        ofNotifyEvent(hub.keyPressedEvent, s);
        ::testing::internal::CaptureStderr();
        frames(1);
        return ::testing::internal::GetCapturedStderr();
    };
    deleteTile(90);
    EXPECT_FALSE(fs::exists(root / "presets" / "Glow.frag"));
    EXPECT_FALSE(fs::exists(root / "presets" / "preview" / "Glow.png"));
    EXPECT_TRUE(fs::exists(root / "presets" / "Glow.qtz"));
    EXPECT_EQ(g.presetNames[90], "kill");
    EXPECT_EQ(g.presetNames.size(), 92u);
    EXPECT_EQ(order(), join(range(0, 89), {91}));
    EXPECT_EQ(tab->items.size(), 91u);
    EXPECT_EQ(tab->tileCount, 91);
    // Scene glides into Glow's slot.
    frames(10);
    EXPECT_EQ(g.presetItems[90]->x, 203);
    EXPECT_EQ(g.presetItems[90]->y, 1174);

    std::string log = deleteTile(90);
    EXPECT_TRUE(fs::exists(root / "outside.png"));
    EXPECT_FALSE(fs::is_symlink(root / "presets" / "preview" / "Scene.png"));
    EXPECT_TRUE(fs::is_directory(root / "presets" / "Scene.qtz"));
    EXPECT_NE(log.find("Scene.qtz"), std::string::npos) << log;
    EXPECT_EQ(g.presetNames[91], "kill");
    EXPECT_EQ(order(), range(0, 89));

    // A built-in cannot be armed.
    ofVec2f p = slotCentre(4);
    moveTo(hub, p.x, p.y);
    int s = 's';
    ofNotifyEvent(hub.keyPressedEvent, s);
    ofNotifyEvent(hub.keyPressedEvent, s);
    frames(1);
    EXPECT_EQ(g.presetItems.size(), 90u);
}

TEST_F(PresetTabTest, DeletionPathsStayInsideThePresetFolders) {
    writeText(root / "victim.frag", "keep");
    writeText(root / "presets" / "victim.png", "keep");
    fillPresets(g, 90, {{"../victim", "Shader preset"}});
    start();
    g.presetItems[90]->state = 6;
    ::testing::internal::CaptureStderr();
    frames(1);
    ::testing::internal::GetCapturedStderr();
    EXPECT_TRUE(fs::exists(root / "victim.frag"));
    EXPECT_TRUE(fs::exists(root / "presets" / "victim.png"));
    EXPECT_EQ(g.presetItems.size(), 90u);
}

TEST_F(PresetTabTest, PresetsImportedWhileHiddenGetTilesAtTheEnd) {
    start();
    tab->activeTab();
    // Delete Glow first, so the grid is shorter than the table.
    g.presetItems[90]->state = 6;
    ::testing::internal::CaptureStderr();
    frames(11);
    ::testing::internal::GetCapturedStderr();
    tab->unactiveTab();
    g.presetNames.push_back("Ripple");
    g.presetImages.push_back("presets/preview/Ripple.png");
    g.presetTitles.push_back("Shader preset");
    g.presetCount = 93;
    EXPECT_EQ(framesPrinting(1), "Preset : Add new item\n");
    ASSERT_EQ(g.presetItems.size(), 92u);
    itemPreset* ripple = g.presetItems.back();
    EXPECT_EQ(ripple->name, "Ripple");
    EXPECT_EQ(ripple->presetIndex, 92);
    EXPECT_EQ(ripple->type, 2);
    EXPECT_EQ(tab->tileCount, 92);
    EXPECT_EQ(tab->itemsAdded, 93);
    EXPECT_EQ(tab->items.back(), ripple);
    EXPECT_EQ(framesPrinting(12), "");
    EXPECT_EQ(ripple->x, 293); // grid slot 91, not table slot 92
    EXPECT_EQ(ripple->y, 1174);
    // It hears nothing until the tab is shown.
    moveTo(hub, 335, 1216);
    EXPECT_FALSE(ripple->hover);
    tab->activeTab();
    moveTo(hub, 336, 1216);
    EXPECT_TRUE(ripple->hover);
}

TEST_F(PresetTabTest, SaveWritesTheGridOrderAndFlags) {
    start();
    tab->activeTab();
    drag(hub, slotCentre(10), slotCentre(0));
    frames(10);
    g.presetItems[2]->active = false;
    tab->savePresetList();
    EXPECT_EQ(g.presetsXml.getNumTags("PRESETS:PS"), 92);
    ASSERT_TRUE(g.presetsXml.pushTag("PRESETS"));
    EXPECT_EQ(g.presetsXml.getValue("PS:NAME", "", 0), "B10");
    EXPECT_EQ(g.presetsXml.getValue("PS:NAME", "", 1), "B00");
    EXPECT_EQ(g.presetsXml.getValue("PS:ACTIVE", -1, 1), 1);
    EXPECT_EQ(g.presetsXml.getValue("PS:NAME", "", 2), "B01");
    EXPECT_EQ(g.presetsXml.getValue("PS:ACTIVE", -1, 2), 0);
    EXPECT_EQ(g.presetsXml.getValue("PS:NAME", "", 91), "Scene");
    g.presetsXml.popTag();
}

TEST_F(PresetTabTest, StaticPartFramesTheCurrentPresetAndDrawsTheDraggedTileLast) {
    start();
    g.presetIndex = 9;
    g.presetItems[3]->state = 2;
    g.presetItems[3]->set(600, 700, 84, 84);
    renderer->clearCommands();
    hub.redraw = true;
    tab->_draw();
    EXPECT_FALSE(hub.redraw);
    const auto& cmds = renderer->getCommands();
    // The frame behind tile 9 (113, 234): (109, 228, 92, 98) in (225, 225, 225).
    bool framed = false;
    for (const auto& c : cmds)
        if (c.kind == ofDrawKind::Rectangle && c.args.size() >= 5 && c.args[0] == 109 && c.args[1] == 228 &&
            c.args[3] == 92 && c.args[4] == 98 && c.color.r == 225)
            framed = true;
    EXPECT_TRUE(framed);
    // The menu band over the grid: (10, 80) to (750, 130) with rounded corners, in (51, 51, 51, 210).
    std::vector<const ofDrawCommand*> bands;
    for (const auto& c : cmds) {
        if (c.kind != ofDrawKind::Polygon || c.vertices.empty()) continue;
        float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
        for (const ofVec3f& v : c.vertices)
            x0 = std::min(x0, v.x), y0 = std::min(y0, v.y), x1 = std::max(x1, v.x), y1 = std::max(y1, v.y);
        if (std::fabs(x0 - 10) < 1e-3f && std::fabs(y0 - 80) < 1e-3f && std::fabs(x1 - 750) < 1e-3f &&
            std::fabs(y1 - 130) < 1e-3f)
            bands.push_back(&c);
    }
    ASSERT_EQ(bands.size(), 1u);
    EXPECT_TRUE(bands[0]->fill);
    EXPECT_FLOAT_EQ(bands[0]->color.r, 51);
    EXPECT_FLOAT_EQ(bands[0]->color.g, 51);
    EXPECT_FLOAT_EQ(bands[0]->color.b, 51);
    EXPECT_FLOAT_EQ(bands[0]->color.a, 210);
    EXPECT_EQ(bands[0]->blendMode, OF_BLENDMODE_ALPHA);
    // Labels: rows 0 to 4 are inside 20 < y < 600 (40 tiles), then the dragged tile at y 700.
    auto texts = firstGlyphs(*renderer);
    std::vector<DrawnText> labels;
    for (const auto& t : texts)
        if (t.color.r == 0xCC && t.color.a == 255) labels.push_back(t);
    ASSERT_EQ(labels.size(), 40u);
    EXPECT_EQ(labels.back().x, 603);
    EXPECT_EQ(labels.back().y, 706);
    // The scroll thumb at the top.
    bool thumb = false;
    for (const auto& c : cmds)
        if (c.kind == ofDrawKind::Texture && c.args.size() >= 2 && c.args[0] == 740 && c.args[1] == 140)
            thumb = true;
    EXPECT_TRUE(thumb);

    // Scrolled by 329 of its 658: the thumb is halfway down the 310 pixels.
    for (int& y : tab->slotY)
        y -= 329;
    renderer->clearCommands();
    hub.redraw = true;
    tab->_draw();
    thumb = false;
    for (const auto& c : renderer->getCommands())
        if (c.kind == ofDrawKind::Texture && c.args.size() >= 2 && c.args[0] == 740 && c.args[1] == 295)
            thumb = true;
    EXPECT_TRUE(thumb);

    // Without a redraw request only the buffer is drawn.
    renderer->clearCommands();
    tab->_draw();
    EXPECT_EQ(renderer->getCommands().size(), 1u);
}

TEST_F(PresetTabTest, BottomBarMessages) {
    struct Case {
        std::string presetsPath;
        int count;
        std::vector<std::string> texts;
    };
    const std::vector<Case> cases = {
        {"x/presets/", 92, {}},
        {"", 92, {"Preset folder doesn't found, please check it and relaunch app"}},
        {"x/presets/", 200, {"Custom content limited (100 max) "}},
    };
    start();
    for (const Case& c : cases) {
        g.presetsPath = c.presetsPath;
        g.presetCount = c.count;
        tab->itemsAdded = c.count; // no import pending
        renderer->clearCommands();
        tab->_drawFbo();
        size_t bars = 0;
        for (const auto& cmd : renderer->getCommands())
            if (cmd.kind == ofDrawKind::Rectangle && cmd.args.size() >= 4 && cmd.args[0] == 20 &&
                cmd.args[1] == 540)
                ++bars;
        EXPECT_EQ(bars, c.texts.size()) << c.count;
        size_t at30 = 0;
        for (const auto& t : firstGlyphs(*renderer))
            if (t.x == 30 && t.y == 542) ++at30;
        EXPECT_EQ(at30, c.texts.size()) << c.count;
    }
}

// The tiles are Global's and stay; the tab's own handlers (the wheel, the menu buttons) go with it.
TEST_F(PresetTabTest, ADestroyedTabNoLongerScrollsTheTiles) {
    start();
    tab->activeTab();
    EXPECT_EQ(hub.mouseScrollEvent.size(), 1u);
    const float before = g.presetItems[20]->y;
    tab.reset();
    ASSERT_EQ(hub.mouseScrollEvent.size(), 0u); // else the wheel below would reach a destroyed tab
    EXPECT_EQ(hub.mouseClicEvent.size(), 0u) << "the tiles stop listening too";
    EXPECT_EQ(hub.keyPressedEvent.size(), 0u);
    ofVec2f wheel{0, -2};
    ofNotifyEvent(hub.mouseScrollEvent, wheel);
    EXPECT_EQ(g.presetItems[20]->y, before);
}

} // namespace
