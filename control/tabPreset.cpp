// The preset tab: one itemPreset tile per preset in an 8-column grid that glides into place after
// every change, with wheel and scroll-bar scrolling, drag-to-reorder, click selection, the invert,
// sort and reset buttons, the preview snapshot and the deletion of external presets. It is also
// where Global::presetStep becomes a new Global::presetIndex. Leans on the input hub, the tiles,
// the push buttons and the settings document's section helpers.
#include "tabPreset.h"

#include "Global.h"
#include "eventsObject.h"
#include "interfacePictures.h"
#include "itemPreset.h"
#include "ofBitmapFont.h"
#include "ofEvents.h"
#include "ofGraphics.h"
#include "ofLog.h"
#include "ofUtils.h"
#include "previewThumbnail.h"
#include "settingsDocument.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <iostream>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

namespace fs = std::filesystem;

namespace {
const char* kModule = "tabPreset";
// Entries naming no preset reported one by one; the rest are counted in one line.
constexpr int kReportedUnknownNames = 20;

// A file name that stays inside its folder: no separator and not a dot entry.
bool plainFileName(const std::string& name) {
    // A slash would lead the joined path out of the folder and a NUL would cut it short at the
    // system call, so "clip" passes while "../clip", ".." and an empty name are refused.
    return !name.empty() && name.find('/') == std::string::npos && name.find('\0') == std::string::npos &&
           name != "." && name != "..";
}

// Removes folder/file when it is a regular file or a link there (the link itself, not its target).
void removeInside(const fs::path& folder, const std::string& file) {
    if (!plainFileName(file)) {
        ofLogWarning(kModule) << "not removed, not a file name: " << ofPrintable(file);
        return;
    }
    fs::path path = folder / file;
    std::error_code ec;
    // symlink_status looks at the entry itself, so a link whose target is gone still counts as a
    // link and can be removed, while a folder of that name is left alone.
    fs::file_status st = fs::symlink_status(path, ec);
    if (ec || !(fs::is_regular_file(st) || fs::is_symlink(st))) {
        ofLogWarning(kModule) << "could not remove " << ofPrintable(path.string()) << ": no such file";
        return;
    }
    if (!fs::remove(path, ec))
        ofLogWarning(kModule) << "could not remove " << ofPrintable(path.string()) << ": " << ec.message();
}
} // namespace

// Walks items, not the grid's order. Tiles deleted earlier are no longer in it, but deleteItem
// disabled those when it took them out.
tabPreset::~tabPreset() {
    for (itemPreset* tile : items)
        tile->disable();
}

void tabPreset::setup(eventsObject& hub, Global* g) {
    events = &hub;
    gl = g;
    ofFbo::Settings settings;
    settings.width = 760;
    settings.height = 560;
    settings.internalformat = GL_RGB;
    // The buffer is drawn texel for pixel every frame: nearest sampling, the same picture, less work.
    settings.minFilter = GL_NEAREST;
    settings.maxFilter = GL_NEAREST;
    fbo.allocate(settings);
    // No glide is pending yet; relayout starts one by setting this counter.
    layoutFrames = 0;
    placeButton(invertButton, hub, 25, 96, 83, 21);
    placeButton(sortButton, hub, 125, 96, 83, 21);
    placeButton(resetButton, hub, 225, 96, 83, 21);
    placeButton(snapButton, hub, 708, 91, 26, 29);
    placeButton(scrollBar, hub, 740, 140, 18, 358, "", 20);
    // The wheel moves the grid whichever tab is shown.
    if (scrollListener.empty())
        scrollListener = hub.mouseScrollEvent.newListener(this, &tabPreset::mouseScroll, 200);
}

// Recomputes the slots from slotY[0], which it leaves as it is, so a re-sorted or shortened grid
// keeps its scroll offset. Slot 10, for example, is column 2 of row 1: x = 23 + 180 = 203, y =
// slotY[0] + 94. Tiles don't move here; updateItems brings them over during the next frames.
void tabPreset::relayout() {
    int n = std::min(tileCount, maxTiles);
    for (int i = 0; i < n; ++i) {
        slotX[i] = 23 + 90 * (i % 8);
        slotY[i] = slotY[0] + 94 * (i / 8);
    }
    // updateItems counts down before it looks, so 10 gives eight halving passes (9 down to 2) and
    // then one pass (1) that puts the tiles exactly on their slots.
    layoutFrames = 10;
}

// Used by both kinds of scrolling, where the grid has to follow at once instead of gliding. A tile
// in state 2 is the one being dragged and keeps its own position.
void tabPreset::moveTilesToSlots() {
    auto& tiles = gl->presetItems;
    for (size_t i = 0; i < tiles.size() && i < size_t(maxTiles); ++i)
        if (tiles[i]->state != 2) tiles[i]->setPosition(float(slotX[i]), float(slotY[i]));
}

void tabPreset::init() {
    std::cout << "init tab preset" << std::endl;
    tileCount = int(std::min(gl->presetNames.size(), size_t(maxTiles)));
    // The slots must be filled before the tiles are made, because addItem places each tile by its
    // slot.
    for (int i = 0; i < tileCount; ++i) {
        slotX[i] = 23 + 90 * (i % 8);
        slotY[i] = 140 + 94 * (i / 8);
    }
    initialised = true;
    for (int i = 0; i < tileCount; ++i)
        addItem(i);
    // Must follow the creation of the tiles, since saved entries are matched to them by name, and
    // precede the selection below, which takes the first tile of the restored order and not of the
    // name table.
    loadPresetList();
    if (!gl->presetItems.empty()) {
        gl->presetItems.front()->selected = true;
        gl->presetIndex = gl->presetItems.front()->presetIndex;
    }
    loadInterfacePicture(menuImage, gl->basePath, interfacePictures::presetMenu);
    loadInterfacePicture(thumbImage, gl->basePath, interfacePictures::scrollThumb);
    // Both are drawn at their own size on whole pixels.
    for (ofImage* image : {&menuImage, &thumbImage})
        if (image->isAllocated()) image->getTextureReference().setTextureMinMagFilter(GL_NEAREST, GL_NEAREST);
}

// Puts the same pointer in two lists: gl->presetItems is the order shown, which sorting and
// dragging change, and items is the order of creation, which the reset button restores. An index
// outside the name table or a full grid adds nothing and leaves itemsAdded alone, so callers that
// count tiles must check whether the list grew.
void tabPreset::addItem(int index) {
    if (index < 0 || index >= maxTiles || size_t(index) >= gl->presetNames.size() ||
        gl->presetItems.size() >= size_t(maxTiles))
        return;
    auto* tile = new itemPreset();
    gl->presetItems.push_back(tile);
    tile->set(float(slotX[index]), float(slotY[index]), 84, 84);
    tile->state = 0;
    tile->name = gl->presetNames[index];
    tile->presetIndex = index;
    tile->setObj(*events, gl->basePath);
    // Only the path is handed over here; decodeSomeTiles loads the picture later, so adding many
    // tiles does not hold up a frame.
    if (size_t(index) < gl->presetImages.size())
        tile->setImageOnFirstDraw(gl->basePath + gl->presetImages[index]);
    const std::string title = size_t(index) < gl->presetTitles.size() ? gl->presetTitles[index] : "";
    // The type decides more than the badge: takeSnapshot picks its folder by it, and deleteItem
    // the extension of the preset file it removes.
    if (title == "Quartz preset") {
        tile->type = 1;
        tile->badgeColor = 0x202050;
    } else if (title == "Shader preset") {
        tile->type = 2;
        tile->badgeColor = 0x205020;
    }
    // activeTab enables only the tiles that exist when it runs, so one added while the tab is
    // shown has to be enabled here.
    if (shown) tile->enable();
    items.push_back(tile);
    itemsAdded += 1;
    relayout();
}

void tabPreset::activeTab() {
    fbo.begin();
    ofClear(255, 255, 255, 0);
    fbo.end();
    setButtonsEnabled(true);
    for (itemPreset* tile : gl->presetItems)
        tile->enable();
    shown = true;
    events->redraw = true;
}

void tabPreset::unactiveTab() {
    setButtonsEnabled(false);
    for (itemPreset* tile : gl->presetItems)
        tile->disable();
    shown = false;
}

void tabPreset::setButtonsEnabled(bool on) {
    for (simpleBtn* b : {&invertButton, &sortButton, &resetButton, &snapButton, &scrollBar}) {
        // A button without a hub has not been placed by setup and is passed over.
        if (!b->events) continue;
        if (on)
            b->enable();
        else
            b->disable();
    }
}

// New tiles join first, so the later steps of the same frame see them. The index check comes last,
// so it catches a change made by a click or a step here as well as one made elsewhere, and the
// highlight moves with it.
void tabPreset::_update() {
    if (!initialised) return;
    updatePreset();
    updateMenu();
    updateItems();
    updateStep();
    decodeSomeTiles();
    if (gl->presetIndex != framedIndex) events->redraw = true;
}

// Loads at most two pictures per call, in the order shown, and none before the output has a
// texture. A hundred waiting tiles are thus spread over 50 frames.
void tabPreset::decodeSomeTiles() {
    if (!gl->renderTexture.isAllocated()) return;
    int left = 2; // about a millisecond each
    for (itemPreset* tile : gl->presetItems) {
        if (left == 0) return;
        if (!tile->imagePending()) continue;
        tile->loadPendingImage();
        left -= 1;
    }
}

// itemsAdded counts the tiles ever made and does not drop on deletion, just as the name table
// keeps its length, so it is also the index of the next name that has no tile.
void tabPreset::updatePreset() {
    if (itemsAdded >= gl->presetCount) return;
    std::cout << "Preset : Add new item" << std::endl;
    int last = int(std::min(gl->presetNames.size(), size_t(maxTiles)));
    for (int i = itemsAdded; i < last; ++i) {
        slotX[i] = 23 + 90 * (i % 8);
        slotY[i] = slotY[0] + 94 * (i / 8);
        // addItem may refuse, so tileCount grows only when the list really did.
        size_t before = gl->presetItems.size();
        addItem(i);
        if (gl->presetItems.size() > before) tileCount += 1;
    }
    // Set to the full count even when maxTiles cut the loop short; otherwise this block would run
    // again on every frame.
    itemsAdded = gl->presetCount;
    relayout();
}

void tabPreset::updateMenu() {
    auto& tiles = gl->presetItems;

    // Below 41 tiles the grid has nothing to scroll by: the span to its fourth-last row is 0.
    if (scrollBar.pressed && scrollBar.mouseY >= 149 && scrollBar.mouseY <= 489 && tileCount > 40) {
        // Maps the 310 pixels of thumb travel onto the span. With 84 tiles the span is 6 rows, 564
        // pixels: a pointer at 305 gives q = -155 / (310 / 564) = -282, the wanted offset of the
        // first row from 140. Subtracting the present offset leaves the distance still to move, so
        // holding the pointer still moves nothing further.
        int span = slotY[tileCount - 32] - slotY[0];
        double q = (150 - scrollBar.mouseY) / (310.0 / span);
        int delta = int(float(q - (slotY[0] - 140)));
        for (int& y : slotY)
            y += delta;
        moveTilesToSlots();
    }

    if (takePress(invertButton)) {
        std::cout << "Pressed invert all" << std::endl;
        // An active tile that is selected stays active, and every inactive one becomes active, so
        // the selected tile never ends up switched off by this button.
        for (itemPreset* tile : tiles) {
            if (!tile->active)
                tile->active = true;
            else if (!tile->selected)
                tile->active = false;
        }
    }

    if (takePress(sortButton)) {
        std::cout << "Pressed sort all" << std::endl;
        // Active tiles move to the front and both groups keep their inner order: A, b, C, d with b
        // and d inactive becomes A, C, b, d.
        std::stable_partition(tiles.begin(), tiles.end(), [](const itemPreset* t) { return t->active; });
        relayout();
    }

    if (takePress(resetButton)) {
        std::cout << "Pressed reset all" << std::endl;
        // Restores the order of creation only; active and selected flags stay as they are, and
        // deleted tiles do not return because deleteItem took them out of items.
        tiles = items;
        relayout();
    }

    if (takePress(snapButton)) takeSnapshot();
}

// The output's last frame made into the tiles' thumbnail, as the preview tool makes the shipped
// previews of the built-in presets, and written for every selected tile.
void tabPreset::takeSnapshot() {
    if (!gl->renderTexture.isAllocated()) {
        std::cout << "SNAP : no output frame yet, nothing saved" << std::endl;
        return;
    }
    ofPixels pixels;
    if (!previewThumbnail(gl->renderTexture, pixels)) {
        std::cout << "SNAP : could not read the output frame, nothing saved" << std::endl;
        return;
    }
    for (itemPreset* tile : gl->presetItems) {
        if (!tile->selected) continue;
        std::cout << "SNAP : " << ofPrintable(tile->name) << ".png" << std::endl;
        // Tiles with a type of 1 or 2 have their pictures in presets/preview, the folder
        // deleteItem clears the picture from.
        std::string folder = tile->type < 1 ? "data/images/" : "presets/preview/";
        std::string path = gl->basePath + folder + tile->name + ".png";
        ofSaveImage(pixels, path);
        // Follows the save, as the path has to hold the new picture by then.
        tile->setImage(path);
    }
    events->redraw = true;
}

// One pass over the grid: moves gliding tiles, then acts on the state each tile carries. Changes
// that affect the whole order (the new count, a drop, a selection) wait until the loop is over.
void tabPreset::updateItems() {
    auto& tiles = gl->presetItems;
    if (layoutFrames > 0) layoutFrames -= 1;
    const int d = layoutFrames;
    itemPreset* dropped = nullptr;

    for (size_t i = 0; i < tiles.size() && i < size_t(maxTiles); ++i) {
        itemPreset* tile = tiles[i];
        if (d >= 2) {
            // Resetting the state on every gliding frame discards a drop or a delete request that
            // arrives before the tiles have settled.
            tile->state = 0;
            // Covers half the remaining way per frame in whole pixels: from x = 23 to a slot at
            // 203 the tile goes to 113, 158, 180 and so on. Truncation can leave it short, which
            // the exact placement in state 5 makes up for.
            tile->setPosition(float((int(tile->x) + slotX[i]) / 2), float((int(tile->y) + slotY[i]) / 2));
            events->redraw = true;
        } else if (d == 1) {
            tile->state = 5;
        }
        switch (tile->state) {
        case 5:
            tile->setPosition(float(slotX[i]), float(slotY[i]));
            tile->state = 0;
            break;
        case 6:
            // The tile that moves into this place is handled by the next frame's pass.
            deleteItem(tile);
            break;
        case 4:
            // State 5 sends the tile back to its slot on the next pass, unless the reordering
            // below starts a glide first.
            tile->state = 5;
            dropped = tile;
            break;
        default:
            break;
        }
    }
    if (d == 1) layoutFrames = 0;

    // Applied after the loop so that several deletions in one pass lead to one new layout.
    if (deletedCount > 0) {
        tileCount -= deletedCount;
        relayout();
        deletedCount = 0;
    }

    if (dropped) {
        auto from = std::find(tiles.begin(), tiles.end(), dropped);
        auto target = std::find_if(tiles.begin(), tiles.end(),
                                   [&](const itemPreset* t) { return t->state == 3 && t != dropped; });
        if (from != tiles.end() && target != tiles.end()) {
            // The index is taken before the erase, so the tile ends up in the target's former
            // place whichever way it came. In A B C D, dropping A on C gives B C A D, and dropping
            // D on B gives A D B C.
            size_t j = size_t(target - tiles.begin());
            tiles.erase(from);
            tiles.insert(tiles.begin() + std::ptrdiff_t(j), dropped);
            relayout();
            // Cleared so that a reordering drop is not taken for a click below.
            dropped = nullptr;
        }
    }

    // An active tile released without having moved is a click. For an unusable preset the click
    // ends in a refusal, and the current preset and selection stay as they were.
    if (dropped && dropped->active && !dropped->moved && gl->presetUnusable(dropped->presetIndex)) {
        gl->refusePreset(dropped->presetIndex);
        dropped = nullptr;
    }
    // Clicking an inactive tile, or dropping a moved one where no tile is in state 3, selects
    // nothing.
    if (dropped && dropped->active && !dropped->moved) {
        for (itemPreset* tile : tiles)
            tile->selected = false;
        gl->presetIndex = dropped->presetIndex;
        dropped->selected = true;
    }
}

// Takes the tile out of both lists and its files off the disk. tileCount is not touched here:
// updateItems subtracts deletedCount once its loop is done.
void tabPreset::deleteItem(itemPreset* tile) {
    tile->state = 0;
    items.erase(std::remove(items.begin(), items.end(), tile), items.end());
    const fs::path presets = fs::path(gl->basePath) / "presets";
    if (tile->type == 2) removeInside(presets, tile->name + ".frag");
    if (tile->type == 1) removeInside(presets, tile->name + ".qtz");
    removeInside(presets / "preview", tile->name + ".png");
    if (tile->presetIndex >= 0 && size_t(tile->presetIndex) < gl->presetNames.size())
        gl->presetNames[tile->presetIndex] = "kill";
    auto& tiles = gl->presetItems;
    tiles.erase(std::remove(tiles.begin(), tiles.end(), tile), tiles.end());
    deletedCount += 1;
    tile->disable();
    deletedItems.emplace_back(tile);
}

// Turns a pending presetStep into a new current preset, counting in the order shown and not in the
// order of the table. The step is used up even if no usable tile is found; it stays pending only
// while the grid is empty or no tile holds the current preset.
void tabPreset::updateStep() {
    auto& tiles = gl->presetItems;
    if (gl->presetStep == 0 || tiles.empty()) return;
    for (itemPreset* tile : tiles)
        tile->selected = false;
    auto current = std::find_if(tiles.begin(), tiles.end(),
                                [&](const itemPreset* t) { return t->presetIndex == gl->presetIndex; });
    if (current == tiles.end()) return; // pending until a tile holds the current preset again

    // The wide type keeps the sum of a position and a large step from overflowing.
    const long long n = static_cast<long long>(tiles.size());
    const long long last = n - 1;
    const long long s = gl->presetStep;
    const long long j = current - tiles.begin();
    // Passing an end lands on the opposite end, not at a remainder: with 10 tiles, a step of 5
    // from position 8 goes to 0, and a step of -3 from position 1 goes to 9.
    auto wrap = [&](long long k) { return k > last ? 0 : (k < 0 ? last : k); };
    // Inactive tiles and presets too slow to draw are stepped over.
    auto usable = [&](long long k) {
        return tiles[size_t(k)]->active && !gl->presetUnusable(tiles[size_t(k)]->presetIndex);
    };
    long long k = wrap(j + s);
    // Goes on by the same step, so the direction is kept, and the count of tries ends the walk
    // when it meets nothing usable.
    for (long long tries = 0; !usable(k) && tries < n; ++tries)
        k = wrap(k + s);
    gl->presetStep = 0;
    if (!usable(k)) {
        (*current)->selected = true;
        return;
    }
    gl->presetIndex = tiles[size_t(k)]->presetIndex;
    tiles[size_t(k)]->selected = true;
    std::cout << "New preset index : " << gl->presetIndex << std::endl;
}

void tabPreset::mouseScroll(ofVec2f& delta) {
    // Without tiles the last index below would be -1.
    if (tileCount <= 0 || gl == nullptr || gl->presetItems.empty()) return;
    const int last = std::min(tileCount, maxTiles) - 1;
    const int t = int(delta.y * 8);
    // A long grid stops with its first row at 139 at the highest and its last row at 441 at the
    // lowest. With 84 tiles at the top (first row 140, last row 1080), a delta of -1 gives top =
    // 132, lastY = 1072 and a shift of -8.
    const int top = std::min(slotY[0] + t, 139);
    const int lastY = std::max(slotY[last] + top - slotY[0], 441);
    const int shift = lastY - slotY[last];
    for (int& y : slotY)
        y += shift;
    moveTilesToSlots();
}

void tabPreset::_draw() {
    if (events->redraw) {
        _drawFbo();
        // _drawFbo leaves a grey drawing colour behind, which would tint the buffer when it is
        // drawn.
        ofSetColor(255, 255, 255);
    }
    fbo.draw(0, 0);
}

// Paints back to front: tiles, the dragged tile over them, then the toolbar, so that scrolled rows
// pass beneath the buttons. It ends by clearing the hub's redraw flag; until that is set again,
// _draw reuses the buffer.
void tabPreset::_drawFbo() {
    fbo.begin();
    ofFill();
    ofSetHexColor(0x222222);
    ofRect(0, 74, 760, 486);
    ofSetColor(255, 255, 255);

    itemPreset* dragged = nullptr;
    // Records which preset this picture highlights; _update compares it with the current index to
    // tell when the picture is out of date.
    framedIndex = gl->presetIndex;
    for (itemPreset* tile : gl->presetItems) {
        if (tile->state == 2) {
            dragged = tile;
            continue;
        }
        // Leaves out rows beyond the visible area: a tile at y = 20 ends at 104, well above the
        // grid's top at 140, and the buffer is 560 high.
        if (!(tile->y > 20 && tile->y < 600)) continue;
        if (tile->presetIndex == gl->presetIndex) {
            ofSetColor(225, 225, 225, 255);
            ofRect(tile->x - 4, tile->y - 6, tile->width + 8, tile->height + 14);
        }
        tile->_draw();
        if (gl->presetUnusable(tile->presetIndex)) { // too slow to draw: dimmed and marked
            ofSetColor(0, 0, 0, 170);
            ofRect(tile->x - 1, tile->y - 1, tile->width + 2, tile->height + 3);
            ofSetColor(220, 90, 90);
            ofDrawBitmapString("SLOW", tile->x + 3, tile->y + 78);
            ofSetColor(255, 255, 255);
        }
    }
    if (dragged) dragged->_draw();

    ofSetColor(51, 51, 51, 210);
    ofRectRounded(10, 80, 740, 50, 4, 6);
    ofSetColor(255, 255, 255, 255);
    if (menuImage.isAllocated()) menuImage.draw(20, 84);
    invertButton._draw();
    sortButton._draw();
    resetButton._draw();
    snapButton._draw();

    if (gl->presetsPath.empty()) {
        ofSetColor(225, 125, 125);
        ofRect(20, 540, 760, 16);
        ofSetColor(225, 225, 225);
        ofDrawBitmapString("Preset folder doesn't found, please check it and relaunch app", 30, 552);
    }
    if (gl->presetCount >= 200) {
        ofSetColor(225, 125, 125);
        ofRect(20, 540, 760, 16);
        ofSetColor(225, 225, 225);
        ofDrawBitmapString("Custom content limited (100 max) ", 30, 552);
    }

    ofSetColor(0, 0, 0);
    ofRect(747, 145, 3, 360);
    ofSetColor(225, 225, 225);
    int thumbY = 140;
    // With 40 tiles or fewer the grid cannot scroll and the thumb stays at the top.
    if (tileCount > 40) {
        // The scroll bar's mapping in reverse: with 84 tiles and the first row at -142, the thumb
        // is at 140 + 282 * 310 / 564 = 295. The check on the span avoids a division by zero.
        int span = slotY[tileCount - 33] - slotY[0];
        if (span != 0) thumbY = 140 + int((140 - slotY[0]) * 310.0 / span);
    }
    if (thumbImage.isAllocated()) thumbImage.draw(740, float(thumbY));
    fbo.end();
    events->redraw = false;
}

// Rebuilds the shown order from the saved entries. Without the section or any entry, the tiles
// stay in the order of creation.
void tabPreset::loadPresetList() {
    ofxXmlSettings& doc = gl->presetsXml;
    if (!settingsDocument::enterSection(doc, "PRESETS", "error with data folder / presets.xml presets"))
        return;
    auto& order = gl->presetItems;
    if (doc.tagExists("PS", 0)) {
        order.clear();
        // The tiles of each name in table order, and how many of them entries have placed: each
        // entry places the first tile of its name not yet placed, so every tile lands once and
        // two tiles sharing a name keep their own entries.
        std::unordered_map<std::string, std::pair<std::vector<itemPreset*>, size_t>> byName;
        for (itemPreset* tile : items)
            byName[tile->name].first.push_back(tile);
        std::unordered_set<itemPreset*> placed;
        int unknown = 0;
        // One walk along the entries: looking each up by its index would walk from the first.
        doc.forEachTag("PS", [&](int) {
            const std::string name = doc.getValue("NAME", std::string("name"));
            // Only the value 1 makes a tile active; an entry without the tag counts as 0.
            const bool active = settingsDocument::integer(doc, gl->presetsXmlState, "ACTIVE", 0) == 1;
            auto it = byName.find(name);
            if (it == byName.end()) {
                if (++unknown <= kReportedUnknownNames)
                    std::cout << "error with presets.xml > " << ofPrintable(name) << std::endl;
                return;
            }
            auto& [tiles, used] = it->second;
            // More entries of a name than tiles bearing it: the surplus is ignored.
            if (used == tiles.size()) return;
            itemPreset* tile = tiles[used++];
            placed.insert(tile);
            order.push_back(tile);
            tile->active = active;
        });
        if (unknown > kReportedUnknownNames)
            std::cout << "error with presets.xml > " << unknown - kReportedUnknownNames
                      << " more names that match no preset" << std::endl;
        // Presets with no saved entry go to the end: tiles A, B, C with C and A saved are shown as
        // C, A, B.
        for (itemPreset* tile : items)
            if (!placed.count(tile)) order.push_back(tile);
    }
    settingsDocument::leaveSection(doc);
    for (itemPreset* tile : order)
        tile->enable();
    relayout();
}

// Writes one entry per tile in the order shown, which is how loadPresetList gets the order back.
// Names are stored instead of indexes, so the entries still match when the table's order differs
// on the next start.
void tabPreset::savePresetList() {
    ofxXmlSettings& doc = gl->presetsXml;
    settingsDocument::replaceSection(doc, "PRESETS");
    for (itemPreset* tile : gl->presetItems) {
        int i = doc.addTag("PS");
        // The entries share one tag name, so the index from addTag is needed to enter the new one;
        // each push needs its pop, or the next entry would be nested inside this one.
        doc.pushTag("PS", i);
        doc.addValue("NAME", tile->name);
        doc.addValue("ACTIVE", tile->active ? 1 : 0);
        doc.popTag();
    }
    settingsDocument::leaveSection(doc);
}
