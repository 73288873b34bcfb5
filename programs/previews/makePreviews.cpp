// Makes the preview images of the built-in presets: the output application runs in its window with
// every pass off, plays the fixed drum loop into its audio analysis on an injected 60 fps clock and
// draws each preset for a few seconds; the last frame is saved as the preset tab's snapshot does.
// Usage: makePreviews OUTDIR [ID ...]   (no ids: every built-in, in slot order)
//        makePreviews --list            (every built-in id, in slot order)
// One id per run gives an image that depends on nothing but that preset; later ids of a longer run
// start from the state the earlier ones left (clock, tempo estimate, shared canvas).
#include "Global.h"
#include "OpenGLView.h"
#include "ScopedContext.h"
#include "SoundFull.h"
#include "builtinPresets.h"
#include "kickPattern.h"
#include "mainApp.h"
#include "nuvixLaunch.h"
#include "nuvixWindower.h"
#include "ofGraphics.h"
#include "ofMath.h"
#include "ofUtils.h"
#include "outputWithSound.h"
#include "previewSnapshot.h"

#include <cstdio>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

namespace {

constexpr unsigned RANDOM_SEED = 1102;
constexpr double FPS = 60.0;
// Three seconds of the loop: the last frame is drawn two frames after the analysis counts the
// seventh kick (frame 182), with the kick envelope at 64 and the low band near its peak.
constexpr int FRAMES = 185;

double frameClock = 0.0;

// The output with the drum loop as its only sound: no sound stream, the analysis fed by play() and
// stepped first in each output frame, as in the program.
using previewOutput = outputWithSound<SoundFull>;

struct previewRun {
    Global* gl = nullptr;
    previewOutput* app = nullptr;
    int64_t blocksFed = 0;
    double clockStart = 0.0;

    // Switches the output to `slot` and runs FRAMES output frames with the loop playing.
    void play(size_t slot) {
        auto window = nuvixWindower::instance()->getWindowPtr("RENDER");
        OpenGLView* view = window->getView();
        ofSeedRandom(RANDOM_SEED);
        gl->presetIndex = int(slot);
        app->presets.framesSinceSwitch = 21;
        const int64_t blockStart = blocksFed;
        std::vector<float> buffer(kickPattern::BLOCK_FRAMES * kickPattern::CHANNELS);
        for (int f = 0; f < FRAMES; ++f) {
            const double t = f / FPS;
            frameClock = clockStart + t;
            for (; blocksFed - blockStart < kickPattern::blocksDueBy(t); ++blocksFed) {
                kickPattern::block(blocksFed - blockStart, buffer.data());
                app->sound.audio(buffer.data(), kickPattern::BLOCK_FRAMES, kickPattern::CHANNELS);
            }
            // The control window sets the shared circle resolution in each of its frames.
            ofSetCircleResolution(24);
            view->renderLoop();
        }
        clockStart = frameClock + 1.0 / FPS;
    }
};

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: makePreviews OUTDIR [ID ...] | makePreviews --list\n");
        return 2;
    }
    if (std::string(argv[1]) == "--list") {
        for (const presetIdentity& row : kBuiltinIdentities)
            std::printf("%s\n", row.id);
        return 0;
    }
    // Relative names would resolve against the bundle (ofToDataPath), not the working directory.
    const std::filesystem::path outDir = std::filesystem::absolute(argv[1]);
    std::vector<std::string> ids(argv + 2, argv + argc);
    if (ids.empty())
        for (size_t i = 0; i < BUILTIN_PRESET_COUNT; ++i)
            ids.push_back(kBuiltinIdentities[i].id);
    for (const std::string& id : ids) {
        if (builtinSlotOf(id) == BUILTIN_PRESET_COUNT) {
            std::fprintf(stderr, "no built-in preset with id %s\n", id.c_str());
            return 2;
        }
    }
    std::error_code ec;
    std::filesystem::create_directories(outDir, ec);

    ofSetTimeSource([] { return frameClock; });
    previewRun run;
    nuvixLaunchSteps steps;
    steps.createState = [&run] {
        run.gl = new Global();
        run.gl->appName = "NUVIX";
        run.gl->basePath = std::string(NUVIX_BUNDLE_DIR) + "/";
        ofSetAppFolder(run.gl->basePath);
        return run.gl->appName;
    };
    steps.createOutput = [&run] {
        run.app = new previewOutput(run.gl);
        run.app->sound.gl = run.gl;
        return run.app;
    };
    nuvixLaunch(steps);
    auto window = nuvixWindower::instance()->getWindowPtr("RENDER");
    if (!run.app || !window || !window->getView()) {
        std::fprintf(stderr, "could not open the output window (run under xvfb-run)\n");
        return 1;
    }
    if (window->getWidth() != 1024 || window->getHeight() != 768) {
        std::fprintf(
            stderr,
            "the output window is %dx%d, not 1024x768 (run under xvfb-run -s \"-screen 0 1920x1080x24\")\n",
            window->getWidth(), window->getHeight());
        nuvixShutdown();
        return 1;
    }
    run.gl->splashFrames = 0;

    int failures = 0;
    for (const std::string& id : ids) {
        const std::string path = (outDir / (id + ".png")).string();
        run.play(builtinSlotOf(id));
        platform::ScopedContext scope(window);
        const bool ok = savePreview(run.gl->renderTexture, path);
        std::cout << "PREVIEW : " << id << " rendered, kick envelope " << run.gl->banger << std::endl;
        failures += ok ? 0 : 1;
    }
    nuvixShutdown();
    ofResetTimeSource();
    return failures ? 1 : 0;
}
