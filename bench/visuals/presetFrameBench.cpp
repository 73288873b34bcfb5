// Frame time of each built-in preset at 1024x768, drawn the way the output window draws it: update,
// background, the output chain with every pass off, the preview copy into Global::renderTexture and
// the buffer swap, all inside every timed frame. The switch is done as presetManager does it (kill,
// active, init, mod back to 1) inside the first timed frame, followed by update and draw. Each
// preset is measured twice: "fresh", in a child process of its own (this program re-executed with
// --one), as the first preset drawn after start-up; and "after", in this process, right after the
// preset of the previous slot has run (plain, then loaded), so that state a preset leaves behind
// (circle resolution, GL state, blending, depth, line width, matrices) shows up as a difference.
// Columns of each run: "switch" the switch frame, "f2-5" the worst of frames 2 to 5, "median" and
// "worst" of 16 steady frames at the controls a switch leaves (mod 1, par 0), "ld med" and "ld worst"
// of 16 frames from 4 frames after turning the controls up (mod 8, par1 and par2 at 100), "ratio"
// the switch frame over the plain median; the fresh run adds "again", the switch frame when the
// preset is switched in a second time after two frames of the empty preset: what every switch
// repeats, without what the process pays once (the renderer's first draws of a kind). "flags":
// "ratio>2" when either run's switch frame costs more than twice its median, "again>2" the same for
// the second switch, "fresh/after" with the difference in percent when the switch frames or the
// medians of the two runs differ by more than 20%. The first row is the chain alone.
// The audio (the synthetic beat schedule the kept-frame tests draw to) and the clock are fixed and
// the generator is seeded with 1 in each process; as in the program the circle resolution is 24 at
// the start of every frame (the control window sets it).
// Run: LIBGL_ALWAYS_SOFTWARE=1 xvfb-run -a -s "-screen 0 1920x1080x24" build/bench/visuals/presetFrameBench
// [--dump=DIR] [id...]; ids pick presets; with --dump each preset's frame after the fresh run is saved
// as DIR/<id>.png to look at (DIR is made when missing; a relative DIR is the current folder's, and a
// frame that could not be saved makes the exit status non-zero). "--one ID [--trace]" runs the fresh
// measurement alone and prints it as one "RESULT" line ("-" for ID is the empty chain); --trace adds every
// frame's time on stderr. As in the program, a stand-in of each preset is drawn off screen before its first
// switch (the program does it behind its splash); --cold leaves that out.
#include "Global.h"
#include "Preset.h"
#include "PostProcessing.h"
#include "builtinPresets.h"
#include "presetChain.h"
#include "presetWarmUp.h"
#include "syntheticBeats.h"

#include "ofAppRunner.h"
#include "ofGLRenderer.h"
#include "ofGLStateScopes.h"
#include "ofGraphics.h"
#include "ofImage.h"
#include "ofMath.h"
#include "ofUtils.h"

#include <GL/glew.h>
#include <GLFW/glfw3.h>
#include "benchGl.h"
#include "benchOutputWindow.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int W = 1024;
constexpr int H = 768;
constexpr int EMPTY_FRAMES = 2;    // chain-only frames before the first switch of a fresh run
constexpr int PREVIOUS_FRAMES = 8; // frames of the previous preset, half plain, half loaded
constexpr int AFTER_SWITCH = 4;    // frames 2 to 5
constexpr int STEADY = 16;         // timed steady frames, plain and loaded
constexpr int SETTLE = 4;          // untimed frames after turning the controls up
constexpr int NOT_SAVED = 3;       // a fresh run's exit status when its frame could not be saved

double frameClock = 0;

struct Controls {
    int mod, par1, par2;
};
constexpr Controls PLAIN{1, 0, 0};
constexpr Controls LOADED{8, 100, 100};

struct Result {
    double switchMs = 0, afterSwitchWorst = 0, median = 0, worst = 0, loadedMedian = 0, loadedWorst = 0;
    double againMs = -1; // the switch back in after switching away (fresh runs only)
    bool ok = false;
    bool notSaved = false; // --dump: the frame of the fresh run could not be saved
    double ratio() const { return median > 0 ? switchMs / median : 0; }
};

// One output frame of the program: an optional switch (as presetManager::switchPreset does it),
// then update, background, the chain around the preset's drawing (the window cleared only where its
// result does not replace it), the preview copy (from the result's buffer when the window holds it
// as it is), blending switched off as the program leaves the frame, and the swap.
class Output {
public:
    Output(GLFWwindow* window) : window_(window) {
        g.basePath = std::string(NUVIX_BUNDLE_DIR) + "/";
        g.allocateEchoFbo(W, H);
        chain.init(W, H, false);
        current = &nothing;
    }

    // Returns the frame's time in milliseconds.
    double frame(const Controls& c, Preset* next = nullptr) {
        using clock = std::chrono::steady_clock;
        g.presetMod = c.mod;
        g.par1 = c.par1;
        g.par2 = c.par2;
        testbed::syntheticBeats(g, audioFrame);
        frameClock = audioFrame++ / 60.0;
        ofSetCircleResolution(24);
        const auto start = clock::now();
        if (next) {
            current->kill();
            next->active();
            next->init();
            current = next;
            g.presetMod = 1;
        }
        current->update();
        ofViewport(0, 0, W, H);
        ofSetupScreenPerspective(W, H);
        const ofColor background = ofColor::fromHex(g.color4, 255);
        ofSetBackgroundColor(background);
        glClearColor(background.r / 255.f, background.g / 255.f, background.b / 255.f, 1.f);
        {
            ofScopedGLAttributes enables(GL_ENABLE_BIT);
            chain.begin();
            current->draw();
            chain.endOver(background);
        }
        g.renderTexture.allocate(W, H, GL_RGB);
        if (chain.drawReplacedWindow())
            chain.getOutputFbo().copyTo(g.renderTexture);
        else
            g.renderTexture.loadScreenData(0, 0, W, H);
        ofEnableBlendMode(OF_BLENDMODE_DISABLED); // as the program leaves each frame
        if (!grabPath.empty()) {
            ofImage image;
            image.grabScreen(0, 0, W, H);
            grabFailed = !image.save(grabPath);
            grabPath.clear();
        }
        glfwSwapBuffers(window_);
        glFinish();
        const double ms = std::chrono::duration<double, std::milli>(clock::now() - start).count();
        if (trace) std::fprintf(stderr, "frame %d%s %.2f ms\n", audioFrame - 1, next ? " (switch)" : "", ms);
        return ms;
    }

    Global g;
    fx::PostProcessing chain;
    Preset nothing;
    Preset* current;
    std::string grabPath; // saves the next frame before its swap
    bool grabFailed = false;
    bool trace = false; // every frame's time on stderr
private:
    GLFWwindow* window_;
    int audioFrame = 0;
};

void medianAndWorst(std::vector<double> ms, double& median, double& worst) {
    std::sort(ms.begin(), ms.end());
    median = ms[ms.size() / 2];
    worst = ms.back();
}

bool coldStart = false; // --cold: no stand-in drawn ahead, as before the program warmed presets up

// The switch to target and the frames after it, plain then loaded.
Result measure(Output& out, Preset* target) {
    Result r;
    r.switchMs = out.frame(PLAIN, target);
    for (int i = 0; i < AFTER_SWITCH; ++i)
        r.afterSwitchWorst = std::max(r.afterSwitchWorst, out.frame(PLAIN));
    std::vector<double> ms;
    for (int i = 0; i < STEADY; ++i)
        ms.push_back(out.frame(PLAIN));
    medianAndWorst(ms, r.median, r.worst);
    for (int i = 0; i < SETTLE; ++i)
        out.frame(LOADED);
    ms.clear();
    for (int i = 0; i < STEADY; ++i)
        ms.push_back(out.frame(LOADED));
    medianAndWorst(ms, r.loadedMedian, r.loadedWorst);
    r.ok = true;
    return r;
}

GLFWwindow* setUpGl(benchOutputWindow& benchWindow) {
    GLFWwindow* window = openBenchWindow(W, H);
    if (!window) return nullptr;
    ofSetAppWindow(&benchWindow);
    ofSetCurrentRenderer(std::make_shared<ofGLRenderer>(false), true);
    ofSetTimeSource([] { return frameClock; });
    ofSeedRandom(1);
    return window;
}

void tearDownGl(GLFWwindow* window) {
    ofSetAppWindow(nullptr);
    ofResetTimeSource();
    glfwDestroyWindow(window);
    glfwTerminate();
}

// The fresh run, in a child: the indexer's set-up and init of the preset, a few chain-only frames
// (the program's first frames), then the switch.
int runOne(const std::string& id, const std::string& dumpDir, bool trace) {
    benchOutputWindow benchWindow(W, H);
    GLFWwindow* window = setUpGl(benchWindow);
    if (!window) return 1;
    Result r;
    bool grabFailed = false;
    {
        Output out(window);
        out.trace = trace;
        presets::chainRegistry ownChains; // the presets' own chains, as the program's preset table holds them
        Preset* target =
            id == "-" ? &out.nothing
                      : createBuiltinPreset(builtinSlotOf(id.c_str())); // never deleted, as in the program
        if (!target) {
            std::fprintf(stderr, "no built-in preset %s\n", id.c_str());
            return 1;
        }
        target->setGl(&out.g);
        target->setChains(ownChains);
        target->init();
        // The program draws a stand-in of every built-in preset behind its splash; this one's is
        // what its own first switch depends on.
        if (id != "-" && !coldStart) {
            presetWarmUp warmUp(out.g, W, H, nullptr, &ownChains);
            warmUp.warmSlot(builtinSlotOf(id.c_str()));
            ownChains.fitToWindow();
            platform::releaseFreedHeap(); // as the program does after fitting the chains
        }
        for (int i = 0; i < EMPTY_FRAMES; ++i)
            out.frame(PLAIN);
        r = measure(out, target);
        if (!dumpDir.empty() && id != "-") {
            out.grabPath = dumpDir + "/" + id + ".png";
            out.frame(LOADED);
            grabFailed = out.grabFailed;
        }
        // Away to the empty preset and back: what a switch repeats, without the process's first uses.
        out.frame(PLAIN, &out.nothing);
        out.frame(PLAIN);
        r.againMs = out.frame(PLAIN, target);
    }
    std::fflush(stdout);
    std::printf("RESULT %.3f %.3f %.3f %.3f %.3f %.3f %.3f\n", r.switchMs, r.afterSwitchWorst, r.median,
                r.worst, r.loadedMedian, r.loadedWorst, r.againMs);
    std::fflush(stdout);
    tearDownGl(window);
    return grabFailed ? NOT_SAVED : 0;
}

// Runs this program again with args and reads its RESULT line; the preset's own output is dropped.
Result runChild(const std::vector<std::string>& args) {
    Result r;
    int fds[2];
    if (pipe(fds) != 0) return r;
    const pid_t pid = fork();
    if (pid < 0) {
        close(fds[0]);
        close(fds[1]);
        return r;
    }
    if (pid == 0) {
        dup2(fds[1], STDOUT_FILENO);
        close(fds[0]);
        close(fds[1]);
        std::vector<char*> argv;
        static char self[] = "presetFrameBench";
        argv.push_back(self);
        for (const std::string& a : args)
            argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv("/proc/self/exe", argv.data());
        _exit(127);
    }
    close(fds[1]);
    FILE* in = fdopen(fds[0], "r");
    char line[4096];
    while (in && std::fgets(line, sizeof line, in)) {
        if (std::strncmp(line, "RESULT ", 7) != 0) continue;
        r.ok = std::sscanf(line + 7, "%lf %lf %lf %lf %lf %lf %lf", &r.switchMs, &r.afterSwitchWorst,
                           &r.median, &r.worst, &r.loadedMedian, &r.loadedWorst, &r.againMs) == 7;
    }
    if (in) std::fclose(in);
    int status = 0;
    waitpid(pid, &status, 0);
    r.notSaved = WIFEXITED(status) && WEXITSTATUS(status) == NOT_SAVED;
    if (!WIFEXITED(status) || (WEXITSTATUS(status) != 0 && !r.notSaved)) r.ok = false;
    return r;
}

FILE* table = stdout; // where the parent's table goes

void printRun(const Result& r, bool withAgain) {
    if (!r.ok)
        std::fprintf(table, " | %8s %7s %7s %7s %7s %8s %6s", "failed", "-", "-", "-", "-", "-", "-");
    else
        std::fprintf(table, " | %8.2f %7.2f %7.2f %7.2f %7.2f %8.2f %6.2f", r.switchMs, r.afterSwitchWorst,
                     r.median, r.worst, r.loadedMedian, r.loadedWorst, r.ratio());
    if (withAgain) {
        if (r.ok)
            std::fprintf(table, " %7.2f", r.againMs);
        else
            std::fprintf(table, " %7s", "-");
    }
}

// The difference of b against a in percent, a being the reference.
double percent(double a, double b) {
    return a > 0 ? (b - a) / a * 100 : 0;
}

void printRow(const char* id, const char* className, const char* previousId, const Result& fresh,
              const Result* after) {
    std::fprintf(table, "%-9s %-12s", id, className);
    printRun(fresh, true);
    if (after) {
        std::fprintf(table, " | %-9s", previousId);
        printRun(*after, false);
    }
    std::string flags;
    if ((fresh.ok && fresh.ratio() > 2) || (after && after->ok && after->ratio() > 2)) flags += " ratio>2";
    if (fresh.ok && fresh.median > 0 && fresh.againMs > 2 * fresh.median) flags += " again>2";
    if (after && fresh.ok && after->ok) {
        const double sw = percent(fresh.switchMs, after->switchMs);
        const double med = percent(fresh.median, after->median);
        char text[96];
        if (std::fabs(sw) > 20) {
            std::snprintf(text, sizeof text, " fresh/after switch %+.0f%%", sw);
            flags += text;
        }
        if (std::fabs(med) > 20) {
            std::snprintf(text, sizeof text, " fresh/after median %+.0f%%", med);
            flags += text;
        }
    }
    std::fprintf(table, " |%s\n", flags.c_str());
    std::fflush(table);
}

} // namespace

int main(int argc, char** argv) {
    std::string dumpDir;
    std::string one;
    bool trace = false;
    std::vector<std::string> wanted;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a.rfind("--dump=", 0) == 0)
            dumpDir = a.substr(7);
        else if (a == "--trace")
            trace = true;
        else if (a == "--cold")
            coldStart = true;
        else if (a == "--one" && i + 1 < argc)
            one = argv[++i];
        else
            wanted.push_back(a);
    }
    // A relative folder is the current folder's (the saves would take it for the bundle's data
    // folder's); the children are given it whole.
    if (!dumpDir.empty()) {
        std::error_code ec;
        const std::filesystem::path whole = std::filesystem::absolute(dumpDir, ec);
        if (!ec) dumpDir = whole.string();
    }
    // The folder for the frames is made here, once: a folder that cannot be made is said in one
    // line instead of one failed save per preset.
    if (!dumpDir.empty() && one.empty()) {
        std::error_code ec, isDir;
        std::filesystem::create_directories(dumpDir, ec);
        if (!std::filesystem::is_directory(dumpDir, isDir)) {
            std::fprintf(stderr, "presetFrameBench: cannot make the folder %s for --dump: %s\n",
                         ofPrintable(dumpDir).c_str(),
                         ec ? ec.message().c_str() : "a file of that name is in the way");
            return 2;
        }
    }
    if (!one.empty()) return runOne(one, dumpDir, trace);

    // This process draws the "after" runs, one preset after the other in slot order, as the arrow
    // keys step through them; the children draw the fresh runs.
    benchOutputWindow benchWindow(W, H);
    GLFWwindow* window = setUpGl(benchWindow);
    if (!window) return 1;
    std::vector<std::string> dumpArg;
    if (!dumpDir.empty()) dumpArg.push_back("--dump=" + dumpDir);
    if (coldStart) dumpArg.push_back("--cold");
    // The presets' own lines (std::cout and printf alike) would break up the table: the table goes
    // to a copy of standard output, standard output itself to /dev/null.
    std::fflush(stdout);
    table = fdopen(dup(STDOUT_FILENO), "w");
    const int quiet = open("/dev/null", O_WRONLY);
    if (!table || quiet < 0) return 1;
    dup2(quiet, STDOUT_FILENO);
    close(quiet);
    std::fprintf(table, "%-22s | %-65s | %-9s | %-57s | flags\n", "", "fresh process", "",
                 "after the previous slot");
    const char* columns = "  switch    f2-5  median   worst  ld med ld worst  ratio";
    std::fprintf(table, "%-9s %-12s | %s   again | %-9s | %s |\n", "id", "class", columns, "previous",
                 columns);
    int notSaved = 0;
    {
        Output out(window);
        out.trace = trace;
        printRow("-", "empty chain", "", runChild({"--one", "-"}), nullptr);
        const presetIdentity* rows = builtinPresetSlots();
        presets::chainRegistry ownChains; // the presets' own chains, as the program's preset table holds them
        std::vector<Preset*> presets(BUILTIN_PRESET_COUNT, nullptr); // never deleted, as in the program
        auto preset = [&](size_t slot) {
            if (!presets[slot]) {
                presets[slot] = createBuiltinPreset(slot);
                presets[slot]->setGl(&out.g);
                presets[slot]->setChains(ownChains);
                presets[slot]->init();
            }
            return presets[slot];
        };
        // As the program starts: every preset made and initialised, then before the first frame
        // every slot's stand-in drawn and the presets' own chains fitted, all at once.
        if (!coldStart) {
            for (size_t slot = 0; slot < BUILTIN_PRESET_COUNT; ++slot)
                preset(slot);
            presetWarmUp warmUp(out.g, W, H, nullptr, &ownChains);
            warmUp.warmAll();
            ownChains.fitToWindow();
            platform::releaseFreedHeap(); // as the program does after fitting the chains
        }
        for (size_t slot = 0; slot < BUILTIN_PRESET_COUNT; ++slot) {
            const presetIdentity& row = rows[slot];
            if (!wanted.empty() && std::find(wanted.begin(), wanted.end(), row.id) == wanted.end()) continue;
            std::vector<std::string> args = {"--one", row.id};
            args.insert(args.end(), dumpArg.begin(), dumpArg.end());
            const Result fresh = runChild(args);
            notSaved += fresh.notSaved;
            // The previous slot (wrapping) runs first, switched in when it was not the one just
            // measured; its frames also take up the cost this process pays for the child's run.
            const size_t prevSlot = (slot + BUILTIN_PRESET_COUNT - 1) % BUILTIN_PRESET_COUNT;
            Preset* prev = preset(prevSlot);
            for (int i = 0; i < PREVIOUS_FRAMES; ++i)
                out.frame(i < PREVIOUS_FRAMES / 2 ? PLAIN : LOADED,
                          i == 0 && out.current != prev ? prev : nullptr);
            const Result after = measure(out, preset(slot));
            printRow(row.id, row.className, rows[prevSlot].id, fresh, &after);
        }
    }
    std::fclose(table);
    tearDownGl(window);
    if (notSaved > 0) {
        std::fprintf(stderr, "presetFrameBench: %d frame%s could not be saved in %s\n", notSaved,
                     notSaved == 1 ? "" : "s", ofPrintable(dumpDir).c_str());
        return 1;
    }
    return 0;
}
