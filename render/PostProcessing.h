// The post-processing chain: a scene buffer with depth, two ping-pong buffers and an ordered list
// of passes. With no pass enabled it is an off-screen drawing buffer that draws itself back 1:1.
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

    // (Re)allocates the three buffers at the given size; passes already created are kept.
    void init(unsigned width, unsigned height, bool arb = false);
    // Whether the GL gave the buffers init made: false when it ran out of memory since the caller
    // last cleared the GL's errors, or when an allocated buffer is not a complete framebuffer in
    // the current context. True without a GL context.
    bool buffersReady();
    // Frees the buffers (the passes stay); init makes them again.
    void release();
    // Bytes per pixel of the buffers allocated now (colour and depth).
    unsigned bytesPerPixel() const;

    // Starts drawing into the scene buffer with the caller's matrices.
    void begin();
    // Starts drawing into the scene buffer through `camera`'s projection and model-view matrices.
    void begin(ofCamera& camera);
    // Stops drawing the scene, runs the enabled passes and, when asked, draws the result.
    void end(bool autoDraw = true);

    // Runs the enabled passes in order, ping-ponging between the two buffers.
    void process(ofFbo& scene, bool withDepth);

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
        return pass;
    }

    // The buffer the latest result lives in: the last pass's output, or the scene itself.
    ofFbo& getOutputFbo();

    unsigned readIndex = 0;
    unsigned processedCount = 0;
    unsigned width = 0;
    unsigned height = 0;
    bool arbTextures = false;
    ofFbo sceneFbo;
    ofFbo pingPongFbos[2];
    std::vector<RenderPass::Ptr> passes;

private:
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
