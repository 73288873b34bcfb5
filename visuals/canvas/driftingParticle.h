// The state every drifting particle type shares, in the order the types hold it: place, motion, band
// and the per-frame parameter its preset writes. Each type adds its own fields after these.
#pragma once

#include "ofVec3f.h"

struct driftingParticle {
    ofVec3f position;
    ofVec3f velocity;
    ofVec3f force;
    int band = 0;
    float speed = 0;   // written by the preset before every update
    float damping = 0; // velocity factor per frame
    float noiseSeed = 0;
    float scale = 0;
};
