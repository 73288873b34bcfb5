// One tile of the preset grid: the preset's name, thumbnail and kind badge, its active flag, and
// the last pointer or key event over it, which the preset tab reads every frame.
#pragma once

#include "ofEvents.h"
#include "ofImage.h"
#include "ofRectangle.h"
#include "ofVec2f.h"

#include <memory>
#include <string>

class eventsObject;

class itemPreset : public ofRectangle {
public:
    itemPreset() = default;
    itemPreset(const itemPreset&) = delete;
    itemPreset& operator=(const itemPreset&) = delete;

    // Binds the tile to the hub, names folder + "Contents/Resources/item.png" as its frame (decoded
    // at the first draw) and resets it to an idle, active tile.
    void setObj(eventsObject& hub, std::string folder);
    // Loads the thumbnail (80 by 60) when a file is at path; otherwise keeps the old one.
    void setImage(std::string path);
    // Names the thumbnail's file and leaves its decoding to the tile's first draw: most tiles are
    // not seen before the preset tab is opened, and decoding all of them would delay the first frame.
    void setImageOnFirstDraw(std::string path);
    // Decodes the frame and the thumbnail named by setObj and setImageOnFirstDraw, once; both draws
    // call it.
    void loadPendingImage();
    bool imagePending() const { return !pendingImage.empty() || !pendingFrameFolder.empty(); }
    // Subscribes the four mouse handlers and the key handler at priority 200.
    void enable();
    // Removes the five subscriptions and returns the tile to idle.
    void disable();

    void mouseMove(ofVec2f& p);
    void mouseClic(ofVec2f& p);
    void mouseReleased(ofVec2f& p);
    void mouseDrag(ofVec2f& p);
    void keyEvent(int& key);

    void _draw();
    // The tile in the control tab's preset strip; the caller translates to the strip's top.
    void _drawPreview();

    // Strict inside test on the pointer truncated toward zero.
    bool hitTest(const ofVec2f& p) const;
    // The name as the grid writes it: names of 11 characters or more are cut to 8 and "..".
    static std::string label(const std::string& name);

    std::string name;
    int type = 0; // 0 built-in, 1 Quartz composition, 2 shader
    ofImage thumbnail;
    bool hover = false;
    bool pressed = false;
    bool moved = false;
    int grabX = 0;
    int grabY = 0;
    bool active = false;
    bool selected = false;
    int presetIndex = 0;
    // 0 idle, 1 entered, 2 dragged, 3 released over it (no press on it), 4 released after a
    // press on it, 5 left or released elsewhere, 6 deletion confirmed, 7 deletion armed.
    int state = 0;
    int badgeColor = 0;
    eventsObject* events = nullptr;
    // The frame picture, one for all tiles bound to the same folder.
    std::shared_ptr<ofImage> frameImage;

private:
    ofEventListeners listeners; // the four mouse handlers and the key handler while enabled
    std::string pendingImage;
    std::string pendingFrameFolder; // the application folder whose frame picture is still to load
};
