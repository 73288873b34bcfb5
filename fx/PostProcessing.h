// The post-processing chain: a scene buffer with depth, two ping-pong buffers and an ordered list
// of passes. With no pass enabled it is an off-screen drawing buffer that draws itself back 1:1.
// A chain without passes makes no ping-pong buffers, and a chain may draw its scene into a buffer
// it shares with other chains (see shareScene).
#pragma once

#include "RenderPass.h"

#include "ofFbo.h"
#include "ofTypes.h"
#include "ofVec2f.h"

#include <memory>
#include <utility>
#include <vector>

class ofCamera;

namespace fx {

class PostProcessing : public ofBaseDraws {
public:
    PostProcessing() = default;
    ~PostProcessing() override;

    // (Re)allocates the buffers at the given size (the ping-pong pair only once there are passes, a
    // shared scene at the next begin); passes already created are kept.
    void init(unsigned width, unsigned height, bool arb = false);
    // Whether the GL gave the buffers init made: false when it ran out of memory since the caller
    // last cleared the GL's errors, or when an allocated buffer is not a complete framebuffer in
    // the current context. True without a GL context.
    bool buffersReady();
    // Frees the buffers (the passes stay); init makes them again.
    void release();
    // Bytes per pixel of the buffers allocated now (colour and depth).
    unsigned bytesPerPixel() const;

    // Draws the scene into `buffer` from now on (its own scene buffer is freed), or into an own one
    // again when null (made by the next init). Several chains can share one buffer as long as they are never
    // begun inside one another and nothing reads a chain's result after another sharing chain has begun: the
    // scene is cleared at every begin and the result is drawn at end. The buffer is (re)allocated
    // at the chain's size by begin.
    void shareScene(std::shared_ptr<ofFbo> buffer);
    bool sharesScene() const { return bool(sharedScene); }
    // The buffer the scene is drawn into: the shared one or the own sceneFbo.
    ofFbo& scene() { return sharedScene ? *sharedScene : sceneFbo; }

    // Starts drawing into the scene buffer with the caller's matrices.
    void begin();
    // Starts drawing into the scene buffer through `camera`'s projection and model-view matrices.
    void begin(ofCamera& camera);
    // Stops drawing the scene, runs the enabled passes and, when asked, draws the result.
    void end(bool autoDraw = true);
    // Stops drawing the scene, runs the enabled passes and draws the result over the window, which
    // is first cleared to `background` (colour and depth) unless the result replaces every pixel of
    // it. The window is left alone while the scene is drawn, so this is the picture of clearing it
    // before begin.
    void endOver(const ofColor& background);
    // Whether the result's last draw replaced every pixel of the window with the result's own
    // (copied texel for pixel, the chain at the window's size): the window then holds the result.
    bool drawReplacedWindow() const { return replacedTarget; }

    // Runs the enabled passes in order, ping-ponging between the two buffers.
    void process(ofFbo& input, bool withDepth);
    // Runs pass `index`, enabled or not, once from one scratch buffer into the other (made like the
    // ping-pong pair at the chain's size if they are not), with the scene's depth: what the GL pays
    // at the first use of the pass's programs is paid now, not in the frame its effect is first
    // switched on. The chain's buffers and the pass's frame-to-frame state stay as they were.
    void warmUpPass(size_t index, ofFbo (&scratch)[2]);

    using ofBaseDraws::draw;
    void draw(float x, float y) override;
    void draw(float x, float y, float w, float h) override;
    float getWidth() override { return width; }
    float getHeight() override { return height; }

    // Constructs a T at the chain's size (T's remaining constructor arguments default unless given)
    // and appends it to the processing order.
    template <class T, class... Args> std::shared_ptr<T> createPass(Args&&... args) {
        auto pass = std::make_shared<T>(ofVec2f(float(width), float(height)), arbTextures,
                                        std::forward<Args>(args)...);
        passes.push_back(pass);
        if (width > 0 && height > 0) allocatePingPong();
        return pass;
    }

    // The buffer the latest result lives in: the last pass's output, or the scene itself.
    ofFbo& getOutputFbo();

    unsigned readIndex = 0;
    unsigned processedCount = 0;
    unsigned width = 0;
    unsigned height = 0;
    bool arbTextures = false;
    // The own scene buffer (unallocated while the scene is shared).
    ofFbo sceneFbo;
    ofFbo pingPongFbos[2];
    std::vector<RenderPass::Ptr> passes;

private:
    // Makes the ping-pong pair at the chain's size unless it is there already.
    void allocatePingPong();
    // Allocates the shared scene at the chain's size when it has another size or none.
    void fitSharedScene();
    void finish(bool autoDraw, const ofColor* clearTo);
    template <class F> void inPassState(F&& f);
    void drawResult(float x, float y, float w, float h, const ofColor* clearTo);
    std::shared_ptr<ofFbo> sharedScene;
    bool replacedTarget = false;
    struct EnableState {
        bool depthTest = false;
        bool lighting = false;
        void push();
        void pop();
    };
    void beginSceneCommon();
    EnableState sceneEnables;
};

} // namespace fx
