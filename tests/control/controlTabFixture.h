// A control tab over a throw-away bundle folder, a hub, a recording renderer and a grid of preset
// tiles placed as the preset tab places them (8 columns, rows 94 pixels apart from y 139).
#pragma once

#include "ControlTestSupport.h"
#include "Global.h"
#include "eventsObject.h"
#include "itemPreset.h"
#include "ofGraphics.h"
#include "ofRecordingRenderer.h"
#include "tabControl.h"

#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace controltab {
namespace fs = std::filesystem;

class ControlTabTest : public ::testing::Test {
protected:
    void SetUp() override {
        renderer = std::make_shared<ofRecordingRenderer>(760, 560);
        ofSetCurrentRenderer(renderer);
        static int n = 0;
        root = fs::temp_directory_path() /
               ("nuvix-controltab-" + std::to_string(getpid()) + "-" + std::to_string(n++));
        fs::remove_all(root);
        fs::create_directories(root / "Contents" / "Resources");
        g.basePath = root.string() + "/";
    }
    void TearDown() override {
        tab.reset();
        g.presetItems.clear();
        tiles.clear();
        std::error_code ec;
        fs::remove_all(root, ec);
    }
    // setup with its lines swallowed; returns them.
    std::string start() {
        ::testing::internal::CaptureStdout();
        tab = std::make_unique<tabControl>();
        tab->setup(hub, &g);
        return ::testing::internal::GetCapturedStdout();
    }
    // count tiles in grid order, tile i showing preset i.
    void makeTiles(int count) {
        for (int i = 0; i < count; ++i) {
            auto t = std::make_unique<itemPreset>();
            t->set(float(23 + 90 * (i % 8)), float(139 + 94 * (i / 8)), 84, 90);
            t->presetIndex = i;
            t->active = true;
            g.presetItems.push_back(t.get());
            tiles.push_back(std::move(t));
        }
    }
    std::string update(int frames = 1) {
        ::testing::internal::CaptureStdout();
        for (int i = 0; i < frames; ++i)
            tab->_update();
        return ::testing::internal::GetCapturedStdout();
    }
    // One drawn frame with the static part rendered again.
    void redraw() {
        hub.redraw = true;
        renderer->clearCommands();
        tab->_draw();
    }
    void click(float x, float y) {
        moveTo(hub, x, y);
        pressAt(hub, x, y);
        releaseAt(hub, x, y);
    }
    // Centre of a widget's rectangle.
    static ofVec2f centre(const ofRectangle& r) { return {r.x + r.width / 2, r.y + r.height / 2}; }
    void clickCentre(const ofRectangle& r) {
        const ofVec2f c = centre(r);
        click(c.x, c.y);
    }

    std::shared_ptr<ofRecordingRenderer> renderer;
    fs::path root;
    Global g;
    eventsObject hub;
    std::vector<std::unique_ptr<itemPreset>> tiles;
    std::unique_ptr<tabControl> tab;
};
} // namespace controltab
