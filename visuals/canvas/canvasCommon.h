// Small pieces every canvas preset of this family shares: the helpers of every preset family under
// this family's names, the band of a particle or shape, and counts held to a store.
#pragma once

#include "Preset.h"
#include "presetCommon.h"

#include <cstddef>
#include <string>

namespace canvas {

using presets::publishIdentity;
using presets::setHexColorAlpha;
using presets::takeOverBreak;
using presets::takeOverMod;
using presets::truncInt;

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

// How many particles from the front of a store of `store` are used: `wanted` held to 0..store.
unsigned clampCount(long long wanted, size_t store);
// A preset mod for the presets that pick one of eight rows: 1..8 as is, anything else (the mod is
// 0 before the output application has set it) as row 1.
int modRow(int mod);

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
