// The preset tab of the control window: the grid of preset tiles (8 columns, at most 200), its
// scrolling, reordering, activation and selection, the preview snapshot, the deletion of external
// presets, and the resolution of step requests into the selected preset.
#pragma once

#include "itemPreset.h"
#include "ofEvents.h"
#include "ofFbo.h"
#include "ofImage.h"
#include "ofVec2f.h"
#include "simpleBtn.h"

#include <memory>
#include <string>
#include <vector>

class Global;
class eventsObject;

class tabPreset {
public:
    // The grid holds at most this many tiles, the size of the preset table.
    static constexpr int maxTiles = 200;

    tabPreset() = default;
    // Stops the tiles listening: they stay in Global::presetItems.
    ~tabPreset();
    tabPreset(const tabPreset&) = delete;
    tabPreset& operator=(const tabPreset&) = delete;

    void setup(eventsObject& hub, Global* gl);
    // Builds one tile per preset once the presets are indexed, in the saved order.
    void init();
    void addItem(int index);
    void activeTab();
    void unactiveTab();
    // Tiles for imported presets, the menu buttons and scroll bar, the tile pass, step requests.
    void _update();
    void updatePreset();
    void updateMenu();
    void updateItems();
    void updateStep();
    // Once the output has drawn its first frame, decodes the pictures of a few tiles per frame, so
    // that the tab's first showing finds them ready and start-up does not wait for them.
    void decodeSomeTiles();
    void mouseScroll(ofVec2f& delta);
    void _draw();
    void _drawFbo();
    // Read and write the PRESETS section of the settings document.
    void loadPresetList();
    void savePresetList();

    Global* gl = nullptr;
    eventsObject* events = nullptr;
    bool shown = false;
    std::vector<itemPreset*> items; // creation order, which is preset-table order
    int slotX[maxTiles] = {};
    int slotY[maxTiles] = {};
    int layoutFrames = 0;
    int tileCount = 0;
    int itemsAdded = 0;
    int deletedCount = 0;
    simpleBtn invertButton;
    simpleBtn sortButton;
    simpleBtn resetButton;
    simpleBtn snapButton;
    simpleBtn scrollBar;
    ofImage menuImage;
    ofImage thumbImage;
    ofFbo fbo;

private:
    void relayout();
    void moveTilesToSlots();
    void deleteItem(itemPreset* tile);
    void takeSnapshot();
    void setButtonsEnabled(bool on);

    bool initialised = false;
    // The preset the static part last framed; a selection made elsewhere (the output window's
    // keys, the automatic mode, OSC, the output leaving a preset too slow to draw, whose tile is
    // then dimmed) asks for a redraw so the frame follows it.
    int framedIndex = -1;
    ofEventListener scrollListener;
    // Deleted tiles are kept until the tab goes: a peer may still hold a pointer from this frame.
    std::vector<std::unique_ptr<itemPreset>> deletedItems;
};
