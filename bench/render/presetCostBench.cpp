// The cost probe of a shader preset at 1024x768: for shaders from cheap to ones whose frame takes
// seconds on the software rasteriser, the frame drawn whole against the probe's estimate of it,
// and how long the probe itself holds the output. The arguments are loop lengths per pixel.
// Run: LIBGL_ALWAYS_SOFTWARE=1 xvfb-run -a -s "-screen 0 1920x1080x24" build/bench/render/presetCostBench [N
// ...]
#include "Global.h"
#include "nuvCustom.h"
#include "presetCost.h"
#include "presetManager.h"

#include "ofAppRunner.h"
#include "ofFbo.h"
#include "ofGLRenderer.h"
#include "ofGraphics.h"

#include <GL/glew.h>
#include <GLFW/glfw3.h>
#include "benchGl.h"
#include "benchOutputWindow.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int W = 1024;
constexpr int H = 768;

// A loop per pixel that the compiler cannot fold away, n turns long.
std::string shaderOf(long n) {
    return "uniform vec2 resolution;\nuniform float par1;\nvoid main() {\n"
           "    vec2 p = gl_FragCoord.xy / resolution;\n    float a = p.x;\n"
           "    for (int i = 0; i < " +
           std::to_string(n) +
           "; ++i)\n        a = fract(a * 1.7 + p.y + par1);\n"
           "    gl_FragColor = vec4(a, p, 1.0);\n}\n";
}

double msSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

} // namespace

int main(int argc, char** argv) {
    std::vector<long> lengths;
    for (int i = 1; i < argc; ++i)
        lengths.push_back(std::atol(argv[i]));
    if (lengths.empty()) lengths = {0, 100, 1000, 4000, 20000};

    GLFWwindow* window = openBenchWindow(W, H);
    if (!window) return 1;
    benchOutputWindow benchWindow(W, H);
    ofSetAppWindow(&benchWindow);
    ofSetCurrentRenderer(std::make_shared<ofGLRenderer>(false), true);

    const std::filesystem::path bundle =
        std::filesystem::temp_directory_path() / ("presetCostBench-" + std::to_string(getpid()) + ".app");
    std::filesystem::create_directories(bundle / "presets");
    Global g;
    g.basePath = bundle.string() + "/";
    ofFbo scene;
    scene.allocate(W, H, GL_RGBA);

    std::printf("%10s %12s %12s %8s %10s\n", "loop", "frame ms", "estimate ms", "ratio", "probe ms");
    for (long n : lengths) {
        const std::string name = "cost" + std::to_string(n);
        std::ofstream(bundle / "presets" / (name + ".frag")) << shaderOf(n);
        nuvCustom preset(name);
        preset.setGl(&g);
        preset.active();
        preset.init();
        preset.update();
        scene.begin(false);
        ofViewport(0, 0, W, H);
        ofSetupScreenPerspective(W, H);
        // The frame drawn whole, GL work included: the best of three where a frame is short.
        double frame = 1e30;
        preset.draw();
        glFinish();
        for (int k = 0; k < 3; ++k) {
            const auto start = std::chrono::steady_clock::now();
            preset.draw();
            glFinish();
            frame = std::min(frame, msSince(start));
            if (frame > 500) break;
        }
        glFinish();
        const auto start = std::chrono::steady_clock::now();
        const double estimate = presetCost::measure(preset, W, H, presetManager::kSlowFrameSeconds) * 1000;
        const double probe = msSince(start);
        scene.end();
        preset.kill();
        std::printf("%10ld %12.1f %12.1f %8.2f %10.1f\n", n, frame, estimate, estimate / frame, probe);
    }
    std::filesystem::remove_all(bundle);
    ofSetAppWindow(nullptr);
    return 0;
}
