// Motion shared by the particle types: the re-initialisation every drifting type starts from, the
// wind-driven drift, the centre attraction, the wrap with a 100-pixel margin, and the spawn and
// area test of the burst types. The particle types are plain value types; these work on their fields.
#pragma once

#include "ofMath.h"
#include "ofVec3f.h"

namespace particleMotion {

// Re-initialises the fields every drifting type has, with random draws in this order: noise seed,
// position x and y, velocity x and y, then scale and damping within the given ranges.
template <class P>
void resetCommon(P& p, int band, float scaleMin, float scaleMax, float dampMin, float dampMax) {
    p.noiseSeed = ofRandom(-10000, 10000);
    p.position.x = ofRandomWidth();
    p.position.y = ofRandomHeight();
    p.position.z = 0;
    p.velocity.x = ofRandom(-3.9f, 3.9f);
    p.velocity.y = ofRandom(-3.9f, 3.9f);
    p.velocity.z = 0;
    p.band = band;
    p.force.set(0, 0, 0);
    p.scale = ofRandom(scaleMin, scaleMax);
    p.damping = ofRandom(dampMin, dampMax);
}

// Wind of drift direction `mode` (1 straight down, turning 45 degrees clockwise per step; a mode
// outside 1..8 blows as mode 1).
ofVec3f wind(int mode);

// One frame of wind-driven drift: the force from the noise field and the wind, then the velocity.
void drift(const ofVec3f& position, ofVec3f& velocity, ofVec3f& force, float noiseSeed, float damping,
           float speed, int mode);

// Moves a particle that would leave the window by more than 100 pixels, testing one step ahead, to
// 100 pixels beyond the opposite edge.
void wrapWithMargin(ofVec3f& position, const ofVec3f& velocity);

// One frame of the centre attraction (a >= 0) or repulsion (a < 0), the move and the wrap.
void attract(ofVec3f& position, ofVec3f& velocity, ofVec3f& force, float noiseSeed, float damping, float a);

// The noise flow of Particle06: force, velocity, move and wrap.
void flow(ofVec3f& position, ofVec3f& velocity, ofVec3f& force, float noiseSeed, float damping, float k);

// Spawns a burst particle near the origin: position, velocity, scale and growth, drawn in that order.
template <class P> void spawnBurst(P& p, float growthMin, float growthMax) {
    p.position.x = ofRandom(-3.9f, 3.9f);
    p.position.y = ofRandom(-3.9f, 3.9f);
    p.position.z = 0;
    p.velocity.x = ofRandom(-1.9f, 1.9f);
    p.velocity.y = ofRandom(-1.9f, 1.9f);
    p.velocity.z = 0;
    p.scale = ofRandom(0.5f, 1);
    p.growth = ofRandom(growthMin, growthMax);
}

// A burst particle (relative to its origin) has left the area around it, or its position is no
// longer a number.
bool leftBurstArea(const ofVec3f& position);

} // namespace particleMotion
