// The store every particle preset keeps: its particles by value in one vector, filled once per init,
// of which the first `count` are updated and drawn while the others keep their state.
#pragma once

#include "Preset.h"
#include "canvasCommon.h"

#include <vector>

template <class P, unsigned N> class particleSystem : public Preset {
public:
    static constexpr unsigned STORE_SIZE = N;

    // Re-initialises the first `count` particles, each with a new random band (types with a reset).
    void resetParticles() {
        canvas::forFront(particles, count, [](P& p) { p.reset(canvas::randomBand()); });
    }

    std::vector<P> particles;
    unsigned count = 0; // particles from the front of the store that are updated and drawn

protected:
    // Publishes the identity and refills the store with N all-zero particles, all of them in use.
    void initStore(const char* id) {
        canvas::publishIdentity(*this, id);
        canvas::refillStore(particles, count, N);
    }
    // Uses `wanted` particles this frame (held to the store) and updates them after prepare(p).
    template <class F> void step(long long wanted, F&& prepare) {
        count = canvas::clampCount(wanted, particles.size());
        canvas::updateFront(particles, count, prepare);
    }
};
