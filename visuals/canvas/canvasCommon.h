// Small pieces every canvas preset of this family shares: taking over the preset mod and the break
// flag, publishing a preset's identity, the band of a particle or shape, truncating conversions that
// stay defined for any input, and a scope for alpha blending.
#pragma once

#include "Preset.h"

#include <cstddef>
#include <string>

class Global;

namespace canvas {

// Copies Global::presetMod into lastMod when they differ; true when it did.
bool takeOverMod(Preset& p);
// Copies Global::breaker into lastBreaker when they differ; true when it did.
bool takeOverBreak(Preset& p);

// Sets name, title and the built-in preview image path, and writes the two parameter captions.
void publishIdentity(Preset& p, const char* id, const char* title, const char* par1Label,
                     const char* par2Label);

// Band 1 is the low band (index 0), band 2 the middle one (index 1), any other value the high one.
int bandIndex(int band);
// Current colour 1, 2 or 3 for band index 0, 1 or 2.
int bandColor(const Global& g, int index);
// What a particle's band selects: its colour and the audio results of that band.
struct bandValues {
    int color;
    float eq;
    float envelope;
    int interval;
};
bandValues bandOf(const Global& g, int band);
// Alpha of a translucent particle: the beat interval on a break, else the band level times 200.
int bandAlpha(const bandValues& b, bool breakOn);
// A random band 1, 2 or 3: ofRandom(1, 4) truncated.
int randomBand();

// The colour's bytes with the given alpha, unclamped (above 255 draws opaque).
void setHexColorAlpha(int hex, int alpha);

// Truncation toward zero that saturates at the int range and gives 0 for NaN, so a wild audio value
// can never make the conversion undefined.
int truncInt(double v);
// How many particles from the front of a store of `store` are used: `wanted` held to 0..store.
unsigned clampCount(long long wanted, size_t store);
// A preset mod for the presets that pick one of eight rows: 1..8 as is, anything else (the mod is
// 0 before the output application has set it) as row 1.
int modRow(int mod);

// Alpha blending on for the scope's lifetime, off (blend mode disabled) at its end.
class scopedAlphaBlending {
public:
    scopedAlphaBlending();
    ~scopedAlphaBlending();
    scopedAlphaBlending(const scopedAlphaBlending&) = delete;
    scopedAlphaBlending& operator=(const scopedAlphaBlending&) = delete;
};

// Fills a store with `store` particles of all-zero state and uses all of them.
template <class Store> void refillStore(Store& particles, unsigned& count, unsigned store) {
    count = store;
    particles.assign(store, typename Store::value_type{});
}

// Runs prepare(particle) and then particle.update() on the first `count` particles of a store.
template <class Store, class F> void updateFront(Store& particles, unsigned count, F&& prepare) {
    const size_t n = count < particles.size() ? count : particles.size();
    for (size_t i = 0; i < n; ++i) {
        prepare(particles[i]);
        particles[i].update();
    }
}

// Runs fn(particle) on the first `count` particles of a store.
template <class Store, class F> void forFront(Store& particles, unsigned count, F&& fn) {
    const size_t n = count < particles.size() ? count : particles.size();
    for (size_t i = 0; i < n; ++i)
        fn(particles[i]);
}

} // namespace canvas
