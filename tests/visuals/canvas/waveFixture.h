// The blob, wave, solar, kaleidoscope and line preset tests' fixture: the recording fixture of the
// canvas tests, with the presets a test makes owned by the test and deleted as their own class.
#pragma once

#include "canvasPresetFixture.h"

#include <memory>
#include <vector>

namespace wavetest {

class WaveFixture : public canvastest::CanvasPresetTest {
protected:
    // Creates a preset, gives it Global and initialises it; the test owns it.
    template <class T> T& make() {
        auto h = std::make_unique<holder<T>>();
        T& p = h->preset;
        owned.push_back(std::move(h));
        p.setGl(&g);
        p.init();
        return p;
    }

    // Presets have no virtual destructor: each lives inside a holder that ends it as its own class.
    struct holderBase {
        virtual ~holderBase() = default;
    };
    template <class T> struct holder : holderBase { T preset; };
    std::vector<std::unique_ptr<holderBase>> owned;
};

} // namespace wavetest
