// Drives tunnel presets through the recording renderer on the shared preset fixture, with the clock
// starting at 0, the tunnel colours, and the seven tunnel models written once into a scratch bundle
// whose path is Global::basePath.
#pragma once

#include "../presetFixture.h"
#include "tunnelModels.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

namespace tunneltest {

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

class TunnelPresetTest : public presettest::RecordingPresetTest {
protected:
    void SetUp() override {
        RecordingPresetTest::SetUp();
        now = 0.0;
        g.basePath = scratchBundle();
        g.color1 = 0xFFFFFF;
        g.color2 = 0xFFCA00;
        g.color3 = 0xA300D9;
        g.color4 = 0x000000;
    }

    // Presets created here are never deleted, as in the program.
    template <class T> T& make() { return makeKept<T>(); }
};

} // namespace tunneltest
