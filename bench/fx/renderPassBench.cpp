// Frame cost of the post-processing chain at 1024x768: the empty chain against drawing the scene
// straight into the window, and each pass alone as a multiple of a plain full-screen texture copy.
// Run: LIBGL_ALWAYS_SOFTWARE=1 xvfb-run -a -s "-screen 0 1920x1080x24" build/bench/fx/renderPassBench
#include "BleachBypassPass.h"
#include "BloomPass.h"
#include "EchoPass.h"
#include "EdgePass.h"
#include "GodRaysPass.h"
#include "KaleidoSimplePass.h"
#include "KaleidoscopePass.h"
#include "LimbDarkeningPass.h"
#include "PixelatePass.h"
#include "PostProcessing.h"
#include "SplitPass.h"
#include "ToonPass.h"
#include "ZoomBlurPass.h"

#include "ofAppRunner.h"
#include "ofGraphics.h"

#include <GL/glew.h>
#include <GLFW/glfw3.h>
#include "benchGl.h"
#include "benchOutputWindow.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int W = 1024;
constexpr int H = 768;

// Milliseconds per call of `frame`, GL work included: the best of several short batches, so that
// other load on the machine inflates the figure as little as possible.
double msPerFrame(const std::function<void()>& frame) {
    using clock = std::chrono::steady_clock;
    frame();
    glFinish();
    double best = 1e30;
    for (int batch = 0; batch < 7; ++batch) {
        const auto start = clock::now();
        int n = 0;
        double elapsed = 0;
        do {
            frame();
            glFinish();
            ++n;
            elapsed = std::chrono::duration<double, std::milli>(clock::now() - start).count();
        } while (elapsed < 50 || n < 3);
        best = std::min(best, elapsed / n);
    }
    return best;
}

// A scene with some fill: a gradient of bands and a ring of circles.
void scene() {
    for (int i = 0; i < 16; ++i) {
        ofSetColor(i * 16, 255 - i * 16, 128);
        ofRect(0, float(i * H / 16), W, float(H / 16));
    }
    for (int i = 0; i < 24; ++i) {
        ofSetColor(255, i * 10, 40);
        ofCircle(W / 2 + 300 * std::cos(i * 0.26f), H / 2 + 250 * std::sin(i * 0.26f), 40);
    }
}

void windowView() {
    ofViewport(0, 0, W, H);
    ofSetupScreenPerspective(W, H);
}

} // namespace

int main() {
    GLFWwindow* window = openBenchWindow(W, H);
    if (!window) return 1;
    benchOutputWindow benchWindow(W, H);
    ofSetAppWindow(&benchWindow);
    ofDisableAlphaBlending();

    const double direct = msPerFrame([] {
        windowView();
        ofClear(0, 0, 0, 255);
        scene();
    });
    fx::PostProcessing chain;
    chain.init(W, H, false);
    const double empty = msPerFrame([&] {
        windowView();
        chain.begin();
        scene();
        chain.end(true);
    });
    {
        // What a preset's own chain pays when it is made for a new window size, then used once.
        fx::PostProcessing fresh;
        int flip = 0;
        const double remake = msPerFrame([&] {
            fresh.init(flip ? W : W - 16, flip ? H : H - 16, false);
            flip = 1 - flip;
            windowView();
            fresh.begin();
            fresh.end(false);
        });
        std::printf("chain buffers made anew    %7.2f ms\n", remake);
    }
    std::printf("scene drawn directly       %7.2f ms\n", direct);
    std::printf("through the empty chain    %7.2f ms  (+%.0f%%)\n", empty, (empty / direct - 1) * 100);

    ofFbo read, write;
    ofFbo::Settings s;
    s.width = W;
    s.height = H;
    s.internalformat = GL_RGBA8;
    read.allocate(s);
    write.allocate(s);
    read.begin(true);
    scene();
    read.end();
    const double copy = msPerFrame([&] {
        write.begin(true);
        ofSetColor(255, 255, 255);
        read.draw(0, 0);
        write.end();
    });
    std::printf("plain full-screen copy     %7.2f ms\n\n%-18s %9s %8s\n", copy, "pass", "ms", "x copy");

    const ofVec2f size(W, H);
    struct Entry {
        std::string name;
        std::shared_ptr<fx::RenderPass> pass;
    };
    auto lightRays = std::make_shared<fx::GodRaysPass>(size, false);
    lightRays->lightDirDOTviewDir = 2.0f;
    auto pixelate = std::make_shared<fx::PixelatePass>(size, false, ofVec2f(202, 202));
    // The blur/saturation knob at 50 (steps of 50 / 1000 x 0.05 of the texture, no aspect correction).
    auto blurSat = std::make_shared<fx::BloomPass>(size, false);
    blurSat->setBlur(0.05f);
    auto echo = std::make_shared<fx::EchoPass>(size, false);
    echo->amount = 128;
    const std::vector<Entry> passes = {
        {"echo", echo},
        {"edge", std::make_shared<fx::EdgePass>(size, false)},
        {"bloom", std::make_shared<fx::BloomPass>(size, false)},
        {"blur/sat 50", blurSat},
        {"bleachbypass", std::make_shared<fx::BleachBypassPass>(size, false, -2.0f)},
        {"godrays", lightRays},
        {"limbdarkening", std::make_shared<fx::LimbDarkeningPass>(size, false)},
        {"zoomblur", std::make_shared<fx::ZoomBlurPass>(size, false)},
        {"pixelate", pixelate},
        {"toon", std::make_shared<fx::ToonPass>(size, false)},
        {"kaleido", std::make_shared<fx::KaleidoscopePass>(size, false, -10.0f)},
        {"kaleido simple", std::make_shared<fx::KaleidoSimplePass>(size, false, 12.0f)},
        {"split", std::make_shared<fx::SplitPass>(size, false, 1.7f)},
    };
    ofTexture noDepth;
    for (const Entry& e : passes) {
        const double ms = msPerFrame([&] { e.pass->render(read, write, noDepth); });
        std::printf("%-18s %9.2f %8.2f%s\n", e.name.c_str(), ms, ms / copy,
                    ms / copy > 3 ? "  above 3x" : "");
    }
    // Where the blur's time goes: its two Gaussian steps and the drawing over black.
    const double horizontal = msPerFrame([&] { blurSat->xConvolution->render(read, blurSat->blurFbos[0]); });
    const double vertical =
        msPerFrame([&] { blurSat->yConvolution->render(blurSat->blurFbos[0], blurSat->blurFbos[1]); });
    std::printf("  blur/sat 50 steps: horizontal %.2f ms, vertical %.2f ms, the rest %.2f ms\n", horizontal,
                vertical, msPerFrame([&] { blurSat->render(read, write); }) - horizontal - vertical);
    ofSetAppWindow(nullptr);
    glfwDestroyWindow(window);
    glfwTerminate();
    return 0;
}
