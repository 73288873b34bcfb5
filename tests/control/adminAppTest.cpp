// The control window's application at its least: drops, keys, splash countdown and background,
// and its window as the launch opens it (on the fake window system).
#include "../windowing/WindowTestSupport.h"
#include "Global.h"
#include "adminApp.h"
#include "ofGraphics.h"
#include "ofRecordingRenderer.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

namespace {

class AdminApp : public ::testing::Test {
protected:
    void SetUp() override {
        renderer = std::make_shared<ofRecordingRenderer>(760, 560);
        ofSetCurrentRenderer(renderer);
    }
    Global gl;
    std::shared_ptr<ofRecordingRenderer> renderer;
};

TEST_F(AdminApp, DropsQueueOnlyShaderAndCompositionPaths) {
    adminApp app(&gl);
    ofDragInfo info;
    info.files = {"/p/a.frag",     "/p/b.qtz",    "/p/c.vert", "/p/d.png",
                  "/p/e.frag.txt", "/p/wavefrag", "qtz",       "/p/F.FRAG"};
    testing::internal::CaptureStdout();
    app.dragEvent(info);
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(gl.droppedFiles, (std::vector<std::string>{"/p/a.frag", "/p/b.qtz", "/p/wavefrag", "qtz"}));
    for (const auto& f : info.files)
        EXPECT_NE(out.find("Drag in " + f + "\n"), std::string::npos) << f;
}

TEST_F(AdminApp, KeysGoToTheKeyboardCommands) {
    adminApp app(&gl);
    gl.presetMod = 1;
    app.keyPressed(0xF700); // up: next preset mod
    EXPECT_EQ(gl.presetMod, 2);
    app.keyReleased(0xF700); // the control window acts on key-down only
    EXPECT_EQ(gl.presetMod, 2);
}

TEST_F(AdminApp, ClearsWithItsBackgroundAndCountsTheSplashDown) {
    adminApp app(&gl);
    gl.adminBackground = 0x336699;
    ASSERT_EQ(gl.splashFrames, 80);
    int withCaption = 0;
    for (int frame = 0; frame < 85; ++frame) {
        renderer->clearCommands();
        app.update();
        app.draw();
        auto clears = renderer->getCommands(ofDrawKind::Clear);
        ASSERT_EQ(clears.size(), 1u);
        EXPECT_FLOAT_EQ(clears[0].args[0], float(0x33));
        EXPECT_FLOAT_EQ(clears[0].args[2], float(0x99));
        if (renderer->getCommands().size() > 1) ++withCaption;
    }
    EXPECT_EQ(gl.splashFrames, 0);
    EXPECT_EQ(withCaption, 80);
}

TEST_F(AdminApp, SetupLoadsTheSettingsAndUpdateAcknowledgesTheIndex) {
    auto dir = std::filesystem::temp_directory_path() / ("adminAppTest-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "presets.xml") << "<OPTIONS><WIDTH>800</WIDTH></OPTIONS>\n";
    gl.basePath = dir.string() + "/";
    adminApp app(&gl);
    app.setup();
    EXPECT_EQ(gl.presetsXml.getValue("OPTIONS:WIDTH", 0), 800);
    gl.presetsIndexed = true;
    app.update();
    EXPECT_FALSE(gl.presetsIndexed);
    std::filesystem::remove_all(dir);
}

// The launch opens the control window titled with the application's name at 760 by 560.
TEST_F(FakeWindows, ControlWindowOpensTitledAt760x560) {
    Global gl;
    gl.appName = "Stage Left";
    nuvixLaunchSteps steps;
    steps.createState = [&] { return gl.appName; };
    steps.createControl = [&] { return new adminApp(&gl); };
    nuvixLaunch(steps);
    platform::FakeWindow* w = nativeOf("Stage Left");
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->title, "Stage Left");
    EXPECT_TRUE(w->desc.decorated);
    EXPECT_EQ(w->width, 760);
    EXPECT_EQ(w->height, 560);
    EXPECT_EQ(nuvixWindower::instance()->getWindowPtr("Stage Left")->frameRate, 30);
}

} // namespace
