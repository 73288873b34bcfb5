// The control tab's eleven knobs set up on a knob.png of the stock 62 by 62 pixels and on one of 8192
// by 8192 (RGBA, a few hundred KB as PNG): the time the set-up takes and the peak resident memory it
// adds, with the textures made in a GL context as the program makes them. The large picture is written
// by a child process, so its pixels never count in this one's peak. Run under xvfb-run with
// LIBGL_ALWAYS_SOFTWARE=1.
#include "benchGl.h"

#include "eventsObject.h"
#include "ofGLRenderer.h"
#include "ofGraphics.h"
#include "ofImage.h"
#include "simpleKnob.h"

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

long statusKb(const char* field) {
    std::ifstream in("/proc/self/status");
    std::string line;
    const std::string prefix = std::string(field) + ":";
    while (std::getline(in, line))
        if (line.compare(0, prefix.size(), prefix) == 0) return std::atol(line.c_str() + prefix.size());
    return 0;
}

// Starts the peak (VmHWM) again from the present resident size.
void resetPeak() {
    std::ofstream("/proc/self/clear_refs") << "5";
}

// A knob.png of side x side half-transparent grey pixels, written by a child process.
bool writeKnobPicture(const fs::path& path, int side) {
    const pid_t pid = fork();
    if (pid == 0) {
        ofPixels p;
        p.allocate(side, side, 4);
        for (int c = 0; c < 3; ++c)
            p.set(c, 40);
        p.set(3, 128);
        _exit(ofSaveImage(p, path.string()) ? 0 : 1);
    }
    int status = 0;
    return pid > 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Sets up the control tab's eleven knobs on the bundle and prints what that took.
void measure(const fs::path& bundle, int side) {
    const fs::path file = bundle / "Contents" / "Resources" / "knob.png";
    if (!writeKnobPicture(file, side)) {
        std::fprintf(stderr, "could not write %s\n", file.c_str());
        return;
    }
    eventsObject hub;
    resetPeak();
    const long before = statusKb("VmHWM");
    const auto start = std::chrono::steady_clock::now();
    {
        std::vector<std::unique_ptr<simpleKnob>> knobs;
        for (int i = 0; i < 11; ++i) {
            knobs.push_back(std::make_unique<simpleKnob>());
            knobs.back()->setSlider(41 + 90 * (i % 8), 444, 46);
            knobs.back()->setObj(hub, bundle.string() + "/");
        }
        glFinish();
        const double ms =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        std::printf(
            "11 knobs on a %dx%d knob.png (%ju bytes): set-up %.1f ms, peak resident +%ld kB, picture %s\n",
            side, side, std::uintmax_t(fs::file_size(file)), ms, statusKb("VmHWM") - before,
            knobs.front()->image && knobs.front()->image->isAllocated() ? "loaded" : "refused");
    }
    std::fflush(stdout);
}

} // namespace

int main() {
    GLFWwindow* window = openBenchWindow(760, 560);
    if (!window) return 1;
    ofSetCurrentRenderer(std::make_shared<ofGLRenderer>());
    const fs::path bundle = fs::temp_directory_path() / ("nuvix-knob-bench-" + std::to_string(getpid()));
    fs::create_directories(bundle / "Contents" / "Resources");
    measure(bundle, 62);
    measure(bundle, 8192);
    std::error_code ec;
    fs::remove_all(bundle, ec);
    glfwDestroyWindow(window);
    glfwTerminate();
    return 0;
}
