// A throw-away bundle with a Global of 90 built-in presets ("B00" .. "B89") and two external
// ones ("Glow", a shader, and "Scene", a composition), a hub, and a preset tab over them.
#pragma once

#include "Global.h"
#include "eventsObject.h"
#include "itemPreset.h"
#include "ofImage.h"
#include "ofGraphics.h"
#include "ofRecordingRenderer.h"
#include "tabPreset.h"

#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace presettab {
namespace fs = std::filesystem;

// The process id keeps parallel runs apart and the counter keeps folders within one run apart. A
// leftover folder of the same name is emptied first.
inline fs::path freshFolder(const std::string& tag) {
    static int n = 0;
    fs::path p = fs::temp_directory_path() /
                 ("nuvix-control-" + tag + "-" + std::to_string(getpid()) + "-" + std::to_string(n++));
    fs::remove_all(p);
    fs::create_directories(p / "presets" / "preview");
    fs::create_directories(p / "data" / "images");
    fs::create_directories(p / "Contents" / "Resources");
    // Plain stand-ins for the interface pictures, so loading them is quiet.
    for (const char* name : {"item.png", "presets.png", "scroll.png"}) {
        ofImage img;
        img.setUseTexture(false);
        img.allocate(4, 4, OF_IMAGE_COLOR);
        img.saveImage((p / "Contents" / "Resources" / name).string());
    }
    return p;
}

// A file that cannot be opened reads as an empty string, just like an empty file.
inline std::string readText(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

inline void writeText(const fs::path& p, const std::string& text) {
    fs::create_directories(p.parent_path());
    // The temporary stream closes at the end of this statement, so the text is written out before
    // the caller goes on.
    std::ofstream(p, std::ios::binary) << text;
}

inline std::string builtinName(int i) {
    char buf[16];
    // Pads to two digits: 7 gives "B07", 89 gives "B89".
    std::snprintf(buf, sizeof buf, "B%02d", i);
    return buf;
}

// Fills the preset lists of g as the output window's indexing would.
inline void fillPresets(Global& g, int builtins,
                        const std::vector<std::pair<std::string, std::string>>& externals) {
    // The three lists run in parallel, one entry per preset index. Clearing them lets a test call
    // this again after SetUp to replace the default 92 presets, but it must do so before start()
    // builds the tiles.
    g.presetNames.clear();
    g.presetImages.clear();
    g.presetTitles.clear();
    for (int i = 0; i < builtins; ++i) {
        g.presetNames.push_back(builtinName(i));
        g.presetImages.push_back("data/images/" + builtinName(i) + ".png");
        g.presetTitles.push_back("Built-in " + builtinName(i));
    }
    // Externals follow the built-ins, so with 90 built-ins the first external has index 90.
    for (const auto& e : externals) {
        g.presetNames.push_back(e.first);
        g.presetImages.push_back("presets/preview/" + e.first + ".png");
        g.presetTitles.push_back(e.second);
    }
    g.presetCount = int(g.presetNames.size());
}

class PresetTabTest : public ::testing::Test {
protected:
    // Some tests call TearDown and SetUp again inside a loop. That renews the folder, renderer and
    // preset lists, but g and hub stay the same objects.
    void SetUp() override {
        renderer = std::make_shared<ofRecordingRenderer>(760, 560);
        ofSetCurrentRenderer(renderer);
        root = freshFolder("tab");
        g.basePath = root.string() + "/";
        g.presetsPath = g.basePath + "presets/";
        fillPresets(g, 90, {{"Glow", "Shader preset"}, {"Scene", "Quartz preset"}});
    }
    void TearDown() override {
        // The tab goes before the tiles, because its items point to the same objects and its
        // destruction also ends their listening to the hub.
        tab.reset();
        for (itemPreset* t : g.presetItems)
            delete t;
        g.presetItems.clear();
        // With an error code, a failed cleanup does not throw and so cannot fail the test.
        std::error_code ec;
        fs::remove_all(root, ec);
    }
    // setup and init with their lines swallowed, then the glide of init run to its end.
    std::string start(bool settle = true) {
        ::testing::internal::CaptureStdout();
        tab = std::make_unique<tabPreset>();
        tab->setup(hub, &g);
        tab->init();
        // Still inside the capture, so anything these frames print is part of the returned text.
        if (settle) frames(10);
        return ::testing::internal::GetCapturedStdout();
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i)
            tab->_update();
    }
    // GoogleTest allows one stdout capture at a time, so this must not be called while another is
    // open.
    std::string framesPrinting(int n) {
        ::testing::internal::CaptureStdout();
        frames(n);
        return ::testing::internal::GetCapturedStdout();
    }
    // The preset index of every tile, in grid order.
    std::vector<int> order() const {
        // Dragging tile 10 onto slot 3 gives 0 1 2 10 3 4 and so on.
        std::vector<int> out;
        for (const itemPreset* t : g.presetItems)
            out.push_back(t->presetIndex);
        return out;
    }
    // Returns grid positions, not preset indices; the two agree only while the grid is in table
    // order.
    std::vector<int> selectedTiles() const {
        std::vector<int> out;
        for (size_t i = 0; i < g.presetItems.size(); ++i)
            if (g.presetItems[i]->selected) out.push_back(int(i));
        return out;
    }
    // Both ends are included: range(0, 91) has 92 numbers. It is empty when from is above to.
    static std::vector<int> range(int from, int to) {
        std::vector<int> out;
        for (int i = from; i <= to; ++i)
            out.push_back(i);
        return out;
    }
    static std::vector<int> join(std::vector<int> a, const std::vector<int>& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    }

    std::shared_ptr<ofRecordingRenderer> renderer;
    fs::path root;
    Global g;
    eventsObject hub;
    // Declared last and so destroyed first, while the hub and Global it was set up with still
    // exist.
    std::unique_ptr<tabPreset> tab;
};
} // namespace presettab
