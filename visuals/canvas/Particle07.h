// A burst particle that accelerates away from its origin, growing faster every frame, and records
// its distance from the origin; it respawns near the origin once it has left the area around it.
#pragma once

#include "ofVec3f.h"

class Particle07 {
public:
    // Spawns near the origin (the band is kept).
    void spawn();
    void update();

    ofVec3f position; // relative to the origin
    ofVec3f velocity;
    ofVec3f acceleration; // written by the preset every frame
    int band = 0;
    float speed = 0; // travel factor, written by the preset every frame
    float growth = 0;
    float scale = 0;
    float distance = 0;
};
