// The preset tab's control-window frame with a full grid of 200 tiles (90 built-ins and 110
// shaders, each with an 80 by 60 thumbnail): at rest (the buffered static part only), with a
// redraw of the static part every frame, and during a glide. Run under xvfb-run with
// LIBGL_ALWAYS_SOFTWARE=1; glFinish closes every frame so the GPU's share is counted.
#include "benchGl.h"

#include "Global.h"
#include "eventsObject.h"
#include "itemPreset.h"
#include "ofGLRenderer.h"
#include "ofGraphics.h"
#include "ofImage.h"
#include "tabPreset.h"

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <iostream>
#include <memory>
#include <sstream>

namespace fs = std::filesystem;

namespace {

struct Scene {
    fs::path root;
    Global gl;
    eventsObject hub;
    tabPreset tab;

    Scene() {
        root = fs::temp_directory_path() / ("nuvix-presettab-bench-" + std::to_string(getpid()));
        fs::create_directories(root / "Contents" / "Resources");
        fs::create_directories(root / "data" / "images");
        fs::create_directories(root / "presets" / "preview");
        gl.basePath = root.string() + "/";
        gl.presetsPath = gl.basePath + "presets/";
        picture(root / "Contents" / "Resources" / "item.png", 90, 92, 60);
        picture(root / "Contents" / "Resources" / "presets.png", 720, 40, 90);
        picture(root / "Contents" / "Resources" / "scroll.png", 18, 40, 200);
        for (int i = 0; i < 200; ++i) {
            char name[16];
            std::snprintf(name, sizeof name, i < 90 ? "B%02d" : "shader_%03d", i);
            std::string image = i < 90 ? std::string("data/images/") + name + ".png"
                                       : std::string("presets/preview/") + name + ".png";
            picture(root / image, 160, 120, i);
            gl.presetNames.push_back(name);
            gl.presetImages.push_back(image);
            gl.presetTitles.push_back(i < 90 ? "Built-in" : "Shader preset");
        }
        gl.presetCount = 200;
        // Quiet set-up: the tab's and the tiles' lines are not what is measured.
        std::streambuf* out = std::cout.rdbuf(nullptr);
        tab.setup(hub, &gl);
        tab.init();
        tab.activeTab();
        for (int i = 0; i < 10; ++i)
            tab._update();
        std::cout.rdbuf(out);
    }
    ~Scene() {
        std::error_code ec;
        fs::remove_all(root, ec);
    }
    static void picture(const fs::path& p, int w, int h, int shade) {
        ofImage img;
        img.setUseTexture(false);
        img.allocate(w, h, OF_IMAGE_COLOR);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                img.setColor(x, y, ofColor((x * 7 + shade) % 256, (y * 5) % 256, shade % 256));
        img.saveImage(p.string());
    }
    void frame() {
        tab._update();
        ofSetupScreen();
        tab._draw();
        glFinish();
    }
};

Scene* scene = nullptr;

void BM_PresetTabFrameAtRest(benchmark::State& state) {
    for (auto _ : state) {
        scene->hub.redraw = false;
        scene->frame();
    }
}
BENCHMARK(BM_PresetTabFrameAtRest)->Unit(benchmark::kMillisecond);

void BM_PresetTabFrameRedraw(benchmark::State& state) {
    for (auto _ : state) {
        scene->hub.redraw = true;
        scene->frame();
    }
}
BENCHMARK(BM_PresetTabFrameRedraw)->Unit(benchmark::kMillisecond);

void BM_PresetTabFrameGlide(benchmark::State& state) {
    for (auto _ : state) {
        scene->tab.layoutFrames = 10;
        scene->frame();
    }
}
BENCHMARK(BM_PresetTabFrameGlide)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    GLFWwindow* window = openBenchWindow(760, 560);
    if (!window) return 1;
    ofSetCurrentRenderer(std::make_shared<ofGLRenderer>());
    scene = new Scene();
    // The software renderer's first frames after the textures were made cost far more than the
    // frames of a running program; they are not what is measured.
    for (int i = 0; i < 300; ++i) {
        scene->hub.redraw = true;
        scene->frame();
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    delete scene;
    glfwDestroyWindow(window);
    glfwTerminate();
    return 0;
}
