// The own chain of the 3D presets that draw off-screen with depth (a chain without passes), kept at
// the output window's size. These chains all draw into one shared scene buffer: one preset draws at
// a time, such a chain clears its scene at every begin and draws its result at end, so no chain's
// picture is needed once another has begun. The preset manager owns the registry of these chains.
#pragma once

#include "PostProcessing.h"
#include "Preset.h"
#include "ofAppRunner.h"
#include "ofFbo.h"

#include <algorithm>
#include <memory>
#include <vector>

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

class windowSizedChain;

// The presets' own chains and the one scene buffer behind them all (made once, allocated at the
// output's size by the first begin). The preset manager owns one and hands it to its presets, and
// the output's warm-up to its stand-ins, with Preset::setChains. A preset never handed one keeps a
// scene buffer of its own, which its init fits to the window.
class chainRegistry {
public:
    chainRegistry() = default;
    ~chainRegistry();
    chainRegistry(const chainRegistry&) = delete;
    chainRegistry& operator=(const chainRegistry&) = delete;

    // The chains of the presets alive that joined, in the order they joined.
    std::vector<fx::PostProcessing*> chains() const;

    // Fits every chain to the window at once (the output does it before its first frame and in the
    // frame after the window changes size), so that the shared buffer is not made, and its memory
    // first touched, in the frame after the next switch. Needs the GL context. The buffers it frees
    // stay on the heap: the program gives them back (platform::releaseFreedHeap).
    void fitToWindow();

private:
    friend class windowSizedChain;
    std::vector<windowSizedChain*> members_;
    std::shared_ptr<ofFbo> scene_ = std::make_shared<ofFbo>();
};

// Held by a preset next to its own chain (declared after it): once the preset is handed a registry
// (join), the chain is among those that registry sizes, and draws into its scene buffer, for as long
// as both live.
class windowSizedChain {
public:
    explicit windowSizedChain(fx::PostProcessing& chain) : chain_(&chain) {}
    ~windowSizedChain() { leave(); }
    windowSizedChain(const windowSizedChain&) = delete;
    windowSizedChain& operator=(const windowSizedChain&) = delete;

    // Joins registry (once; handing the same one again changes nothing).
    void join(chainRegistry& registry) {
        if (registry_ == &registry) return;
        leave();
        registry_ = &registry;
        chain_->shareScene(registry.scene_);
        registry.members_.push_back(this);
    }

private:
    friend class chainRegistry;
    void leave() {
        if (!registry_) return;
        auto& members = registry_->members_;
        members.erase(std::remove(members.begin(), members.end(), this), members.end());
        registry_ = nullptr;
    }
    fx::PostProcessing* chain_;
    chainRegistry* registry_ = nullptr; // null until handed one, or once it has gone
};

// A preset (or a family's base) that draws off-screen through a pass-less chain of its own: the
// chain, its membership of the registry the preset is handed, and that hand-over, in one place.
template <class Base> class withOwnChain : public Base {
public:
    using Base::Base;
    void setChains(chainRegistry& chains) override { sized.join(chains); }

    fx::PostProcessing post;
    windowSizedChain sized{post};
};

inline chainRegistry::~chainRegistry() {
    for (windowSizedChain* member : members_)
        member->registry_ = nullptr;
}

inline std::vector<fx::PostProcessing*> chainRegistry::chains() const {
    std::vector<fx::PostProcessing*> out;
    for (const windowSizedChain* member : members_)
        out.push_back(member->chain_);
    return out;
}

inline void chainRegistry::fitToWindow() {
    for (windowSizedChain* member : members_)
        fitChainToWindow(*member->chain_);
    // One chain begun (it clears its scene) makes the shared buffer at the new size and touches it.
    if (!members_.empty()) {
        members_.front()->chain_->begin();
        members_.front()->chain_->end(false);
    }
}

} // namespace presets
