// A preset tile: records what the pointer and the keys of the control window did to it (state,
// hover, press and drag) for the preset tab, and draws itself in the grid and the preset strip.
// Leans on the input hub's events and the framework's drawing and images.
#include "itemPreset.h"

#include "eventsObject.h"
#include "interfacePictures.h"
#include "ofBitmapFont.h"
#include "ofEvents.h"
#include "ofFileUtils.h"
#include "ofGraphics.h"

void itemPreset::setObj(eventsObject& hub, std::string folder) {
    events = &hub;
    pendingFrameFolder = std::move(folder);
    state = 0;
    hover = false;
    pressed = false;
    moved = false;
    grabX = 0;
    grabY = 0;
    badgeColor = 0;
    active = true;
}

void itemPreset::setImage(std::string path) {
    pendingImage.clear();
    ofFile file(path, ofFile::ReadOnly);
    if (!file.exists()) return;
    // A preview is never drawn larger than the preview's 160 by 120: a bigger picture is refused
    // from its header, before its pixels take the memory.
    if (!thumbnail.loadImage(path, 160, 120)) return;
    thumbnail.resize(80, 60);
    // Always drawn texel for pixel, where nearest sampling gives the same picture for less work.
    thumbnail.getTextureReference().setTextureMinMagFilter(GL_NEAREST, GL_NEAREST);
}

void itemPreset::setImageOnFirstDraw(std::string path) {
    pendingImage = std::move(path);
}

void itemPreset::loadPendingImage() {
    if (!pendingFrameFolder.empty()) {
        // Every tile draws the same frame: decoded once and held by the tiles that draw it.
        frameImage = sharedInterfacePicture(pendingFrameFolder, interfacePictures::tileFrame);
        pendingFrameFolder.clear();
    }
    if (!pendingImage.empty()) setImage(pendingImage); // clears it, whether or not a file was there
}

void itemPreset::enable() {
    if (!events || !listeners.empty()) return;
    listeners.push(events->mouseMoveEvent.newListener(this, &itemPreset::mouseMove, 200));
    listeners.push(events->mouseClicEvent.newListener(this, &itemPreset::mouseClic, 200));
    listeners.push(events->mouseReleasedEvent.newListener(this, &itemPreset::mouseReleased, 200));
    listeners.push(events->mouseDragEvent.newListener(this, &itemPreset::mouseDrag, 200));
    listeners.push(events->keyPressedEvent.newListener(this, &itemPreset::keyEvent, 200));
}

void itemPreset::disable() {
    listeners.unsubscribeAll();
    state = 0;
    hover = false;
    pressed = false;
}

bool itemPreset::hitTest(const ofVec2f& p) const {
    int px = static_cast<int>(p.x);
    int py = static_cast<int>(p.y);
    return x < px && px < x + width && y < py && py < y + height;
}

std::string itemPreset::label(const std::string& name) {
    if (name.size() >= 11) return name.substr(0, 8) + "..";
    return name;
}

void itemPreset::mouseMove(ofVec2f& p) {
    bool over = hitTest(p);
    if (over && !hover) {
        hover = true;
        state = 1;
        if (events) events->redraw = true;
    } else if (!over && hover) {
        hover = false;
        state = 5;
        if (events) events->redraw = true;
    }
}

// Presses in the band above y 130 belong to the tab's menu, even over a tile scrolled under it.
void itemPreset::mouseClic(ofVec2f& p) {
    if (!hitTest(p) || !(p.y > 130)) return;
    moved = false;
    grabX = static_cast<int>(static_cast<int>(p.x) - x);
    grabY = static_cast<int>(static_cast<int>(p.y) - y);
    pressed = true;
}

void itemPreset::mouseDrag(ofVec2f& p) {
    if (!pressed) return;
    setPosition(static_cast<float>(static_cast<int>(p.x) - grabX),
                static_cast<float>(static_cast<int>(p.y) - grabY));
    state = 2;
    moved = true;
}

void itemPreset::mouseReleased(ofVec2f& p) {
    if (hitTest(p)) {
        state = pressed ? 4 : 3;
    } else {
        state = 5;
    }
    pressed = false;
}

void itemPreset::keyEvent(int& key) {
    switch (key) {
    case 'q':
        if (hover) active = true;
        break;
    case 's':
        if (state == 7)
            state = 6;
        else if (hover && type > 0)
            state = 7;
        break;
    case 'w':
        if (hover && !selected) active = false;
        break;
    default:
        break;
    }
}

void itemPreset::_draw() {
    loadPendingImage();
    if (active && frameImage && frameImage->isAllocated()) frameImage->draw(x - 3, y - 2);
    ofSetHexColor(badgeColor);
    ofRect(x + 1, y + 2, width - 2, height - 2);
    // The light of a press or a hover over the body; without one the body would only be drawn
    // again in its own opaque colour, which changes no pixel.
    if (pressed || hover) {
        if (pressed)
            ofSetColor(200, 200, 200, 120);
        else
            ofSetColor(200, 200, 200, 80);
        ofRect(x + 1, y + 2, width - 2, height - 2);
    }

    ofSetHexColor(0xCCCCCC);
    ofDrawBitmapString(label(name), x + 3, y + 16);

    if (active) {
        ofSetHexColor(0xCCCCCC);
        ofRect(x + 1, y + 22, 82, 62);
        ofSetColor(255, 255, 255);
        if (thumbnail.isAllocated()) thumbnail.draw(x + 2, y + 23);
    } else {
        ofSetColor(0, 0, 0, 140);
        ofRect(x - 1, y - 1, width + 2, height + 3);
        ofSetColor(255, 255, 255);
        if (thumbnail.isAllocated()) thumbnail.draw(x + 2, y + 23);
        ofSetColor(0, 0, 0, 100);
        ofRect(x + 1, y + 2, width - 2, height - 2);
    }

    if (type == 1 || type == 2) {
        ofSetColor(255, 255, 255, 100);
        ofDrawBitmapString(type == 1 ? "QTZ" : "SHD", x + 56, y + 78);
    }

    if (state == 7) {
        ofSetColor(0, 0, 0, 160);
        ofRect(x - 1, y - 1, width + 2, height + 3);
        ofPushMatrix();
        ofSetColor(200, 0, 0, 255);
        ofTranslate(x + 43, y + 43);
        ofRotate(45);
        ofRect(-4, -40, 8, 80);
        ofRect(-40, -4, 80, 8);
        ofPopMatrix();
    }
    ofSetColor(255, 255, 255, 255);
}

void itemPreset::_drawPreview() {
    loadPendingImage();
    if (active && frameImage && frameImage->isAllocated()) frameImage->draw(x, 0, 88, 68);
    if (thumbnail.isAllocated()) thumbnail.draw(x + 4, 4);
    if (!active) {
        ofSetColor(0, 0, 0, 180);
        ofRect(x + 1, 2, width + 2, height - 20);
    }
    ofSetColor(255, 255, 255);
}
