// GL fixture for the external presets: a GL renderer, a fake 256x256 output window, a preset
// table over a throw-away bundle, and a scene buffer standing in for the output chain's.
#pragma once

#include "Global.h"
#include "bundleFixture.h"
#include "presetManager.h"

#include "ofAppBaseWindow.h"
#include "ofAppRunner.h"
#include "ofFbo.h"
#include "ofGLRenderer.h"
#include "ofGraphics.h"
#include "ofPixels.h"
#include "ofUtils.h"

#include <GL/glew.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace externaltest {
constexpr int SIZE = 256;

class fakeOutput : public ofAppBaseWindow {
public:
    ofPoint getWindowSize() override { return ofPoint(SIZE, SIZE); }
};

class ExternalPresets : public ::testing::Test {
protected:
    void SetUp() override {
        ofSetCurrentRenderer(std::make_shared<ofGLRenderer>());
        ofSetAppWindow(&window);
        ofSetTimeSource([] { return 42.0; });
        glViewport(0, 0, SIZE, SIZE);
        ofSetupScreenPerspective(SIZE, SIZE);
        scene.allocate(SIZE, SIZE, GL_RGBA);
        g.basePath = b.base();
    }
    void TearDown() override {
        ofResetTimeSource();
        ofSetAppWindow(nullptr);
    }

    // Builds the table over the bundle's presets/ folder; returns the printed lines.
    std::string buildTable() {
        std::string out;
        table = testbundle::indexedTable(g, &out);
        return out;
    }
    int slotOf(const std::string& name) {
        for (int i = 90; i < g.presetCount; ++i)
            if (g.presetNames[i] == name) return i;
        return -1;
    }
    // Switches like the output application does; returns what was printed (stdout and stderr).
    std::string switchTo(int index) {
        ::testing::internal::CaptureStdout();
        ::testing::internal::CaptureStderr();
        table->switchPreset(index);
        std::string out = ::testing::internal::GetCapturedStdout();
        return out + ::testing::internal::GetCapturedStderr();
    }
    // One output frame: update and draw the current preset into the scene buffer cleared to a
    // known colour, then read it back (row 0 is the top of the picture).
    ofPixels frame() {
        table->current->update();
        scene.begin();
        ofClear(10, 20, 30, 255);
        table->current->draw();
        scene.end();
        ofPixels px;
        scene.readToPixels(px);
        return px;
    }

    fakeOutput window;
    testbundle::bundle b;
    Global g;
    presetManager* table = nullptr;
    ofFbo scene;
};

inline void expectColor(const ofPixels& px, int x, int y, int r, int g, int b, const char* what,
                        int tol = 3) {
    ofColor c = px.getColor(x, y);
    EXPECT_NEAR(c.r, r, tol) << what << " at " << x << "," << y;
    EXPECT_NEAR(c.g, g, tol) << what << " at " << x << "," << y;
    EXPECT_NEAR(c.b, b, tol) << what << " at " << x << "," << y;
}

// The ways a listed preset file can stop being one the program may read, with the reason its line
// gives: a folder, a FIFO, and a file past the 4 MB bound (refill writes ordinary contents, which are
// then stretched to 5 MB).
struct Replacement {
    const char* name;
    std::function<void()> replace;
    const char* why;
};
inline std::vector<Replacement> unreadableReplacements(const std::filesystem::path& file,
                                                       std::function<void()> refill) {
    return {
        {"folder", [file] { std::filesystem::create_directory(file); }, "it is a directory"},
        {"FIFO", [file] { ASSERT_EQ(::mkfifo(file.c_str(), 0644), 0); }, "it is a FIFO"},
        {"5 MB file",
         [file, refill] {
             refill();
             std::filesystem::resize_file(file, 5 << 20);
         },
         "it is larger than 4 MB (5242880 bytes)"},
    };
}
} // namespace externaltest
