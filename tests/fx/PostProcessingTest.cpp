// The post-processing chain on small buffers: orientation through passes and nested chains,
// processing order, enabled switching, the rectangle-texture error, buffers and pass defaults.
#include <gtest/gtest.h>

#include "FxTestSupport.h"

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
#include "ofCamera.h"
#include "ofGraphics.h"
#include "ofLog.h"
#include "ofRecordingRenderer.h"

#include <memory>
#include <string>
#include <vector>

using namespace fxtest;

namespace {

constexpr int W = 32;
constexpr int H = 24;

// The scene of the orientation tests: blue, with a red band over the top quarter.
void redTopScene() {
    ofSetColor(0, 0, 255);
    ofRect(0, 0, W, H);
    ofSetColor(255, 0, 0);
    ofRect(0, 0, W, H / 4);
}

// A pass that copies its input and paints its own column white, logging its name as it runs.
class StampPass : public fx::RenderPass {
public:
    StampPass(const ofVec2f& aspect, bool arb, const std::string& name, int column,
              std::vector<std::string>* log)
        : RenderPass(aspect, arb, name), column(column), log(log) {}
    void render(ofFbo& read, ofFbo& write) override {
        log->push_back(name);
        write.begin(true);
        ofDisableAlphaBlending();
        ofSetColor(255, 255, 255);
        read.draw(0, 0);
        ofRect(float(column), 0, 1, write.getHeight());
        write.end();
    }
    bool hasArbShader() override { return true; }
    int column;
    std::vector<std::string>* log;
};

class PostProcessingTest : public ::testing::Test {
protected:
    void SetUp() override { ofSetAppWindow(&window); }
    void TearDown() override {
        ofSetAppWindow(nullptr);
        ofSetLogSink(nullptr);
    }

    // Runs one frame of `chain` with `scene` inside a window-sized buffer and reads the result.
    ofPixels frame(fx::PostProcessing& chain, const std::function<void()>& scene) {
        ofFbo screen;
        allocateColor(screen, W, H);
        drawInto(screen, ofColor(0, 255, 0), [&] {
            chain.begin();
            scene();
            chain.end(true);
        });
        return readBack(screen);
    }

    FakeWindow window{W, H};
};

struct OrientationCase {
    const char* name;
    std::function<void(fx::PostProcessing&)> addPasses;
    int tolerance;
};

TEST_F(PostProcessingTest, RedBandStaysOnTopThroughEveryChainShape) {
    const std::vector<OrientationCase> cases = {
        {"no pass", [](fx::PostProcessing&) {}, 2},
        {"disabled pass", [](fx::PostProcessing& c) { c.createPass<fx::EdgePass>()->enabled = false; }, 2},
        {"one pass", [](fx::PostProcessing& c) { c.createPass<fx::BleachBypassPass>(0.0f); }, 2},
        {"two passes",
         [](fx::PostProcessing& c) {
             c.createPass<fx::BleachBypassPass>(0.0f);
             c.createPass<fx::GodRaysPass>(ofVec3f(0.5f, 0.5f, 0.5f), 0.0f);
         },
         2},
        {"echo", [](fx::PostProcessing& c) { c.createPass<fx::EchoPass>(); }, 2},
        {"bloom", [](fx::PostProcessing& c) { c.createPass<fx::BloomPass>(); }, 60},
    };
    for (const auto& tc : cases) {
        SCOPED_TRACE(tc.name);
        fx::PostProcessing chain;
        chain.init(W, H, false);
        tc.addPasses(chain);
        const ofPixels out = frame(chain, redTopScene);
        EXPECT_TRUE(near(out, W / 2, 1, 255, 0, 0, tc.tolerance));
        EXPECT_TRUE(near(out, W / 2, H - 2, 0, 0, 255, tc.tolerance));
    }
}

TEST_F(PostProcessingTest, ChainNestedInAChainKeepsOrientation) {
    for (bool innerPass : {false, true}) {
        SCOPED_TRACE(innerPass ? "inner chain with a pass" : "inner chain without passes");
        fx::PostProcessing outer;
        outer.init(W, H, false);
        outer.createPass<fx::BleachBypassPass>(0.0f);
        fx::PostProcessing inner;
        inner.init(W, H, false);
        if (innerPass) inner.createPass<fx::ZoomBlurPass>(0.5f, 0.5f, 1.0f, 1.0f, 0.0f, 0.05f, 1.0f);
        const ofPixels out = frame(outer, [&] {
            inner.begin();
            redTopScene();
            inner.end(true);
        });
        EXPECT_TRUE(near(out, W / 2, 1, 255, 0, 0));
        EXPECT_TRUE(near(out, W / 2, H - 2, 0, 0, 255));
    }
}

TEST_F(PostProcessingTest, DrawsUprightIntoTheWindow) {
    fx::PostProcessing chain;
    chain.init(W, H, false);
    chain.createPass<fx::BleachBypassPass>(0.0f);
    ofViewport(0, 0, W, H);
    ofSetupScreenPerspective(W, H);
    ofClear(0, 255, 0, 255);
    chain.begin();
    redTopScene();
    chain.end(true);
    std::vector<unsigned char> rows(W * H * 4);
    glReadPixels(0, 0, W, H, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
    // GL rows count from the bottom of the window.
    auto at = [&](int x, int glRow, int c) { return int(rows[(glRow * W + x) * 4 + c]); };
    EXPECT_EQ(at(W / 2, H - 2, 0), 255);
    EXPECT_EQ(at(W / 2, H - 2, 2), 0);
    EXPECT_EQ(at(W / 2, 1, 0), 0);
    EXPECT_EQ(at(W / 2, 1, 2), 255);
}

// One-pixel columns show any filtering: drawn texel for pixel they stay exact, drawn half a pixel
// off they blend, and the scene buffer keeps its linear filters either way.
TEST_F(PostProcessingTest, DrawsTexelForPixelExactlyAndBlendsOffTheGrid) {
    fx::PostProcessing chain;
    chain.init(W, H, false);
    auto columns = [] {
        ofSetColor(0, 0, 0);
        ofRect(0, 0, W, H);
        ofSetColor(255, 255, 255);
        for (int x = 0; x < W; x += 2)
            ofRect(float(x), 0, 1, H);
    };
    const ofPixels exact = frame(chain, columns);
    for (int x = 0; x < W; ++x)
        for (int y : {0, H / 2, H - 1})
            ASSERT_EQ(channel(exact, x, y, 0), x % 2 ? 0 : 255) << "x " << x << " y " << y;

    ofFbo screen;
    allocateColor(screen, W, H);
    drawInto(screen, ofColor(0, 255, 0), [&] { chain.draw(0.5f, 0); });
    const ofPixels shifted = readBack(screen);
    for (int x = 2; x < W - 2; ++x)
        EXPECT_NEAR(channel(shifted, x, H / 2, 0), 128, 3) << "x " << x;

    const ofTextureData& d = chain.sceneFbo.getTextureReference().getTextureData();
    EXPECT_EQ(d.minFilter, GL_LINEAR);
    EXPECT_EQ(d.magFilter, GL_LINEAR);
    GLint minFilter = 0, magFilter = 0;
    glBindTexture(d.textureTarget, d.textureID);
    glGetTexParameteriv(d.textureTarget, GL_TEXTURE_MIN_FILTER, &minFilter);
    glGetTexParameteriv(d.textureTarget, GL_TEXTURE_MAG_FILTER, &magFilter);
    glBindTexture(d.textureTarget, 0);
    EXPECT_EQ(minFilter, GL_LINEAR);
    EXPECT_EQ(magFilter, GL_LINEAR);
}

// The test context's window, 256 by 256: a chain of that size covers it.
constexpr int WIN = 256;

// A picture in which neighbouring pixels differ in every channel, alpha included.
ofPixels patternPixels() {
    ofPixels pix;
    pix.allocate(WIN, WIN, 4);
    for (int y = 0; y < WIN; ++y)
        for (int x = 0; x < WIN; ++x)
            pix.setColor(x, y, ofColor(x, y, (x * 7 + y * 13) & 255, (x * 3 + y) & 255));
    return pix;
}

std::vector<unsigned char> windowBytes() {
    std::vector<unsigned char> bytes(size_t(WIN) * WIN * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glReadPixels(0, 0, WIN, WIN, GL_RGBA, GL_UNSIGNED_BYTE, bytes.data());
    return bytes;
}

// The window's view at the test window's size, cleared to `c` (depth to `depth`), no blending.
void windowView(const ofColor& c, double depth = 1) {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    ofViewport(0, 0, WIN, WIN);
    ofSetupScreenPerspective(WIN, WIN);
    ofDisableAlphaBlending();
    glClearDepth(depth);
    ofClear(c.r, c.g, c.b, c.a);
    glClearDepth(1);
}

// Where the result lands texel for pixel with nothing that changes what a quad writes, it is
// copied rather than drawn: the bytes are those of the drawn quad (drawn here because a scissor
// test over the whole window is on, which changes nothing of what it draws), onto the window
// (with and without a pass) and into a buffer.
TEST_F(PostProcessingTest, ACopiedResultHasTheBytesOfTheDrawnOne) {
    window.w = window.h = WIN;
    ofTexture picture;
    picture.loadData(patternPixels());
    picture.setTextureMinMagFilter(GL_NEAREST, GL_NEAREST);
    auto scene = [&] {
        ofDisableAlphaBlending();
        ofSetColor(255, 255, 255, 255);
        picture.draw(0, 0, WIN, WIN);
    };
    const ofColor background(10, 200, 30);
    struct Case {
        const char* name;
        bool pass, intoBuffer;
    };
    for (const Case& c : {Case{"onto the window", false, false}, Case{"after a pass", true, false},
                          Case{"into a buffer", false, true}}) {
        SCOPED_TRACE(c.name);
        fx::PostProcessing chain;
        chain.init(WIN, WIN, false);
        if (c.pass) chain.createPass<fx::BleachBypassPass>(0.5f);
        std::vector<unsigned char> bytes[2];
        bool replaced[2] = {false, false};
        for (int drawn = 0; drawn < 2; ++drawn) {
            windowView(ofColor(0, 0, 255));
            ofFbo buffer;
            if (c.intoBuffer) {
                allocateColor(buffer, WIN, WIN);
                buffer.begin(true);
                ofDisableAlphaBlending();
                ofClear(0, 0, 255, 255);
            }
            if (drawn) {
                glEnable(GL_SCISSOR_TEST);
                glScissor(0, 0, WIN, WIN);
            }
            chain.begin();
            scene();
            if (c.intoBuffer)
                chain.end(true);
            else
                chain.endOver(background);
            replaced[drawn] = chain.drawReplacedWindow();
            glDisable(GL_SCISSOR_TEST);
            if (c.intoBuffer) {
                buffer.end();
                buffer.draw(0, 0); // onto the window, to read it the same way
            }
            bytes[drawn] = windowBytes();
        }
        EXPECT_EQ(replaced[0], !c.intoBuffer);
        EXPECT_FALSE(replaced[1]);
        ASSERT_EQ(bytes[0].size(), bytes[1].size());
        size_t differing = 0;
        for (size_t i = 0; i < bytes[0].size(); ++i)
            differing += bytes[0][i] != bytes[1][i];
        EXPECT_EQ(differing, 0u);
        // The picture itself arrived, upright, alpha included: pixel (9, 5) from the top.
        const size_t i = (size_t(WIN - 1 - 5) * WIN + 9) * 4;
        if (!c.pass) {
            EXPECT_EQ(ofColor(bytes[0][i], bytes[0][i + 1], bytes[0][i + 2], bytes[0][i + 3]),
                      ofColor(9, 5, (9 * 7 + 5 * 13) & 255, (9 * 3 + 5) & 255));
        }
    }
    ofSetupScreenPerspective(W, H);
    ofViewport(0, 0, W, H);
}

// endOver clears the window to the background before the result goes on it, unless the result
// replaces every pixel: a translucent result blended over it, a chain smaller than the window, and
// one that covers it (then the window keeps even its depth).
TEST_F(PostProcessingTest, TheWindowIsClearedToTheBackgroundWhereTheResultDoesNotReplaceIt) {
    window.w = window.h = WIN;
    const ofColor background(10, 200, 30);
    struct Case {
        const char* name;
        int size;
        bool blending;
        ofColor scene;
        ofColor inside, outside; // pixels (5, 5) and (200, 200), y from the top
        bool replaced;
        float depth; // of the window at (200, 200) afterwards
    };
    const Case cases[] = {
        {"transparent result blended over the window", WIN, true, ofColor(255, 0, 0, 0), background,
         background, false, 1.f},
        {"chain smaller than the window", WIN / 2, false, ofColor(255, 0, 0, 255), ofColor(255, 0, 0),
         background, false, 1.f},
        {"chain covering the window", WIN, false, ofColor(255, 0, 0, 255), ofColor(255, 0, 0),
         ofColor(255, 0, 0), true, 0.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fx::PostProcessing chain;
        chain.init(unsigned(c.size), unsigned(c.size), false);
        windowView(ofColor(0, 0, 255), 0.5);
        if (c.blending) ofEnableAlphaBlending();
        chain.begin();
        ofClear(c.scene.r, c.scene.g, c.scene.b, c.scene.a);
        chain.endOver(background);
        ofDisableAlphaBlending();
        EXPECT_EQ(chain.drawReplacedWindow(), c.replaced);
        const std::vector<unsigned char> bytes = windowBytes();
        auto at = [&](int x, int y) {
            const size_t i = (size_t(WIN - 1 - y) * WIN + size_t(x)) * 4;
            return ofColor(bytes[i], bytes[i + 1], bytes[i + 2]);
        };
        EXPECT_EQ(at(5, 5), c.inside);
        EXPECT_EQ(at(200, 200), c.outside);
        float depth = 0;
        glReadPixels(200, WIN - 1 - 200, 1, 1, GL_DEPTH_COMPONENT, GL_FLOAT, &depth);
        EXPECT_NEAR(depth, c.depth, 1e-3);
    }
    ofSetupScreenPerspective(W, H);
    ofViewport(0, 0, W, H);
}

// Every pass warmed up between the frames of a chain whose echo keeps trails in its buffers: the
// frames are byte for byte those without the warm-up, and the echo's opacity sequence goes on.
TEST_F(PostProcessingTest, PassesWarmedUpBetweenFramesLeaveTheFramesAsTheyWere) {
    auto run = [&](bool warm) {
        fx::PostProcessing chain;
        chain.init(W, H, false);
        auto echo = chain.createPass<fx::EchoPass>();
        echo->amount = 300; // the pulsed mode, whose counter carries from frame to frame
        chain.createPass<fx::ZoomBlurPass>()->enabled = false;
        chain.createPass<fx::BleachBypassPass>(0.5f);
        ofFbo scratch[2];
        std::vector<unsigned char> all;
        for (int f = 0; f < 5; ++f) {
            if (warm && f > 0) {
                const int alpha = echo->alpha;
                const float counter = echo->counter;
                for (size_t i = 0; i < chain.passes.size(); ++i)
                    chain.warmUpPass(i, scratch);
                EXPECT_EQ(echo->alpha, alpha);
                EXPECT_EQ(echo->counter, counter);
                EXPECT_FALSE(echo->start);
                EXPECT_EQ(scratch[1].getWidth(), W);
            }
            const ofPixels px = frame(chain, [&] {
                ofSetColor(0, 0, 0);
                ofRect(0, 0, W, H);
                ofSetColor(255, 40 * f, 0);
                ofRect(float(4 * f), 4, 6, 6); // moves: the echo leaves a trail
            });
            all.insert(all.end(), px.getPixels(), px.getPixels() + px.size());
        }
        return all;
    };
    const std::vector<unsigned char> plain = run(false);
    const std::vector<unsigned char> warmed = run(true);
    ASSERT_EQ(plain.size(), warmed.size());
    EXPECT_TRUE(plain == warmed);
}

TEST_F(PostProcessingTest, CameraSceneKeepsWorldUpAtTheTop) {
    fx::PostProcessing chain;
    chain.init(W, H, false);
    ofCamera camera;
    camera.setPosition(0, 0, 100);
    ofFbo screen;
    allocateColor(screen, W, H);
    drawInto(screen, ofColor(0, 255, 0), [&] {
        chain.begin(camera);
        ofSetColor(0, 0, 255);
        ofRect(-500, -500, 1000, 1000);
        ofSetColor(255, 0, 0);
        ofRect(-500, 20, 1000, 480);
        chain.end(true);
    });
    const ofPixels cam = readBack(screen);
    EXPECT_TRUE(near(cam, W / 2, 1, 255, 0, 0));
    EXPECT_TRUE(near(cam, W / 2, H - 2, 0, 0, 255));
}

TEST_F(PostProcessingTest, SceneHasDepthAndItsStateEndsWithTheScene) {
    fx::PostProcessing chain;
    chain.init(W, H, false);
    EXPECT_EQ(chain.sceneFbo.getDepthTexture().getTextureData().glTypeInternal, GL_DEPTH_COMPONENT24);
    ofSetColor(10, 20, 30);
    const ofPixels out = frame(chain, [] {
        ofEnableDepthTest();
        ofSetColor(255, 0, 0);
        ofRect(0, 0, 10, W, H); // nearer
        ofSetColor(0, 0, 255);
        ofRect(0, 0, 0, W, H); // farther, hidden
    });
    EXPECT_TRUE(near(out, W / 2, H / 2, 255, 0, 0));
    EXPECT_FALSE(glIsEnabled(GL_DEPTH_TEST));
    EXPECT_FALSE(ofGetCurrentRenderer()->getDepthTest());
    const ofVec4f c = ofGetCurrentRenderer()->getColorRaw();
    EXPECT_FLOAT_EQ(c.x, 10);
    EXPECT_FLOAT_EQ(c.z, 30);
}

TEST_F(PostProcessingTest, PassesRunInCreationOrderAndSkipDisabledOnes) {
    std::vector<std::string> log;
    fx::PostProcessing chain;
    chain.init(W, H, false);
    chain.createPass<StampPass>("a", 2, &log);
    auto b = chain.createPass<StampPass>("b", 5, &log);
    chain.createPass<StampPass>("c", 9, &log);
    b->enabled = false;
    const auto black = [] {
        ofSetColor(0, 0, 0);
        ofRect(0, 0, W, H);
    };

    ofPixels out = frame(chain, black);
    EXPECT_EQ(log, (std::vector<std::string>{"a", "c"}));
    EXPECT_EQ(chain.processedCount, 2u);
    // c read a's output: both stamps arrive, the skipped pass's does not.
    EXPECT_TRUE(near(out, 2, H / 2, 255, 255, 255));
    EXPECT_TRUE(near(out, 5, H / 2, 0, 0, 0));
    EXPECT_TRUE(near(out, 9, H / 2, 255, 255, 255));
    // An even number of passes writes the same buffer every frame.
    const unsigned evenIndex = chain.readIndex;
    frame(chain, black);
    EXPECT_EQ(chain.readIndex, evenIndex);

    b->enabled = true;
    log.clear();
    out = frame(chain, black);
    EXPECT_EQ(log, (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_TRUE(near(out, 5, H / 2, 255, 255, 255));
    // An odd number swaps the buffers' roles from frame to frame.
    const unsigned oddIndex = chain.readIndex;
    frame(chain, black);
    EXPECT_NE(chain.readIndex, oddIndex);
    EXPECT_EQ(&chain.getOutputFbo(), &chain.pingPongFbos[chain.readIndex]);

    for (auto& p : chain.passes)
        p->enabled = false;
    out = frame(chain, redTopScene);
    EXPECT_EQ(chain.processedCount, 0u);
    EXPECT_EQ(&chain.getOutputFbo(), &chain.sceneFbo);
    EXPECT_TRUE(near(out, 2, 1, 255, 0, 0));
}

TEST_F(PostProcessingTest, RectangleChainSkipsPassesWithoutArbShaderWithAnError) {
    std::vector<std::string> lines;
    ofSetLogSink([&](ofLogLevel level, const std::string& module, const std::string& message) {
        if (level == OF_LOG_ERROR) lines.push_back("[" + module + "] " + message);
    });
    std::vector<std::string> log;
    fx::PostProcessing chain;
    chain.init(W, H, true);
    chain.createPass<fx::PixelatePass>();
    chain.createPass<StampPass>("stamp", 3, &log);
    for (int i = 0; i < 2; ++i)
        frame(chain, redTopScene);
    EXPECT_EQ(lines, (std::vector<std::string>(
                         2, "[] Arb mode is enabled but pass pixelate does not have an arb shader.")));
    EXPECT_EQ(log.size(), 2u);
    EXPECT_EQ(chain.processedCount, 1u);
}

TEST_F(PostProcessingTest, RectangleChainRunsThePassesThatHaveArbShaders) {
    std::vector<std::string> lines;
    ofSetLogSink([&](ofLogLevel level, const std::string&, const std::string& message) {
        if (level >= OF_LOG_WARNING) lines.push_back(message);
    });
    fx::PostProcessing chain;
    chain.init(W, H, true);
    auto edge = chain.createPass<fx::EdgePass>();
    edge->lineWidth = 0;
    auto bloom = chain.createPass<fx::BloomPass>();
    bloom->setBlur(0);
    const ofPixels out = frame(chain, redTopScene);
    EXPECT_TRUE(lines.empty()) << lines.front();
    EXPECT_TRUE(edge->shader.isLoaded());
    EXPECT_TRUE(bloom->xConvolution->shader.isLoaded());
    EXPECT_EQ(chain.processedCount, 2u);
    // Flat areas have no edges; the red-blue border does.
    EXPECT_LT(channel(out, W / 2, 1, 0) + channel(out, W / 2, 1, 2), 40);
    EXPECT_GT(channel(out, W / 2, H / 4, 0) + channel(out, W / 2, H / 4, 2), 100);
}

TEST_F(PostProcessingTest, InitReallocatesExactSizesAndKeepsPasses) {
    fx::PostProcessing chain;
    chain.init(320, 240, false);
    auto edge = chain.createPass<fx::EdgePass>();
    chain.init(1023, 767, false);
    ASSERT_EQ(chain.passes.size(), 1u);
    EXPECT_EQ(chain.passes[0].get(), edge.get());
    EXPECT_EQ(edge->aspect, ofVec2f(320, 240));
    for (ofFbo* fbo : {&chain.sceneFbo, &chain.pingPongFbos[0], &chain.pingPongFbos[1]}) {
        EXPECT_EQ(fbo->getTextureReference().getTextureData().tex_w, 1023);
        EXPECT_EQ(fbo->getTextureReference().getTextureData().tex_h, 767);
    }
    EXPECT_EQ(chain.getWidth(), 1023);
    EXPECT_EQ(chain.getHeight(), 767);
    EXPECT_EQ(chain.readIndex, 0u);
    EXPECT_EQ(chain.processedCount, 0u);
}

// A chain without passes never draws into ping-pong buffers, so it makes none; the first pass
// makes them at the chain's size.
TEST_F(PostProcessingTest, PingPongBuffersComeWithTheFirstPass) {
    fx::PostProcessing chain;
    chain.init(W, H, false);
    EXPECT_TRUE(chain.sceneFbo.isAllocated());
    EXPECT_FALSE(chain.pingPongFbos[0].isAllocated());
    EXPECT_FALSE(chain.pingPongFbos[1].isAllocated());
    const ofPixels plain = frame(chain, redTopScene);
    EXPECT_TRUE(near(plain, W / 2, 1, 255, 0, 0));
    EXPECT_FALSE(chain.pingPongFbos[0].isAllocated());

    chain.createPass<fx::BleachBypassPass>(0.0f);
    for (ofFbo& fbo : chain.pingPongFbos) {
        ASSERT_TRUE(fbo.isAllocated());
        EXPECT_EQ(fbo.getWidth(), W);
        EXPECT_EQ(fbo.getHeight(), H);
        EXPECT_FALSE(fbo.getSettings().useDepth);
    }
    const ofPixels passed = frame(chain, redTopScene);
    EXPECT_EQ(chain.processedCount, 1u);
    EXPECT_TRUE(near(passed, W / 2, 1, 255, 0, 0));
    EXPECT_TRUE(near(passed, W / 2, H - 2, 0, 0, 255));
}

// Chains sharing one scene buffer: it is made at the chains' size by the first begin (not by init)
// and made again at a new size; each chain, inside an outer chain with buffers of its own, draws
// its own picture; the sharing chains hold no scene buffer of their own.
TEST_F(PostProcessingTest, ChainsSharingASceneBufferEachDrawTheirOwnPicture) {
    auto shared = std::make_shared<ofFbo>();
    fx::PostProcessing outer, a, b;
    outer.init(W, H, false);
    for (fx::PostProcessing* c : {&a, &b}) {
        c->init(W, H, false);
        c->shareScene(shared);
        c->init(W, H, false);
        EXPECT_TRUE(c->sharesScene());
        EXPECT_FALSE(c->sceneFbo.isAllocated());
        EXPECT_FALSE(c->pingPongFbos[0].isAllocated());
    }
    EXPECT_FALSE(shared->isAllocated());

    const ofPixels first = frame(outer, [&] {
        a.begin();
        redTopScene();
        a.end(true);
    });
    ASSERT_TRUE(shared->isAllocated());
    EXPECT_EQ(shared->getWidth(), W);
    EXPECT_TRUE(shared->getSettings().useDepth);
    EXPECT_EQ(&a.getOutputFbo(), shared.get());
    EXPECT_TRUE(near(first, W / 2, 1, 255, 0, 0));
    EXPECT_TRUE(near(first, W / 2, H - 2, 0, 0, 255));
    EXPECT_FALSE(outer.sharesScene());
    EXPECT_TRUE(outer.sceneFbo.isAllocated());

    // The other chain, all yellow but for a blue band at the bottom, in the next frame.
    const ofPixels second = frame(outer, [&] {
        b.begin();
        ofSetColor(255, 255, 0);
        ofRect(0, 0, W, H);
        ofSetColor(0, 0, 255);
        ofRect(0, H - H / 4, W, H / 4);
        b.end(true);
    });
    EXPECT_EQ(&b.getOutputFbo(), shared.get());
    EXPECT_TRUE(near(second, W / 2, 1, 255, 255, 0));
    EXPECT_TRUE(near(second, W / 2, H - 2, 0, 0, 255));

    // A new size reaches the shared buffer at the next begin.
    a.init(W / 2, H / 2, false);
    EXPECT_EQ(shared->getWidth(), W);
    a.begin();
    a.end(false);
    EXPECT_EQ(shared->getWidth(), W / 2);
    EXPECT_EQ(shared->getHeight(), H / 2);
}

TEST_F(PostProcessingTest, CreatePassUsesEachPassDefaults) {
    fx::PostProcessing chain;
    chain.init(W, H, false);
    auto echo = chain.createPass<fx::EchoPass>();
    EXPECT_EQ(echo->name, "bloom");
    EXPECT_EQ(echo->amount, 255);
    EXPECT_TRUE(echo->start);
    EXPECT_EQ(chain.createPass<fx::EdgePass>()->lineWidth, 1);
    auto bloom = chain.createPass<fx::BloomPass>();
    EXPECT_EQ(bloom->xConvolution->imageIncrement, ofVec2f(0.001953125f, 0));
    EXPECT_FLOAT_EQ(bloom->yConvolution->imageIncrement.y, 0.001953125f * W / H);
    EXPECT_EQ(bloom->blurFbos[0].getWidth(), 512);
    EXPECT_EQ(chain.createPass<fx::BleachBypassPass>()->opacity, 1.0f);
    auto rays = chain.createPass<fx::GodRaysPass>();
    EXPECT_EQ(rays->lightPositionOnScreen, ofVec3f(0.5f, 0.5f, 0.5f));
    EXPECT_FLOAT_EQ(rays->lightDirDOTviewDir, 0.3f);
    EXPECT_FLOAT_EQ(chain.createPass<fx::LimbDarkeningPass>()->radialScale, 1.2f);
    auto zoom = chain.createPass<fx::ZoomBlurPass>();
    const float zoomFields[] = {zoom->centerX, zoom->centerY, zoom->exposure, zoom->decay,
                                zoom->density, zoom->weight,  zoom->clamp};
    const float zoomDefaults[] = {0.5f, 0.5f, 0.48f, 0.9f, 0.25f, 0.25f, 1.0f};
    for (int i = 0; i < 7; ++i)
        EXPECT_FLOAT_EQ(zoomFields[i], zoomDefaults[i]) << i;
    auto pixelate = chain.createPass<fx::PixelatePass>();
    EXPECT_EQ(pixelate->xPixels, 100);
    EXPECT_EQ(pixelate->yPixels, 100);
    auto toon = chain.createPass<fx::ToonPass>();
    EXPECT_EQ(toon->ambientColor, ofVec4f(0.1f, 0.1f, 0.1f, 1));
    EXPECT_EQ(toon->diffuseColor, ofVec4f(0.9f, 0.9f, 0.9f, 1));
    EXPECT_EQ(toon->specularColor, ofVec4f(1, 1, 1, 1));
    EXPECT_FALSE(toon->isSpecular);
    EXPECT_EQ(toon->shinyness, 100);
    EXPECT_EQ(chain.createPass<fx::KaleidoscopePass>()->segments, 1.0f);
    EXPECT_EQ(chain.createPass<fx::KaleidoSimplePass>()->segments, 1.0f);
    EXPECT_EQ(chain.createPass<fx::SplitPass>()->segments, 1.0f);
    for (auto& p : chain.passes) {
        EXPECT_TRUE(p->enabled);
        EXPECT_EQ(p->aspect, ofVec2f(W, H));
    }
}

TEST_F(PostProcessingTest, UnderTheRecordingRendererTheChainDrawsItsSceneBackAndBalancesItsStacks) {
    const ofPtr<ofBaseRenderer> previous = ofGetCurrentRenderer();
    auto recorder = std::make_shared<ofRecordingRenderer>(float(W), float(H));
    ofSetCurrentRenderer(recorder);
    {
        fx::PostProcessing chain;
        chain.init(W, H, false);
        chain.createPass<fx::EdgePass>()->enabled = false;
        const size_t matrices = recorder->getMatrixStackDepth(), views = recorder->getViewStackDepth();
        chain.begin();
        ofRect(0, 0, W, H / 4);
        chain.end(true);
        EXPECT_EQ(recorder->getMatrixStackDepth(), matrices);
        EXPECT_EQ(recorder->getViewStackDepth(), views);
        ASSERT_EQ(recorder->count(ofDrawKind::Rectangle), 1u);
        const auto textures = recorder->getCommands(ofDrawKind::Texture);
        ASSERT_EQ(textures.size(), 1u);
        EXPECT_EQ(textures[0].args[3], float(W));
        EXPECT_EQ(textures[0].args[4], float(H));
    }
    ofSetCurrentRenderer(previous);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

} // namespace
