// The own chain of the 3D presets that draw off-screen with depth (a chain without passes), kept at
// the output window's size. These chains all draw into one shared scene buffer: one preset draws at
// a time, such a chain clears its scene at every begin and draws its result at end, so no chain's
// picture is needed once another has begun.
#pragma once

#include "PostProcessing.h"
#include "ofAppRunner.h"
#include "ofFbo.h"

#include <algorithm>
#include <memory>
#include <vector>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace presets {

// Sizes a pass-less chain to the window; a window of no pixels (minimised, not yet shown) gets a
// buffer of one, as none cannot be made. The buffers are made again only when the size changes: such
// a chain clears its scene at every begin, so buffers of the right size give the same frame, and
// making three frame buffers with depth anew at every switch is work the picture never shows.
inline void fitChainToWindow(fx::PostProcessing& chain) {
    const unsigned w = unsigned(std::max(1, ofGetWidth()));
    const unsigned h = unsigned(std::max(1, ofGetHeight()));
    if ((chain.sharesScene() || chain.sceneFbo.isAllocated()) && chain.width == w && chain.height == h &&
        !chain.arbTextures)
        return;
    chain.init(w, h, false);
}

// The scene buffer of the presets' own chains, made once and kept while some chain holds it (it is
// allocated, at the output's size, by the first begin).
inline std::shared_ptr<ofFbo> presetChainScene() {
    static std::weak_ptr<ofFbo> held;
    std::shared_ptr<ofFbo> scene = held.lock();
    if (!scene) {
        scene = std::make_shared<ofFbo>();
        held = scene;
    }
    return scene;
}

// The own chains of the presets alive in the process.
inline std::vector<fx::PostProcessing*>& windowSizedChains() {
    static std::vector<fx::PostProcessing*> chains;
    return chains;
}

// Held by a preset next to its own chain (declared after it): while the preset lives, the chain is
// among those fitWindowSizedChains sizes and draws into the presets' shared scene buffer.
class windowSizedChain {
public:
    explicit windowSizedChain(fx::PostProcessing& chain) : chain_(&chain) {
        chain_->shareScene(presetChainScene());
        windowSizedChains().push_back(chain_);
    }
    ~windowSizedChain() {
        auto& chains = windowSizedChains();
        chains.erase(std::remove(chains.begin(), chains.end(), chain_), chains.end());
    }
    windowSizedChain(const windowSizedChain&) = delete;
    windowSizedChain& operator=(const windowSizedChain&) = delete;

private:
    fx::PostProcessing* chain_;
};

// Gives the pages of freed heap blocks back to the system. The renderer keeps freed blocks on the
// heap so that the driver's per-draw blocks are not faulted in again at every draw; buffers freed
// at a size change or after the start-up warm-up leave holes there that no draw reuses soon.
inline void releaseFreedHeap() {
#ifdef __GLIBC__
    malloc_trim(0);
#endif
}

// Fits every preset's own chain to the window at once (the output does it before its first frame
// and in the frame after the window changes size), so that the shared buffer is not made, and its
// memory first touched, in the frame after the next switch. Needs the GL context.
inline void fitWindowSizedChains() {
    for (fx::PostProcessing* chain : windowSizedChains())
        fitChainToWindow(*chain);
    // One chain begun (it clears its scene) makes the shared buffer at the new size and touches it.
    if (!windowSizedChains().empty()) {
        windowSizedChains().front()->begin();
        windowSizedChains().front()->end(false);
    }
    releaseFreedHeap();
}

} // namespace presets
