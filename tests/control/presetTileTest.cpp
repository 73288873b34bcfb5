// The preset tile: what pointer and key sequences leave in its state and flags, the menu band
// that presses cannot reach, the hit test's strict edges, and the label cut.
#include "ControlTestSupport.h"
#include "eventsObject.h"
#include "itemPreset.h"

#include "ofGraphics.h"
#include "ofRecordingRenderer.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// Both tiles listen to one hub, so a sequence meant for one also shows what its neighbour makes of
// it. They span x 100 to 184 and 300 to 384, both with y 200 to 284, and do not overlap. The
// members are public because the case lambdas reach them through a PresetTile reference, which
// protected access from the derived test classes would not allow.
class PresetTile : public ::testing::Test {
public:
    void SetUp() override {
        ofSetCurrentRenderer(std::make_shared<ofRecordingRenderer>(760, 560));
        ::testing::internal::CaptureStderr();
        // The folder does not exist, and whatever the two calls print to stderr about it is
        // captured and dropped.
        tile.setObj(hub, "/nonexistent/");
        other.setObj(hub, "/nonexistent/");
        ::testing::internal::GetCapturedStderr();
        tile.set(100, 200, 84, 84);
        other.set(300, 200, 84, 84);
        tile.enable();
        other.enable();
    }
    // The key goes out through the hub, not to one tile, so the tests can also check that the
    // other tile ignores it.
    void key(int k) { ofNotifyEvent(hub.keyPressedEvent, k); }
    // Declared before the tiles: members are destroyed in reverse order, so the hub outlives both
    // of them.
    eventsObject hub;
    itemPreset tile, other;
};

// The expected states tell the outcomes apart: 0 after a press, 4 for a grabbed tile at release, 3
// for a release over a tile that was not grabbed, 5 for a release elsewhere, and 1 when the
// pointer merely comes over.
TEST_F(PresetTile, PointerSequences) {
    struct Case {
        const char* name;
        std::function<void(eventsObject&)> run;
        int state, otherState;
        bool moved, pressed;
        // The tile's top left corner after the sequence; 100, 200 means it did not move.
        float x, y;
    };
    const std::vector<Case> cases = {
        {"click",
         [](eventsObject& h) {
             pressAt(h, 142, 242);
             releaseAt(h, 142, 242);
         },
         4, 5, false, false, 100, 200},
        {"drag ending over the tile",
         [](eventsObject& h) {
             pressAt(h, 142, 242);
             // The press at 142, 242 holds the tile 42 pixels in from its corner on both axes. The
             // fractions are dropped, so the corner lands at 200 - 42 = 158 and 260 - 42 = 218.
             dragTo(h, 200.7f, 260.2f);
             releaseAt(h, 200, 260);
         },
         4, 5, true, false, 158, 218},
        {"drag onto the other tile",
         [](eventsObject& h) {
             // Grabbed 10 pixels in, so the drag to 330, 240 puts the corner at 320, 230. The
             // release is over both tiles: the dragged one gets 4, the one beneath it 3.
             pressAt(h, 110, 210);
             dragTo(h, 330, 240);
             releaseAt(h, 330, 240);
         },
         4, 3, true, false, 320, 230},
        {"press held, no release", [](eventsObject& h) { pressAt(h, 142, 242); }, 0, 0, false, true, 100,
         200},
        {"release without a press", [](eventsObject& h) { releaseAt(h, 142, 242); }, 3, 5, false, false, 100,
         200},
        {"press outside, drag",
         [](eventsObject& h) {
             // A drag moves only a tile that the press grabbed; here it just brings the pointer
             // over it.
             pressAt(h, 50, 50);
             dragTo(h, 142, 242);
         },
         1, 0, false, false, 100, 200},
        {"press on the left edge",
         [](eventsObject& h) {
             pressAt(h, 100, 242);
             dragTo(h, 150, 250);
         },
         1, 0, false, false, 100, 200},
        {"press on the bottom edge",
         [](eventsObject& h) {
             // 200 + 84 = 284 is already outside, while 283.9 in the last case still grabs.
             pressAt(h, 142, 284);
             dragTo(h, 150, 250);
         },
         1, 0, false, false, 100, 200},
        {"press just inside the bottom edge", [](eventsObject& h) { pressAt(h, 142, 283.9f); }, 0, 0, false,
         true, 100, 200},
    };
    for (const Case& c : cases) {
        // The framework ran SetUp once for the whole test; each case needs it again. Without it
        // the tile held by "press held, no release" would still be pressed in the next case, which
        // expects no press.
        SetUp();
        c.run(hub);
        EXPECT_EQ(tile.state, c.state) << c.name;
        EXPECT_EQ(other.state, c.otherState) << c.name;
        EXPECT_EQ(tile.moved, c.moved) << c.name;
        EXPECT_EQ(tile.pressed, c.pressed) << c.name;
        EXPECT_EQ(tile.x, c.x) << c.name;
        EXPECT_EQ(tile.y, c.y) << c.name;
    }
}

TEST_F(PresetTile, PressesInTheMenuBandDoNotGrab) {
    // The tile now spans y 100 to 184, so its upper part lies in the band: a press at 130 is
    // inside the tile yet does not grab, and 130.5 does.
    tile.set(100, 100, 84, 84);
    struct Case {
        float y;
        bool grabbed;
    };
    for (const Case& c :
         std::vector<Case>{{101, false}, {130, false}, {130.5f, true}, {131, true}, {183, true}}) {
        tile.pressed = false;
        pressAt(hub, 142, c.y);
        EXPECT_EQ(tile.pressed, c.grabbed) << c.y;
        if (c.grabbed) {
            // The offset is taken from the whole pixel: 130.5 gives 130 - 100 = 30.
            EXPECT_EQ(tile.grabY, int(c.y) - 100) << c.y;
        }
        releaseAt(hub, 0, 0);
    }
}

TEST_F(PresetTile, HoverChangesOnlyAtTheEdgeAndRequestsRedraws) {
    hub.redraw = false;
    moveTo(hub, 150, 250);
    EXPECT_TRUE(tile.hover);
    EXPECT_EQ(tile.state, 1);
    EXPECT_TRUE(hub.redraw);
    hub.redraw = false;
    // Set by hand so that a second move within the tile would show if it wrote the hover state 1
    // again.
    tile.state = 0;
    moveTo(hub, 160, 260);
    EXPECT_EQ(tile.state, 0);
    EXPECT_FALSE(hub.redraw);
    moveTo(hub, 184, 260); // the right edge is outside
    EXPECT_FALSE(tile.hover);
    EXPECT_EQ(tile.state, 5);
    EXPECT_TRUE(hub.redraw);
}

// q activates and w deactivates the tile under the pointer, except that w leaves a selected one
// active. s arms types 1 and 2 with state 7, and a second s confirms with state 6.
TEST_F(PresetTile, KeyRules) {
    struct Case {
        const char* name;
        int type;
        bool selected, active;
        std::function<void(PresetTile&)> run;
        int state;
        bool activeAfter;
    };
    auto over = [](PresetTile& t) { moveTo(t.hub, 150, 250); };
    // The lambdas hold a reference to the local "over", so the table must not outlive this test
    // body.
    const std::vector<Case> cases = {
        {"q over an inactive tile", 0, false, false,
         [&](PresetTile& t) {
             over(t);
             t.key('q');
         },
         1, true},
        {"q elsewhere", 0, false, false, [](PresetTile& t) { t.key('q'); }, 0, false},
        {"w over the tile", 0, false, true,
         [&](PresetTile& t) {
             over(t);
             t.key('w');
         },
         1, false},
        {"w over the selected tile", 0, true, true,
         [&](PresetTile& t) {
             over(t);
             t.key('w');
         },
         1, true},
        {"w elsewhere", 0, false, true, [](PresetTile& t) { t.key('w'); }, 0, true},
        {"s over a built-in", 0, false, true,
         [&](PresetTile& t) {
             over(t);
             t.key('s');
         },
         1, true},
        {"s over a shader arms", 2, false, true,
         [&](PresetTile& t) {
             over(t);
             t.key('s');
         },
         7, true},
        {"s over a composition arms", 1, false, true,
         [&](PresetTile& t) {
             over(t);
             t.key('s');
         },
         7, true},
        {"s twice confirms, moving within", 2, false, true,
         [&](PresetTile& t) {
             // Both points are inside the tile, so no edge is crossed and the armed state survives
             // the move.
             over(t);
             t.key('s');
             moveTo(t.hub, 120, 270);
             t.key('s');
         },
         6, true},
        {"leaving disarms", 2, false, true,
         [&](PresetTile& t) {
             // Leaving replaces 7 by 5, so the second s finds a tile that is neither armed nor
             // hovered and does nothing.
             over(t);
             t.key('s');
             moveTo(t.hub, 10, 10);
             t.key('s');
         },
         5, true},
        {"a click disarms", 1, false, true,
         [&](PresetTile& t) {
             over(t);
             t.key('s');
             pressAt(t.hub, 150, 250);
             releaseAt(t.hub, 150, 250);
         },
         4, true},
        {"armed confirms without hover", 2, false, true,
         [](PresetTile& t) {
             // Armed directly, with no pointer over the tile: confirming depends on the state
             // alone, while arming needs hover.
             t.tile.state = 7;
             t.key('s');
         },
         6, true},
        {"other keys", 2, false, true,
         [&](PresetTile& t) {
             over(t);
             t.key('x');
             t.key(0xF703);
         },
         1, true},
    };
    for (const Case& c : cases) {
        SetUp();
        tile.type = c.type;
        tile.selected = c.selected;
        tile.active = c.active;
        c.run(*this);
        EXPECT_EQ(tile.state, c.state) << c.name;
        EXPECT_EQ(tile.active, c.activeAfter) << c.name;
        // Only a release reaches the other tile: it happened elsewhere for it.
        EXPECT_EQ(other.state, std::string(c.name) == "a click disarms" ? 5 : 0) << c.name;
    }
}

TEST_F(PresetTile, DisabledTileHearsNothingAndIsIdle) {
    moveTo(hub, 150, 250);
    // Disabled in mid-press, so that disable() has a hover and a grab to clear, and the later drag
    // would move the tile if the grab survived.
    pressAt(hub, 150, 250);
    tile.disable();
    EXPECT_EQ(tile.state, 0);
    EXPECT_FALSE(tile.hover);
    EXPECT_FALSE(tile.pressed);
    releaseAt(hub, 150, 250);
    dragTo(hub, 10, 10);
    tile.type = 2;
    int s = 's';
    ofNotifyEvent(hub.keyPressedEvent, s);
    EXPECT_EQ(tile.state, 0);
    EXPECT_EQ(tile.x, 100);
    EXPECT_EQ(other.state, 5); // still enabled: the release was elsewhere
}

// Up to ten characters stay whole. A longer name keeps its first eight plus "..", ten in all, so
// eleven characters already lose three.
TEST(PresetTileLabel, LongNamesAreCut) {
    struct Case {
        const char* name;
        const char* label;
    };
    for (const Case& c : std::vector<Case>{{"WAV01", "WAV01"},
                                           {"", ""},
                                           {"ABCDEFGHIJ", "ABCDEFGHIJ"},
                                           {"ABCDEFGHIJK", "ABCDEFGH.."},
                                           {"my_long_shader", "my_long_.."}})
        EXPECT_EQ(itemPreset::label(c.name), c.label) << c.name;
}

TEST(PresetTileLabel, DrawnAtItsPlaceInTheGrid) {
    auto r = std::make_shared<ofRecordingRenderer>(760, 560);
    ofSetCurrentRenderer(r);
    itemPreset t;
    t.set(23, 140, 84, 84);
    t.name = "my_long_shader";
    t.type = 2;
    t.active = true;
    t._draw();
    auto texts = firstGlyphs(*r);
    // An assertion that ends the test, since the lines below index both entries.
    ASSERT_EQ(texts.size(), 2u);
    // Baselines at y + 16 and y + 78; the recorder puts each glyph's top 10 pixels above.
    EXPECT_EQ(texts[0].x, 26);
    // 140 + 16 - 10 = 146 for the name, and 140 + 78 - 10 = 208 for the type text below.
    EXPECT_EQ(texts[0].y, 146);
    EXPECT_EQ(texts[1].x, 79);
    EXPECT_EQ(texts[1].y, 208);
    EXPECT_EQ(texts[1].color.a, 100);
    size_t glyphs = 0;
    for (const auto& c : r->getCommands())
        if (c.kind == ofDrawKind::Texture && c.textureId == 0) ++glyphs;
    // An uncut name would give 14 + 3.
    EXPECT_EQ(glyphs, 10u + 3u); // "my_long_.." and "SHD"
}

} // namespace
