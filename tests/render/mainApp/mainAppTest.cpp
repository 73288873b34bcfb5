// The output application on the test context: set-up, the fade overlay, the splash cover with the
// preview copy, preset switching pace, the timing of user presets' frames, resizes, dragging, the
// effect switch table and the sound input it asks for at set-up.
#include "Global.h"
#include "mainApp.h"
#include "ofAppRunner.h"
#include "ofGLRenderer.h"
#include "ofGraphics.h"
#include "ofPixels.h"
#include "ofUtils.h"
#include "stalledDisk.h"

#include <GL/glew.h>
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <utility>

#include <sys/resource.h>

std::atomic<int> glFinishCalls{0};

// The graphics card as the test's clock sees it: while cardMicrosPerPixel is set, each glFinish
// moves clockMicros on by that many microseconds for every pixel of the scissor boxes set since the
// glFinish before (the cost probe draws once in every box it sets).
uint64_t clockMicros = 0;
uint64_t cardMicrosPerPixel = 0;
double scissoredPixels = 0;

// Every glFinish and glScissor of the code under test comes here first (the executable's
// definitions are found before the GL library's), is counted and handed on to the library.
extern "C" void glFinish() {
    ++glFinishCalls;
    clockMicros += uint64_t(double(cardMicrosPerPixel) * scissoredPixels);
    scissoredPixels = 0;
    using Finish = void (*)();
    static const Finish library = reinterpret_cast<Finish>(dlsym(RTLD_NEXT, "glFinish"));
    if (library) library();
}

extern "C" void glScissor(GLint x, GLint y, GLsizei w, GLsizei h) {
    scissoredPixels += double(w) * double(h);
    using Scissor = void (*)(GLint, GLint, GLsizei, GLsizei);
    static const Scissor library = reinterpret_cast<Scissor>(dlsym(RTLD_NEXT, "glScissor"));
    if (library) library(x, y, w, h);
}

namespace {

// The output window as the framework sees it: remembers shape and position requests.
class OutputWindow : public ofAppBaseWindow {
public:
    void setWindowShape(int nw, int nh) override {
        ++shapeCalls;
        w = nw;
        h = nh;
    }
    void setWindowPosition(int nx, int ny) override {
        x = nx;
        y = ny;
    }
    ofPoint getWindowSize() override { return ofPoint(float(w), float(h)); }
    ofPoint getWindowPosition() override { return ofPoint(float(x), float(y)); }
    void showCursor() override { ++cursorShows; }
    int w = 320, h = 240, x = 100, y = 100;
    int shapeCalls = 0, cursorShows = 0;
};

struct Rgb {
    int r, g, b;
};

Rgb windowPixel(int x, int y) {
    unsigned char p[4] = {0, 0, 0, 0};
    glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p);
    return {p[0], p[1], p[2]};
}

// Every pixel of a texture, as RGB rows.
std::vector<unsigned char> textureRgb(ofTexture& tex) {
    const ofTextureData& d = tex.getTextureData();
    std::vector<unsigned char> buf(size_t(d.tex_w) * size_t(d.tex_h) * 4 + 16);
    glBindTexture(d.textureTarget, d.textureID);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(d.textureTarget, 0, GL_RGB, GL_UNSIGNED_BYTE, buf.data());
    glBindTexture(d.textureTarget, 0);
    buf.resize(size_t(d.tex_w) * size_t(d.tex_h) * 3);
    return buf;
}

Rgb texturePixel(ofTexture& tex) {
    const ofTextureData& d = tex.getTextureData();
    const std::vector<unsigned char> buf = textureRgb(tex);
    size_t mid = (size_t(d.tex_h / 2) * size_t(d.tex_w) + size_t(d.tex_w / 2)) * 3;
    return {buf[mid], buf[mid + 1], buf[mid + 2]};
}

// How many pixels of a texture are pure green.
int greenPixels(ofTexture& tex) {
    const std::vector<unsigned char> buf = textureRgb(tex);
    int n = 0;
    for (size_t i = 0; i + 2 < buf.size(); i += 3)
        n += buf[i] == 0 && buf[i + 1] == 255 && buf[i + 2] == 0;
    return n;
}

class MainAppTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        ofSetCurrentRenderer(std::make_shared<ofGLRenderer>(false), false);
        bundle =
            std::filesystem::temp_directory_path() / ("mainAppTest-" + std::to_string(::getpid()) + ".app");
        std::filesystem::create_directories(bundle / "presets");
        gl = new Global();
        gl->appName = "NUVIX";
        gl->basePath = bundle.string() + "/";
        gl->presetsPath = gl->basePath + "presets/";
        window = new OutputWindow();
        ofSetAppWindow(window);
        // What the set-up asks of the sound input; a rescan lists one input, device 5.
        soundRequests = gl->changeSoundInputEvent.newListener([](int& id) {
            inputRequests.push_back(id);
            if (id >= 0) return;
            gl->inputCount = 1;
            gl->inputIds[0] = 5;
        });
        app = new mainApp(gl);
        app->setup();
        soundRequests.unsubscribe();
    }
    static void TearDownTestSuite() {
        delete app;
        ofSetAppWindow(nullptr);
        delete window;
        std::filesystem::remove_all(bundle);
    }
    // One update, and more while a drop's file work is under way on its own thread, until the
    // update that gives the copied files their slots.
    static void updateThroughImport() {
        app->update();
        while (app->presets.importing()) {
            ASSERT_TRUE(app->presets.waitForImport(60));
            app->update();
        }
    }
    // Drops a shader preset file of that name drawing pure green; returns its slot.
    int dropGreenShader(const std::string& name) {
        const std::filesystem::path source = bundle / "dropped" / (name + ".frag");
        std::filesystem::create_directories(source.parent_path());
        std::ofstream(source) << "void main() { gl_FragColor = vec4(0.0, 1.0, 0.0, 1.0); }\n";
        const int slot = gl->presetCount;
        gl->droppedFiles = {source.string()};
        updateThroughImport();
        return gl->presetCount == slot + 1 ? slot : -1;
    }
    static void frame() {
        app->update();
        app->draw();
        app->frameSwapped();
    }
    // The output resized to w by h and the view set up for it, as the window layer does.
    void outputOfSize(int w, int h) {
        ofVec2f size{float(w), float(h)};
        ofNotifyEvent(gl->resizeEvent, size);
        ofViewport(0, 0, float(w), float(h));
        ofSetupScreenPerspective(float(w), float(h));
    }
    // The frame drawn into the bottom-left 64 by 48 pixels of the test window.
    void smallFrame() { outputOfSize(64, 48); }

    static inline std::filesystem::path bundle;
    static inline Global* gl = nullptr;
    static inline OutputWindow* window = nullptr;
    static inline mainApp* app = nullptr;
    static inline ofEventListener soundRequests;
    static inline std::vector<int> inputRequests;
};

TEST_F(MainAppTest, SetupNamesTheServerBuildsThePassesAndAsksFor1024x768) {
    EXPECT_EQ(gl->syphonServer.getName(), "NUVIX Out");
    ASSERT_EQ(app->post.passes.size(), 13u);
    // The processing order of the chain.
    std::vector<fx::RenderPass*> expected{
        app->echoPass.get(),          app->edgePass.get(),         app->bloomPass.get(),
        app->blurPass.get(),          app->bleachBypassPass.get(), app->godRaysPass.get(),
        app->limbDarkeningPass.get(), app->zoomBlurPass.get(),     app->pixelatePass.get(),
        app->toonPass.get(),          app->kaleidoscopePass.get(), app->kaleidoSimplePass.get(),
        app->splitPass.get()};
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(app->post.passes[i].get(), expected[i]) << i;
    for (auto& p : app->post.passes)
        EXPECT_FALSE(p->enabled);
    EXPECT_EQ(window->w, 1024);
    EXPECT_EQ(window->h, 768);
    EXPECT_EQ(window->x, 100); // the top-left corner stays where it was
    EXPECT_EQ(window->y, 100);
    EXPECT_EQ(app->post.width, 1024u);
    EXPECT_EQ(gl->echoFbo.getWidth(), 512);
    EXPECT_EQ(gl->echoFbo.getHeight(), 384);
    EXPECT_EQ(gl->presetIndex, 0);
    EXPECT_EQ(gl->presetMod, 1);
    EXPECT_TRUE(gl->presetsIndexed);
}

// The output opens no sound stream of its own: it asks through Global for a rescan, then for the
// first input the rescan listed, which becomes the chosen one.
TEST_F(MainAppTest, SetupAsksForARescanThenTheFirstListedInput) {
    EXPECT_EQ(inputRequests, (std::vector<int>{-1, 5}));
    EXPECT_EQ(gl->inputId, 5);
}

TEST_F(MainAppTest, ResizeToTheCurrentSizeOnlyResizesThePreset) {
    int calls = window->shapeCalls;
    unsigned sceneTexture = app->post.sceneFbo.getTextureReference().getTextureData().textureID;
    ofVec2f same(float(window->w), float(window->h));
    ofNotifyEvent(gl->resizeEvent, same);
    EXPECT_EQ(window->shapeCalls, calls);
    EXPECT_EQ(app->post.sceneFbo.getTextureReference().getTextureData().textureID, sceneTexture);
    // Sizes that are not finite or below 1 become 1.
    ofVec2f bad(std::numeric_limits<float>::quiet_NaN(), 600);
    ofNotifyEvent(gl->resizeEvent, bad);
    EXPECT_EQ(window->w, 1);
    EXPECT_EQ(window->h, 600);
    ofVec2f tiny(0, -4);
    ofNotifyEvent(gl->resizeEvent, tiny);
    EXPECT_EQ(window->w, 1);
    EXPECT_EQ(window->h, 1);
    EXPECT_EQ(app->post.width, 1u);
    ofVec2f back(1024, 768);
    ofNotifyEvent(gl->resizeEvent, back);
}

// The software GL's limits are 16384, so the largest output side is the chain's own 8192.
TEST_F(MainAppTest, ASizeAboveTheLargestOutputSideIsRefusedAndBothSizesStay) {
    ASSERT_EQ(Global::largestOutputSide(), 8192);
    const int w = window->w, h = window->h, calls = window->shapeCalls;
    const std::string keeping = ", keeping " + std::to_string(w) + "x" + std::to_string(h) + "\n";
    const struct {
        ofVec2f size;
        const char* line;
    } cases[] = {
        {{8193, 100}, "> main : output size 8193x100 refused: above the largest output size 8192"},
        {{640, 16384}, "> main : output size 640x16384 refused: above the largest output size 8192"},
    };
    for (const auto& c : cases) {
        ofVec2f size = c.size;
        testing::internal::CaptureStdout();
        ofNotifyEvent(gl->resizeEvent, size);
        const std::string out = testing::internal::GetCapturedStdout();
        EXPECT_NE(out.find(c.line + keeping), std::string::npos) << out;
        // Kept for the options tab's status line, without the console's "> main : ".
        EXPECT_EQ(gl->outputRefusal + "\n", std::string(c.line).substr(9) + keeping);
        EXPECT_EQ(window->shapeCalls, calls);
        EXPECT_EQ(app->post.width, unsigned(w));
        EXPECT_EQ(app->post.sceneFbo.getHeight(), h);
    }
    // The bound itself is drawn.
    ofVec2f bound(8192, 16);
    ofNotifyEvent(gl->resizeEvent, bound);
    EXPECT_EQ(gl->outputRefusal, "") << "a size taken takes the refusal back";
    EXPECT_EQ(window->w, 8192);
    EXPECT_EQ(app->post.sceneFbo.getWidth(), 8192);
    ofVec2f back{float(w), float(h)};
    ofNotifyEvent(gl->resizeEvent, back);
}

// The process's virtual size from /proc/self/status, in bytes.
rlim_t virtualSize() {
    std::ifstream status("/proc/self/status");
    std::string key;
    rlim_t kb = 0;
    while (status >> key)
        if (key == "VmSize:" && status >> kb) break;
    return kb * 1024;
}

// Where the GL does not give the buffers at an allowed size (here the address space is held to
// 256 MB above what the process uses, and the four 8192x8192 buffers need 1 GB), the output keeps
// its size and a drawable chain, with a line.
TEST_F(MainAppTest, BuffersTheGlCannotAllocateLeaveTheSizeAsItWas) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "AddressSanitizer reserves more address space than any limit the test could set";
#endif
    const int w = window->w, h = window->h, calls = window->shapeCalls;
    // The memory check first would refuse it: here the system has plenty, the process a limit.
    const std::filesystem::path meminfo = bundle / "meminfo-plenty";
    std::ofstream(meminfo) << "MemAvailable:   1073741824 kB\n";
    app->meminfoPath = meminfo.string();
    rlimit old{};
    ASSERT_EQ(getrlimit(RLIMIT_AS, &old), 0);
    rlimit tight = old;
    tight.rlim_cur = virtualSize() + (rlim_t(256) << 20);
    ASSERT_EQ(setrlimit(RLIMIT_AS, &tight), 0);
    ofVec2f size(8192, 8192);
    testing::internal::CaptureStdout();
    ofNotifyEvent(gl->resizeEvent, size);
    const std::string out = testing::internal::GetCapturedStdout();
    setrlimit(RLIMIT_AS, &old);
    app->meminfoPath = "/proc/meminfo";
    EXPECT_NE(out.find("> main : output size 8192x8192 refused: the GL could not allocate its buffers, "
                       "keeping " +
                       std::to_string(w) + "x" + std::to_string(h) + "\n"),
              std::string::npos)
        << out;
    EXPECT_EQ(gl->outputRefusal,
              "output size 8192x8192 refused: the GL could not allocate its buffers, keeping " +
                  std::to_string(w) + "x" + std::to_string(h));
    EXPECT_EQ(window->shapeCalls, calls);
    EXPECT_EQ(app->post.width, unsigned(w));
    EXPECT_EQ(app->post.sceneFbo.getWidth(), w);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    // The chain at the kept size draws: a clear inside it reaches the window.
    ofViewport(0, 0, float(w), float(h));
    ofSetupScreenPerspective(float(w), float(h));
    app->post.begin();
    ofClear(0, 255, 0, 255);
    app->post.end(true);
    const Rgb p = windowPixel(32, 24);
    EXPECT_EQ(p.g, 255);
    EXPECT_EQ(p.r, 0);
}

// A size whose buffers would take more memory than the system has available is refused before any
// is made: on Linux the GL does not fail such an allocation, the kernel ends the process later.
TEST_F(MainAppTest, ASizeWhoseBuffersExceedTheAvailableMemoryIsRefused) {
    EXPECT_EQ(app->post.bytesPerPixel(), 16u); // two RGBA8 ping-pong buffers, the scene with depth
    const int w = window->w, h = window->h, calls = window->shapeCalls;
    const std::filesystem::path meminfo = bundle / "meminfo";
    std::ofstream(meminfo) << "MemTotal:        8000000 kB\nMemFree:          300000 kB\n"
                              "MemAvailable:     102400 kB\nBuffers:           10000 kB\n";
    app->meminfoPath = meminfo.string();
    ofVec2f size(4096, 4096); // at 40 bytes a pixel or more, over 600 MB more
    testing::internal::CaptureStdout();
    ofNotifyEvent(gl->resizeEvent, size);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("> main : output size 4096x4096 refused: its buffers need "), std::string::npos)
        << out;
    EXPECT_NE(out.find(" MB more, 100 MB are available, keeping " + std::to_string(w) + "x" +
                       std::to_string(h) + "\n"),
              std::string::npos)
        << out;
    EXPECT_EQ(out.find("> main : " + gl->outputRefusal + "\n"), out.find("> main : output size 4096x4096"))
        << "kept for the status line: " << gl->outputRefusal;
    EXPECT_EQ(window->shapeCalls, calls);
    EXPECT_EQ(app->post.sceneFbo.getWidth(), w);
    // A size that fits in what is available goes through.
    ofVec2f fits(800, 600);
    ofNotifyEvent(gl->resizeEvent, fits);
    EXPECT_EQ(window->w, 800);
    app->meminfoPath = "/proc/meminfo";
    ofVec2f back{float(w), float(h)};
    ofNotifyEvent(gl->resizeEvent, back);
}

TEST_F(MainAppTest, FadeAlphaTable) {
    struct Case {
        int fade, alpha;
    } cases[] = {{100, 254}, {-100, 254}, {1, 2}, {-1, 2}, {50, 127}, {0, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(mainApp::fadeAlpha(c.fade), c.alpha) << c.fade;
}

TEST_F(MainAppTest, FadeOverlayOnTheWindow) {
    Preset* saved = app->presets.current;
    app->presets.current = nullptr; // the background alone
    smallFrame();
    gl->splashFrames = 0;
    struct Case {
        int color4, fade, fadeOn, expected;
    } cases[] = {
        {0x000000, 100, 1, 254},                        // white at alpha 254 over black
        {0xFFFFFF, -100, 1, 1},                         // black at alpha 254 over white
        {0x000000, 1, 1, 2},     {0x808080, 0, 1, 128}, // no overlay
        {0x000000, 100, 2, 0},                          // fadeOn not exactly 1: no overlay
        {0x000000, 100, 0, 0},
    };
    for (const auto& c : cases) {
        gl->color4 = c.color4;
        gl->fade = c.fade;
        gl->fadeOn = c.fadeOn;
        app->draw();
        Rgb p = windowPixel(32, 24);
        EXPECT_NEAR(p.r, c.expected, 1) << c.fade << " " << c.fadeOn;
        EXPECT_NEAR(p.g, c.expected, 1) << c.fade << " " << c.fadeOn;
    }
    gl->fade = 0;
    gl->fadeOn = 0;
    app->presets.current = saved;
}

TEST_F(MainAppTest, SplashCoversTheWindowWhileThePreviewShowsTheFrame) {
    Preset* saved = app->presets.current;
    app->presets.current = nullptr;
    smallFrame();
    gl->color4 = 0xFF0000;
    gl->splashFrames = 3;
    app->draw();
    Rgb shown = windowPixel(32, 24);
    EXPECT_EQ(shown.r, 0);
    EXPECT_EQ(gl->renderTexture.getWidth(), 64);
    EXPECT_EQ(gl->renderTexture.getHeight(), 48);
    Rgb preview = texturePixel(gl->renderTexture);
    EXPECT_NEAR(preview.r, 255, 1);
    EXPECT_NEAR(preview.g, 0, 1);
    EXPECT_EQ(gl->splashFrames, 3); // the control window counts the splash down, not the output
    gl->splashFrames = 0;
    app->draw();
    EXPECT_NEAR(windowPixel(32, 24).r, 255, 1);
    app->presets.current = saved;
}

// A red band over the top quarter of the output, on the background.
class TopBandPreset : public Preset {
public:
    void draw() override {
        ofSetColor(255, 0, 0);
        ofRect(0, 0, float(ofGetWidth()), float(ofGetHeight() / 4));
    }
};

// At the test window's own size (256 by 256) the chain's result replaces the window, and the
// preview is copied from the result's buffer; with the fade drawn over it, from the window. Either
// way the preview is the frame shown, upright.
TEST_F(MainAppTest, ThePreviewIsTheFrameShownWhetherCopiedFromTheResultOrFromTheWindow) {
    const int oldW = window->w, oldH = window->h;
    ofVec2f size(256, 256);
    ofNotifyEvent(gl->resizeEvent, size);
    ASSERT_EQ(window->w, 256);
    ofViewport(0, 0, 256, 256);
    ofSetupScreenPerspective(256, 256);
    Preset* saved = app->presets.current;
    TopBandPreset band;
    app->presets.current = &band;
    gl->splashFrames = 0;
    gl->color4 = 0x0000FF;
    struct Case {
        int fade;
        bool fromResult;
        Rgb top, bottom;
    } cases[] = {
        {0, true, {255, 0, 0}, {0, 0, 255}},
        {-50, false, {128, 0, 0}, {0, 0, 128}}, // black at alpha 127 over the frame
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fade);
        gl->fade = c.fade;
        gl->fadeOn = 1;
        app->draw();
        EXPECT_EQ(app->post.drawReplacedWindow(), true);
        EXPECT_EQ(gl->renderTexture.getTextureData().bFlipTexture, !c.fromResult);
        ofPixels preview;
        ASSERT_TRUE(gl->renderTexture.readToPixels(preview));
        ASSERT_EQ(preview.getWidth(), 256u);
        for (auto [y, want] : {std::pair{10, c.top}, std::pair{200, c.bottom}}) {
            const ofColor got = preview.getColor(128, size_t(y));
            const Rgb shown = windowPixel(128, 255 - y);
            EXPECT_NEAR(got.r, want.r, 1) << y;
            EXPECT_NEAR(got.g, want.g, 1) << y;
            EXPECT_NEAR(got.b, want.b, 1) << y;
            EXPECT_EQ(got.r, shown.r) << y;
            EXPECT_EQ(got.b, shown.b) << y;
        }
    }
    gl->fade = 0;
    gl->fadeOn = 0;
    app->presets.current = saved;
    ofVec2f back{float(oldW), float(oldH)};
    ofNotifyEvent(gl->resizeEvent, back);
}

TEST_F(MainAppTest, PresetsSwitchNoFasterThanEvery21Frames) {
    // The first update switches to preset 0 at once.
    app->update();
    EXPECT_EQ(app->presets.currentIndex, 0);
    std::vector<int> shown{0};
    for (int frame = 1; frame <= 60; ++frame) {
        if (frame == 2) gl->presetIndex = 1;
        if (frame == 5) gl->presetIndex = 2;
        if (frame == 9) gl->presetIndex = 3; // in force at the 21st frame: wins
        if (frame == 30) gl->presetIndex = 4;
        app->update();
        if (app->presets.currentIndex != shown.back()) {
            shown.push_back(app->presets.currentIndex);
            if (shown.size() == 2) {
                EXPECT_EQ(frame, 21);
            }
            if (shown.size() == 3) {
                EXPECT_EQ(frame, 42);
            }
        }
    }
    EXPECT_EQ(shown, (std::vector<int>{0, 3, 4}));
    EXPECT_EQ(gl->presetMod, 1);
}

TEST_F(MainAppTest, DroppedFilesAreHandedOverAndTheListEmptied) {
    gl->droppedFiles = {"/nonexistent/a.frag", "/nonexistent/b.qtz"};
    updateThroughImport();
    EXPECT_TRUE(gl->droppedFiles.empty());
}

TEST_F(MainAppTest, DroppedShaderIsCopiedIntoThePresetsFolderAndTakesTheNextSlot) {
    const std::filesystem::path source = bundle / "dropped" / "glow.frag";
    std::filesystem::create_directories(source.parent_path());
    const std::string text =
        "uniform float time;\nvoid main() { gl_FragColor = vec4(1.0, 0.0, 0.0, 1.0); }\n";
    {
        std::ofstream out(source);
        out << text;
    }
    const int before = gl->presetCount;
    gl->droppedFiles = {source.string(), "/nonexistent/b.qtz"};
    updateThroughImport();
    EXPECT_TRUE(gl->droppedFiles.empty());
    // One new slot: the missing file adds none.
    ASSERT_EQ(gl->presetCount, before + 1);
    ASSERT_NE(app->presets.slots[before], nullptr);
    EXPECT_EQ(app->presets.slots[before]->getName(), "glow");
    ASSERT_GT(gl->presetNames.size(), size_t(before));
    EXPECT_EQ(gl->presetNames[before], "glow");
    EXPECT_EQ(gl->presetTitles[before], "Shader preset");
    EXPECT_EQ(gl->par1Label, "par 1");
    EXPECT_EQ(gl->par2Label, "par 2");
    std::ifstream copied(bundle / "presets" / "glow.frag");
    ASSERT_TRUE(copied.good());
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(copied), {}), text);
    // Dropping the same name again replaces the file and adds no slot.
    gl->droppedFiles = {source.string()};
    updateThroughImport();
    EXPECT_EQ(gl->presetCount, before + 1);
}

// A drop's checks and copies wait on the disk off the frame thread: while the disk does not answer,
// the frames go on and the drop has no slot yet, and a second drop waits for the first; once it
// answers, both are copied whole and take their slots in the order dropped.
TEST_F(MainAppTest, ADropWaitingOnTheDiskLeavesTheFramesGoing) {
    const std::filesystem::path folder = bundle / "dropped";
    std::filesystem::create_directories(folder);
    const std::string text = "void main() { gl_FragColor = vec4(0.0, 0.0, 1.0, 1.0); }\n";
    for (const char* name : {"stallA", "stallB"})
        std::ofstream(folder / (std::string(name) + ".frag")) << text;
    const int before = gl->presetCount;
    {
        stalledDisk disk;
        gl->droppedFiles = {(folder / "stallA.frag").string()};
        app->update();
        ASSERT_TRUE(disk.held(1));
        gl->droppedFiles = {(folder / "stallB.frag").string()};
        for (int i = 0; i < 3; ++i)
            frame();
        EXPECT_EQ(gl->presetCount, before);
        EXPECT_EQ(gl->droppedFiles, std::vector<std::string>{(folder / "stallB.frag").string()});
        EXPECT_FALSE(std::filesystem::exists(bundle / "presets" / "stallA.frag"));
        disk.release();
        updateThroughImport();
    }
    ASSERT_EQ(gl->presetCount, before + 2);
    EXPECT_EQ(gl->presetNames[before], "stallA");
    EXPECT_EQ(gl->presetNames[before + 1], "stallB");
    EXPECT_TRUE(gl->droppedFiles.empty());
    std::ifstream copied(bundle / "presets" / "stallB.frag");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(copied), {}), text);
}

// A shader preset plays without a glFinish in its frames, and its frames are still timed, from its
// drawing until the frame's swap. One frame that takes 1.5 s by the test's clock sends it back to the
// cost probe (which waits for the card) at the next frame and leaves it in place; a frame under the
// limit between two slow ones starts the count again; a second slow frame in a row leaves it for the
// preset before it, with the slow line, and it is not used again.
TEST_F(MainAppTest, UserPresetFramesAreTimedWithoutWaitingForTheCard) {
    const int slot = dropGreenShader("quick");
    ASSERT_GE(slot, 0);
    const int before = app->presets.currentIndex;
    gl->presetIndex = slot;
    for (int i = 0; i < 40 && app->presets.currentIndex != slot; ++i)
        frame();
    ASSERT_EQ(app->presets.currentIndex, slot);

    const int finishes = glFinishCalls.load();
    for (int i = 0; i < 10; ++i)
        frame();
    EXPECT_EQ(glFinishCalls.load() - finishes, 0);
    EXPECT_FALSE(gl->presetUnusable(slot));
    EXPECT_EQ(app->presets.currentIndex, slot);

    double now = 100;
    ofSetTimeSource([&now] { return now; });
    // One frame taking `seconds` on the test's clock: what it said and the card waits it made.
    struct Timed {
        std::string said;
        int finishes;
    };
    const auto timedFrame = [&now](double seconds) {
        const int finishesBefore = glFinishCalls.load();
        app->update();
        app->draw();
        now += seconds;
        testing::internal::CaptureStdout();
        app->frameSwapped();
        Timed t{testing::internal::GetCapturedStdout(), 0};
        app->update();
        t.finishes = glFinishCalls.load() - finishesBefore;
        return t;
    };
    const Timed first = timedFrame(1.5);
    EXPECT_EQ(first.said, "");
    EXPECT_EQ(first.finishes, 0);
    EXPECT_EQ(app->presets.currentIndex, slot);
    const Timed probed = timedFrame(0.01);
    EXPECT_GT(probed.finishes, 0) << "the frame after a slow one is probed again";
    EXPECT_EQ(probed.said, "");
    EXPECT_EQ(timedFrame(1.5).said, "");
    EXPECT_EQ(app->presets.currentIndex, slot);
    EXPECT_FALSE(gl->presetUnusable(slot));
    const Timed second = timedFrame(1.5);
    ofResetTimeSource();
    EXPECT_EQ(second.said, "Preset quick took 1.5 s for one frame (more than 1 s): back to " +
                               app->presets.slots[before]->getName() + ", and not used again in this run\n");
    EXPECT_TRUE(gl->presetUnusable(slot));
    EXPECT_EQ(app->presets.currentIndex, before);
}

// A user preset's cost at the output's size is found on small parts of it before it draws there
// (the card's time modelled by the test's clock, per pixel drawn): one that would take more than a
// second a frame is left for the preset before it, with the slow line, in the frame of the switch
// and without a pixel of it in that frame's scene; a cheaper one draws its whole frame.
TEST_F(MainAppTest, UserPresetCostIsFoundBeforeItDrawsAtFullSize) {
    struct Case {
        const char* name;
        uint64_t microsPerPixel;
        const char* took; // nullptr: not left
    };
    const Case cases[] = {
        {"fine", 1, nullptr},    // 1024 x 768 x 1 us = 0.79 s
        {"second", 2, "1.6"},    // 1.57 s, found on four bands of the whole width
        {"minute", 100, "78.6"}, // found on 1024 pixels: four bands of the width would take 1.6 s
    };
    outputOfSize(1024, 768);
    ofSetTimeSource([] { return double(clockMicros) / 1e6; });
    for (const Case& c : cases) {
        const int slot = dropGreenShader(c.name);
        ASSERT_GE(slot, 0) << c.name;
        while (app->presets.currentIndex != gl->presetIndex || app->presets.framesSinceSwitch < 21)
            frame();
        const int before = app->presets.currentIndex;
        gl->presetIndex = slot;
        cardMicrosPerPixel = c.microsPerPixel;
        scissoredPixels = 0;
        testing::internal::CaptureStdout();
        frame();
        const std::string said = testing::internal::GetCapturedStdout();
        cardMicrosPerPixel = 0;
        const int green = greenPixels(app->post.scene().getTextureReference());
        app->update();
        if (c.took) {
            const std::string line = "Preset " + std::string(c.name) + " took " + c.took +
                                     " s for one frame (more than 1 s): back to " +
                                     app->presets.slots[before]->getName() +
                                     ", and not used again in this run\n";
            EXPECT_NE(said.find(line), std::string::npos) << c.name << ": " << said;
            EXPECT_EQ(green, 0) << c.name;
            EXPECT_TRUE(gl->presetUnusable(slot)) << c.name;
            EXPECT_EQ(app->presets.currentIndex, before) << c.name;
        } else {
            EXPECT_EQ(said.find(" took "), std::string::npos) << c.name << ": " << said;
            EXPECT_EQ(green, 1024 * 768) << c.name;
            EXPECT_EQ(app->presets.currentIndex, slot) << c.name;
        }
    }
    ofResetTimeSource();
    gl->presetIndex = 0;
    while (app->presets.currentIndex != 0)
        frame();
}

// Any switch turned on or off while the echo is on restarts it; with the echo off nothing does.
TEST_F(MainAppTest, EchoRestartsOnEverySwitchChangeWhileItIsOn) {
    int zero = 0;
    for (bool echoOn : {true, false}) {
        for (int k = 0; k < 8; ++k) {
            if (k == 5) continue;
            for (bool on : {true, false}) {
                gl->fxOn.fill(false);
                gl->fxOn[5] = echoOn;
                ofNotifyEvent(gl->changeEffectEvent, zero);
                app->echoPass->start = false; // as a rendered frame leaves it
                gl->fxOn[k] = on;
                if (!on) {
                    gl->fxOn[k] = true;
                    ofNotifyEvent(gl->changeEffectEvent, zero);
                    app->echoPass->start = false;
                    gl->fxOn[k] = false;
                }
                ofNotifyEvent(gl->changeEffectEvent, zero);
                EXPECT_EQ(app->echoPass->start, echoOn) << "switch " << k << (on ? " on" : " off");
                EXPECT_EQ(app->echoPass->enabled, echoOn) << "switch " << k;
            }
        }
    }
    // A restarted echo draws its next frame opaque and starts the pulse count again.
    gl->fxOn.fill(false);
    gl->fxOn[5] = true;
    gl->fxValue[5] = 50; // amount int(50 / -0.4 + 255) = 130
    ofNotifyEvent(gl->changeEffectEvent, zero);
    app->updateFx();
    EXPECT_EQ(app->echoPass->amount, 130);
    ofFbo read, write;
    read.allocate(8, 8, GL_RGBA);
    write.allocate(8, 8, GL_RGBA);
    app->echoPass->counter = 7;
    ofTexture noDepth;
    app->echoPass->render(read, write, noDepth);
    EXPECT_EQ(app->echoPass->alpha, 255);
    EXPECT_EQ(app->echoPass->counter, 0);
    app->echoPass->render(read, write, noDepth);
    EXPECT_EQ(app->echoPass->alpha, 130);
    gl->fxOn.fill(false);
    gl->fxValue.fill(0);
    ofNotifyEvent(gl->changeEffectEvent, zero);
    app->updateFx();
}

TEST_F(MainAppTest, DraggingMovesTheWindowWithTheMouse) {
    for (int button : {0, 1}) {
        window->x = 1440;
        window->y = 900;
        app->mousePressed(10, 20, button);
        // The window follows the mouse, so each event reports the press point moved by the last step.
        app->mouseDragged(15, 20, button); // 5 right
        EXPECT_EQ(window->x, 1445);
        EXPECT_EQ(window->y, 900);
        app->mouseDragged(5, 30, button); // then 5 left and 10 down: y grows upwards on screen
        EXPECT_EQ(window->x, 1440);
        EXPECT_EQ(window->y, 890);
    }
    int shows = window->cursorShows;
    app->mouseMoved(1, 1);
    EXPECT_EQ(window->cursorShows, shows + 1);
}

TEST_F(MainAppTest, RepositionTruncatesToWholePixels) {
    ofVec2f pos(300.7f, -20.2f);
    ofNotifyEvent(gl->repositionEvent, pos);
    EXPECT_EQ(window->x, 300);
    EXPECT_EQ(window->y, -20);
}

// Which passes run after a switch change and the next frame, for each switch and amount sign.
TEST_F(MainAppTest, EffectSwitchTable) {
    struct Case {
        int index, amount;
        std::set<std::string> passes;
    } cases[] = {
        {0, 10, {"edge"}},
        {0, -10, {"edge", "bloom"}},
        {1, 10, {"blur"}},
        {1, -10, {"blur", "bleach"}},
        {2, 10, {"godrays", "limb"}},
        {3, -10, {"zoom"}},
        {4, 10, {"pixelate"}},
        {4, -10, {"pixelate", "toon"}},
        {5, 10, {"echo"}},
        {6, -1, {"kaleidoscope"}},
        {6, 0, {"kaleidosimple"}},
        {7, 10, {"split"}},
    };
    auto running = [&] {
        std::set<std::string> on;
        const std::pair<fx::RenderPass*, const char*> names[] = {
            {app->echoPass.get(), "echo"},
            {app->edgePass.get(), "edge"},
            {app->bloomPass.get(), "bloom"},
            {app->blurPass.get(), "blur"},
            {app->bleachBypassPass.get(), "bleach"},
            {app->godRaysPass.get(), "godrays"},
            {app->limbDarkeningPass.get(), "limb"},
            {app->zoomBlurPass.get(), "zoom"},
            {app->pixelatePass.get(), "pixelate"},
            {app->toonPass.get(), "toon"},
            {app->kaleidoscopePass.get(), "kaleidoscope"},
            {app->kaleidoSimplePass.get(), "kaleidosimple"},
            {app->splitPass.get(), "split"}};
        for (auto& [p, n] : names)
            if (p->enabled) on.insert(n);
        return on;
    };
    int zero = 0;
    for (const auto& c : cases) {
        gl->fxOn.fill(false);
        gl->fxValue.fill(0);
        gl->fxOn[c.index] = true;
        gl->fxValue[c.index] = c.amount;
        ofNotifyEvent(gl->changeEffectEvent, zero);
        app->updateFx();
        EXPECT_EQ(running(), c.passes) << "effect " << c.index << " amount " << c.amount;
    }
    // Kaleido: the listener disables both kaleidoscope passes; the next frame enables one.
    gl->fxOn.fill(false);
    gl->fxOn[6] = true;
    gl->fxValue[6] = 5;
    ofNotifyEvent(gl->changeEffectEvent, zero);
    EXPECT_TRUE(running().empty());
    app->updateFx();
    EXPECT_EQ(running(), (std::set<std::string>{"kaleidosimple"}));
    gl->fxOn[6] = false;
    ofNotifyEvent(gl->changeEffectEvent, zero);
    EXPECT_TRUE(running().empty());
    // The set depends only on the switches, not on the order they were toggled in.
    gl->fxOn.fill(false);
    gl->fxValue.fill(0);
    gl->fxOn[7] = gl->fxOn[0] = true;
    ofNotifyEvent(gl->changeEffectEvent, zero);
    app->updateFx();
    EXPECT_EQ(running(), (std::set<std::string>{"edge", "split"}));
    gl->fxOn.fill(false);
    ofNotifyEvent(gl->changeEffectEvent, zero);
    app->updateFx();
    EXPECT_TRUE(running().empty());
}

TEST_F(MainAppTest, EffectParametersAtTheEdgesOfTheRange) {
    struct Case {
        int v;
        int lineWidth;
        float opacity, lightDir, radial, density, pixels;
        int echo;
        float kaleido, kaleidoSimple, split;
    } cases[] = {
        {-100, -200, -5.0f, -2.0f, 0.0f, -1.0f, 2, 505, -51, -49, 0.0f},
        {-1, -2, -0.05f, -0.02f, 1.98f, -0.01f, 200, 257, -1, 1, 0.99f},
        {0, 0, 0.0f, 0.0f, 2.0f, 0.0f, 202, 255, -1, 1, 1.0f},
        {1, 2, 0.05f, 0.02f, 2.02f, 0.01f, 200, 252, -1, 1, 1.01f},
        {100, 200, 5.0f, 2.0f, 4.0f, 1.0f, 2, 5, 49, 51, 2.0f},
    };
    for (const auto& c : cases) {
        gl->fxOn.fill(true);
        gl->fxValue.fill(c.v);
        app->updateFx();
        EXPECT_EQ(app->edgePass->lineWidth, c.lineWidth) << c.v;
        EXPECT_FLOAT_EQ(app->bleachBypassPass->opacity, c.opacity) << c.v;
        EXPECT_FLOAT_EQ(app->godRaysPass->lightDirDOTviewDir, c.lightDir) << c.v;
        EXPECT_FLOAT_EQ(app->limbDarkeningPass->radialScale, c.radial) << c.v;
        EXPECT_FLOAT_EQ(app->zoomBlurPass->density, c.density) << c.v;
        EXPECT_FLOAT_EQ(app->pixelatePass->xPixels, c.pixels) << c.v;
        EXPECT_FLOAT_EQ(app->pixelatePass->yPixels, c.pixels) << c.v;
        EXPECT_EQ(app->echoPass->amount, c.echo) << c.v;
        EXPECT_FLOAT_EQ(app->kaleidoscopePass->segments, c.kaleido) << c.v;
        EXPECT_FLOAT_EQ(app->kaleidoSimplePass->segments, c.kaleidoSimple) << c.v;
        EXPECT_FLOAT_EQ(app->splitPass->segments, c.split) << c.v;
    }
    // With the switches off the parameters keep their values, except the edge line width.
    gl->fxOn.fill(false);
    gl->fxValue.fill(-100);
    app->updateFx();
    EXPECT_EQ(app->edgePass->lineWidth, -200);
    EXPECT_FLOAT_EQ(app->bleachBypassPass->opacity, 5.0f);
    EXPECT_EQ(app->echoPass->amount, 5);
    EXPECT_FALSE(app->toonPass->enabled);
    gl->fxValue.fill(0);
    int zero = 0;
    ofNotifyEvent(gl->changeEffectEvent, zero);
}

// Last: once the output window closed, events of the shared state no longer reach the application,
// and its last frame is no longer there for the previews.
TEST_F(MainAppTest, AClosedOutputWindowRemovesItsListeners) {
    smallFrame();
    app->draw();
    ASSERT_TRUE(gl->renderTexture.isAllocated());
    app->close();
    EXPECT_FALSE(gl->renderTexture.isAllocated());
    int calls = window->shapeCalls;
    ofVec2f size(300, 200);
    ofNotifyEvent(gl->resizeEvent, size);
    ofVec2f pos(7, 7);
    ofNotifyEvent(gl->repositionEvent, pos);
    gl->fxOn[0] = true;
    int zero = 0;
    ofNotifyEvent(gl->changeEffectEvent, zero);
    EXPECT_EQ(window->shapeCalls, calls);
    EXPECT_NE(window->x, 7);
    EXPECT_FALSE(app->edgePass->enabled);
    gl->fxOn[0] = false;
}

} // namespace
