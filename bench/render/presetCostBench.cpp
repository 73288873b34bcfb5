// The cost probe of a shader preset at 1024x768: for shaders from cheap to ones whose frame takes
// seconds on the software rasteriser, the frame drawn whole against the probe's estimates of it
// (the probe run several times: the least, the middle and the most of them, and how many came out
// over the limit that leaves a preset), and how long the probe held the output at most. The
// arguments are loop lengths per pixel; --repeat=K probes each K times (5), --busy=N keeps N
// threads of this process spinning meanwhile, a machine busy elsewhere.
// Run: LIBGL_ALWAYS_SOFTWARE=1 xvfb-run -a -s "-screen 0 1920x1080x24" build/bench/render/presetCostBench
// [--repeat=K] [--busy=N] [N ...]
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
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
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
    int repeat = 5, busy = 0;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a.rfind("--repeat=", 0) == 0)
            repeat = std::max(1, std::atoi(a.c_str() + 9));
        else if (a.rfind("--busy=", 0) == 0)
            busy = std::max(0, std::atoi(a.c_str() + 7));
        else
            lengths.push_back(std::atol(argv[i]));
    }
    if (lengths.empty()) lengths = {0, 50, 100, 1000, 4000, 20000};
    std::atomic<bool> spinning{true};
    std::vector<std::thread> spinners;
    for (int i = 0; i < busy; ++i)
        spinners.emplace_back([&spinning] {
            volatile unsigned long n = 0;
            while (spinning.load(std::memory_order_relaxed))
                n = n + 1;
        });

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

    std::printf("%8s %10s %10s %10s %10s %7s %7s %9s\n", "loop", "frame ms", "least ms", "middle ms",
                "most ms", "ratio", "over 1s", "probe ms");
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
        std::vector<double> estimates;
        double probe = 0;
        for (int k = 0; k < repeat; ++k) {
            glFinish();
            const auto start = std::chrono::steady_clock::now();
            estimates.push_back(presetCost::measure(preset, W, H, presetManager::kSlowFrameSeconds) * 1000);
            probe = std::max(probe, msSince(start));
        }
        scene.end();
        preset.kill();
        std::sort(estimates.begin(), estimates.end());
        const double middle = estimates[estimates.size() / 2];
        const long over = std::count_if(estimates.begin(), estimates.end(), [](double ms) {
            return ms > presetManager::kSlowFrameSeconds * 1000;
        });
        std::printf("%8ld %10.1f %10.1f %10.1f %10.1f %7.2f %4ld/%-2d %9.1f\n", n, frame, estimates.front(),
                    middle, estimates.back(), middle / frame, over, repeat, probe);
        std::fflush(stdout);
    }
    spinning = false;
    for (std::thread& t : spinners)
        t.join();
    std::filesystem::remove_all(bundle);
    ofSetAppWindow(nullptr);
    return 0;
}
