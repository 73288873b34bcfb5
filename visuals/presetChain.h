// The own chain of the 3D presets that draw off-screen with depth (a chain without passes), kept at
// the output window's size.
#pragma once

#include "PostProcessing.h"
#include "ofAppRunner.h"

#include <algorithm>
#include <vector>

namespace presets {

// Sizes a pass-less chain to the window; a window of no pixels (minimised, not yet shown) gets a
// buffer of one, as none cannot be made. The buffers are made again only when the size changes: such
// a chain clears its scene at every begin, so buffers of the right size give the same frame, and
// making three frame buffers with depth anew at every switch is work the picture never shows.
inline void fitChainToWindow(fx::PostProcessing& chain) {
    const unsigned w = unsigned(std::max(1, ofGetWidth()));
    const unsigned h = unsigned(std::max(1, ofGetHeight()));
    if (chain.sceneFbo.isAllocated() && chain.width == w && chain.height == h && !chain.arbTextures) return;
    chain.init(w, h, false);
}

// The own chains of the presets alive in the process.
inline std::vector<fx::PostProcessing*>& windowSizedChains() {
    static std::vector<fx::PostProcessing*> chains;
    return chains;
}

// Held by a preset next to its own chain (declared after it): while the preset lives, the chain is
// among those fitWindowSizedChains sizes.
class windowSizedChain {
public:
    explicit windowSizedChain(fx::PostProcessing& chain) : chain_(&chain) {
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

// Fits every preset's own chain to the window at once (the output does it before its first frame
// and in the frame after the window changes size), so that the buffers are not made, and their
// memory first touched, in the frame after each preset's next switch. Needs the GL context.
inline void fitWindowSizedChains() {
    for (fx::PostProcessing* chain : windowSizedChains()) {
        fitChainToWindow(*chain);
        // Begun once (it clears its scene): the new buffers' memory is touched here, not by the
        // preset's first frame.
        chain->begin();
        chain->end(false);
    }
}

} // namespace presets
