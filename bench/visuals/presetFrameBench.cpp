// Frame time of each built-in preset at 1024x768, drawn through an output chain with every pass off,
// the way the output window draws the current preset. After 120 warm-up frames with a synthetic kick
// pattern it times update + draw + chain for 120 frames and reports the median and the worst frame at
// the switched-in controls (mod 1, par 0); then, 30 frames after turning the controls up (mod 8, par1
// and par2 at 100), 120 frames more. The first row is the chain alone, with nothing drawn. As in the
// program, the circle resolution is 24 at the start of every frame (the control window sets it).
// Run: LIBGL_ALWAYS_SOFTWARE=1 xvfb-run -a -s "-screen 0 1920x1080x24" build/bench/visuals/presetFrameBench
// [--dump=DIR] [id...] Slots still held by placeholders are skipped; ids given on the command line pick
// presets; with --dump each preset's last frame is saved as DIR/<id>.png to look at.
#include "Global.h"
#include "Preset.h"
#include "PostProcessing.h"
#include "builtinPresets.h"

#include "ofAppBaseWindow.h"
#include "ofAppRunner.h"
#include "ofGLRenderer.h"
#include "ofGraphics.h"
#include "ofImage.h"
#include "ofMath.h"
#include "ofUtils.h"

#include <GL/glew.h>
#include <GLFW/glfw3.h>
#include "benchGl.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int W = 1024;
constexpr int H = 768;
constexpr int WARM_UP = 120;
constexpr int MEASURED = 120;
constexpr int SETTLE = 30;

class BenchWindow : public ofAppBaseWindow {
public:
    ofPoint getWindowSize() override { return ofPoint(W, H); }
};

double frameClock = 0;

// The audio results of frame f: a kick every 30 frames, a snare every 60 (off the kick), a hi-hat
// every 15, each envelope falling over its interval, and band levels following the envelopes.
void syntheticAudio(Global& g, int f) {
    const int period[3] = {30, 60, 15};
    const int offset[3] = {0, 15, 7};
    for (int b = 0; b < 3; ++b) {
        const int phase = ((f - offset[b]) % period[b] + period[b]) % period[b];
        g.beatEnvelope[b] = 1.0f - float(phase) / float(period[b]);
        g.beatInterval[b] = period[b] * 1000 / 60;
        g.eq[b] = 0.15f + 0.9f * g.beatEnvelope[b];
    }
    g.banger = f % 30 == 0 ? 100 : int(g.banger * 0.8f);
    g.magnitude = g.eq[0] * 2;
    frameClock = f / 60.0;
}

struct Timing {
    double median, worst;
};

struct Controls {
    int mod, par1, par2;
};

// Times `frames` frames after `skip` untimed ones, counting audio frames from `first`.
Timing run(Preset& p, Global& g, fx::PostProcessing& chain, const Controls& c, int first, int skip) {
    using clock = std::chrono::steady_clock;
    std::vector<double> ms;
    for (int f = first; f < first + skip + MEASURED; ++f) {
        g.presetMod = c.mod;
        g.par1 = c.par1;
        g.par2 = c.par2;
        syntheticAudio(g, f);
        // The control window sets the shared circle resolution to 24 in each of its frames.
        ofSetCircleResolution(24);
        const auto start = clock::now();
        p.update();
        ofViewport(0, 0, W, H);
        ofSetupScreenPerspective(W, H);
        ofClear(float((g.color4 >> 16) & 0xff), float((g.color4 >> 8) & 0xff), float(g.color4 & 0xff), 255);
        glPushAttrib(GL_ENABLE_BIT);
        chain.begin();
        p.draw();
        chain.end(true);
        glPopAttrib();
        glFinish();
        if (f >= first + skip)
            ms.push_back(std::chrono::duration<double, std::milli>(clock::now() - start).count());
    }
    std::sort(ms.begin(), ms.end());
    return {ms[ms.size() / 2], ms.back()};
}

std::string dumpDir; // --dump=DIR: where the last frame of each preset goes

void report(const char* id, const char* className, Preset& p, Global& g, fx::PostProcessing& chain) {
    p.setGl(&g);
    p.init();
    // A switch to the preset: kill, active, init, mod back to 1.
    p.kill();
    p.active();
    p.init();
    const Timing plain = run(p, g, chain, {1, 0, 0}, 0, WARM_UP);
    const Timing loaded = run(p, g, chain, {8, 100, 100}, WARM_UP + MEASURED, SETTLE);
    if (!dumpDir.empty() && id[0] != '-') {
        ofImage frame;
        frame.grabScreen(0, 0, W, H);
        frame.save(dumpDir + "/" + id + ".png");
    }
    std::printf("%-9s %-12s %10.2f %10.2f %12.2f %12.2f%s\n", id, className, plain.median, plain.worst,
                loaded.median, loaded.worst, std::max(plain.median, loaded.median) > 8 ? "  above 8 ms" : "");
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv) {
    GLFWwindow* window = openBenchWindow(W, H);
    if (!window) return 1;
    BenchWindow benchWindow;
    ofSetAppWindow(&benchWindow);
    ofSetCurrentRenderer(std::make_shared<ofGLRenderer>(false), true);
    ofSetTimeSource([] { return frameClock; });
    ofSeedRandom(1);

    Global g;
    g.basePath = std::string(NUVIX_BUNDLE_DIR) + "/";
    g.allocateEchoFbo(W, H);
    fx::PostProcessing chain;
    chain.init(W, H, false);

    std::vector<std::string> wanted;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a.rfind("--dump=", 0) == 0)
            dumpDir = a.substr(7);
        else
            wanted.push_back(a);
    }
    const builtinSlot* rows = builtinPresetSlots();
    std::printf("%-9s %-12s %10s %10s %12s %12s\n", "id", "class", "median ms", "worst ms", "loaded med",
                "loaded worst");
    Preset nothing;
    report("-", "empty chain", nothing, g, chain);
    for (size_t slot = 0; slot < BUILTIN_PRESET_COUNT; ++slot) {
        const builtinSlot& row = rows[slot];
        if (!row.create) continue;
        if (!wanted.empty() && std::find(wanted.begin(), wanted.end(), row.id) == wanted.end()) continue;
        report(row.id, row.className, *row.create(), g, chain); // never deleted, as in the program
    }
    ofSetAppWindow(nullptr);
    ofResetTimeSource();
    glfwDestroyWindow(window);
    glfwTerminate();
    return 0;
}
