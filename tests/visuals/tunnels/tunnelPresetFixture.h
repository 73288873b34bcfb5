// Drives tunnel presets through the recording renderer: a 1024 x 768 window behind the framework's
// window queries, a fixed random seed and clock, Global set by hand, and the seven tunnel models
// written once into a scratch bundle whose path is Global::basePath.
#pragma once

#include "Global.h"
#include "Preset.h"
#include "tunnelModels.h"

#include "ofAppBaseWindow.h"
#include "ofAppRunner.h"
#include "ofGraphics.h"
#include "ofMath.h"
#include "ofRecordingRenderer.h"
#include "ofUtils.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace tunneltest {

class sizedWindow : public ofAppBaseWindow {
public:
    ofPoint getWindowSize() override { return ofPoint(float(width), float(height)); }
    int getWidth() override { return width; }
    int getHeight() override { return height; }
    int width = 1024;
    int height = 768;
};

// A scratch bundle holding data/3d/ with the generated models, written on first use and removed
// when the test program ends.
inline const std::string& scratchBundle() {
    struct bundle {
        bundle() {
            root = std::filesystem::temp_directory_path() / ("nuvix-tunnels-" + std::to_string(getpid()));
            std::filesystem::create_directories(root / "data" / "3d");
            written = writeTunnelModels((root / "data" / "3d").string());
            path = root.string() + "/";
        }
        ~bundle() {
            std::error_code ec;
            std::filesystem::remove_all(root, ec);
        }
        std::filesystem::path root;
        std::string path;
        bool written = false;
    };
    static const bundle b;
    EXPECT_TRUE(b.written);
    return b.path;
}

// The last switch of light 0 recorded, or -1 when none was.
inline int lastLight0(const ofRecordingRenderer& rec) {
    int on = -1;
    for (const ofDrawCommand& c : rec.getCommands())
        if (c.kind == ofDrawKind::State && c.state == "light0") on = c.on ? 1 : 0;
    return on;
}

class TunnelPresetTest : public ::testing::Test {
protected:
    void SetUp() override {
        rec = std::make_shared<ofRecordingRenderer>(1024, 768);
        ofSetCurrentRenderer(rec, true);
        ofDisableBlendMode();
        ofSetAppWindow(&window);
        ofSeedRandom(1234);
        ofSetTimeSource([this] { return now; });
        g.basePath = scratchBundle();
        g.presetMod = 1;
        g.color1 = 0xFFFFFF;
        g.color2 = 0xFFCA00;
        g.color3 = 0xA300D9;
        g.color4 = 0x000000;
    }
    void TearDown() override {
        ofSetAppWindow(nullptr);
        ofResetTimeSource();
    }

    // Creates a preset, gives it Global and initialises it. Presets are never deleted (they have no
    // virtual destructor), as in the program.
    template <class T> T& make() {
        T* p = new T();
        p->setGl(&g);
        p->init();
        return *p;
    }

    const std::vector<ofDrawCommand>& frame(Preset& p) {
        p.update();
        return drawOnly(p);
    }
    const std::vector<ofDrawCommand>& drawOnly(Preset& p) {
        rec->clearCommands();
        p.draw();
        return rec->getCommands();
    }
    std::vector<ofDrawCommand> shapes(ofDrawKind kind) const { return rec->getCommands(kind); }

    std::shared_ptr<ofRecordingRenderer> rec;
    sizedWindow window;
    Global g;
    double now = 0.0;
};

} // namespace tunneltest
