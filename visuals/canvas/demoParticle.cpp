// demoParticle: noise drift with a wind, wrapping inside the window, then bouncing at its edges.
// Leans on the shared particle motion and the framework's window size.
#include "demoParticle.h"

#include "ofAppRunner.h"
#include "particleMotion.h"

#include <cmath>

void demoParticle::reset(int b) {
    particleMotion::resetCommon(*this, b, 0.5f, 1, 0.97f, 0.99f);
    velocity.y = std::fabs(velocity.y) * 3; // every particle starts downwards
}

namespace {
// Wraps one coordinate into 0..limit when the next step would leave it.
void wrapAhead(float& p, float v, float limit) {
    if (p + v > limit)
        p -= limit;
    else if (p + v < 0)
        p += limit;
}

// Holds one coordinate at the edge it passed and turns its velocity back.
void bounce(float& p, float& v, float limit) {
    if (p > limit) {
        p = limit;
        v = -v;
    } else if (p < 0) {
        p = 0;
        v = -v;
    }
}
} // namespace

void demoParticle::update() {
    const float W = float(ofGetWidth()), H = float(ofGetHeight());
    particleMotion::drift(position, velocity, force, noiseSeed, damping, speed, mode);
    wrapAhead(position.y, velocity.y, H);
    wrapAhead(position.x, velocity.x, W);
    position += velocity;
    bounce(position.x, velocity.x, W);
    bounce(position.y, velocity.y, H);
}
