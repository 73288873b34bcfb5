// Output frame cost at 1024x768: every built-in preset through the chain with all passes off and
// with three passes on (median and worst frame), the frame without a preset, and a soak run that
// cycles presets and reports resident-memory growth after the first 1,000 frames; resident memory
// after start-up, after visiting every preset and after a resize to 2560x1600 (and a visit there).
// Usage: outputFrameBench [framesPerPreset=30] [soakFrames=3000] [presets=90] [--no-warm-up]
// The start-up warm-up of the presets runs as in the program, over the frames behind the splash
// (its time is in the output's own line), unless left out; each preset row gives its switch frame
// and its ratio to the median.
#include "Global.h"
#include "OpenGLView.h"
#include "mainApp.h"
#include "nuvixLaunch.h"
#include "nuvixWindower.h"
#include "Application.h"
#include "HeapTuning.h"
#include "ofGraphics.h"
#include "ofUtils.h"

#include <GL/glew.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <malloc.h>
#include <string>
#include <vector>

namespace {

struct Stats {
    double median = 0, worst = 0;
};

Stats stats(std::vector<double> v) {
    if (v.empty()) return {};
    std::sort(v.begin(), v.end());
    return {v[v.size() / 2], v.back()};
}

long residentKb() {
    std::ifstream in("/proc/self/status");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind("VmRSS:", 0) == 0) return std::atol(line.c_str() + 6);
    return 0;
}

// Bytes handed out by malloc and not yet freed: unlike the resident size, not raised by fragmentation.
long heapInUseKb() {
    struct mallinfo2 mi = mallinfo2();
    return long((mi.uordblks + mi.hblkhd) / 1024);
}

double frameMs(OpenGLView* view) {
    auto t0 = std::chrono::steady_clock::now();
    view->renderLoop();
    glFinish();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

void setPasses(Global* gl, mainApp* app, bool three) {
    gl->fxOn.fill(false);
    gl->fxValue.fill(0);
    if (three) {
        gl->fxOn[0] = gl->fxOn[1] = gl->fxOn[3] = true; // edge, blursat, zoom
        gl->fxValue[0] = gl->fxValue[1] = gl->fxValue[3] = 50;
    }
    int zero = 0;
    app->changeEffect(zero);
}

} // namespace

int main(int argc, char** argv) {
    // As the program does at start, so that the memory figures are the program's.
    platform::keepDriverBlocksOnTheHeap();
    const int frames = argc > 1 ? std::max(1, std::atoi(argv[1])) : 30;
    const int soak = argc > 2 ? std::max(0, std::atoi(argv[2])) : 3000;
    const int presetLimit = argc > 3 ? std::max(1, std::atoi(argv[3])) : 90;

    Global* gl = nullptr;
    mainApp* app = nullptr;
    nuvixLaunchSteps steps;
    const bool noWarmUp = argc > 4 && std::string(argv[4]) == "--no-warm-up";
    steps.createState = [&] {
        gl = new Global();
        gl->appName = "NUVIX";
        // The bundle's resources (models, images, shaders), as the program finds them beside itself.
        gl->basePath = std::string(NUVIX_BUNDLE_DIR) + "/";
        ofSetAppFolder(gl->basePath);
        return gl->appName;
    };
    steps.createOutput = [&] { return app = new mainApp(gl); };
    if (!noWarmUp) steps.beforeFirstFrame = [&] { app->warmUpPresets(); };
    nuvixLaunch(steps);
    auto window = nuvixWindower::instance()->getWindowPtr("RENDER");
    OpenGLView* view = window->getView();
    std::printf("output %dx%d, %d frames per preset\n", window->getWidth(), window->getHeight(), frames);
    {
        // Behind the splash, as in the program (there the control window counts it down).
        std::vector<double> t;
        for (int f = 0; f < 200 && app->warmingUp(); ++f)
            t.push_back(frameMs(view));
        if (!t.empty())
            std::printf("warm-up over the first %zu output frames: median %.2f ms, worst %.2f ms\n", t.size(),
                        stats(t).median, stats(t).worst);
    }
    gl->splashFrames = 0;
    const long rssStart = residentKb();
    std::printf("resident after start-up %ld kB, heap in use %ld kB\n", rssStart, heapInUseKb());
    {
        // The output's first frames (behind the splash in the program) pay the window's own first uses.
        std::vector<double> t;
        for (int f = 0; f < 10; ++f)
            t.push_back(frameMs(view));
        std::printf("first output frames: %.2f ms, then %.2f ms\n", t.front(), stats(t).median);
    }

    std::vector<double> allOff, allThree;
    for (int i = 0; i < presetLimit && i < 90; ++i) {
        if (!app->presets.slots[i]) continue;
        for (int three = 0; three < 2; ++three) {
            setPasses(gl, app, three);
            gl->presetIndex = i;
            app->presets.framesSinceSwitch = 21;
            const double switchFrame = frameMs(view);
            std::vector<double> t;
            for (int f = 0; f < frames; ++f)
                t.push_back(frameMs(view));
            Stats s = stats(t);
            std::printf("preset %2d %-8s %-11s median %7.2f ms  worst %7.2f ms  switch %7.2f ms (x%.1f)%s\n",
                        i, app->presets.slots[i]->getName().c_str(), three ? "three-fx" : "passes-off",
                        s.median, s.worst, switchFrame, switchFrame / s.median,
                        switchFrame > 2 * s.median ? " above 2x" : "");
            (three ? allThree : allOff).insert((three ? allThree : allOff).end(), t.begin(), t.end());
        }
    }
    const long rssVisited = residentKb();
    std::printf("resident after visiting %d presets %ld kB (+%ld kB), heap in use %ld kB\n",
                std::min(presetLimit, 90), rssVisited, rssVisited - rssStart, heapInUseKb());
    Stats off = stats(allOff), on = stats(allThree);
    std::printf(
        "all presets passes-off median %.2f ms worst %.2f ms; three-fx median %.2f ms worst %.2f ms\n",
        off.median, off.worst, on.median, on.worst);

    // The frame without a preset: clear, chain, preview copy (the output's own cost).
    for (int three = 0; three < 2; ++three) {
        setPasses(gl, app, three);
        Preset* saved = app->presets.current;
        app->presets.current = nullptr;
        gl->presetIndex = app->presets.currentIndex;
        std::vector<double> t;
        for (int f = 0; f < std::max(frames, 60); ++f)
            t.push_back(frameMs(view));
        app->presets.current = saved;
        Stats s = stats(t);
        std::printf("output frame without preset, %s: median %.2f ms worst %.2f ms\n",
                    three ? "three-fx" : "passes-off", s.median, s.worst);
    }

    // Where the output's own time goes, step by step (passes off, no preset).
    {
        setPasses(gl, app, false);
        platform::ScopedContext scope(window.get());
        auto timeStep = [&](const char* what, auto&& step) {
            std::vector<double> t;
            for (int f = 0; f < 100; ++f) {
                auto t0 = std::chrono::steady_clock::now();
                step();
                glFinish();
                t.push_back(
                    std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
            }
            std::printf("  step %-28s median %.2f ms\n", what, stats(t).median);
        };
        Preset* saved = app->presets.current;
        app->presets.current = nullptr;
        gl->presetIndex = app->presets.currentIndex;
        timeStep("update without preset", [&] { app->update(); });
        timeStep("draw without preset", [&] { app->draw(); });
        app->presets.current = saved;
        const ofColor background = ofColor::fromHex(gl->color4, 255);
        timeStep("window clear", [&] { ofBackgroundHex(gl->color4, 255); });
        timeStep("chain begin/end (drawn)", [&] {
            app->post.begin();
            app->post.end(true);
        });
        timeStep("chain begin/end (copied)", [&] {
            app->post.begin();
            app->post.endOver(background);
        });
        std::printf("  the chain's result replaces the window: %s\n",
                    app->post.drawReplacedWindow() ? "yes" : "no");
        timeStep("preview allocate+copy", [&] {
            gl->renderTexture.allocate(1024, 768, GL_RGB);
            gl->renderTexture.loadScreenData(0, 0, 1024, 768);
        });
        timeStep("preview copy from window", [&] { gl->renderTexture.loadScreenData(0, 0, 1024, 768); });
        timeStep("preview copy from result", [&] { app->post.getOutputFbo().copyTo(gl->renderTexture); });
        timeStep("swap", [&] { platform::Application::get().backend().swapBuffers(window->nativeWindow()); });

        // The three passes at the settings the knobs at 50 give them, each alone on the chain's buffers.
        setPasses(gl, app, true);
        app->update();
        ofTexture& depth = app->post.sceneFbo.getDepthTexture();
        ofFbo& scene = app->post.sceneFbo;
        ofFbo& write = app->post.pingPongFbos[0];
        timeStep("edge pass (line width 100)", [&] { app->edgePass->render(scene, write, depth); });
        timeStep("blur/sat pass (knob 50)", [&] { app->blurPass->render(scene, write, depth); });
        timeStep("zoom pass (density 0.5)", [&] { app->zoomBlurPass->render(scene, write, depth); });
        timeStep("plain copy", [&] {
            write.begin(true);
            ofSetColor(255, 255, 255);
            scene.draw(0, 0);
            write.end();
        });
        setPasses(gl, app, false);
    }

    if (soak > 0) {
        setPasses(gl, app, false);
        long rssAt1000 = 0, rssAfterCycle = 0, heapAfterCycle = 0;
        const int cycleFrames = 90 * 30; // every slot visited once
        int next = 0;
        for (int f = 0; f < soak; ++f) {
            if (f % 30 == 0) {
                do {
                    next = (next + 1) % 90;
                } while (!app->presets.slots[next]);
                gl->presetIndex = next;
                app->presets.framesSinceSwitch = 21;
            }
            view->renderLoop();
            if (f == 999) rssAt1000 = residentKb();
            if (f == cycleFrames - 1) {
                rssAfterCycle = residentKb();
                heapAfterCycle = heapInUseKb();
            }
        }
        glFinish();
        long rssEnd = residentKb();
        std::printf("soak %d frames: RSS after 1000 frames %ld kB, at the end %ld kB, growth %ld kB\n", soak,
                    rssAt1000, rssEnd, rssAt1000 ? rssEnd - rssAt1000 : 0);
        // The first visit of a heavy preset raises the driver's high-water mark once; growth after a
        // whole cycle tells a leak from that.
        if (rssAfterCycle) {
            std::printf(
                "soak: RSS after one cycle through all slots (%d frames) %ld kB, growth after it %ld kB\n",
                cycleFrames, rssAfterCycle, rssEnd - rssAfterCycle);
            std::printf("soak: heap in use after one cycle %ld kB, at the end %ld kB, growth %ld kB\n",
                        heapAfterCycle, heapInUseKb(), heapInUseKb() - heapAfterCycle);
        }
    }
    {
        // The output made 2560x1600 (as full screen on such a display), then every preset visited
        // for a few frames there: one more buffer set at the new size, none per preset.
        setPasses(gl, app, false);
        const long before = residentKb();
        gl->requestResize(2560, 1600);
        for (int f = 0; f < 5; ++f)
            view->renderLoop();
        glFinish();
        const long resized = residentKb();
        std::printf("resident after a resize to %dx%d %ld kB (+%ld kB), heap in use %ld kB\n",
                    window->getWidth(), window->getHeight(), resized, resized - before, heapInUseKb());
        int visited = 0;
        for (int i = 0; i < presetLimit && i < 90; ++i) {
            if (!app->presets.slots[i]) continue;
            gl->presetIndex = i;
            app->presets.framesSinceSwitch = 21;
            for (int f = 0; f < 3; ++f)
                view->renderLoop();
            ++visited;
        }
        glFinish();
        const long after = residentKb();
        std::printf("resident after visiting %d presets at %dx%d %ld kB (+%ld kB), heap in use %ld kB\n",
                    visited, window->getWidth(), window->getHeight(), after, after - resized, heapInUseKb());
    }
    nuvixShutdown();
    return 0;
}
