// Triangle spheres: clouds of small random triangles scattered over a sphere that spins about the
// vertical axis, in three colour groups sized (and mostly faded) by the three bands. par1 sets how
// many are drawn; every preset mod change scatters the drawn ones anew over spheres of random radii.
#pragma once

#include "Preset.h"

#include "ofVec3f.h"

#include <vector>

class triangleSpherePreset : public Preset {
public:
    void init() override;
    void update() override;
    void draw() override;

    int posY = 0; // the sphere's centre (used by the class with the "MAS04" id only)
    int posX = 0;
    int zAngle = 0;                  // rotation about z, whole degrees
    std::vector<ofVec3f> triangles1; // triangle i is entries 3i, 3i+1, 3i+2
    std::vector<ofVec3f> triangles2;
    std::vector<float> brightness; // 0.3..1 per triangle index, drawn only by init
    int triangleCount = 0;         // how many are drawn, at most the store's size

protected:
    enum Variant { MAS01, MAS02, MAS03, MAS04 };
    explicit triangleSpherePreset(Variant v) : variant(v) {}
    int store() const;
    // A random direction scaled to `radius`: the centre of one triangle.
    ofVec3f scatterCentre(float radius, bool rescatter) const;
    // Triangle i of `set` around `centre`, each vertex jittered by up to `jitter` per coordinate.
    static void scatterTriangle(std::vector<ofVec3f>& set, int i, const ofVec3f& centre, float jitter);
    void drawGroup(const std::vector<ofVec3f>& set, int from, int to, int hex, float scale, int alpha,
                   bool withBrightness) const;
    Variant variant;
};

// A thousand triangles in two colours over a circular gradient, the far half veiled in colour 4.
class nuvMAS01 final : public triangleSpherePreset {
public:
    nuvMAS01() : triangleSpherePreset(MAS01) {}
};

// Two hundred triangles in three fading colours.
class nuvMAS02 final : public triangleSpherePreset {
public:
    nuvMAS02() : triangleSpherePreset(MAS02) {}
};

// A hundred triangles at a random place of the window; carries the id "MAS04".
class nuvMAS03 final : public triangleSpherePreset {
public:
    nuvMAS03() : triangleSpherePreset(MAS03) {}
};

// Three hundred triangles flattened into a ring that par2 scales; carries the id "MAS03".
class nuvMAS04 final : public triangleSpherePreset {
public:
    nuvMAS04() : triangleSpherePreset(MAS04) {}
};
