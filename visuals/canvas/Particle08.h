// A burst particle that speeds up by its growth factor every frame and respawns near the origin once
// it has left the area around it.
#pragma once

#include "ofVec3f.h"

class Particle08 {
public:
    // Spawns near the origin (the band is kept).
    void spawn();
    void update();

    ofVec3f position; // relative to the origin
    ofVec3f velocity;
    int band = 0;
    float speed = 0; // travel factor, written by the preset every frame
    float growth = 0;
    float scale = 0;
};
